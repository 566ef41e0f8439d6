// What a clerk who works by the keyboard sees and reaches, under a real X server with a window
// manager: the button that has the focus is framed however the focus came there (an Enter walk,
// the program); the report preview's 印刷 and PDF保存 are reached by Tab and pressed by Enter or
// Space, by their access keys and by Ctrl+P and Ctrl+S; Enter on the marked row of a list opens
// the same screen 編集 opens.
#include "billing/estlist/EstListFixture.h"
#include "xserver/XInput.h"

#include "admin/frmSystem.h"
#include "customers/frmCustomer.h"
#include "customers/frmCustomerList.h"
#include "statistics/frmStMoneyEndSearch.h"
#include "platform/report/ReportFixtures.h"
#include "platform/report/preview/ReportPreview.h"
#include "reports/clsReportManager.h"
#include "reports/lists/repStOrderSales.h"
#include "support/PrintQueue.h"
#include "support/app/PrintCapture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QScrollArea>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <functional>

namespace {

constexpr unsigned kControl = 0xffe3; // Control_L
constexpr unsigned kSpace = 0x20;

// Takes the focus into the control as Tab would and waits until the window manager has it there.
void FocusOn(QWidget *w)
{
    w->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(XInput::WaitFor([&] { return w->hasFocus(); })) << w->objectName().toStdString();
}

// Presses Tab until the control has the focus; false when a round of the window never reached it.
bool TabTo(QWidget *target)
{
    for (int i = 0; i < 40 && !target->hasFocus(); ++i) {
        QWidget *before = QApplication::focusWidget();
        XInput::Key(XInput::Tab);
        XInput::WaitFor([&] { return QApplication::focusWidget() != before; });
    }
    return target->hasFocus();
}

class ByKeysUnderXTest : public EstListFixture {};

// 反映 reached by an Enter walk (from the account number) and a button given the focus by the
// program are painted with their focus frame: as painted then, they differ from the same button
// without the focus, and the window counts as worked by the keyboard.
TEST_F(ByKeysUnderXTest, TheFocusedButtonIsFramedHoweverTheFocusCame)
{
    SKIP_WITHOUT_X();
    struct Case {
        const char *how;
        std::function<QPushButton *(frmSystem &)> focus;
    } cases[] = {
        {"Enter walk",
         [](frmSystem &f) {
             FocusOn(f.txtAcntNo);
             XInput::Key(XInput::Return);
             return f.cmdExec;
         }},
        {"the program",
         [](frmSystem &f) {
             f.cmdClose->setFocus(Qt::OtherFocusReason);
             return f.cmdClose;
         }},
    };
    for (const Case &c : cases) {
        frmSystem f;
        ASSERT_TRUE(f.Loaded());
        ASSERT_TRUE(XInput::ShowActive(&f));
        const QImage plainExec = f.cmdExec->grab().toImage();
        const QImage plainClose = f.cmdClose->grab().toImage();
        QPushButton *button = c.focus(f);
        ASSERT_TRUE(XInput::WaitFor([&] { return button->hasFocus(); })) << c.how;
        XInput::Settle();
        const QImage framed = button->grab().toImage();
        EXPECT_FALSE(framed == (button == f.cmdExec ? plainExec : plainClose)) << c.how << ": no frame is drawn";
        EXPECT_TRUE(f.testAttribute(Qt::WA_KeyboardFocusChange)) << c.how;
        EXPECT_TRUE(f.grab().save(ArtifactPath(
            QStringLiteral("frmSystem_focus_frame_%1.png").arg(button == f.cmdExec ? "after_enter" : "by_program"))));
        // The frame goes with the focus.
        FocusOn(f.txtAcntNo);
        XInput::Settle();
        EXPECT_TRUE(button->grab().toImage() == (button == f.cmdExec ? plainExec : plainClose)) << c.how;
        f.close();
    }
}

// The preview's 印刷 and PDF保存 by keys only: reached by Tab from the page and pressed with Enter
// or Space, pressed by Alt and their underlined letter, and by Ctrl+P and Ctrl+S. 印刷 prints the
// pages at once and closes the preview; PDF保存 asks for the file name and writes the PDF there.
TEST_F(ByKeysUnderXTest, ThePreviewsPrintAndPdfToolsWorkByKeys)
{
    SKIP_WITHOUT_X();
    PrintCapture capture;
    const Recordset rows = OrderSalesRows();
    QTemporaryDir dir;
    // The file dialog PDF保存 opens gets a name and is accepted, as the clerk types and saves.
    QString pdfName;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isVisible() || pdfName.isEmpty())
            return;
        dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(dir.filePath(pdfName));
        static_cast<QDialog *>(dlg)->accept();
        pdfName.clear();
    });
    answerer.start(50);

    struct Case {
        const char *how;
        int tool;
        std::function<void(QWidget *button)> press;
    } cases[] = {
        {"Tab and Enter", ToolPrint,
         [](QWidget *b) {
             ASSERT_TRUE(TabTo(b));
             XInput::Key(XInput::Return);
         }},
        {"Alt+P", ToolPrint, [](QWidget *) { XInput::Key('p', {XInput::AltL}); }},
        {"Ctrl+P", ToolPrint, [](QWidget *) { XInput::Key('p', {kControl}); }},
        {"Tab and Space", ToolSavePdf,
         [](QWidget *b) {
             ASSERT_TRUE(TabTo(b));
             XInput::Key(kSpace);
         }},
        {"Alt+S", ToolSavePdf, [](QWidget *) { XInput::Key('s', {XInput::AltL}); }},
        {"Ctrl+S", ToolSavePdf, [](QWidget *) { XInput::Key('s', {kControl}); }},
    };
    int n = 0;
    for (const Case &c : cases) {
        repStOrderSales report;
        report.SetRecordset(rows);
        ReportPreview preview(report);
        ASSERT_TRUE(XInput::ShowActive(&preview)) << c.how;
        EXPECT_TRUE(XInput::WaitFor([] { return qobject_cast<QScrollArea *>(QApplication::focusWidget()); }))
            << "the preview opens with the focus on the page";
        QWidget *button =
            preview.findChild<QToolBar *>(QStringLiteral("tbrPreview"))->widgetForAction(preview.ToolAction(c.tool));
        const size_t printed = capture.printed.size();
        const QString file = QStringLiteral("preview%1.pdf").arg(++n);
        if (c.tool == ToolSavePdf) {
            pdfName = file;
            // The dialog takes the program's one modal road: shown for real here, and answered by
            // the keys the clerk types into it.
            Msgs().ExpectModal(QStringLiteral("dlgPdfSave"), [](QDialog *d) { return d->exec(); });
        }
        c.press(button);
        if (c.tool == ToolPrint) {
            EXPECT_TRUE(XInput::WaitFor([&] { return capture.printed.size() == printed + 1; })) << c.how;
            EXPECT_TRUE(XInput::WaitFor([&] { return preview.IsClosed() && !preview.isVisible(); })) << c.how;
        } else {
            EXPECT_TRUE(XInput::WaitFor([&] { return QFile::exists(dir.filePath(file)); })) << c.how;
            QFile pdf(dir.filePath(file));
            EXPECT_TRUE(pdf.open(QIODevice::ReadOnly) && pdf.read(5) == "%PDF-") << c.how;
            EXPECT_EQ(capture.printed.size(), printed) << c.how;
            EXPECT_TRUE(preview.isVisible()) << c.how;
        }
        pdfName.clear();
        Msgs().Verify();
        preview.close();
    }
}

