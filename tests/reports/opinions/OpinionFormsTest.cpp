// The four type-1 opinion forms laid out from the opinion's row: their pages, the font fit of
// the device and disease names, the shared page set-up, the print tool, and the forms on
// paper through a real print queue.
#include "reports/opinions/OpinionFormFixture.h"

#include "core/clsProfile.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/report/ReportRenderer.h"
#include "reports/opinions/OpinionSample.h"
#include "reports/opinions/repCsEstOpinionT1.h"
#include "support/TempProgramFolder.h"
#include "support/app/RealPrint.h"

#include <QAction>
#include <QFile>
#include <functional>

namespace {

// One of the four forms: how to make it, its paper and whether it lacks the treatment line.
struct Form {
    const char *name;
    std::function<std::unique_ptr<Report>()> make;
    bool b5;
    bool t141;
};

const Form kForms[] = {
    {"repCsEstOpinionA4T1", Make<repCsEstOpinionA4T1>, false, false},
    {"repCsEstOpinionA4T141", Make<repCsEstOpinionA4T141>, false, true},
    {"repCsEstOpinionB5T1", Make<repCsEstOpinionB5T1>, true, false},
    {"repCsEstOpinionB5T141", Make<repCsEstOpinionB5T141>, true, true},
};

class OpinionFormsTest : public OpinionFormFixture {
protected:
    using OpinionFormFixture::Laid;
    static std::unique_ptr<Report> Laid(const Form &form, const Recordset &rows) { return Laid(form.make(), rows); }
};

TEST_F(OpinionFormsTest, OnePageOfTheFormWithThePatientsData)
{
    const Recordset rows = OpinionSample().Rows();
    for (const Form &form : kForms) {
        SCOPED_TRACE(form.name);
        const bool b5 = form.b5;
        auto P = [b5](double a4, double onB5) { return b5 ? onB5 : a4; };
        const auto rep = Laid(form, rows);
        EXPECT_EQ(rep->Caption, "意見書");
        EXPECT_EQ(rep->DocumentName, "意見書");
        EXPECT_EQ(rep->WindowState, 2);
        ASSERT_EQ(rep->Pages().PageCount(), 1);
        const Page &p = rep->Pages().pages[0];
        EXPECT_EQ(QSize(p.width, p.height), ReportRenderer::PaperTwips(b5 ? 13 : 9));
        const int ox = Origin(*rep).x(), oy = Origin(*rep).y();
        const QString birthBox = b5 ? "txtCustAge" : "txtBirth";

        // What prints, as the row holds it.
        ExpectTexts(p, {
                           {"lblTitle", "証   明   書"},
                           {"lblCertTitle", "装具装着証明書"},
                           {"lblDisease", b5 ? "病　　　　　　　　名" : "病　　　　　　　　　名"},
                           {"lblEstNm", "装　　　　　　具　　　　　　名"},
                           {"txtCustAddr", "東京都 千代田区 丸の内１－１－１"},
                           {"txtCustNm", "田中　花子"},
                           {birthBox, "昭和 25 年 6 月 1 日生"},
                           {"txtDiseaseNm", "変形性膝関節症"},
                           {"txtEstNm", "膝装具（軟性）"},
                           {"txtPickGG", "令和"},
                           {"txtPickYY", "２"},
                           {"txtPickMM", "７"},
                           {"txtPickDD", "１４"},
                           {"txtDelvGG", "令和"},
                           {"txtDelvYY", "２"},
                           {"txtDelvMM", "８"},
                           {"txtDelvDD", "１"},
                           {"lblStatement1", "上記の者は"},
                           {"lblStatement2", "により（ 入院、外来 ）加療中のもので装具療法として"},
                           {"lblCertStatement", "上記診断に依る装具を装着し適合した事を証明します。"},
                           {"lblCertKind", "入院・外来・他科入院加療中"},
                           {"lblHosp2", "名　 　称"},
                       });

        // The treatment line: on the T1 forms only, though the row always carries the date.
        const QStringList hosp{"txtHospGG", "txtHospYY", "txtHospMM", "txtHospDD", "lblKara"};
        if (form.t141) {
            for (const QString &c : hosp)
                EXPECT_TRUE(p.ItemsOf(c).empty()) << c.toStdString();
            for (const PageItem &it : p.items)
                EXPECT_FALSE(it.text == "平成" || it.text == "31" || it.text == "から") << it.name.toStdString();
        } else {
            const QStringList printed{"平成", "31", "4", "1", "から"};
            for (int i = 0; i < hosp.size(); ++i)
                EXPECT_EQ(p.TextsOf(hosp[i]), QStringList{printed[i]}) << hosp[i].toStdString();
        }

        // Places as the form's structure has them (millimetres from the section's top left).
        ExpectPlaces(*rep, {
                               {"lblTitle", P(67.2, 52.7), P(10.1, 5.3), P(22, 18)},
                               {"txtCustAddr", P(42.3, 28.0), P(29.9, 21.4), P(12, 11.5)},
                               {"txtCustNm", P(42.3, 28.0), P(40.5, 30.7), P(18, 14.5)},
                               {birthBox, P(113.5, 96.6), P(40.5, 30.7), P(12, 11.5)},
                               {"shpDisease", form.t141 ? P(40.6, 31.8) : P(97.1, 79.4), P(53.7, 42.3), 0},
                               {"shpEstNm", P(5.8, 3.2), P(82.3, 65.1), 0},
                               {"txtPickGG", P(61.9, 52.1), P(103.7, 81.2), P(12, 10)},
                               {"lblCertTitle", P(61.9, 47.4), P(150.5, 124.9), P(22, 18)},
                               {"txtDelvGG", P(59.5, 52.1), P(189.4, 166.2), P(12, 10)},
                               {"shpFrame", 0, P(2.4, 0), 0},
                           });
        EXPECT_TRUE(First(p, "lblTitle")->bold);
        EXPECT_TRUE(First(p, "lblCertTitle")->bold);
        EXPECT_NEAR(First(p, "shpFrame")->rect.width(), Tw(P(180.4, 153.5)), 1);
        EXPECT_NEAR(First(p, "shpFrame")->rect.height(), Tw(P(235.0, 207.2)), 1);
        EXPECT_EQ(First(p, "linDivide")->line.y1(), oy + Tw(P(144.5, 119.1)));

        // The disease box and its name: wider on the forms without the treatment line.
        const double boxWidth = form.t141 ? P(133.6, 116.4) : P(76.2, 70.6);
        EXPECT_NEAR(First(p, "shpDisease")->rect.width(), Tw(boxWidth), 1);
        if (form.t141) {
            EXPECT_NEAR(First(p, "txtDiseaseNm")->rect.left(), ox + Tw(P(40.6, 32.5)), 1);
            EXPECT_NEAR(First(p, "txtDiseaseNm")->rect.width(), Tw(P(133.6, 114.7)), 1);
            EXPECT_NEAR(First(p, "lblDisease")->rect.left(), ox + Tw(P(70.6, 55.6)), 1);
        }
        EXPECT_TRUE(First(p, "shpDisease")->rect.contains(First(p, "txtDiseaseNm")->rect));
        EXPECT_TRUE(First(p, "shpEstNm")->rect.contains(First(p, "txtEstNm")->rect));

        // Both titles stand on a double rule one millimetre apart.
        const struct {
            const char *title, *upper, *lower;
            double y1, y2, x1, x2;
        } rules[] = {
            {"lblTitle", "linTitle1", "linTitle2", P(19.6, 13.2), P(20.6, 14.3), P(67.2, 55.6), P(116.9, 100.0)},
            {"lblCertTitle", "linCertTitle1", "linCertTitle2", P(160.1, 133.1), P(161.1, 134.1), P(62.4, 51.9),
             P(120.4, 101.7)},
        };
        for (const auto &r : rules) {
            for (const auto &[name, y] : {std::pair{r.upper, r.y1}, std::pair{r.lower, r.y2}}) {
                const PageItem *line = First(p, name);
                ASSERT_NE(line, nullptr) << name;
                EXPECT_EQ(line->line.y1(), oy + Tw(y)) << name;
                EXPECT_EQ(line->line.y2(), line->line.y1()) << name;
                EXPECT_EQ(line->line.x1(), ox + Tw(r.x1)) << name;
                EXPECT_EQ(line->line.x2(), ox + Tw(r.x2)) << name;
                EXPECT_GE(line->line.y1(), First(p, r.title)->rect.center().y()) << name;
            }
        }

        // No page header or footer: everything belongs to the Detail section.
        for (const PageItem &it : p.items)
            EXPECT_EQ(it.section, "Detail") << it.name.toStdString();
        EXPECT_TRUE(rep->SavePdf(ArtifactPath(QString(form.name) + ".pdf")));
    }
}

// The device and disease names at each limit of their tables and one byte over it: the size,
// and the alignment (centred, left at the smallest size). The forms without the treatment
// line keep the limits of their paper's T1 form.
TEST_F(OpinionFormsTest, FontFitAtEachLimit)
{
    struct Fit {
        int bytes;
        double size;
        HAlign align;
    };
    const HAlign C = HAlign::Center, L = HAlign::Left;
    const std::vector<Fit> a4Est{{0, 14, C},  {32, 14, C}, {33, 12, C}, {40, 12, C}, {41, 10, C},
                                 {48, 10, C}, {49, 9, C},  {54, 9, C},  {55, 8, L},  {120, 8, L}};
    const std::vector<Fit> a4Disease{{0, 14, C},  {28, 14, C}, {29, 12, C}, {34, 12, C}, {35, 10, C},
                                     {40, 10, C}, {41, 9, C},  {46, 9, C},  {47, 8, L},  {120, 8, L}};
    const std::vector<Fit> b5Est{{0, 12, C}, {38, 12, C}, {39, 10, C}, {46, 10, C},
                                 {47, 9, C}, {50, 9, C},  {51, 8, L},  {120, 8, L}};
    const std::vector<Fit> b5Disease{{0, 12, C}, {32, 12, C}, {33, 10, C}, {38, 10, C},
                                     {39, 9, C}, {42, 9, C},  {43, 8, L},  {120, 8, L}};
    // A text of n bytes: full-width characters, and a half-width one for an odd count.
    auto text = [](int n) { return QString(n / 2, QChar(u'膝')) + (n % 2 ? QStringLiteral("A") : QString()); };
    for (const Form &form : kForms) {
        const auto &est = form.b5 ? b5Est : a4Est;
        const auto &disease = form.b5 ? b5Disease : a4Disease;
        ASSERT_EQ(est.size(), disease.size());
        for (size_t i = 0; i < est.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("%1: device %2 bytes, disease %3 bytes")
                             .arg(form.name)
                             .arg(est[i].bytes)
                             .arg(disease[i].bytes)
                             .toStdString());
            OpinionSample sample;
            sample.est.EstNm = text(est[i].bytes);
            sample.chart.DiseaseNm = text(disease[i].bytes);
            const auto rep = Laid(form, sample.Rows());
            const Page &p = rep->Pages().pages.at(0);
            const PageItem *e = First(p, "txtEstNm");
            const PageItem *d = First(p, "txtDiseaseNm");
            ASSERT_TRUE(e && d);
            EXPECT_EQ(e->text, sample.est.EstNm);
            EXPECT_EQ(e->size, est[i].size);
            EXPECT_EQ(e->halign, est[i].align);
            EXPECT_EQ(d->size, disease[i].size);
            EXPECT_EQ(d->halign, disease[i].align);
        }
    }
    // Half-width characters count one byte each: 32 of them still fit 14 points on A4.
    OpinionSample sample;
    sample.est.EstNm = QString(32, QChar(u'A'));
    sample.chart.DiseaseNm = QStringLiteral("ﾍﾝｹｲｾｲﾋｻﾞｶﾝｾﾂｼｮｳ ﾍﾝｹｲｾｲﾋｻﾞｶﾝｾﾂｼｮｳ"); // 29 half-width
    const auto rep = Laid(kForms[0], sample.Rows());
    EXPECT_EQ(First(rep->Pages().pages.at(0), "txtEstNm")->size, 14);
    EXPECT_EQ(First(rep->Pages().pages.at(0), "txtDiseaseNm")->size, 12);
}

