// マスタ見積登録: names a new template estimate when a customer estimate is registered as a
// template. The opener proposes a code and a name; the dialog checks that the code is not a
// stored template's and hands the accepted texts back. It writes nothing.
//
// Use: SetProductCd / SetProductNm, ask Loaded(), show it modally (ShowModal) when true, then
// read Updated(), ProductCd() and ProductNm().
#pragma once

#include <QDialog>
#include <QString>

class ImText;
class QLabel;
class QPushButton;

class frmMstEstimateDialog : public QDialog {
    Q_OBJECT
public:
    explicit frmMstEstimateDialog(QWidget *parent = nullptr);

    // Loads the dialog: the proposals in the two boxes, Updated false.
    bool Loaded();
    // True when 登録 accepted a valid code and name.
    bool Updated() const { return m_updated; }
    // In: the proposal; out (when Updated): the accepted text, right-trimmed.
    QString ProductCd() const { return m_productCd; }
    void SetProductCd(const QString &value) { m_productCd = value; }
    QString ProductNm() const { return m_productNm; }
    void SetProductNm(const QString &value) { m_productNm = value; }

    // Controls.
    QLabel *lblTitle = nullptr;
    ImText *txtProductCd = nullptr;
    ImText *txtProductNm = nullptr;
    QPushButton *cmdInsert = nullptr;
    QPushButton *cmdClose = nullptr;

private:
    void cmdInsert_Click();
    void cmdClose_Click();

    bool m_loaded = false;
    bool m_updated = false;
    QString m_productCd;
    QString m_productNm;
};
