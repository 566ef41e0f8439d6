// 顧客登録確認: asks how a customer typed on an estimate that differs from its stored row is
// to be stored. It shows the stored and the typed values side by side, draws the typed value of
// every differing row in blue, and reports the button pressed. It reads and writes nothing in
// the database.
//
// Use: set MstInf (the record set positioned on the stored row) and IptInf (the typed
// customer), ask Loaded(), show the dialog modally (ShowModal) when it is true, read Selected().
#pragma once

#include "customers/clsCustomer.h"
#include "platform/db/Recordset.h"

#include <QColor>
#include <QDialog>
#include <QVector>
#include <optional>

class FlexGrid;
class QLabel;
class QPushButton;

class frmCsUpdConf : public QDialog {
    Q_OBJECT
public:
    // The answers (Selected): the Index of the button pressed.
    enum : int { SelCancel = 0, SelUpdate = 1, SelNewBranch = 2, SelNewCustomer = 3 };
    static constexpr int DataRows = 17;

    explicit frmCsUpdConf(QWidget *parent = nullptr);
    ~frmCsUpdConf() override;

    // The stored 顧客情報 row (the record set's current row); kept until the dialog unloads.
    void SetMstInf(const Recordset &rs);
    // The typed customer; read, never changed.
    void SetIptInf(const clsCustomer &cust);

    // Loads the dialog (fills the grid, marks the differences, Selected 0) and tells whether
    // that succeeded; a failure is reported through ShowError and answers false.
    bool Loaded();
    // The Index of the button pressed; 0 when the dialog was closed without one.
    int Selected() const { return m_selected; }

    // The colour the typed value of a data row (1 to 17) is drawn in: blue when it differs
    // from the stored one, invalid (the grid's own text colour) otherwise.
    QColor TypedColor(int row) const;

    // Controls.
    QLabel *lblFixed = nullptr;
    FlexGrid *flxCust = nullptr;
    // The control array cmdUpdMode(0..3): 0 ｷｬﾝｾﾙ, 1 既存顧客更新, 2 枝番管理, 3 新規顧客登録.
    // Each button's objectName is "cmdUpdMode" and its property "Index" holds its index.
    QPushButton *cmdUpdMode[4] = {nullptr, nullptr, nullptr, nullptr};

protected:
    void done(int r) override;

private:
    void cmdUpdMode_Click(int index);
    void Form_Load();
    void Form_Unload();

    std::optional<Recordset> m_mstInf;
    std::optional<clsCustomer> m_iptInf;
    QVector<bool> m_differs;
    int m_selected = 0;
    bool m_loaded = false;
};