// The program's print dialog worked by keys under a window manager: it opens with the focus on
// its list of printers, Alt and an underlined letter choose a field, and Alt+P prints what was
// chosen (here the list of pages "1").
TEST_F(ByKeysUnderXTest, ThePrintDialogWorksByKeys)
{
    SKIP_WITHOUT_X();
    SKIP_WITHOUT_PRINT_QUEUE();
    Report::SetPrintHook(nullptr);
    repStOrderSales report;
    report.SetRecordset(OrderSalesRows());
    report.Printer.DeviceName = PrintQueue::Name();
    QString opened, chosen;
    Msgs().ExpectModal(QStringLiteral("dlgPrint"), [&](QDialog *d) {
        QTimer::singleShot(0, d, [&, d] {
            if (!XInput::WaitFor([&] { return d->isActiveWindow() && QApplication::focusWidget(); }))
                return;
            opened = QApplication::focusWidget()->objectName();
            auto *pages = d->findChild<QLineEdit *>(QStringLiteral("txtPages"));
            XInput::Key('l', {XInput::AltL});
            XInput::WaitFor([&] { return d->findChild<QRadioButton *>(QStringLiteral("optPages"))->hasFocus(); });
            XInput::Key(XInput::Tab);
            XInput::WaitFor([&] { return pages->hasFocus(); });
            XInput::Key('1');
            XInput::WaitFor([&] { return pages->text() == QLatin1String("1"); });
            chosen = d->findChild<QRadioButton *>(QStringLiteral("optPages"))->isChecked() ? pages->text() : QString();
            XInput::Key('p', {XInput::AltL});
            if (!XInput::WaitFor([&] { return !d->isVisible(); }))
                d->reject();
        });
        return d->exec();
    });
    const PrintedPdf pdf = PrintQueue::Capture([&] { EXPECT_TRUE(report.PrintReport(true)); });
    Msgs().Verify();
    EXPECT_EQ(opened, QStringLiteral("cboPrinter")) << XInput::FocusReport().toStdString();
    EXPECT_EQ(chosen, QStringLiteral("1"));
    EXPECT_EQ(pdf.pages.size(), 1);
}

