// The main menu: the application's main window. From it the user reaches every function of the
// system. Four buttons are always there (the new estimate, the receivables ledger, the device
// names and 終了); the others sit in five groups, one shown at a time, switched by the group
// buttons in the column on the left. Loading restores the window position and runs the
// database schema upgrade; closing the window shuts the program down.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QGroupBox;
class QDialog;

class frmMenu : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMenu(QWidget *parent = nullptr);
    ~frmMenu() override;

    // Restores the position, shows the version, runs the schema upgrade and sets Loaded. A
    // failure is reported through ShowError and leaves Loaded() false.
    void Load();
    bool Loaded() const { return m_loaded; }

    // The shutdown of the window (EndApp, then the position saved); runs once, errors ignored.
    void Unload();

    // The group shown (0 見積管理, 1 基本情報管理, 2 統計, 3 システム管理, 4 顧客管理).
    int SelectedMenu() const { return m_selected; }
    void cbSelectMenu_Click(int index);

    // Whether a button's screen exists in this build (false: the button shows disabled).
    static bool HasAction(const QString &buttonName);

    // Asks whether to run the estimate-amount check (No is the default) and, on Yes, tells the
    // user that it starts. Answers true when the check is to run.
    static bool ConfirmAmountCheck();

    // ---- controls ----
    QLabel *imgLogo = nullptr;
    QPushButton *cbCsEstimate = nullptr;
    QPushButton *cmdUrikake = nullptr;
    QPushButton *cmdEquip = nullptr;
    QPushButton *cbEnd = nullptr;
    QLabel *lblSubMenu = nullptr;
    QLabel *lblVerCaption = nullptr;
    QLabel *lblVer = nullptr;
    QLabel *lblVerSuffix = nullptr;
    std::array<QPushButton *, 5> cbSelectMenu{};
    std::array<QGroupBox *, 5> fraMenu{};

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void BuildControls();
    void OnButton(const QString &name);

    bool m_loaded = false;
    bool m_unloaded = false;
    int m_selected = 0;
};

// Opens a screen the way the menu does: the screen is created for this opening, prepare() sets
// its properties, it is loaded (Load(), where it has one) and, when Loaded(), shown modally
// through ShowModal; otherwise it is closed unshown. A failure is reported through ShowError.
// The screen is released in every case. Answers whether the screen was shown.
template <class Screen>
bool OpenMenuScreen(QWidget *parent, const std::function<void(Screen &)> &prepare = {});
bool RunMenuScreen(QDialog *screen, const std::function<void()> &prepare, const std::function<void()> &load,
                   const std::function<bool()> &loaded);

template <class Screen>
bool OpenMenuScreen(QWidget *parent, const std::function<void(Screen &)> &prepare)
{
    Screen screen(parent);
    return RunMenuScreen(
        &screen,
        [&] {
            if (prepare)
                prepare(screen);
        },
        [&] {
            if constexpr (requires(Screen & s) { s.Load(); })
                screen.Load();
        },
        [&] { return static_cast<bool>(screen.Loaded()); });
}
