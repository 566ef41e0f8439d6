// 価格改訂: changes the price year in use, by a revision (the official rows of a new year from the
// five revision files of a removable drive, a CD-ROM or a folder, into that year's archive, the
// workshop's own rows kept) or by a switch back to a saved year (an archive in the kakaku
// folder). Either way the tables in use are first saved into the current year's archive; then
// the new tables are copied in, the row counts shown, the price year stored (system setting
// No 20), the element pick list rebuilt and every template estimate re-priced.
//
// A change of price year is all or nothing: everything it writes to the working database is one
// transaction, and the archives it writes are temporary copies put in place only after the
// commit. Whatever step fails (a revision file refused, a copy, the rebuild, the re-pricing,
// the counts), the run stops there: the transaction is rolled back, the copies are dropped, the
// price year stays as it was and the completion message is not shown. Prices that the
// re-pricing finds nowhere or twice are not failures (they are logged and announced).
//
// Use: Load, ask Loaded(), show the dialog modally when true. While a run is going the start
// controls are disabled and the dialog refuses to close.
#pragma once

#include "prices/clsPriceProgress.h"
#include "ui/basScreenKit.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <array>

class DataSourceChooser;
class FractionBar;
class ImDate;
class ImText;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class clsKakakuImport;

class frmKakakuUpdate : public EntryTakingDialog, public clsPriceProgress {
    Q_OBJECT
public:
    // The places of opData: the four shared sources and the switch to a saved year.
    enum : int { OptRemovable = 0, OptCdRom = 1, OptFolder = 2, OptInternet = 3, OptSwitch = 4 };

    explicit frmKakakuUpdate(QWidget *parent = nullptr);
    ~frmKakakuUpdate() override;

    // Puts the dialog at its stored place, chooses the removable drive, sets the year field to
    // the working date and lists the saved years. An error is reported and leaves the dialog
    // not loaded.
    void Load();
    // True once loading has finished; reading it also clears the busy flag.
    bool Loaded();
    // The dialog sets none of these.
    bool Updated() const { return false; }
    bool OpenMode() const { return false; }
    bool EditMode() const { return false; }
    // Whether a run is going.
    bool Busy() const { return m_busy; }

    // ---- controls ----
    QLabel *Label_top = nullptr; // element 6 of its array
    // fraNoUsed(0) with opData(0..4), txtDir, cbShowFiler, txtUrl and the drive lookup.
    DataSourceChooser *Source = nullptr;
    QGroupBox *fraSource = nullptr;   // fraNoUsed(0)
    QRadioButton *opSwitch = nullptr; // opData(4)
    ImText *txtDir = nullptr;
    QPushButton *cbShowFiler = nullptr;
    ImText *txtUrl = nullptr;
    QComboBox *cboChgKakaku = nullptr;
    ImDate *idtSelYear = nullptr;
    std::array<QLabel *, 2> lblFixed{}; // 0 beside the year field, 1 beside the year list
    QGroupBox *fraStatus = nullptr;     // fraNoUsed(1)
    // One per progress row, in the order of clsPriceProgress::Row: prgItem, prgBase, prgAdd,
    // prgElmt, prgParts, prgBsElm, prgKakakuUp, and their count labels lblItemCnt, ... (element
    // 0 the running count, element 1 the total; objectName the array's name, "Index" property
    // the element).
    static constexpr int RowCount = 7;
    std::array<FractionBar *, RowCount> Bars{};
    std::array<std::array<QLabel *, 2>, RowCount> Counts{};
    QPushButton *cbKakaku = nullptr;
    QPushButton *cbClose = nullptr;

    // ---- progress shown by the import, the rebuild and the re-pricing ----
    void ShowTotal(Row row, long total) override;
    void ShowCount(Row row, long count) override;
    void ShowBar(Row row, double fraction) override;
    void Yield() override;

    // Closing is refused while a run is going.
    void reject() override;
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void opData_Click(int index);
    void cbKakaku_Click();
    // The source of the chosen option and whether it is a switch; "" when there is none.
    QString GetDataSource(bool &isSwitch);
    // The checks and the change itself (between the preparation and the end of a run).
    void Run();
    // The checks of the source before anything is held: true when one refused it (its message
    // shown).
    bool SourceRefused(const clsKakakuImport &import, const QString &source, bool isSwitch);
    // The group that shows the progress of a run, row by row.
    void BuildStatusGroup();
    // The change of price year in the open transaction; false when a step stopped it.
    // overwriteAsked: the clerk agreed to replace the year's archive before the run began.
    bool Change(const QString &source, bool isSwitch, bool overwriteAsked, clsKakakuImport &import, QString &year);
    // The kakaku folder made when missing (a failure is announced and the run goes on).
    void EnsureKakakuFolder();
    void ShowTableCount();
    void FillSavedYears();
    void SetRunning(bool on);

    bool m_loaded = false;
    bool m_busy = false;
    bool m_madeFolder = false;
    QElapsedTimer m_sinceYield; // since the message loop last ran during a run
};
