/*
 * Binds the 請求先 table to the shared list screen, with reading, writing and columns supplied by
 * DescribeCodeNameTable.
 */
#include "masterscreens/frmClaimData.h"

#include "masters/clsClaimManager.h"
#include "masterscreens/basMasterList.h"

frmClaimData::frmClaimData(QWidget *parent) : frmMasterList(Describe(), parent) {}

MasterListDescription frmClaimData::Describe()
{
    using MasterListColumns::Text;
    MasterListDescription s;
    s.formName = QStringLiteral("frmClaimData");
    s.caption = QStringLiteral("請求先一覧");
    s.title = QStringLiteral("請求先情報一覧");
    s.gridName = QStringLiteral("flxClaim");
    s.subject = QStringLiteral("請求先マスタ");
    s.emptyText = QStringLiteral("請求先コードが入力されていません。適切なデータを入力してください。");
    s.duplicateText = QStringLiteral("既に同じ請求先コードが存在しています｡");
    s.table = QStringLiteral("請求先");
    s.keyColumn = QStringLiteral("請求先No");
    s.initialSortKey = QStringLiteral("[請求先コード]");
    // The member pointers must stay in the order number, code, name: all three point to QString
    // members, so a swap would still compile and put values into the wrong fields. A 45-character
    // name exceeds 40 and gives finding 4.
    DescribeCodeNameTable<clsClaimManager>(s, Text(QStringLiteral("請求先コード"), 1305, 20, ImeMode::Off, 10, 3, true),
                                           Text(QStringLiteral("請求先"), 5400, 80, ImeMode::Hiragana, 40, 4, false),
                                           &clsClaim::ClaimNo, &clsClaim::ClaimCd, &clsClaim::ClaimNm);
    return s;
}
