// マスタ選択: the record picker. It lists a read-only record set, one grid column per field in
// the set's order, and lets the user confirm one row (選択, a double click or Enter). Two titles
// change it: "製作マスタ" shows the adult price with consumption tax in a fixed column layout, and
// "顧客" offers 見積詳細, which picks one of the customer's estimates instead of the customer.
//
// Calling order (ShowSelectList drives it): set TblName, Recordset (standing on its first row,
// at least one row), HideCols and, for "顧客", the customer's two names; Load(); when Loaded(),
// show it modally; then read Cancel() and either Selected() or EstId().
#pragma once

#include "platform/db/Recordset.h"

#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <functional>

class FlexGrid;
class QLabel;
class QPushButton;

class frmSelectList : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectList(QWidget *parent = nullptr);
    ~frmSelectList() override;

    // ---- set by the opener before loading ----
    void SetTblName(const QString &name) { m_tblName = name; }
    QString TblName() const { return m_tblName; }
    void SetHideCols(int32_t n) { m_hideCols = n; }
    void SetRecordset(const Recordset &rs) { m_rs = rs; }
    // The customer's 名前1 and 名前2, handed to the estimate list by 見積詳細.
    void SetCustName1(const QString &name) { m_custName1 = name; }
    void SetCustName2(const QString &name) { m_custName2 = name; }

    // Builds the list. A failure is reported through ShowError and leaves Loaded() false.
    void Load();
    bool Loaded() const { return m_loaded; }

    // ---- read by the opener afterwards ----
    // true unless the user confirmed a row.
    bool Cancel() const { return m_cancel; }
    // The 見積ID picked through 見積詳細; "" otherwise.
    QString EstId() const { return m_estId; }
    // The confirmed row's texts as the grid shows them, one entry per field (hidden ones too).
    void Selected(QStringList &Values) const;
    // The grid row confirmed, -1 before.
    int ChosenRow() const { return m_chosenRow; }
    // The tax rate used for "製作マスタ" (setting No 2).
    double TaxRate() const { return m_taxRate; }

    // Opens the estimate list in detail mode for the customer's names and answers true with
    // the 見積ID when the user picked an estimate there.
    using EstimateDetailOpener =
        std::function<bool(QWidget *parent, const QString &custName1, const QString &custName2, QString &estId)>;
    // The estimate list's opener; while none is installed, 見積詳細 shows but stays disabled.
    static void SetEstimateDetailOpener(EstimateDetailOpener opener);
    static bool HasEstimateDetailOpener();

    // ---- controls ----
    QLabel *lblTopColor = nullptr;
    QLabel *Label_Title = nullptr;
    FlexGrid *flxData = nullptr;
    QLabel *lblView = nullptr;
    QLabel *lblRecCnt = nullptr;
    QLabel *lblBottomColor = nullptr;
    QPushButton *cbSelect = nullptr;
    QPushButton *cbEstDetail = nullptr;
    QPushButton *cbClose = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void reject() override;

private:
    void SetupGrid();
    void FillGrid();
    void FitWidth();
    void LayoutControls();
    QString PriceWithTax(const QString &price) const;
    void cbSelect_Click();
    void cbClose_Click();
    void cbEstDetail_Click();
    void flxData_DblClick(int row, int col);
    void flxData_AfterSort(int col, int order);

    QString m_tblName;
    int32_t m_hideCols = 0;
    Recordset m_rs;
    QString m_custName1;
    QString m_custName2;
    bool m_loaded = false;
    bool m_cancel = true;
    int m_chosenRow = -1;
    double m_taxRate = 0;
    QString m_estId;
};

// Lets the user pick one record of the record set in the picker frmSelectList, or takes the
// only record directly unless AlwaysShow is set. Answers false (Cancel true, Values and EstId
// untouched) when there is nothing to pick. Otherwise answers true: with Cancel false, Values
// holds the picked record (the picker's texts, or the single record's stored values); with
// Cancel true nothing was picked, and EstId holds the 見積ID the user chose through the
// picker's 見積詳細 instead ("" otherwise). CustName1 and CustName2 are the names the
// customer pick of the estimate editor passes on for 見積詳細.
bool ShowSelectList(const QString &TblName, const Recordset &rs, QStringList &Values, bool &Cancel, QString &EstId,
                    int32_t HideCols = 0, bool AlwaysShow = false, const QString &CustName1 = QString(),
                    const QString &CustName2 = QString());