TEST_F(OpinionFormsTest, BothFormsOfAPaperFollowOnePageSetUp)
{
    WriteIni(IniText() + "[repCsEstOpinionA4T1]\nPageLeftMargin=30mm\nPageTopMargin=12mm\n"
                         "[repCsEstOpinionA4T141]\nPageLeftMargin=5mm\n"
                         "[repCsEstOpinionB5T141]\nPageSize=9\n");
    const Recordset rows = OpinionSample().Rows();
    for (const Form &form : kForms) {
        SCOPED_TRACE(form.name);
        const auto rep = Laid(form, rows);
        const PageItem *frame = First(rep->Pages().pages.at(0), "shpFrame");
        if (form.b5) {
            // The B5 forms keep their own margins and the B5 paper of the T1 section.
            EXPECT_EQ(rep->Printer.PaperSize, 13);
            EXPECT_EQ(frame->rect.left(), Tw(14.2));
        } else {
            EXPECT_EQ(rep->Printer.PaperSize, 9);
            EXPECT_EQ(frame->rect.left(), Tw(30));
            EXPECT_EQ(frame->rect.top(), Tw(12) + Tw(2.4));
        }
    }
}

TEST_F(OpinionFormsTest, ShippedSettingsPutTheB5FormsOnB5Paper)
{
    QFile shipped(QStringLiteral(KELMORA_SOURCE_DIR "/resources/Kelmora.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    WriteIni(shipped.readAll());
    EXPECT_EQ(GetRepSetting("repCsEstOpinionB5T1").PageSize, 13);
    EXPECT_EQ(GetRepSetting("repCsEstOpinionB5T2").PageSize, 13);
    for (const Form &form : kForms)
        EXPECT_EQ(form.make()->Printer.PaperSize, form.b5 ? 13 : 9) << form.name;
}

TEST_F(OpinionFormsTest, NoFormWithoutARowOrWithAColumnMissing)
{
    // An empty record set: nothing is delivered, the Detail section never prints.
    Recordset none;
    none.AppendField("CustAddr", adVarWChar, 10);
    none.Open();
    auto rep = Laid(kForms[0], none);
    for (const Page &p : rep->Pages().pages)
        EXPECT_TRUE(p.ItemsOf("txtCustNm").empty());

    // A row without the disease column: the copy fails, is reported, and the form does not print.
    Recordset partial;
    for (const char *c : {"CustAddr", "CustNm", "Birth", "HospGG", "HospYY", "HospMM", "HospDD", "EstNm"})
        partial.AppendField(c, adVarWChar, 20);
    partial.Open();
    partial.AddNew();
    partial.Fields("CustNm").SetValue("田中　花子");
    partial.Update();
    Msgs().ExpectMsg(901);
    rep = Laid(kForms[2], partial);
    for (const Page &p : rep->Pages().pages)
        EXPECT_TRUE(p.ItemsOf("txtCustNm").empty());
}

TEST_F(OpinionFormsTest, PrintToolPrintsAndClosesOrReportsAndStaysOpen)
{
    int printed = 0;
    bool fail = false;
    Report::SetPrintHook([&](Report &, const PageModel &m) {
        if (fail)
            AppError::RaiseApp("プリンタ 診察室 に印刷できません。", "ReportRenderer");
        printed += m.PageCount();
    });
    bool closed = false;
    auto preview = [&](QDialog *d) {
        auto *pv = static_cast<ReportPreview *>(d);
        EXPECT_EQ(pv->TheReport().Tools(ToolPrint).Id, 999);
        EXPECT_TRUE(pv->ToolAction(ToolPrint)->isEnabled());
        pv->ToolAction(ToolPrint)->trigger();
        closed = pv->IsClosed();
        return int(QDialog::Accepted);
    };
    for (const Form &form : kForms) {
        SCOPED_TRACE(form.name);
        printed = 0;
        fail = false;
        auto rep = form.make();
        static_cast<ReportLayoutBase &>(*rep).SetRecordset(OpinionSample().Rows());
        Msgs().ExpectModal("ReportPreview", preview);
        rep->Show();
        EXPECT_EQ(printed, 1);
        EXPECT_TRUE(closed);

        // A print that fails is reported; the preview stays open for another try.
        fail = true;
        rep = form.make();
        static_cast<ReportLayoutBase &>(*rep).SetRecordset(OpinionSample().Rows());
        Msgs().ExpectModal("ReportPreview", preview);
        Msgs().ExpectMsg(901, "プリンタ 診察室 に印刷できません。");
        rep->Show();
        EXPECT_FALSE(closed);
        Msgs().Verify();
    }
}

// The forms on paper, through the private print queue.
TEST_F(OpinionFormsTest, FormsOnPaper)
{
    const Recordset rows = OpinionSample().Rows();
    const QStringList texts{"田中", "花子", "変形性膝関節症", "膝装具（軟性）", "装具装着証明書"};
    ExpectPrintsOnPaper<repCsEstOpinionA4T1>(rows, texts);
    ExpectPrintsOnPaper<repCsEstOpinionA4T141>(rows, texts);
    ExpectPrintsOnPaper<repCsEstOpinionB5T1>(rows, texts, {"PageSize=13"});
    ExpectPrintsOnPaper<repCsEstOpinionB5T141>(rows, texts, {"PageSize=13"});
}

} // namespace
