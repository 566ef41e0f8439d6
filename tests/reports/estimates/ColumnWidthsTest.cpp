// The width of every text column of the estimate documents' rows (the column table, which the
// longest-text test prints at) against where its text comes from: the stored columns of the
// installed database (their VARCHAR(n)) and the boxes the clerk types them into. They agree when
// the column is exactly as wide as the caption the row writer puts before the text and the
// stored columns that fill it (the widest where either fills it), and no box takes more than the
// column it is stored in: a column wider than its source prints at a width no text reaches, one
// narrower cuts a stored text, and a box that takes more than is stored types a text the
// database does not keep whole. A new text column fails here until its sources are listed.
#include "support/EstimateColumnTable.h"
#include "support/app/EstimateFixture.h"

#include "customers/frmCustomer.h"
#include "estimates/frmCsEstimate.h"
#include "platform/db/Connection.h"
#include "platform/widgets/ImText.h"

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
// editor's.
struct Box {
    const char *Name;
    const char *Stored;
};
const QList<Box> kCustomerBoxes{
    {"txtCsNo", "顧客情報.顧客番号"},      {"txtName1", "顧客情報.名前1"},   {"txtName2", "顧客情報.名前2"},
    {"txtZip", "顧客情報.郵便番号"},       {"cboPref", "顧客情報.都道府県"}, {"cboCity", "顧客情報.市区郡"},
    {"txtAddr1", "顧客情報.住所1"},        {"txtAddr2", "顧客情報.住所2"},   {"txtTelNo", "顧客情報.電話"},
    {"txtInsured", "顧客情報.被保険者名"},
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
};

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
            SCOPED_TRACE(screen->objectName().toStdString() + " " + b.Name);
            auto *box = screen->findChild<QWidget *>(QString::fromUtf8(b.Name));
            ASSERT_TRUE(box);
            const int limit = Limit(box);
            EXPECT_GT(limit, 0) << "a box without a limit";
            EXPECT_LE(limit, Stored(QString::fromUtf8(b.Stored))) << "takes more than " << b.Stored << " stores";
        }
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

    SampleEstimate e = MakeSampleEstimate();
    StoreSampleEstimate(e);
    frmCsEstimate estimate;
    estimate.SetEditMode(1);
    estimate.SetEstId(e.Est.EstId);
    ASSERT_TRUE(estimate.Loaded());
    ExpectBoxes(&estimate, kEstimateBoxes);
}

} // namespace
