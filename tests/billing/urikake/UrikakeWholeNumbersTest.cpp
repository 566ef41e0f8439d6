// The ledger list's 値引額 cell reads a typed number whole or refuses it whole, typed key by key,
// pasted with Ctrl+V or committed by an input method: leading zeros, a sign and commas count for
// nothing; a number of more digits than the cell takes (10) or with a fraction is refused with the
// cell's message, never cut and never read as another number; 反映 stores the number read.
#include "support/app/LedgerScreen.h"
#include "support/app/ListFixture.h"
#include "support/app/TypedNumbers.h"

#include "billing/frmCsUrikakeList.h"
#include "platform/db/Connection.h"

#include <QPushButton>

namespace {

using L = frmCsUrikakeList;

class UrikakeWholeNumbersTest : public ListFixture {};

TEST_F(UrikakeWholeNumbersTest, DiscountCellReadsTheWholeNumber)
{
    auto f = OpenLedgerList(QStringLiteral("2025/04/01"), QStringLiteral("2025/06/30"));
    FlexGrid *g = f->flxEstList;
    int row = 0;
    for (int r = 1; r < g->Rows() && !row; ++r)
        row = g->TextMatrix(r, L::ColEstId).toInt() == 3 ? r : 0;
    ASSERT_GT(row, 0);
    const QString message = QStringLiteral("%1行目の「値引額」に%2整数を入力して下さい。").arg(row);
    const struct {
        QString typed;
        QString read; // the cell afterwards; "" when refused
        QString refused;
    } cases[] = {
        {"0000000000150000", "150,000", ""},
        {"+1,500", "1,500", ""},
        {"-0100", "-100", ""},
        {"100.5", "", message.arg(QString())},
        {"000012345678901", "", message.arg(QStringLiteral("9,999,999,999以内の"))},
    };
    for (TypedNumbers::Way way : TypedNumbers::kEveryWay) {
        for (const auto &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(c.typed, TypedNumbers::Describe(way)).toStdString());
            g->SetTextMatrix(row, L::ColDiscount, QStringLiteral("4,321"));
            if (!c.refused.isEmpty())
                Msgs().ExpectMsg(101, c.refused);
            ASSERT_TRUE(TypedNumbers::EnterInCell(g, row, L::ColDiscount, c.typed, way));
            Msgs().Verify();
            EXPECT_EQ(g->TextMatrix(row, L::ColDiscount), c.refused.isEmpty() ? c.read : QStringLiteral("4,321"));
        }
    }
    ASSERT_TRUE(TypedNumbers::EnterInCell(g, row, L::ColDiscount, QStringLiteral("00000000000002500"),
                                          TypedNumbers::Way::Paste));
    EXPECT_EQ(g->TextMatrix(row, L::ColDiscount), QStringLiteral("2,500"));
    // Estimate 3 is paid in full: the 値引額 that makes an excess is asked about first.
    Msgs().ExpectMsg(905, QString(), vbYes).ExpectMsg(902, QStringLiteral("保存しました。"));
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(Conn()
                  ->OpenRecordset(QStringLiteral("SELECT [値引額] FROM [顧客見積情報] WHERE [見積ID] = '0000000003'"))
                  .Value(0),
              QStringLiteral("2500"));
}

} // namespace
