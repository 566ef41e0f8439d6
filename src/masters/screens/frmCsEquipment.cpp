/*
 * Describes the 装具 table to the shared list screen. The texts and sort key are plain values, while
 * load and save are callbacks that carry rows between the grid and the equipment manager. Both
 * rely on one cell order, so a column moved in one must move in the other.
 */
#include "masters/screens/frmCsEquipment.h"

#include "core/SharedInstances.h"
#include "masters/clsEquipmentManager.h"

frmCsEquipment::frmCsEquipment(QWidget *parent) : frmMasterList(Description(), parent) {}

MasterListSpec frmCsEquipment::Description()
{
    MasterListSpec s;
    s.formName = QStringLiteral("frmCsEquipment");
    s.caption = QStringLiteral("装具名一覧");
    s.title = QStringLiteral("装具情報一覧");
    s.gridName = QStringLiteral("flxEquip");
    s.subject = QStringLiteral("装具");
    s.emptyText = QStringLiteral("装具名称が入力されていません。適切なデータを入力してください。");
    s.duplicateText = QStringLiteral("既に同じ装具名称が存在しています｡");
    s.table = QStringLiteral("装具");
    s.columns = OneTextColumns(QStringLiteral("装具名称"), 4500, 80);
    s.requiredWhenTicked = true;
    s.initialSortKey = QStringLiteral("[装具No]");
    s.load = [](const QString &sortKey, int direction) {
        QList<clsEquip> list;
        Shared<clsEquipmentManager>().GetList(list, QString(), sortKey, direction);
        QList<QStringList> rows;
        // Cells 0, 4 and 5 are placeholders that keep Cancel in cell 6.
        for (const clsEquip &r : list)
            rows << QStringList{QString(), r.EquipNo, r.Seq, r.EquipNm, QString(), QString(), r.Cancel};
        return rows;
    };
    s.save = [](const QStringList &cells, bool ticked, int mode) {
        clsEquip r;
        r.EquipNo = cells[1];
        r.Seq = cells[2];
        r.EquipNm = cells[3];
        // The tick alone decides Cancel; the value loaded into cell 6 is not consulted.
        r.Cancel = ticked ? QStringLiteral("1") : QStringLiteral("0");
        Shared<clsEquipmentManager>().SaveData(r, static_cast<int16_t>(mode));
    };
    return s;
}
