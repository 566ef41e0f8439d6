/*
 * Connects the 法別 table to the shared list screen through a description built before the base
 * class is constructed. Its load callback turns records into rows of seven texts, and its save
 * callback turns one row back into a record.
 */
#include "masters/screens/frmIns.h"

#include "core/SharedInstances.h"
#include "masters/clsInsManager.h"

frmIns::frmIns(QWidget *parent) : frmMasterList(Description(), parent) {}

MasterListSpec frmIns::Description()
{
    MasterListSpec s;
    s.formName = QStringLiteral("frmIns");
    s.caption = QStringLiteral("法別一覧");
    s.title = QStringLiteral("法別情報一覧");
    s.gridName = QStringLiteral("flxIns");
    s.subject = QStringLiteral("法別マスタ");
    s.emptyText = QStringLiteral("法別が入力されていません。適切なデータを入力してください。");
    s.duplicateText = QStringLiteral("既に同じ法別が存在しています｡");
    s.table = QStringLiteral("法別");
    s.columns = OneTextColumns(QStringLiteral("法別"), 2505, 20);
    s.requiredWhenTicked = true;
    s.initialSortKey = QStringLiteral("[法別No]");
    s.load = [](const QString &sortKey, int direction) {
        QList<clsIns> list;
        Shared<clsInsManager>().GetList(list, QString(), sortKey, direction);
        QList<QStringList> rows;
        // The order of these texts is a contract with save, which takes number, Seq and name from
        // cells 1 to 3.
        for (const clsIns &r : list)
            rows << QStringList{QString(), r.InsNo, r.Seq, r.InsNm, QString(), QString(), r.Cancel};
        return rows;
    };
    s.save = [](const QStringList &cells, bool ticked, int mode) {
        // The record starts fresh, so a field not set below reaches SaveData with its default.
        clsIns r;
        r.InsNo = cells[1];
        r.Seq = cells[2];
        r.InsNm = cells[3];
        r.Cancel = ticked ? QStringLiteral("1") : QStringLiteral("0");
        Shared<clsInsManager>().SaveData(r, static_cast<int16_t>(mode));
    };
    return s;
}
