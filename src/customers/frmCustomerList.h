// 顧客一覧: finds customers by the first kana of the family-name reading (twelve tabs) and by
// prefixes of the two readings, the prefecture and the city, and opens the customer editor to
// add, edit and delete them. After the editor closes, the list updates the row concerned from
// what the editor reports instead of querying again.
//
// The menu loads it (Load), asks Loaded() and shows it modally when true.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class FlexGrid;
class ImText;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TabStrip;
class clsCustomer;

class frmCustomerList : public QDialog {
    Q_OBJECT
public:
    // Tabs of stKana.
    enum KanaTab : int { TabA = 0, TabOther = 10, TabAll = 11 };

    explicit frmCustomerList(QWidget *parent = nullptr);
    ~frmCustomerList() override;

    void Load();
    bool Loaded() const { return m_loaded; }

    // The tab for the first character of a half-width katakana reading: あ to わ for ｱ to ﾝ,
    // 全 for anything else (small kana, the long mark, digits, other scripts).
    static int GetKanaTab(const QString &text);

    // ---- controls ----
    QLabel *lblTitle = nullptr;
    TabStrip *stKana = nullptr;
    QGroupBox *frExtract = nullptr;
    ImText *txtKana1 = nullptr;
    ImText *txtKana2 = nullptr;
    QComboBox *cboPref = nullptr;
    QComboBox *cboCity = nullptr;
    FlexGrid *flxData = nullptr;
    QLabel *txtCount = nullptr;
    QPushButton *cbAdd = nullptr;
    QPushButton *cbEdit = nullptr;
    QPushButton *cbDelete = nullptr;
    QPushButton *cbClose = nullptr;

protected:
    void done(int result) override;

private:
    void BuildControls();
    void ConnectControls();
    void ShowList();
    void SetGridRow(int row, const clsCustomer &c);
    void ShowCount();
    // The key of the selected data row; false without one.
    bool SelectedKey(int &row, QString &custId, int16_t &custSubId) const;
    void AppendCustomer(const QString &custId, int16_t custSubId);
    template <class F>
    void RunEditor(int32_t mode, const QString &custId, int16_t custSubId, F &&updated);

    void stKana_Click();
    void Filter_LostFocus(QWidget *filter);
    void cbAdd_Click();
    void cbEdit_Click();
    void cbDelete_Click();
    void flxData_AfterSort(int col, int order);

    bool m_loaded = false;
    bool m_switching = false;
    QString m_focusText;
};
