// The estimate screen's world: the installed database with the working date 2026/04/01, the
// price year 2024 and tax rates 10 (No 2) and 8 (No 3), three production staff (one withdrawn),
// the shared sample estimate stored, and the screen opened and closed as its openers and users
// do. CsEstimateProbe reaches the screen's private operations.
#pragma once

#include "support/app/AppFixture.h"
#include "support/app/EstimateFixture.h"
#include "support/app/PriceFixture.h"
#include "support/app/ScreenDriving.h"
#include "support/app/StoreChecks.h"

#include "customers/clsChart.h"
#include "customers/clsCustomer.h"
#include "estimates/clsCsEstAsk.h"
#include "estimates/basCsPrintRequest.h"
#include "estimates/clsCsEstimate.h"
#include "estimates/frmCsEstimate.h"
#include "core/ModalHost.h"
#include "masters/clsClaim.h"
#include "masters/clsDoctor.h"
#include "masters/clsIns.h"
#include "masters/clsOrder.h"
#include "masters/clsProducer.h"
#include "platform/db/Connection.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/frmSelectList.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QTest>
#include <memory>
#include <utility>
#include <ostream>

// The transaction level whenever a message box comes up, the box then answered as before.
class TransLevelAtMessages {
public:
    explicit TransLevelAtMessages(Connection *conn)
    {
        m_prev = SetMsgBoxHook([this, conn](const MsgBoxRequest &r) {
            Levels << conn->TransLevel();
            return m_prev(r);
        });
    }
    ~TransLevelAtMessages() { SetMsgBoxHook(m_prev); }
    QList<int> Levels;

private:
    MsgBoxHook m_prev;
};

// The private operations of the estimate screen that the tests call directly.
struct CsEstimateProbe {
    static QList<clsCsMakeElmt> &HeldMakeElmts(frmCsEstimate &f) { return f.CsMkElms; }
    static QList<clsCsCmpltElmt> &HeldCmpltElmts(frmCsEstimate &f) { return f.CsCpElms; }
    static bool LoadEstimate(frmCsEstimate &f) { return f.LoadEstimate(); }
    static void ShowCustomer(frmCsEstimate &f, const clsCustomer &c) { f.ShowCustomer(c); }
    static clsCustomer ReadCustomer(const frmCsEstimate &f)
    {
        clsCustomer c;
        f.ReadCustomer(c);
        return c;
    }
    static void ReadChart(const frmCsEstimate &f, clsChart &chart, clsOrder &order, clsDoctor &doctor)
    {
        f.ReadChart(chart, order, doctor);
    }
    static QList<clsCsMakeElmt> MakeElmtLines(const frmCsEstimate &f)
    {
        QList<clsCsMakeElmt> l;
        f.GetMakeElmtLines(l);
        return l;
    }
    static QList<clsCsCmpltElmt> CmpltElmtLines(const frmCsEstimate &f)
    {
        QList<clsCsCmpltElmt> l;
        f.GetCmpltElmtLines(l);
        return l;
    }
    static bool RecalcTotals(frmCsEstimate &f) { return f.RecalcTotals(); }
    static clsCsEstimate EstimateInput(const frmCsEstimate &f)
    {
        clsCsEstimate e;
        clsProducer p;
        f.GetCsEstimateInput(e, p);
        return e;
    }
    static int32_t ProcKbnNo(const frmCsEstimate &f) { return f.GetProcKbnNo(); }
    // The claims of the billing rows with their keys, amounts and dates, as saving builds them.
    static QList<clsCsEstAsk> ClaimInput(const frmCsEstimate &f)
    {
        QList<clsIns> inss;
        QList<clsClaim> parties;
        f.GetInsClaimInput(inss, parties);
        QList<clsCsEstAsk> asks;
        for (qsizetype k = 0; k < inss.size(); ++k) {
            clsCsEstAsk a;
            a.InsNo = inss[k].InsNo;
            a.ClaimNo = parties[k].ClaimNo;
            a.ClaimNm = parties[k].ClaimNm;
            asks << a;
        }
        f.SetCsEstAskInput(asks);
        return asks;
    }
    static void SetEdited(frmCsEstimate &f, bool flag) { f.SetEdited(flag); }
    static void SetInProcess(frmCsEstimate &f, bool flag) { f.InProcess = flag; }
    static void RefreshPrintTab(frmCsEstimate &f) { f.RefreshPrintTab(); }
    static void SetTotalLabels(frmCsEstimate &f, double total) { f.SetTotalLabels(total, 0, 0, total); }
    // The records of a document print, as the print buttons gather them; false when refused.
    static bool PrintInput(frmCsEstimate &f, CsPrintRecords &r)
    {
        return f.GetPrintInput(r.Est, r.Cust, r.Items, r.MkElms, r.CpElms, r.Asks);
    }
    static void UpdKakakuPrice(frmCsEstimate &f) { f.UpdKakakuPrice(); }
    // Puts an item on view in the grid of tab 2 or 3 whichever tab is in front, as choosing it in
    // the tab's item switch does.
    static void PutOnView(frmCsEstimate &f, int tab, const QString &item)
    {
        if (tab == frmCsEstimate::TabMkElm)
            f.RefreshMakeElmtSwitch(f.CsMkElms);
        else
            f.RefreshCmpltElmtSwitch(f.CsCpElms);
        QComboBox *cbo = f.cboSelectItem[tab];
        cbo->setCurrentIndex(cbo->findText(item));
        f.cboSelectItem_Click(tab);
    }
};

class CsEstimateFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Conn()->Execute(
            QStringLiteral("INSERT INTO [製作担当者] ([製作担当者コード],[製作担当者],[順番],[有効Flg]) VALUES "
                           "('00001','製作 一郎','20260101000003',0),('00002','装具 花子','20260101000002',0),"
                           "('00003','退職 次郎','20260101000001',1)"));
    }
    void TearDown() override
    {
        frmCsEstimate::SetEstimateListOpener({});
        AppFixture::TearDown();
    }

    // The screen as an opener loads it; shown as the active window when it loaded.
    std::unique_ptr<frmCsEstimate> Open(int mode, const QString &estId = QString(), bool expectLoaded = true)
    {
        auto f = std::make_unique<frmCsEstimate>();
        f->SetEditMode(mode);
        f->SetEstId(estId);
        EXPECT_EQ(f->Loaded(), expectLoaded);
        if (expectLoaded)
            ScreenDriving::Activate(f.get());
        return f;
    }

    // Stores the sample estimate and answers its 見積ID.
    static QString StoreEstimate(const SampleEstimateOptions &options = {})
    {
        SampleEstimate e = MakeSampleEstimate(options);
        StoreSampleEstimate(e);
        return e.Est.EstId;
    }

    // The sample estimate stored twice for one customer (the second with the third item).
    static std::pair<SampleEstimate, SampleEstimate> StoreTwoEstimates()
    {
        SampleEstimatesOfOneCustomer samples;
        SampleEstimate first = MakeSampleEstimate();
        samples.Store(first);
        SampleEstimate second = MakeSampleEstimate({.ThirdItem = true});
        samples.Store(second);
        return {first, second};
    }

    // Every table of the database as its rows' text.
    using Tables = QMap<QString, QString>;
    Tables Snapshot() const
    {
        Tables t;
        for (const QString &name : Conn()->Tables())
            t.insert(name, TableRowsText(Conn(), name));
        return t;
    }

    // The record picker, expected once: checks its title and the texts of column col of its rows
    // (column 0 numbers the rows, the record set's columns follow from 1, hidden ones included),
    // then confirms the row whose text in column col is pick ("" closes it without a choice).
    void ExpectPicker(const QString &title, const QStringList &rows, int col, const QString &pick)
    {
        Msgs().ExpectModal(QStringLiteral("frmSelectList"), [=](QDialog *d) {
            auto *p = static_cast<frmSelectList *>(d);
            EXPECT_EQ(p->TblName(), title);
            QStringList shown;
            for (int r = 1; r < p->flxData->Rows(); ++r)
                shown << p->flxData->TextMatrix(r, col);
            EXPECT_EQ(shown, rows) << title.toStdString();
            const int r = shown.indexOf(pick);
            if (r < 0)
                return int(QDialog::Rejected);
            p->flxData->SetRow(r + 1);
            p->cbSelect->click();
            return int(QDialog::Accepted);
        });
    }

    // Chooses an item in the item switch of tab 2 or 3 as the user does.
    static void ChooseItem(frmCsEstimate &f, int tab, const QString &item)
    {
        QComboBox *cbo = f.cboSelectItem[tab];
        cbo->setCurrentIndex(cbo->findText(item));
        emit cbo->activated(cbo->currentIndex());
    }

    void SetSetting(int no, const QString &value)
    {
        Conn()->Execute(QStringLiteral("UPDATE [システム設定] SET [設定値] = '%1' WHERE [No] = %2").arg(value).arg(no));
    }

    // What a save of the screen would store as its claims' received amounts and its 見積総合計
    // (the totals computed first).
    static std::pair<double, double> ReceivedAndTotal(frmCsEstimate &f)
    {
        EXPECT_TRUE(CsEstimateProbe::RecalcTotals(f));
        double received = 0;
        for (const clsCsEstAsk &a : CsEstimateProbe::ClaimInput(f))
            received += a.PayPrice.toDouble();
        return {received, CsEstimateProbe::EstimateInput(f).EstSum.toDouble()};
    }

    // Closes the screen by its window's close box; true when it closed.
    static bool TryClose(frmCsEstimate &f)
    {
        f.close();
        return !f.isVisible();
    }

    static bool Shown(const QWidget *w) { return WidgetKit::OwnVisible(w); }

    // Types into a box as the user does (the box takes the focus first); any characters.
    static void Type(QWidget *box, const QString &text)
    {
        box->setFocus();
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    static QLineEdit *EditOf(QComboBox *combo) { return combo->lineEdit(); }
};

// The same world with the price tables of the price fixture; cells edited as the user does.
class CsEstimatePriceFixture : public CsEstimateFixture {
protected:
    void SetUp() override
    {
        CsEstimateFixture::SetUp();
        LoadPriceFixture(Conn());
    }
    static bool Edit(FlexGrid *grid, int row, int col, const QString &text)
    {
        return ScreenDriving::EditCell(grid, row, col, text);
    }
};