// A range typed into the print dialog by keys is the range printed: Alt+G, Tab, 5, Tab, 12 and
// Alt+P print pages 5 to 12 of a document of twelve ("1" on the way to "12" leaves the 5 alone).
TEST_F(ByKeysUnderXTest, ARangeTypedInThePrintDialogIsTheRangePrinted)
{
    SKIP_WITHOUT_X();
    SKIP_WITHOUT_PRINT_QUEUE();
    Report::SetPrintHook(nullptr);
    std::vector<DocRow> rows;
    for (int i = 1; i <= 12; ++i)
        rows.push_back({i, QStringLiteral("請求先%1").arg(i), QStringLiteral("足部"), QStringLiteral("100"),
                        QStringLiteral("100"), QString()});
    DocReport report(DocRows(rows), 3);
    report.Printer.DeviceName = PrintQueue::Name();
    int from = 0, to = 0;
    Msgs().ExpectModal(QStringLiteral("dlgPrint"), [&](QDialog *d) {
        QTimer::singleShot(0, d, [&, d] {
            auto *first = d->findChild<QSpinBox *>(QStringLiteral("spnFrom"));
            auto *last = d->findChild<QSpinBox *>(QStringLiteral("spnTo"));
            if (!XInput::WaitFor([&] { return d->isActiveWindow() && QApplication::focusWidget(); }))
                return;
            XInput::Key('g', {XInput::AltL});
            XInput::WaitFor([&] { return d->findChild<QRadioButton *>(QStringLiteral("optFromTo"))->hasFocus(); });
            XInput::Key(XInput::Tab);
            XInput::WaitFor([&] { return first->hasFocus(); });
            XInput::Key('5');
            XInput::Key(XInput::Tab);
            XInput::WaitFor([&] { return last->hasFocus(); });
            XInput::Key('1');
            XInput::Key('2');
            XInput::WaitFor([&] { return last->text() == QLatin1String("12"); });
            XInput::Key('p', {XInput::AltL});
            if (!XInput::WaitFor([&] { return !d->isVisible(); }))
                d->reject();
            from = first->value();
            to = last->value();
        });
        return d->exec();
    });
    const PrintedPdf pdf = PrintQueue::Capture([&] { EXPECT_TRUE(report.PrintReport(true)); });
    Msgs().Verify();
    EXPECT_EQ(from, 5);
    EXPECT_EQ(to, 12);
    EXPECT_EQ(pdf.pages.size(), 8);
    EXPECT_TRUE(pdf.pages.value(0).text.contains(QStringLiteral("請求先5"))) << pdf.Text().toStdString();
}

// The estimate list with a stand-in for the estimate editor that records each opening.
class RecordingEstList : public frmCsEstimateList {
public:
    QList<std::pair<int32_t, QString>> openings;

protected:
    EditorAnswer RunEstimateEditor(int32_t mode, const QString &estId) override
    {
        openings.append({mode, estId});
        return EditorAnswer{false, estId};
    }
};

