/*
 * Gives the 法別 list its texts, table and keys; DescribeOneTextTable completes it with columns and
 * callbacks.
 */
#include "masterscreens/frmIns.h"

#include "masters/clsInsManager.h"
#include "masterscreens/basMasterList.h"

frmIns::frmIns(QWidget *parent) : frmMasterList(Describe(), parent) {}

MasterListDescription frmIns::Describe()
{
    MasterListDescription s;
    s.formName = QStringLiteral("frmIns");
    s.caption = QStringLiteral("法別一覧");
    s.title = QStringLiteral("法別情報一覧");
    s.gridName = QStringLiteral("flxIns");
    s.subject = QStringLiteral("法別マスタ");
    s.emptyText = QStringLiteral("法別が入力されていません。適切なデータを入力してください。");
    s.duplicateText = QStringLiteral("既に同じ法別が存在しています｡");
    s.table = QStringLiteral("法別");
    s.keyColumn = QStringLiteral("法別No");
    s.initialSortKey = QStringLiteral("[法別No]");
    // The 20 is the editor's limit and is halved for the length check: 10 characters pass, 11 give
    // finding 3.
    DescribeOneTextTable<clsInsManager>(s, QStringLiteral("法別"), 2505, 20, &clsIns::InsNo, &clsIns::InsNm);
    return s;
}
