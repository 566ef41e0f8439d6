// The width of every text column of the estimate documents' rows (the column table, which the
// longest-text test prints at) against where its text comes from: the stored columns of the
// installed database (their VARCHAR(n)) and the boxes the clerk types them into. They agree when
// the column is exactly as wide as the caption the row writer puts before the text and the
// stored columns that fill it (the widest where either fills it), and no box of the customer,
// chart, estimate or template editor takes more than the column it is stored in: a column wider
// than its source prints at a width no text reaches, one narrower cuts a stored text, and a box
// that takes more than is stored types a text the database does not keep whole. A new text column fails here until its sources are listed.
#include "support/EstimateColumnTable.h"
#include "support/app/EstimateFixture.h"

#include "core/CsEstimateHeaderColumns.h"
#include "customers/clsChart.h"
#include "customers/frmCustomer.h"
#include "customers/frmCustomerChart.h"
#include "estimates/clsCsEstimate.h"
#include "estimates/frmCsEstimate.h"
#include "estimates/frmCsEstimateBasicTab.h"
#include "masters/clsDoctor.h"
#include "masters/clsOrder.h"
#include "platform/db/Connection.h"
#include "platform/widgets/ImText.h"
#include "templates/frmMsEstimate.h"

#include <QComboBox>

namespace {

// Where a column's text comes from: the stored columns ("table.column"), each part a choice of
// columns that fill it (the widest counts), and the caption characters the row writer adds.
struct Source {
    const char *Column;
    QList<QStringList> Parts;
    int Caption = 0;
};

const QList<Source> &Sources()
{
    static const QList<Source> t{
        {"EstNo", {{"顧客見積情報.見積番号"}}},
        {"EstNoExt", {{"法別.法別"}}, 1}, // "-" and the payer's 法別
        {"ClaimNm", {{"顧客見積請求.請求先"}}},
        {"EstName", {{"顧客見積情報.見積名称"}}},
        {"CustNm", {{"顧客情報.名前1"}, {"顧客情報.名前2"}}, 1}, // a full-width space between
        {"CustNo", {{"顧客情報.顧客番号"}}},
        {"Zip", {{"顧客情報.郵便番号"}}, 1}, // 〒
        {"Pref", {{"顧客情報.都道府県"}}},
        {"City", {{"顧客情報.市区郡"}}},
        {"Addr1", {{"顧客情報.住所1"}}},
        {"Addr2", {{"顧客情報.住所2"}}},
        {"Tel", {{"顧客情報.電話"}}, 5},            // 電話番号：
        {"Sex", {{"顧客情報.性別"}}, 3},            // 性別：
        {"FamilyType", {{"顧客情報.本人区分"}}, 5}, // 本人区分：
        {"Insured", {{"顧客情報.被保険者名"}}, 6},  // 被保険者名：
        {"Elmt", {{"顧客見積完成要素.部品名称", "顧客見積基本製作要素.製作要素"}}},
        {"Item", {{"顧客見積種目.種目"}}},
        {"PickKbn", {{"顧客見積種目.採型区分", "顧客見積基本製作要素.原材料等"}}}, // a wheelchair's material
        {"Name", {{"顧客見積種目.名称"}}},
        {"PickStyle", {{"補助設定.表示名"}}},
        {"Materials", {{"顧客見積基本製作要素.原材料等"}}},
        {"PartsForm", {{"顧客見積完成要素.形式等"}}},
        {"MakerNm", {{"顧客見積完成要素.メーカー名"}}},
        {"PartsCd", {{"顧客見積完成要素.部品コード"}}},
        {"Ins1", {{"法別.法別"}}},
        {"Ins2", {{"法別.法別"}}},
        {"Ins3", {{"法別.法別"}}},
        {"Ins4", {{"法別.法別"}}},
        {"Charge1Nm", {{"顧客見積情報.担当義肢装具士名"}}},
        {"Form", {{"顧客見積種目.形式"}}},
    };
    return t;
}

// The text columns the row writer fills from a few texts of its own: no stored column, no box.
const QStringList kWrittenByTheRows{"PrtDate",  "Birthday", "SumTitle",  "SumCal",
                                    "JuryoEra", "IninEra",  "SeikyuEra", "MitumoriEra"};

// The boxes that type a stored column, by their screen: the customer editor's and the estimate
// editor's customer boxes and print group (its header boxes come from their own table, below).
struct Box {
    QString Name;
    QString Stored;
};
const QList<Box> kCustomerBoxes{
    {"txtCsNo", "顧客情報.顧客番号"},   {"txtName1", "顧客情報.名前1"},
    {"txtName2", "顧客情報.名前2"},     {"txtZip", "顧客情報.郵便番号"},
    {"cboPref", "顧客情報.都道府県"},   {"cboCity", "顧客情報.市区郡"},
    {"txtAddr1", "顧客情報.住所1"},     {"txtAddr2", "顧客情報.住所2"},
    {"txtTelNo", "顧客情報.電話"},      {"txtInsured", "顧客情報.被保険者名"},
    {"txtKana1", "顧客情報.フリガナ1"}, {"txtKana2", "顧客情報.フリガナ2"},
    {"txtFax", "顧客情報.FAX"},         {"txtEmail", "顧客情報.EMAIL"},
    {"txtCsMemo", "顧客情報.備考"},
};
const QList<Box> kEstimateBoxes{
    {"txtName1", "顧客情報.名前1"},
    {"txtName2", "顧客情報.名前2"},
    {"txtZip", "顧客情報.郵便番号"},
    {"cboPref", "顧客情報.都道府県"},
    {"cboCity", "顧客情報.市区郡"},
    {"txtAddr1", "顧客情報.住所1"},
    {"txtAddr2", "顧客情報.住所2"},
    {"txtTelNo", "顧客情報.電話"},
    {"txtInsured", "顧客情報.被保険者名"},
    {"txtEstName", "顧客見積情報.見積名称"},
    {"cboCharge1", "顧客見積情報.担当義肢装具士名"},
    {"txtKana1", "顧客情報.フリガナ1"},
    {"txtKana2", "顧客情報.フリガナ2"},
    {"txtFax", "顧客情報.FAX"},
    {"txtCsMemo", "顧客情報.備考"},
    {"txtChartCd", "顧客カルテ.カルテ番号"},
    {"txtDiseaseNm", "顧客カルテ.病名原因"},
    {"txtOrderCd", "受注先.受注先コード"},
    {"txtOrderNm", "顧客カルテ.受注先"},
    {"cboDoctor", "顧客カルテ.主治医"},
    {"txtEstMemo", "顧客見積情報.備考"},
    {"cboProducer", "顧客見積情報.製作担当者"},
    {"txtProductCd", "顧客見積情報.製品コード"},
};
// The chart editor the customer editor opens, and the template editor's header.
const QList<Box> kChartBoxes{
    {"txtChartCd", "顧客カルテ.カルテ番号"}, {"txtDiseaseNm", "顧客カルテ.病名原因"},
    {"txtOrderCd", "受注先.受注先コード"},   {"txtOrderNm", "顧客カルテ.受注先"},
    {"cboDoctor", "顧客カルテ.主治医"},      {"txtMemo", "顧客カルテ.備考"},
};
const QList<Box> kTemplateBoxes{
    {"txtProductCd", "マスタ見積情報.製品コード"},
    {"txtProductNm", "マスタ見積情報.製品名称"},
    {"txtMemo", "マスタ見積情報.備考"},
};
// The estimate editor's boxes of numbers: stored as numbers (DOUBLE), their length is their
// format's.
const QStringList kEstimateNumberBoxes{"cboDiscount1", "cboDiscount2", "cboDiscount3", "cboTax"};

class ColumnWidthsTest : public EstimateFixture {
protected:
    // The declared characters of a stored column ("table.column"), 0 for one the database lacks.
    int Stored(const QString &column)
    {
        const QString table = column.section(QLatin1Char('.'), 0, 0), name = column.section(QLatin1Char('.'), 1);
        for (const ColumnInfo &c : Conn()->Columns(table))
            if (c.Name == name)
                return c.DefinedSize;
        ADD_FAILURE() << "no stored column " << column.toStdString();
        return 0;
    }