// Enter on a row marked with the arrow keys opens what 編集 opens for it: the estimate editor on
// the estimate of 顧客見積一覧, the customer editor on the customer of 顧客一覧, both for editing.
TEST_F(ByKeysUnderXTest, EnterOnAMarkedRowOpensItAsEditDoes)
{
    SKIP_WITHOUT_X();
    {
        auto f = Open<RecordingEstList>(1);
        f->tabEstList->SetTab(frmCsEstimateList::TabEstimates);
        ASSERT_TRUE(XInput::ShowActive(f.get()));
        FlexGrid *g = f->flxEstList;
        ASSERT_GT(g->Rows(), 3);
        FocusOn(g);
        g->SetRow(1);
        XInput::Key(XInput::Down);
        XInput::Key(XInput::Down);
        ASSERT_TRUE(XInput::WaitFor([&] { return g->Row() == 3; }));
        f->cmdEdit->click();
        ASSERT_EQ(f->openings.size(), 1);
        ASSERT_TRUE(XInput::WaitFor([&] { return g->hasFocus(); }));
        XInput::Key(XInput::Return);
        ASSERT_TRUE(XInput::WaitFor([&] { return f->openings.size() == 2; })) << "Enter opened nothing";
        EXPECT_EQ(f->openings[1], f->openings[0]);
        EXPECT_EQ(f->openings[1], (std::pair<int32_t, QString>{1, g->TextMatrix(3, frmCsEstimateList::EcEstId)}));
        EXPECT_TRUE(f->isVisible());
    }
    {
        frmCustomerList f;
        f.Load();
        ASSERT_TRUE(f.Loaded());
        ASSERT_TRUE(XInput::ShowActive(&f));
        f.stKana->SetTab(frmCustomerList::TabAll);
        FlexGrid *g = f.flxData;
        ASSERT_GT(g->Rows(), 2);
        FocusOn(g);
        g->SetRow(1);
        XInput::Key(XInput::Down);
        ASSERT_TRUE(XInput::WaitFor([&] { return g->Row() == 2; }));
        QStringList opened;
        auto record = [&](QDialog *d) {
            auto *e = static_cast<frmCustomer *>(d);
            opened << QStringLiteral("%1 %2-%3").arg(e->EditMode()).arg(e->CustId()).arg(e->CustSubId());
            return int(QDialog::Rejected);
        };
        Msgs().ExpectModal("frmCustomer", record);
        f.cbEdit->click();
        ASSERT_EQ(opened.size(), 1);
        ASSERT_TRUE(XInput::WaitFor([&] { return g->hasFocus(); }));
        Msgs().ExpectModal("frmCustomer", record);
        XInput::Key(XInput::Return);
        ASSERT_TRUE(XInput::WaitFor([&] { return opened.size() == 2; })) << "Enter opened nothing";
        EXPECT_EQ(opened[1], opened[0]);
        EXPECT_TRUE(opened[1].startsWith(QStringLiteral("1 "))) << opened[1].toStdString();
    }
}

// A date condition typed that is no date ("2026/02/30") stops what would read by it, named in
// message 101, with keys and clicks as a clerk's: a click on the estimate list's 見積一覧 tab keeps
// the conditions shown with the caret back in the box and no list read; a click on 検索 and Alt+S
// of 入金完了一覧's search search nothing.
TEST_F(ByKeysUnderXTest, ADateConditionThatIsNoDateReadsNoList)
{
    SKIP_WITHOUT_X();
    const auto type = [](const QString &text) {
        for (const QChar c : text)
            XInput::Key(c.unicode());
    };
    frmCsEstimateList list;
    list.SetOpenMode(1);
    list.Load();
    ASSERT_TRUE(list.Loaded());
    ASSERT_TRUE(XInput::ShowActive(&list));
    ImDate *from = list.idtRecvDate[0];
    FocusOn(from);
    type(QStringLiteral("2026/02/30"));
    ASSERT_TRUE(XInput::WaitFor([&] { return from->text() == QStringLiteral("2026/02/30"); }));
    Msgs().ExpectMsg(
        101, QStringLiteral("「受付日（から）」に正しい日付（yyyy/mm/dd、yyyymmdd、yyyy年m月d日）を入力して下さい。"));
    QTabBar *tabs = list.tabEstList->tabBar();
    XInput::Click(tabs, tabs->tabRect(frmCsEstimateList::TabEstimates).center());
    XInput::WaitFor([&] { return Msgs().AllMet() && from->hasFocus(); });
    XInput::Settle();
    Msgs().Verify();
    EXPECT_EQ(list.tabEstList->Tab(), frmCsEstimateList::TabConditions);
    EXPECT_TRUE(from->hasFocus());
    EXPECT_EQ(list.flxEstList->Rows(), 1);
    list.close();

    frmStMoneyEndSearch search;
    search.Load();
    ASSERT_TRUE(XInput::ShowActive(&search));
    for (bool click : {true, false}) {
        SCOPED_TRACE(click ? "clicked" : "Alt+S");
        FocusOn(search.idtDateFrom);
        XInput::Key('a', {kControl});
        type(QStringLiteral("2026/02/30"));
        ASSERT_TRUE(XInput::WaitFor([&] { return search.idtDateFrom->text() == QStringLiteral("2026/02/30"); }));
        Msgs().ExpectMsg(
            101, QStringLiteral(
                     "「入金年月日（から）」に正しい日付（yyyy/mm/dd、yyyymmdd、yyyy年m月d日）を入力して下さい。"));
        if (click)
            XInput::Click(search.cmdSearch);
        else
            XInput::Key('s', {XInput::AltL});
        XInput::WaitFor([&] { return Msgs().AllMet() && search.idtDateFrom->hasFocus(); });
        XInput::Settle();
        Msgs().Verify();
        EXPECT_TRUE(search.idtDateFrom->hasFocus());
        EXPECT_EQ(search.idtDateFrom->Value(), QString());
    }
}

} // namespace
