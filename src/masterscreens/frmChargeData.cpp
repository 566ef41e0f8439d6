/*
 * Sets up the 製作担当者 list as a code-and-name screen: texts and keys are given here, and
 * DescribeCodeNameTable adds the columns and the load and save callbacks.
 */
#include "masterscreens/frmChargeData.h"

#include "masters/clsProducerManager.h"
#include "masterscreens/basMasterList.h"

frmChargeData::frmChargeData(QWidget *parent) : frmMasterList(Describe(), parent) {}

MasterListDescription frmChargeData::Describe()
{
    using MasterListColumns::Text;
    MasterListDescription s;
    s.formName = QStringLiteral("frmChargeData");
    s.caption = QStringLiteral("製作担当者一覧");
    s.title = QStringLiteral("製作担当者情報一覧");
    s.gridName = QStringLiteral("flxProducer");
    s.subject = QStringLiteral("製作担当者マスタ");
    s.emptyText = QStringLiteral("製作担当者コードが入力されていません。適切なデータを入力してください。");
    s.duplicateText = QStringLiteral("既に同じ製作担当者コードが存在しています｡");
    s.table = QStringLiteral("製作担当者");
    s.keyColumn = QStringLiteral("製作担当者No");
    s.initialSortKey = QStringLiteral("[製作担当者コード]");
    // A newly typed 12-character code fits the editor's 20 but gives finding 3 and is cut to 10
    // when saved; a 30-character name gives finding 4 and is never cut.
    DescribeCodeNameTable<clsProducerManager>(
        s, Text(QStringLiteral("製作担当者コード"), 1995, 20, ImeMode::Off, 10, 3, true),
        Text(QStringLiteral("製作担当者"), 4800, 50, ImeMode::Hiragana, 25, 4, false), &clsProducer::ProducerNo,
        &clsProducer::ProducerCd, &clsProducer::ProducerNm);
    return s;
}