    // The most characters a box takes (a limit in Shift JIS bytes takes as many half-width
    // characters); 0 for none.
    static int Limit(QWidget *box)
    {
        auto *text = qobject_cast<ImText *>(box);
        if (auto *combo = qobject_cast<QComboBox *>(box))
            text = qobject_cast<ImText *>(combo->lineEdit());
        if (!text)
            return 0;
        return text->MaxLengthBytes() > 0 ? text->MaxLengthBytes() : text->MaxLength();
    }

    // Every box of the screen against the column it is stored in.
    void ExpectBoxes(QWidget *screen, const QList<Box> &boxes)
    {
        for (const Box &b : boxes) {
            SCOPED_TRACE(screen->objectName().toStdString() + " " + b.Name.toStdString());
            auto *box = screen->findChild<QWidget *>(b.Name);
            ASSERT_TRUE(box);
            const int limit = Limit(box);
            EXPECT_GT(limit, 0) << "a box without a limit";
            EXPECT_LE(limit, Stored(b.Stored)) << "takes more than " << b.Stored.toStdString() << " stores";
        }
    }

    // Every box of the screen that limits what it takes is one of boxes (a new box fails here
    // until the column it is stored in is named) or one of notStored.
    static void ExpectEveryBoxListed(QWidget *screen, const QList<Box> &boxes, const QStringList &notStored)
    {
        QStringList listed = notStored;
        for (const Box &b : boxes)
            listed << b.Name;
        for (QWidget *box : screen->findChildren<QWidget *>()) {
            if (qobject_cast<QComboBox *>(box->parentWidget()) || Limit(box) == 0)
                continue;
            EXPECT_TRUE(listed.contains(box->objectName()))
                << screen->objectName().toStdString() << " " << box->objectName().toStdString() << " takes up to "
                << Limit(box) << " characters: which column stores it?";
        }
    }

