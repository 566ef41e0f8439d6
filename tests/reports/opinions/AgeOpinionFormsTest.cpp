// The opinion forms that print the patient's age: the type-2 forms and the therapeutic-orthosis
// forms with the company name at the foot. Their pages, the font fit of the device and disease
// names, whose page set-up each follows, the company record, and the forms on paper.
#include "reports/opinions/OpinionFormFixture.h"

#include "platform/db/Connection.h"
#include "platform/report/ReportRenderer.h"
#include "platform/report/TextFitting.h"
#include "reports/opinions/OpinionSample.h"
#include "reports/opinions/repCsEstOpinionT145.h"
#include "reports/opinions/repCsEstOpinionT2.h"
#include "support/TempProgramFolder.h"
#include "support/app/RealPrint.h"

#include <QProcess>
#include <QRegularExpression>
#include <functional>

namespace {

struct AgeForm {
    const char *name;
    std::function<std::unique_ptr<Report>()> make;
    bool b5;
};

const AgeForm kType2[] = {
    {"repCsEstOpinionA4T2", Make<repCsEstOpinionA4T2>, false},
    {"repCsEstOpinionB5T2", Make<repCsEstOpinionB5T2>, true},
};
const AgeForm kTherapeutic[] = {
    {"repCsEstOpinionA4T145", Make<repCsEstOpinionA4T145>, false},
    {"repCsEstOpinionB5T145", Make<repCsEstOpinionB5T145>, true},
};

const QString kCompany = QStringLiteral("有限会社ケルモラ義肢製作所");

QString Poppler(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Where a word of the PDF's first page prints, in points from the sheet's top left, as poppler
// reads it (pdftotext -bbox); empty when it is not there.
QRectF WordOnSheet(const QString &pdf, const QString &text)
{
    const QString boxes = Poppler(QStringLiteral("pdftotext"), {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(5) == text)
            return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                          QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
    }
    return QRectF();
}

// The characters of the PDF's first page whose middles lie within an area (points), as poppler
// reads them (pdftotext cropped to the area), in reading order, without blanks.
QString TextOnSheet(const QString &pdf, const QRectF &area)
{
    const auto tenths = [](double pt) { return QString::number(static_cast<int>(std::lround(pt * 10))); };
    QString t = Poppler(QStringLiteral("pdftotext"),
                        {"-r", "720", "-f", "1", "-l", "1", "-x", tenths(area.left()), "-y", tenths(area.top()), "-W",
                         tenths(area.width()), "-H", tenths(area.height()), pdf, "-"});
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    return t;
}

// 鈴木　一郎, 45 on the working date, of 埼玉県, born with 先天性内反足, treated since
// 2019/04/01, cast for a 短下肢装具（治療用） on 2020/07/14 and fitted on 2020/08/20.
OpinionSample Suzuki()
{
    OpinionSample s;
    s.cust.CustNm1 = QStringLiteral("鈴木");
    s.cust.CustNm2 = QStringLiteral("一郎");
    s.cust.Birth = QStringLiteral("1975/04/10");
    s.cust.Zip = QStringLiteral("330-0063");
    s.cust.Pref = QStringLiteral("埼玉県");
    s.cust.City = QStringLiteral("さいたま市浦和区");
    s.cust.Addr1 = QStringLiteral("高砂３－１５－１");
    s.chart.DiseaseNm = QStringLiteral("先天性内反足");
    s.chart.HospDate = QStringLiteral("2019/04/01 00:00:00");
    s.est.EstNm = QStringLiteral("短下肢装具（治療用）");
    s.est.PickPtnDate = QStringLiteral("2020/07/14 00:00:00");
    s.est.DelvFinDate = QStringLiteral("2020/08/20 00:00:00");
    return s;
}

class AgeOpinionFormsTest : public OpinionFormFixture {
protected:
    void SetUp() override
    {
        OpinionFormFixture::SetUp();
        SetCompany(kCompany);
    }
    void SetCompany(const QString &name)
    {
        Conn()->Execute(QStringLiteral("UPDATE [企業情報] SET [企業名] = '%1' WHERE [番号] = 1").arg(name));
    }
    using OpinionFormFixture::Laid;
    static std::unique_ptr<Report> Laid(const AgeForm &form, const Recordset &rows) { return Laid(form.make(), rows); }

    // One page of the form's paper, everything in the Detail section, nothing of the birth
    // date (type 2) or of the treatment start date (both kinds).
    static void ExpectOnePage(const Report &rep, bool b5, bool birthPrints)
    {
        ASSERT_EQ(rep.Pages().PageCount(), 1);
        const Page &p = rep.Pages().pages[0];
        EXPECT_EQ(QSize(p.width, p.height), ReportRenderer::PaperTwips(b5 ? 13 : 9));
        EXPECT_EQ(rep.Caption, "意見書");
        EXPECT_EQ(rep.WindowState, 2);
        for (const PageItem &it : p.items) {
            EXPECT_EQ(it.section, "Detail") << it.name.toStdString();
            EXPECT_FALSE(it.text == "平成" || it.text == "31") << it.name.toStdString();
            if (!birthPrints) {
                EXPECT_FALSE(it.text.contains("日生")) << it.name.toStdString();
            }
        }
        ExpectAllOnPaper(rep);
    }
    static QString Joined(const Page &p, const QString &control) { return p.TextsOf(control).join(QString()); }
};

TEST_F(AgeOpinionFormsTest, TypeTwoFormWithTheAge)
{
    const Recordset rows = Suzuki().Rows();
    for (const AgeForm &form : kType2) {
        SCOPED_TRACE(form.name);
        const bool b5 = form.b5;
        auto P = [b5](double a4, double onB5) { return b5 ? onB5 : a4; };
        const auto rep = Laid(form, rows);
        ExpectOnePage(*rep, b5, false);
        const Page &p = rep->Pages().pages[0];
        ExpectTexts(p, {
                           {"lblTitle", "証   明   書"},
                           {"lblAddr", "患者住所"},
                           {"txtCustAddr", "埼玉県 さいたま市浦和区 高砂３－１５－１"},
                           {"lblName", "氏　　名"},
                           {"txtCustNm", "鈴木　一郎"},
                           {"lblAge", "年齢"},
                           {"txtCustAge", "45"},
                           {"lblAgeUnit", "歳"},
                           {"lblDisease", "病　　　　　　　　　　　　　名"},
                           {"txtDiseaseNm", "先天性内反足"},
                           {"lblStatement1", "上記の者は"},
                           {"lblStatement2", "により（ 入院、外来 ）加療中のもので装具療法として"},
                           {"lblEstNm", "装　　　　　　具　　　　　　名"},
                           {"txtEstNm", "短下肢装具（治療用）"},
                           {"lblNeed", "の装着の必要を認めます。"},
                           {"txtPickGG", "令和"},
                           {"txtPickYY", "２"},
                           {"txtPickMM", "７"},
                           {"txtPickDD", "１４"},
                           {"lblPlace1", "医療機関所在地"},
                           {"lblHosp1", "名　 　称"},
                           {"lblDoctor1", "医　 　師"},
                           {"lblSeal1", "印"},
                           {"lblCertTitle", "装具装着証明書"},
                           {"lblCertStatement", "上記診断に依る装具を装着し適合した事を証明します。"},
                           {"lblCertKind", "入院・外来・他科入院加療中"},
                           {"txtDelvGG", "令和"},
                           {"txtDelvYY", "２"},
                           {"txtDelvMM", "８"},
                           {"txtDelvDD", "２０"},
                           {"lblSeal2", "印"},
                       });
        ExpectPlaces(*rep, {
                               {"shpFrame", 0, P(2.4, 0), 0},
                               {"lblTitle", P(67.2, 52.7), P(10.1, 5.3), P(22, 18)},
                               {"lblAddr", P(19.6, 14.0), P(29.9, 21.4), P(12, 11.5)},
                               {"txtCustAddr", P(42.3, 32.5), P(29.9, 21.4), P(12, 11.5)},
                               {"txtCustNm", P(42.6, 32.8), P(40.5, 30.7), P(18, 14.5)},
                               {"lblAge", P(136.0, 116.9), P(40.5, 30.7), P(12, 11.5)},
                               {"txtCustAge", P(149.2, 127.5), P(40.5, 30.7), P(12, 11.5)},
                               {"lblAgeUnit", P(158.5, 136.3), P(40.5, 30.7), P(12, 11.5)},
                               {"shpDisease", P(43.9, 32.8), P(53.7, 44.2), 0},
                               {"lblDisease", P(43.9, 32.8), P(53.7, 44.2) + 0.3, 8.5},
                               {"lblStatement1", P(8.2, 4.2), P(60.3, 48.7), P(18, 14.5)},
                               {"lblStatement2", P(8.2, 4.2), P(73.3, 58.2), P(18, 14.5)},
                               {"shpEstNm", P(8.2, 3.2), P(82.3, 66.9), 0},
                               {"lblNeed", P(97.6, 88.3), P(88.9, 70.9), P(18, 14.5)},
                               {"txtPickGG", P(61.9, 52.1), P(101.3, 80.4), P(12, 10)},
                               {"txtPickYY", P(78.3, 63.8), P(101.3, 80.4), P(12, 10)},
                               {"txtPickMM", P(97.1, 80.2), P(101.3, 80.4), P(12, 10)},
                               {"txtPickDD", P(115.6, 96.3), P(101.3, 80.4), P(12, 10)},
                               {"lblPlace1", P(21.7, 14.3), P(108.2, 87.3), P(12, 10)},
                               {"lblHosp1", P(21.7, 14.3), P(116.3, 94.6), P(12, 10)},
                               {"lblDoctor1", P(21.7, 14.3), P(124.3, 101.6), P(12, 10)},
                               {"lblSeal1", P(151.1, 127.0), P(124.3, 101.6), P(12, 10)},
                               {"lblCertTitle", P(61.9, 47.4), P(141.0, 114.8), P(22, 18)},
                               {"lblCertStatement", P(8.2, 5.6), P(158.8, 130.2), P(18, 14.5)},
                               {"lblCertKind", P(101.1, 86.5), P(174.4, 145.8), P(12, 10)},
                               {"txtDelvGG", P(59.5, 52.1), P(182.3, 153.7), P(12, 10)},
                               {"txtDelvYY", P(75.9, 63.8), P(182.3, 153.7), P(12, 10)},
                               {"txtDelvMM", P(94.7, 80.2), P(182.3, 153.7), P(12, 10)},
                               {"txtDelvDD", P(113.2, 96.3), P(182.3, 153.7), P(12, 10)},
                               {"lblPlace2", P(21.7, 14.3), P(194.7, 163.8), P(12, 10)},
                               {"lblDoctor2", P(21.7, 14.3), P(210.9, 178.0), P(12, 10)},
                           });
        const int ox = Origin(*rep).x(), oy = Origin(*rep).y();

        // The opinion title is regular on A4 and bold on B5; the certificate title bold on both.
        EXPECT_EQ(First(p, "lblTitle")->bold, b5);
        EXPECT_TRUE(First(p, "lblCertTitle")->bold);

        // The age centred in its box, between "年齢" and "歳".
        const PageItem *age = First(p, "txtCustAge");
        EXPECT_EQ(age->halign, HAlign::Center);
        EXPECT_NEAR(age->rect.width(), Tw(P(8.9, 8.2)), 1);
        EXPECT_LE(First(p, "lblAge")->rect.right(), age->rect.left());
        EXPECT_LE(age->rect.right(), First(p, "lblAgeUnit")->rect.left());

        // The frame, the rule under the opinion and the rule above the blank band.
        EXPECT_NEAR(First(p, "shpFrame")->rect.width(), Tw(P(180.4, 153.5)), 1);
        EXPECT_NEAR(First(p, "shpFrame")->rect.height(), Tw(P(252.6, 212.5)), 1);
        EXPECT_EQ(First(p, "linDivide")->line.y1(), oy + Tw(P(134.9, 110.6)));
        EXPECT_EQ(First(p, "linBand")->line.y1(), oy + Tw(P(220.0, 187.5)));
        for (const PageItem &it : p.items)
            EXPECT_LT(it.kind == PageItem::Line ? it.line.y1() : it.rect.top(), oy + Tw(P(220.0, 187.5)) + 1)
                << it.name.toStdString() << " prints in the blank band";

        // The disease box spans almost the whole width; the name box is centred inside it.
        EXPECT_NEAR(First(p, "shpDisease")->rect.width(), Tw(P(128.3, 114.8)), 1);
        EXPECT_NEAR(First(p, "txtDiseaseNm")->rect.width(), Tw(P(125.9, 113.0)), 1);
        EXPECT_TRUE(First(p, "shpDisease")->rect.contains(First(p, "txtDiseaseNm")->rect));
        EXPECT_TRUE(First(p, "shpEstNm")->rect.contains(First(p, "txtEstNm")->rect));
        EXPECT_NEAR(First(p, "txtEstNm")->rect.width(), Tw(P(86.3, 82.3)), 1);

        // The double rules under both titles.
        const struct {
            const char *name;
            double y, x1, x2;
        } rules[] = {
            {"linTitle1", P(19.6, 13.2), P(67.2, 55.6), P(116.9, 100.0)},
            {"linTitle2", P(20.6, 14.3), P(67.2, 55.6), P(116.9, 100.0)},
            {"linCertTitle1", P(150.5, 123.0), P(62.4, 51.9), P(120.4, 101.7)},
            {"linCertTitle2", P(151.6, 124.1), P(62.4, 51.9), P(120.4, 101.7)},
            {"linAddr", P(35.2, 27.3), P(42.3, 32.5), P(167.6, 141.1)},
            {"linName", P(47.1, 37.3), P(42.3, 32.5), P(167.6, 141.1)},
        };
        for (const auto &r : rules) {
            const PageItem *line = First(p, r.name);
            ASSERT_NE(line, nullptr) << r.name;
            EXPECT_EQ(line->line, QLine(ox + Tw(r.x1), oy + Tw(r.y), ox + Tw(r.x2), oy + Tw(r.y))) << r.name;
        }
        EXPECT_TRUE(rep->SavePdf(ArtifactPath(QString(form.name) + ".pdf")));
    }
}

TEST_F(AgeOpinionFormsTest, TherapeuticFormWithTheCompanyAtTheFoot)
{
    const Recordset rows = Suzuki().Rows();
    for (const AgeForm &form : kTherapeutic) {
        SCOPED_TRACE(form.name);
        const bool b5 = form.b5;
        auto P = [b5](double a4, double onB5) { return b5 ? onB5 : a4; };
        const auto rep = Laid(form, rows);
        ExpectOnePage(*rep, b5, true);
        const Page &p = rep->Pages().pages[0];
        // The boxes of the fitting date (the B5 layout names them otherwise).
        const QStringList delv = b5 ? QStringList{"Field4", "txtDelvYY", "txtDelvMM", "txtDelvDD"}
                                    : QStringList{"txtDelvGG", "txtDelvYY", "Field2", "txtDelvDD"};
        const QStringList delvTexts{"令和", "２", "８", "２０"};
        ExpectTexts(p, {
                           {"lblHead", "医師が証明する欄"},
                           {"lblKind", "治療用装具用"},
                           {"lblTitle", "意見および装具装着証明書"},
                           {"lblCaption1", "患者住所"},
                           {"lblCaption2", "患者氏名"},
                           {"lblCaption3", "傷 病 名"},
                           {"txtCustAddr", "〒 330-0063 埼玉県 さいたま市浦和区 高砂３－１５－１"},
                           {"txtCustNm", "鈴木　一郎"},
                           {"lblBirth", "生年月日"},
                           {"txtBirth", "昭和 50 年 4 月 10 日生"},
                           {"txtCustAge", "45"},
                           {"lblAgeUnit", "歳"},
                           {"txtDiseaseNm", "先天性内反足"},
                           {"lblStay", "入院外来の別"},
                           {"lblStayNote", "(該当する方に□)"},
                           {"lblStayMark", "レ"},
                           {"lblInpatient", "□ 入 院"},
                           {"lblOutpatient", "□ 外 来"},
                           {"lblOpinion", "上記傷病の治療のため"},
                           {"txtPickGG", "令和"},
                           {"txtPickYY", "２"},
                           {"txtPickMM", "７"},
                           {"txtPickDD", "１４"},
                           {"lblOpinionNi", "に"},
                           {"txtEstNm", "短下肢装具（治療用）"},
                           {"lblNeed", "の装着の必要を認め"},
                           {"lblFitted", "に装着した。"},
                           {"lblCertify", "以上証明いたします。"},
                           {"lblPlace", "医療機関の所在地"},
                           {"lblHosp", "医療機関の名称"},
                           {"lblDoctor", "医 師 の 氏 名"},
                           {"lblSeal", "印"},
                           {"lblOffice", kCompany},
                       });
        for (int i = 0; i < delv.size(); ++i)
            EXPECT_EQ(p.TextsOf(delv[i]), QStringList{delvTexts[i]}) << delv[i].toStdString();

        // The certificate date under "以上証明いたします。" is the fitting date, in bold.
        const QStringList cert{"Field5", "Field6", "Field7", "Field8"};
        for (int i = 0; i < cert.size(); ++i) {
            EXPECT_EQ(p.TextsOf(cert[i]), QStringList{delvTexts[i]}) << cert[i].toStdString();
            EXPECT_TRUE(First(p, cert[i])->bold) << cert[i].toStdString();
            EXPECT_FALSE(First(p, delv[i])->bold) << delv[i].toStdString();
        }
        for (const char *bold :
             {"lblHead", "lblKind", "lblTitle", "lblOpinionNi", "lblFitted", "lblCertify", "lblCertYear"})
            EXPECT_TRUE(First(p, bold)->bold) << bold;

        ExpectPlaces(*rep, {
                               {"shpHead", 0, P(5.6, 4.9), 0},
                               {"lblHead", 0, P(5.6, 4.9), P(16, 14.5)},
                               {"lblKind", P(130.0, 109.3), P(2.5, 2.2), P(18, 14.5)},
                               {"shpFrame", 0, P(20.0, 17.4), 0},
                               {"lblTitle", 0, P(22.9, 19.9), P(22, 18)},
                               {"shpRow1", 0, P(35.0, 30.4), 0},
                               {"shpRow2", 0, P(49.2, 42.8), 0},
                               {"shpRow3", 0, P(63.4, 55.2), 0},
                               {"txtCustAddr", P(23.5, 19.7), P(35.0, 30.4), P(12, 10)},
                               {"txtCustNm", P(23.5, 19.7), P(49.2, 42.8), P(18, 14.5)},
                               {"shpBirthCaption", P(85.0, 71.5), P(49.2, 42.8), 0},
                               {"txtBirth", P(105.0, 88.3), P(49.2, 42.8), P(12, 10)},
                               {"txtCustAge", P(160.0, 134.5), P(49.2, 42.8), P(12, 10)},
                               {"lblAgeUnit", P(172.5, 145.0), P(49.2, 42.8), P(12, 10)},
                               {"txtDiseaseNm", P(23.5, 19.7), P(63.4, 55.2), 0},
                               {"shpStay", P(105.0, 88.3), P(63.4, 55.2), 0},
                               {"lblStayMark", P(135.3, 113.8), P(70.9, 61.8), 8.5},
                               {"lblInpatient", P(150.0, 126.1), P(63.4, 55.2) + 0.5, P(12, 10)},
                               {"lblOpinion", P(7.5, 6.3), P(87.5, 76.1), P(16, 12)},
                               {"txtPickGG", P(67.5, 56.8), P(87.5, 76.1), P(16, 12)},
                               {"txtEstNm", P(7.5, 6.3), P(100.0, 87.0), 0},
                               {"lblNeed", P(110.0, 92.5), P(100.0, 87.0), P(16, 12)},
                               {delv[0], P(7.5, 6.3), P(112.5, 97.9), P(16, 12)},
                               {"lblCertify", P(7.5, 6.3), P(130.0, 113.1), P(16, 12)},
                               {"Field5", P(7.5, 6.3), P(164.0, 144.6), P(16, 12)},
                               {"lblPlace", P(7.5, 6.3), P(183.4, 160.5), P(16, 12)},
                               {"lblHosp", P(7.5, 6.3), P(192.3, 167.6), P(16, 12)},
                               {"lblDoctor", P(7.5, 6.3), P(214.2, 184.0), P(16, 12)},
                               {"lblSeal", P(152.5, 119.3), P(214.2, 184.0), P(16, 12)},
                               {"lblOffice", P(123.5, 98.8), P(231.1, 198.4), P(12, 10)},
                           });
        const int ox = Origin(*rep).x();
        EXPECT_NEAR(First(p, "shpFrame")->rect.width(), Tw(P(180.0, 153.5)), 1);
        EXPECT_NEAR(First(p, "shpFrame")->rect.height(), Tw(P(207.5, 180.5)), 1);

        // The sentences run left to right on one line each: the opinion with the casting date,
        // the fitting with the delivery date.
        const std::vector<QStringList> sentences{
            {"lblOpinion", "txtPickGG", "txtPickYY", "lblPickYear", "txtPickMM", "lblPickMonth", "txtPickDD",
             "lblPickDay", "lblOpinionNi"},
            {"txtEstNm", "lblNeed"},
            {delv[0], delv[1], "lblDelvYear", delv[2], "lblDelvMonth", delv[3], "lblDelvDay", "lblFitted"},
            {"Field5", "Field6", "lblCertYear", "Field7", "lblCertMonth", "Field8", "lblCertDay"},
        };
        for (const QStringList &s : sentences)
            for (int i = 1; i < s.size(); ++i) {
                const PageItem *a = First(p, s[i - 1]), *b = First(p, s[i]);
                ASSERT_TRUE(a && b) << s[i].toStdString();
                EXPECT_LE(a->rect.right(), b->rect.left() + 1) << s[i].toStdString();
                EXPECT_EQ(a->rect.top(), b->rect.top()) << s[i].toStdString();
            }

        // "入院外来の別" above "(該当する方に□)", the mark on the line of the box sign, "□ 入 院" above
        // "□ 外 来", all inside the third row.
        const QRect row3 = First(p, "shpRow3")->rect;
        EXPECT_LT(First(p, "lblStay")->rect.bottom(), First(p, "lblStayNote")->rect.top() + 1);
        EXPECT_LT(First(p, "lblInpatient")->rect.bottom(), First(p, "lblOutpatient")->rect.top() + 1);
        // The caption the mark prints over keeps its designed size and place.
        const PageItem *note = First(p, "lblStayNote"), *mark = First(p, "lblStayMark");
        EXPECT_EQ(note->condense, 1.0);
        EXPECT_EQ(note->size, P(12, 10));
        EXPECT_EQ(note->TextRect(), note->rect);
        EXPECT_EQ(mark->rect.top(), note->rect.top());
        for (const char *c : {"lblStay", "lblStayNote", "lblStayMark", "lblInpatient", "lblOutpatient"})
            EXPECT_TRUE(row3.contains(First(p, c)->rect)) << c;

        // The age right-aligned before "歳"; the company name right-aligned at the foot, below
        // the frame, its box ending at the frame's right (A4: 1.8 mm short of it).
        EXPECT_EQ(First(p, "txtCustAge")->halign, HAlign::Right);
        const PageItem *office = First(p, "lblOffice");
        EXPECT_EQ(office->halign, HAlign::Right);
        EXPECT_NEAR(office->rect.left() + office->rect.width(), ox + Tw(P(178.2, 153.5)), 1);
        EXPECT_NEAR(office->rect.width(), Tw(54.7), 1);
        EXPECT_GT(office->rect.top(), First(p, "shpFrame")->rect.bottom());
        const QString pdf = ArtifactPath(QString(form.name) + ".pdf");
        EXPECT_TRUE(rep->SavePdf(pdf));
        // On the sheet the mark stands over the box sign of "(該当する方に□)": within the mark's
        // width, on the caption's line, lies the middle of the sign.
        const QRectF markOnSheet = WordOnSheet(pdf, QStringLiteral("レ"));
        const QRectF noteOnSheet = WordOnSheet(pdf, QStringLiteral("(該当する方に□)"));
        ASSERT_FALSE(markOnSheet.isEmpty());
        ASSERT_FALSE(noteOnSheet.isEmpty());
        const QString underMark =
            TextOnSheet(pdf, QRectF(markOnSheet.left(), noteOnSheet.top(), markOnSheet.width(), noteOnSheet.height()));
        EXPECT_TRUE(underMark.contains(QStringLiteral("□"))) << underMark.toStdString();
    }
}

// An age of 0 (no birth date) leaves the age box empty while its captions stay; without a
// postal code the therapeutic form's address starts with five spaces.
TEST_F(AgeOpinionFormsTest, NoAgeAndNoPostalCode)
{
    OpinionSample s = Suzuki();
    s.cust.Birth.clear();
    s.cust.Zip.clear();
    const Recordset rows = s.Rows();
    for (const AgeForm &form : kType2) {
        SCOPED_TRACE(form.name);
        const auto rep = Laid(form, rows);
        const Page &p = rep->Pages().pages.at(0);
        EXPECT_EQ(Joined(p, "txtCustAge"), "");
        EXPECT_EQ(p.TextsOf("lblAge"), QStringList{"年齢"});
        EXPECT_EQ(p.TextsOf("lblAgeUnit"), QStringList{"歳"});
        EXPECT_EQ(p.TextsOf("txtCustAddr"), QStringList{"埼玉県 さいたま市浦和区 高砂３－１５－１"});
    }
    for (const AgeForm &form : kTherapeutic) {
        SCOPED_TRACE(form.name);
        const auto rep = Laid(form, rows);
        const Page &p = rep->Pages().pages.at(0);
        EXPECT_EQ(Joined(p, "txtCustAge"), "");
        EXPECT_EQ(p.TextsOf("lblAgeUnit"), QStringList{"歳"});
        EXPECT_EQ(p.TextsOf("txtBirth"), QStringList{"年    月    日生"});
        EXPECT_EQ(p.TextsOf("txtCustAddr"), QStringList{"     埼玉県 さいたま市浦和区 高砂３－１５－１"});
    }
}

// The device and disease names at each limit of their tables and one byte over it. The type-2
// disease box keeps its centring and never goes below 10 pt; the therapeutic forms share one
// table on both papers and always put the disease on the left.
TEST_F(AgeOpinionFormsTest, FontFitAtEachLimit)
{
    struct Fit {
        int bytes;
        double size;
        HAlign align;
    };
    const HAlign C = HAlign::Center, L = HAlign::Left;
    const std::vector<Fit> a4Est{{0, 14, C},  {32, 14, C}, {33, 12, C}, {40, 12, C}, {41, 10, C},
                                 {48, 10, C}, {49, 9, C},  {54, 9, C},  {55, 8, L},  {120, 8, L}};
    const std::vector<Fit> b5Est{{0, 12, C}, {38, 12, C}, {39, 10, C}, {46, 10, C},
                                 {47, 9, C}, {50, 9, C},  {51, 8, L},  {120, 8, L}};
    const struct {
        const AgeForm &form;
        const std::vector<Fit> &est;
        std::vector<Fit> disease;
    } tables[] = {
        {kType2[0],
         a4Est,
         {{0, 14, C}, {48, 14, C}, {49, 12, C}, {50, 12, C}, {58, 12, C}, {59, 10, C}, {60, 10, C}, {120, 10, C}}},
        {kType2[1], b5Est, {{0, 12, C}, {50, 12, C}, {51, 10, C}, {120, 10, C}}},
        {kTherapeutic[0],
         a4Est,
         {{0, 14, L},
          {28, 14, L},
          {29, 12, L},
          {34, 12, L},
          {35, 10, L},
          {40, 10, L},
          {41, 9, L},
          {46, 9, L},
          {47, 8, L}}},
        {kTherapeutic[1],
         a4Est,
         {{0, 14, L},
          {28, 14, L},
          {29, 12, L},
          {34, 12, L},
          {35, 10, L},
          {40, 10, L},
          {41, 9, L},
          {46, 9, L},
          {47, 8, L}}},
    };
    // A text of n bytes: full-width characters, and a half-width one for an odd count.
    auto text = [](int n) { return QString(n / 2, QChar(u'足')) + (n % 2 ? QStringLiteral("A") : QString()); };
    for (const auto &t : tables) {
        // Each run fits one case of each table; the shorter table repeats its last case.
        const size_t runs = std::max(t.est.size(), t.disease.size());
        for (size_t i = 0; i < runs; ++i) {
            const Fit &est = t.est[std::min(i, t.est.size() - 1)];
            const Fit &disease = t.disease[std::min(i, t.disease.size() - 1)];
            SCOPED_TRACE(QStringLiteral("%1: device %2 bytes, disease %3 bytes")
                             .arg(t.form.name)
                             .arg(est.bytes)
                             .arg(disease.bytes)
                             .toStdString());
            OpinionSample sample = Suzuki();
            sample.est.EstNm = text(est.bytes);
            sample.chart.DiseaseNm = text(disease.bytes);
            const auto rep = Laid(t.form, sample.Rows());
            const Page &p = rep->Pages().pages.at(0);
            const PageItem *e = First(p, "txtEstNm");
            const PageItem *d = First(p, "txtDiseaseNm");
            ASSERT_TRUE(e && d);
            EXPECT_EQ(d->text, sample.chart.DiseaseNm);
            // Each name at its table size, kept whole by the engine where even that is too long
            // for its box (a 120-byte name: a size smaller, on two lines where the box holds them).
            auto fitted = [](const PageItem &item, double size) {
                PageItem t = item;
                t.size = size;
                t.condense = 1.0;
                t.wrap = false;
                TextFitting::FitText(t);
                return t.size;
            };
            EXPECT_EQ(e->size, fitted(*e, est.size));
            EXPECT_FALSE(e->overflow);
            EXPECT_EQ(e->halign, est.align);
            EXPECT_EQ(d->size, fitted(*d, disease.size));
            EXPECT_FALSE(d->overflow);
            EXPECT_EQ(d->halign, disease.align);
        }
    }
}

// The therapeutic forms follow the type-1 section of their paper; each type-2 form its own.
TEST_F(AgeOpinionFormsTest, WhosePageSetUpEachFormFollows)
{
    WriteIni(DefaultIniText() + "\n[repCsEstOpinionA4T1]\nPageLeftMargin=30mm\n"
                                "[repCsEstOpinionB5T1]\nPageSize=13\n"
                                "[repCsEstOpinionB5T2]\nPageSize=13\nPageLeftMargin=5mm\n"
                                "[repCsEstOpinionA4T145]\nPageLeftMargin=40mm\n");
    const Recordset rows = Suzuki().Rows();
    const struct {
        const AgeForm &form;
        double left;
    } cases[] = {
        {kType2[0], 14.8},       // not moved by the A4 type-1 section
        {kTherapeutic[0], 30},   // moved by it; a section of its own name is not read
        {kType2[1], 5},          // its own section
        {kTherapeutic[1], 14.2}, // not moved by the B5 type-2 section
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.form.name);
        const auto rep = Laid(c.form, rows);
        EXPECT_EQ(rep->Printer.PaperSize, c.form.b5 ? 13 : 9);
        EXPECT_EQ(First(rep->Pages().pages.at(0), "shpFrame")->rect.left(), Tw(c.left));
    }
}

// The company record is read when the form is made: a later change does not reach the form, a
// missing row leaves the foot blank, and a failing read fails the making itself.
TEST_F(AgeOpinionFormsTest, CompanyRecordReadWhenTheFormIsMade)
{
    const Recordset rows = Suzuki().Rows();
    for (const AgeForm &form : kTherapeutic) {
        SCOPED_TRACE(form.name);
        SetCompany(kCompany);
        auto rep = form.make();
        SetCompany(QStringLiteral("別の会社"));
        rep = Laid(std::move(rep), rows);
        EXPECT_EQ(rep->Pages().pages.at(0).TextsOf("lblOffice"), QStringList{kCompany});
    }
    Conn()->Execute(QStringLiteral("DELETE FROM [企業情報]"));
    for (const AgeForm &form : kTherapeutic) {
        SCOPED_TRACE(form.name);
        const auto rep = Laid(form, rows);
        EXPECT_EQ(Joined(rep->Pages().pages.at(0), "lblOffice"), "");
        EXPECT_EQ(rep->Pages().pages.at(0).TextsOf("txtCustNm"), QStringList{"鈴木　一郎"});
    }
    Conn()->Execute(QStringLiteral("DROP TABLE [企業情報]"));
    for (const AgeForm &form : kTherapeutic)
        EXPECT_THROW(form.make(), AppError) << form.name;
}

// A row without the column the address or the age comes from: the copy fails, is reported, and
// no form prints.
TEST_F(AgeOpinionFormsTest, NoFormWithoutItsColumns)
{
    const struct {
        const AgeForm &form;
        const char *missing;
    } cases[] = {{kTherapeutic[0], "CustZipAddr"}, {kTherapeutic[1], "Age"}, {kType2[0], "Age"}};
    const Recordset full = Suzuki().Rows();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.form.name);
        Recordset partial;
        for (int i = 0; i < full.FieldCount(); ++i)
            if (full.Fields(i).Name() != c.missing)
                partial.AppendField(full.Fields(i).Name(), full.Fields(i).Type(), full.Fields(i).DefinedSize());
        partial.Open();
        partial.AddNew();
        for (int i = 0; i < partial.FieldCount(); ++i)
            partial.Fields(i).SetValue(full.Value(partial.Fields(i).Name()));
        partial.Update();
        Msgs().ExpectMsg(901);
        const auto rep = Laid(c.form, partial);
        for (const Page &p : rep->Pages().pages)
            EXPECT_TRUE(p.ItemsOf("txtCustNm").empty());
        Msgs().Verify();
    }
}

// The four forms on paper, through the private print queue.
TEST_F(AgeOpinionFormsTest, FormsOnPaper)
{
    const Recordset rows = Suzuki().Rows();
    const QStringList texts{"鈴木", "一郎", "先天性内反足", "短下肢装具（治療用）"};
    ExpectPrintsOnPaper<repCsEstOpinionA4T2>(rows, texts + QStringList{"装具装着証明書"});
    ExpectPrintsOnPaper<repCsEstOpinionB5T2>(rows, texts + QStringList{"装具装着証明書"}, {"PageSize=13"});
    ExpectPrintsOnPaper<repCsEstOpinionA4T145>(rows, texts + QStringList{"意見および装具装着証明書", kCompany});
    ExpectPrintsOnPaper<repCsEstOpinionB5T145>(rows, texts + QStringList{"意見および装具装着証明書", kCompany},
                                               {"PageSize=13"});
}

} // namespace