    // The estimate editor's header boxes (HeaderBoxBindings: the table the tab makes them from),
    // each against the text column of the header its field is stored in; a date box stores no
    // typed length.
    static QList<Box> HeaderBoxes()
    {
        QList<Box> boxes;
        for (const auto &binding : frmCsEstimateBasicTab::HeaderBoxBindings()) {
            std::size_t i = 0;
            while (i < CsEstimateHeader::kFields.size() && CsEstimateHeader::kFields[i] != binding.Field)
                ++i;
            if (i == CsEstimateHeader::kFields.size()) {
                ADD_FAILURE() << binding.Name.toStdString() << ": its field is no column of the header";
                continue;
            }
            const CsEstimateHeader::Column &c = CsEstimateHeader::kColumns[i];
            if (QLatin1String(c.Type).startsWith(QLatin1String("VARCHAR")))
                boxes << Box{binding.Name, CsEstimateHeader::kTable + QLatin1Char('.') + c.ColumnName()};
        }
        return boxes;
    }
};

TEST_F(ColumnWidthsTest, EveryTextColumnIsAsWideAsWhatFillsItAndNoBoxTakesMoreThanIsStored)
{
    QStringList listed;
    for (const Source &s : Sources()) {
        SCOPED_TRACE(s.Column);
        listed << s.Column;
        int width = s.Caption;
        for (const QStringList &part : s.Parts) {
            int widest = 0;
            for (const QString &column : part)
                widest = std::max(widest, Stored(column));
            width += widest;
        }
        EXPECT_EQ(EstimateColumnTable::TextWidthOf(s.Column), width)
            << "the column table's width against the caption and the stored columns that fill it";
    }
    // Every text column of the table is listed, as filled from stored columns or by the rows.
    for (const QString &column : EstimateColumnTable::TextColumns())
        EXPECT_TRUE(listed.contains(column) || kWrittenByTheRows.contains(column))
            << column.toStdString() << ": where does its text come from?";

    frmCustomer customer;
    customer.SetEditMode(0);
    ASSERT_TRUE(customer.Loaded());
    ExpectBoxes(&customer, kCustomerBoxes);
    ExpectEveryBoxListed(&customer, kCustomerBoxes, {});

    SampleEstimate e = MakeSampleEstimate();
    StoreSampleEstimate(e);
    frmCsEstimate estimate;
    estimate.SetEditMode(1);
    estimate.SetEstId(e.Est.EstId);
    ASSERT_TRUE(estimate.Loaded());
    ExpectBoxes(&estimate, kEstimateBoxes);
    const QList<Box> header = HeaderBoxes();
    EXPECT_FALSE(header.isEmpty()) << "the tab's header boxes are checked through its table";
    ExpectBoxes(&estimate, header);
    ExpectEveryBoxListed(&estimate, kEstimateBoxes + header, kEstimateNumberBoxes);

    clsChart chart;
    clsOrder order;
    clsDoctor doctor;
    frmCustomerChart chartEditor;
    chartEditor.SetEditMode(0);
    chartEditor.SetChart(&chart);
    chartEditor.SetOrder(&order);
    chartEditor.SetDoctor(&doctor);
    ASSERT_TRUE(chartEditor.Loaded());
    ExpectBoxes(&chartEditor, kChartBoxes);
    ExpectEveryBoxListed(&chartEditor, kChartBoxes, {"txtChartNo"}); // カルテNo: a number

    frmMsEstimate templateEditor;
    templateEditor.SetEditMode(0);
    ASSERT_TRUE(templateEditor.Loaded());
    ExpectBoxes(&templateEditor, kTemplateBoxes);
    ExpectEveryBoxListed(&templateEditor, kTemplateBoxes, {});
}

} // namespace
