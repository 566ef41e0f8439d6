#include "basControlUtil.h"

#include "core/ModalHost.h"
#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basMessage.h"
#include "core/clsSysSettingManager.h"
#include "masters/clsAssistManager.h"
#include "masters/clsDoctorManager.h"
#include "masters/clsInsManager.h"
#include "masters/clsPrefectureManager.h"
#include "masters/clsProcKbnManager.h"
#include "masters/clsProducerManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/WidgetKit.h"
#include "prices/clsPriceAddManager.h"
#include "prices/clsPriceBaseManager.h"
#include "prices/clsPriceElmtManager.h"
#include "prices/clsPriceItemManager.h"
#include "prices/clsPricePartsManager.h"
#include "ui/basFormUtil.h"
#include "ui/frmSelectList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QRegularExpression>

// ---------------------------------------------------------------------------------------------
// list and combo box basics

bool IsListControl(const QWidget *ctl)
{
    return qobject_cast<const QComboBox *>(ctl) || qobject_cast<const QListWidget *>(ctl);
}

void ListClear(QWidget *ctl)
{
    if (auto *c = qobject_cast<QComboBox *>(ctl))
        c->clear();
    else if (auto *l = qobject_cast<QListWidget *>(ctl))
        l->clear();
}

int ListAddItem(QWidget *ctl, const QString &text)
{
    if (auto *c = qobject_cast<QComboBox *>(ctl)) {
        c->addItem(text, QVariant::fromValue<int>(0));
        return c->count() - 1;
    }
    if (auto *l = qobject_cast<QListWidget *>(ctl)) {
        auto *item = new QListWidgetItem(text);
        item->setData(Qt::UserRole, QVariant::fromValue<int>(0));
        l->addItem(item);
        return l->row(item); // a sorted list puts it at its sorted place
    }
    return -1;
}

int ListCount(const QWidget *ctl)
{
    if (auto *c = qobject_cast<const QComboBox *>(ctl))
        return c->count();
    if (auto *l = qobject_cast<const QListWidget *>(ctl))
        return l->count();
    return 0;
}

QString ListText(const QWidget *ctl, int index)
{
    if (auto *c = qobject_cast<const QComboBox *>(ctl))
        return c->itemText(index);
    if (auto *l = qobject_cast<const QListWidget *>(ctl))
        return l->item(index) ? l->item(index)->text() : QString();
    return QString();
}

int32_t ListItemData(const QWidget *ctl, int index)
{
    if (auto *c = qobject_cast<const QComboBox *>(ctl))
        return c->itemData(index).toInt();
    if (auto *l = qobject_cast<const QListWidget *>(ctl))
        return l->item(index) ? l->item(index)->data(Qt::UserRole).toInt() : 0;
    return 0;
}

void ListSetItemData(QWidget *ctl, int index, int32_t value)
{
    if (auto *c = qobject_cast<QComboBox *>(ctl))
        c->setItemData(index, QVariant::fromValue<int>(value));
    else if (auto *l = qobject_cast<QListWidget *>(ctl)) {
        if (l->item(index))
            l->item(index)->setData(Qt::UserRole, QVariant::fromValue<int>(value));
    }
}

int ListIndex(const QWidget *ctl)
{
    if (auto *c = qobject_cast<const QComboBox *>(ctl))
        return c->currentIndex();
    if (auto *l = qobject_cast<const QListWidget *>(ctl))
        return l->currentRow();
    return -1;
}

void ListSetIndex(QWidget *ctl, int index)
{
    if (auto *c = qobject_cast<QComboBox *>(ctl))
        c->setCurrentIndex(index);
    else if (auto *l = qobject_cast<QListWidget *>(ctl)) {
        l->setCurrentRow(index);
        if (index < 0)
            l->clearSelection();
    }
}

namespace {

// The optional first row.
void AddFirstRow(QWidget *ctl, bool All, bool None)
{
    if (!All && !None)
        return;
    const int i = ListAddItem(ctl, All ? QStringLiteral("（全て）") : QStringLiteral("（なし）"));
    ListSetItemData(ctl, i, -1);
}

// A row value from a record's text, as the platform converts it (type mismatch, overflow).
int32_t RowValue(const QString &text) { return CLng(text); }

// Clears the control and adds the records: text and value fields read by the two functions.
template <class Rec, class TextOf, class ValueOf>
void FillRows(QWidget *ctl, bool All, bool None, const QList<Rec> &list, TextOf text, ValueOf value)
{
    ListClear(ctl);
    AddFirstRow(ctl, All, None);
    for (const Rec &r : list) {
        const int i = ListAddItem(ctl, text(r));
        ListSetItemData(ctl, i, value(r));
    }
    // Selecting a row is the screen's business (a combo box would take its first row).
    ListSetIndex(ctl, -1);
}

int32_t ValueOrZero(const QString &text) { return text.isEmpty() ? 0 : RowValue(text); }

} // namespace

// ---------------------------------------------------------------------------------------------
// master and code-list fillers

void SetCboPref(QWidget *ctl, bool All, bool None)
{
    if (!IsListControl(ctl))
        return;
    QList<clsPrefecture> list;
    Shared<clsPrefectureManager>().GetPrefGrpList(list, QString(), QStringLiteral("[順番]"));
    FillRows(
        ctl, All, None, list, [](const clsPrefecture &r) { return r.Pref; },
        [](const clsPrefecture &r) { return ValueOrZero(r.PrefNo); });
}

void SetCboCity(QWidget *ctl, bool All, bool None, const QString &Pref)
{
    if (!IsListControl(ctl))
        return;
    const QString where =
        Pref.isEmpty() ? QString() : QStringLiteral("[都道府県] = '") + EscapeSql(Pref) + QStringLiteral("'");
    QList<clsPrefecture> list;
    Shared<clsPrefectureManager>().GetCityGrpList(list, where, QStringLiteral("[順番]"));
    FillRows(
        ctl, All, None, list, [](const clsPrefecture &r) { return r.City; },
        [](const clsPrefecture &r) { return ValueOrZero(r.PrefNo); });
}

void SetCboDoctor(QWidget *ctl, const QString &WhereString)
{
    if (!IsListControl(ctl))
        return;
    QList<clsDoctor> list;
    Shared<clsDoctorManager>().GetList(list, WhereString, QStringLiteral("[順番]"), 1);
    FillRows(
        ctl, false, false, list, [](const clsDoctor &r) { return r.DoctorNm; },
        [](const clsDoctor &r) { return RowValue(r.DoctorNo); });
}

void SetCboDoctorOfOrder(QComboBox *cbo, const QString &OrderCd)
{
    const QString typed = cbo->currentText();
    SetCboDoctor(cbo, QStringLiteral("[受注先No] IN (SELECT [受注先No] FROM [受注先] WHERE [受注先コード] LIKE '") +
                          EscapeSql(OrderCd, true) + QStringLiteral("%') AND [有効Flg] = 0"));
    cbo->setCurrentIndex(-1);
    cbo->setEditText(typed);
}

void SetCboProducer(QWidget *ctl, const QString &WhereString)
{
    if (!IsListControl(ctl))
        return;
    QList<clsProducer> list;
    Shared<clsProducerManager>().GetList(list, WhereString, QStringLiteral("[順番]"), 1);
    FillRows(
        ctl, false, false, list, [](const clsProducer &r) { return r.ProducerNm; },
        [](const clsProducer &r) { return RowValue(r.ProducerNo); });
}

void SetCboProcKbn(QWidget *ctl, bool All, bool None, const QString &WhereString, const QString &OrderString)
{
    if (!IsListControl(ctl))
        return;
    QList<clsProcKbn> list;
    Shared<clsProcKbnManager>().GetList(list, WhereString, OrderString);
    FillRows(
        ctl, All, None, list, [](const clsProcKbn &r) { return r.ProcKbnNm1; },
        [](const clsProcKbn &r) { return RowValue(r.ProcKbnNo); });
}

void SetCboIns(QWidget *ctl, bool All, bool None, const QString &WhereString)
{
    if (!IsListControl(ctl))
        return;
    QList<clsIns> list;
    Shared<clsInsManager>().GetList(list, WhereString, QStringLiteral("[法別No]"), 2);
    FillRows(
        ctl, All, None, list, [](const clsIns &r) { return r.InsNm; },
        [](const clsIns &r) { return RowValue(r.InsNo); });
}

namespace {
void FillAssistByCode(QWidget *ctl, bool All, bool None, int group)
{
    if (!IsListControl(ctl))
        return;
    QList<clsAssist> list;
    Shared<clsAssistManager>().GetList(list, QStringLiteral("[分類] = ") + QString::number(group),
                                       QStringLiteral("[設定値]"));
    FillRows(
        ctl, All, None, list, [](const clsAssist &r) { return r.AsstView; },
        [](const clsAssist &r) { return RowValue(r.AsstData); });
}
} // namespace

void SetCboPickStyle(QWidget *ctl, bool All, bool None) { FillAssistByCode(ctl, All, None, 1); }

void SetCboGrantRepair(QWidget *ctl, bool All, bool None) { FillAssistByCode(ctl, All, None, 2); }

void SetCboAsst(QWidget *ctl, bool All, bool None, int32_t AsstGr)
{
    if (!IsListControl(ctl))
        return;
    QList<clsAssist> list;
    Shared<clsAssistManager>().GetList(list, QStringLiteral("[分類] = ") + QString::number(AsstGr),
                                       QStringLiteral("[管理No]"));
    FillRows(
        ctl, All, None, list, [](const clsAssist &r) { return r.AsstView; },
        [](const clsAssist &r) { return RowValue(r.AsstNo); });
}

void SetCboTax(QWidget *ctl)
{
    if (!IsListControl(ctl))
        return;
    QList<clsSysSetting> list;
    Shared<clsSysSettingManager>().GetList(list,
                                           QStringLiteral("[No] IN (") + QString::number(2) + QStringLiteral(",") +
                                               QString::number(3) + QStringLiteral(")"),
                                           QStringLiteral("[設定値]"));
    FillRows(
        ctl, false, false, list, [](const clsSysSetting &r) { return r.SetValue; },
        [](const clsSysSetting &r) { return RowValue(r.No); });
}

// ---------------------------------------------------------------------------------------------
// price-table fillers

QString PriceFilterWhere(const QList<std::pair<QString, QString>> &filters, const QString &like)
{
    QString where;
    for (const auto &f : filters) {
        if (f.second.isEmpty())
            continue;
        if (!where.isEmpty())
            where += QStringLiteral(" AND ");
        where += QStringLiteral("[") + f.first + QStringLiteral("]") + like + EscapeSql(f.second, true) +
                 QStringLiteral("%'");
    }
    return where;
}

namespace {

// One price filler: the group list of the manager, the record's text field.
template <class Manager, class Rec>
void FillPrice(QWidget *ctl, bool All, bool None,
               void (Manager::*groupList)(QList<Rec> &, const QString &, const QString &), QString Rec::*textField,
               const QList<std::pair<QString, QString>> &filters)
{
    if (!IsListControl(ctl))
        return;
    QList<Rec> list;
    (Shared<Manager>().*groupList)(list, PriceFilterWhere(filters), QStringLiteral("[ID]"));
    FillRows(
        ctl, All, None, list, [textField](const Rec &r) { return r.*textField; },
        [](const Rec &r) { return RowValue(r.ID); });
}

const QString cItem = QStringLiteral("種目");
const QString cPickKbn = QStringLiteral("採型区分");
const QString cName = QStringLiteral("名称");
const QString cMakeElmt = QStringLiteral("製作要素");
const QString cForm = QStringLiteral("形式");
const QString cMakerNm = QStringLiteral("メーカ名");

} // namespace

void SetCboPrcItemItem(QWidget *ctl, bool All, bool None)
{
    FillPrice(ctl, All, None, &clsPriceItemManager::GetItemGrpList, &clsPriceItem::Item, {});
}

void SetCboPrcBaseItem(QWidget *ctl, bool All, bool None)
{
    FillPrice(ctl, All, None, &clsPriceBaseManager::GetItemGrpList, &clsPriceBase::Item, {});
}

void SetCboPrcAddItem(QWidget *ctl, bool All, bool None)
{
    FillPrice(ctl, All, None, &clsPriceAddManager::GetItemGrpList, &clsPriceAdd::Item, {});
}

void SetCboPrcElmtItem(QWidget *ctl, bool All, bool None)
{
    FillPrice(ctl, All, None, &clsPriceElmtManager::GetItemGrpList, &clsPriceElmt::Item, {});
}

void SetCboPrcPartsItem(QWidget *ctl, bool All, bool None)
{
    FillPrice(ctl, All, None, &clsPricePartsManager::GetItemGrpList, &clsPriceParts::Item, {});
}

void SetCboPrcItemPickKbn(QWidget *ctl, bool All, bool None, const QString &Item)
{
    FillPrice(ctl, All, None, &clsPriceItemManager::GetPickKbnGrpList, &clsPriceItem::PickKbn, {{cItem, Item}});
}

void SetCboPrcBasePickKbn(QWidget *ctl, bool All, bool None, const QString &Item)
{
    FillPrice(ctl, All, None, &clsPriceBaseManager::GetPickKbnGrpList, &clsPriceBase::PickKbn, {{cItem, Item}});
}

void SetCboPrcAddPickKbn(QWidget *ctl, bool All, bool None, const QString &Item)
{
    FillPrice(ctl, All, None, &clsPriceAddManager::GetPickKbnGrpList, &clsPriceAdd::PickKbn, {{cItem, Item}});
}

void SetCboPrcElmtPickKbn(QWidget *ctl, bool All, bool None, const QString &Item)
{
    FillPrice(ctl, All, None, &clsPriceElmtManager::GetPickKbnGrpList, &clsPriceElmt::PickKbn, {{cItem, Item}});
}

void SetCboPrcItemName(QWidget *ctl, bool All, bool None, const QString &Item, const QString &PickKbn)
{
    FillPrice(ctl, All, None, &clsPriceItemManager::GetNameGrpList, &clsPriceItem::Name,
              {{cItem, Item}, {cPickKbn, PickKbn}});
}

void SetCboPrcBaseName(QWidget *ctl, bool All, bool None, const QString &Item, const QString &PickKbn)
{
    FillPrice(ctl, All, None, &clsPriceBaseManager::GetNameGrpList, &clsPriceBase::Name,
              {{cItem, Item}, {cPickKbn, PickKbn}});
}

void SetCboPrcAddAddElmt(QWidget *ctl, bool All, bool None, const QString &Item, const QString &PickKbn)
{
    FillPrice(ctl, All, None, &clsPriceAddManager::GetAddElmtGrpList, &clsPriceAdd::AddElmt,
              {{cItem, Item}, {cPickKbn, PickKbn}});
}

void SetCboPrcElmtMakeElmt(QWidget *ctl, bool All, bool None, const QString &Item, const QString &PickKbn)
{
    FillPrice(ctl, All, None, &clsPriceElmtManager::GetMakeElmtGrpList, &clsPriceElmt::MakeElmt,
              {{cItem, Item}, {cPickKbn, PickKbn}});
}

void SetCboPrcPartsName(QWidget *ctl, bool All, bool None, const QString &Item)
{
    FillPrice(ctl, All, None, &clsPricePartsManager::GetNameGrpList, &clsPriceParts::Name, {{cItem, Item}});
}

void SetCboPrcItemForm(QWidget *ctl, bool All, bool None, const QString &Item, const QString &PickKbn,
                       const QString &Name)
{
    FillPrice(ctl, All, None, &clsPriceItemManager::GetFormGrpList, &clsPriceItem::Form,
              {{cItem, Item}, {cPickKbn, PickKbn}, {cName, Name}});
}

void SetCboPrcBaseForm(QWidget *ctl, bool All, bool None, const QString &Item, const QString &PickKbn,
                       const QString &Name)
{
    FillPrice(ctl, All, None, &clsPriceBaseManager::GetFormGrpList, &clsPriceBase::Form,
              {{cItem, Item}, {cPickKbn, PickKbn}, {cName, Name}});
}

void SetCboPrcElmtMaterials(QWidget *ctl, bool All, bool None, const QString &Item, const QString &PickKbn,
                            const QString &MakeElmt)
{
    FillPrice(ctl, All, None, &clsPriceElmtManager::GetMaterialsGrpList, &clsPriceElmt::Materials,
              {{cItem, Item}, {cPickKbn, PickKbn}, {cMakeElmt, MakeElmt}});
}

void SetCboPrcPartsForm(QWidget *ctl, bool All, bool None, const QString &Item, const QString &Name)
{
    FillPrice(ctl, All, None, &clsPricePartsManager::GetFormGrpList, &clsPriceParts::Form,
              {{cItem, Item}, {cName, Name}});
}

void SetCboPrcPartsMakerNm(QWidget *ctl, bool All, bool None, const QString &Item, const QString &Name,
                           const QString &Form)
{
    FillPrice(ctl, All, None, &clsPricePartsManager::GetMakerNmGrpList, &clsPriceParts::MakerNm,
              {{cItem, Item}, {cName, Name}, {cForm, Form}});
}

void SetCboPrcPartsPartsCd(QWidget *ctl, bool All, bool None, const QString &Item, const QString &Name,
                           const QString &Form, const QString &MakerNm)
{
    FillPrice(ctl, All, None, &clsPricePartsManager::GetPartsCdGrpList, &clsPriceParts::PartsCd,
              {{cItem, Item}, {cName, Name}, {cForm, Form}, {cMakerNm, MakerNm}});
}

// ---------------------------------------------------------------------------------------------
// other fillers

void SetCboList(QWidget *ctl, const QString &List)
{
    if (!IsListControl(ctl))
        return;
    ListClear(ctl);
    if (List.isEmpty())
        return;
    for (const QString &element : List.split(QLatin1Char(',')))
        ListAddItem(ctl, element);
    ListSetIndex(ctl, -1);
}

namespace {

// The normal files a path names: a folder (every file) or a folder and a name pattern. A
// backslash counts as a separator.
QStringList FilesOf(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString folder = p;
    QString pattern;
    const QFileInfo info(p);
    if (!p.endsWith(QLatin1Char('/')) && !info.isDir()) {
        folder = info.path();
        pattern = info.fileName();
    }
    QDir dir(folder);
    if (!dir.exists())
        return {};
    if (!pattern.isEmpty())
        dir.setNameFilters({pattern});
    return dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

// A file's name without its extension of three letters; a name too short for one stays whole.
QString WithoutExtension(const QString &name) { return name.size() > 4 ? name.left(name.size() - 4) : name; }

} // namespace

void SetCboKDBFile(QWidget *ctl, const QString &Path)
{
    if (!IsListControl(ctl))
        return;
    ListClear(ctl);
    int32_t n = 0;
    for (const QString &name : FilesOf(Path)) {
        if (name.compare(QStringLiteral("Kakaku_Org.mdb"), Qt::CaseInsensitive) == 0 ||
            name.compare(QStringLiteral("Kbetu.mdb"), Qt::CaseInsensitive) == 0)
            continue;
        if (!name.endsWith(QStringLiteral("mdb"), Qt::CaseSensitive))
            continue;
        const int i = ListAddItem(ctl, WithoutExtension(name));
        ListSetItemData(ctl, i, n++);
    }
    ListSetIndex(ctl, -1);
}

void SetCboFile(QWidget *ctl, const QString &Path)
{
    if (!IsListControl(ctl))
        return;
    ListClear(ctl);
    int32_t n = 0;
    for (const QString &name : FilesOf(Path)) {
        const int i = ListAddItem(ctl, WithoutExtension(name));
        ListSetItemData(ctl, i, n++);
    }
    ListSetIndex(ctl, -1);
}

// ---------------------------------------------------------------------------------------------
// selection

int32_t GetCboItemData(const QWidget *ctl)
{
    if (!IsListControl(ctl))
        return 0;
    const int i = ListIndex(ctl);
    if (i < 0)
        return -1;
    return ListItemData(ctl, i);
}

void SetCboItemData(QWidget *ctl, int32_t Value)
{
    if (!IsListControl(ctl))
        return;
    const int n = ListCount(ctl);
    for (int i = 0; i < n; ++i) {
        if (ListItemData(ctl, i) == Value) {
            ListSetIndex(ctl, i);
            return;
        }
    }
    ListSetIndex(ctl, -1);
}

QString GetCboAsstData(const QWidget *ctl)
{
    if (!IsListControl(ctl))
        return QString();
    const int i = ListIndex(ctl);
    if (i < 0)
        return QString();
    clsAssist rec;
    Shared<clsAssistManager>().GetData(ListItemData(ctl, i), rec);
    return rec.AsstData;
}

void SetCboAsstData(QWidget *ctl, const QString &Value)
{
    if (!IsListControl(ctl))
        return;
    const int n = ListCount(ctl);
    for (int i = 0; i < n; ++i) {
        clsAssist rec;
        Shared<clsAssistManager>().GetData(ListItemData(ctl, i), rec);
        if (rec.AsstData == Value) {
            ListSetIndex(ctl, i);
            return;
        }
    }
    ListSetIndex(ctl, -1);
}

// ---------------------------------------------------------------------------------------------
// kana index tabs

QString GetKanaWhere(const QString &caption, const QString &Column)
{
    struct Row {
        const char16_t *caption;
        const char16_t *from;
        const char16_t *to;
    };
    // Each row runs from its first kana up to, not including, the next row's first kana; only
    // the わ row includes its upper bound ﾝ.
    static const Row rows[] = {
        {u"あ", u"ｱ", u"ｶ"}, {u"か", u"ｶ", u"ｻ"}, {u"さ", u"ｻ", u"ﾀ"}, {u"た", u"ﾀ", u"ﾅ"}, {u"な", u"ﾅ", u"ﾊ"},
        {u"は", u"ﾊ", u"ﾏ"}, {u"ま", u"ﾏ", u"ﾔ"}, {u"や", u"ﾔ", u"ﾗ"}, {u"ら", u"ﾗ", u"ﾜ"},
    };
    const QString c = QStringLiteral("[") + Column + QStringLiteral("]");
    for (const Row &r : rows) {
        if (caption == QString::fromUtf16(r.caption)) {
            return c + QStringLiteral(" >= '") + QString::fromUtf16(r.from) + QStringLiteral("' AND ") + c +
                   QStringLiteral(" < '") + QString::fromUtf16(r.to) + QStringLiteral("'");
        }
    }
    if (caption == QStringLiteral("わ"))
        return c + QStringLiteral(" >= 'ﾜ' AND ") + c + QStringLiteral(" <= 'ﾝ'");
    if (caption == QStringLiteral("他"))
        return QStringLiteral("(") + c + QStringLiteral(" <  'ｱ' OR  ") + c + QStringLiteral(" >  'ﾝ'") +
               QStringLiteral(")");
    return QString();
}

QString GetKanaWhere(const TabStrip *tabs, const QString &Column)
{
    if (!tabs || tabs->Tab() < 0)
        return QString();
    return GetKanaWhere(tabs->SelectedCaption(), Column);
}

// ---------------------------------------------------------------------------------------------
// record picker

bool ShowSelectList(const QString &TblName, const Recordset &rs, QStringList &Values, bool &Cancel, QString &EstId,
                    int32_t HideCols, bool AlwaysShow, const QString &CustName1, const QString &CustName2)
{
    Cancel = true;
    if (rs.State() == adStateClosed || rs.Eof())
        return false;

    Recordset set = rs; // the same rows and cursor
    set.MoveLast();
    set.MoveFirst();
    const int count = set.RecordCount();

    if (AlwaysShow || count != 1) {
        frmSelectList picker(QApplication::activeWindow());
        picker.SetTblName(TblName);
        picker.SetRecordset(set);
        picker.SetHideCols(HideCols);
        picker.SetCustName1(CustName1);
        picker.SetCustName2(CustName2);
        picker.Load();
        if (picker.Loaded()) {
            SetWaitCursor(false);
            ShowModal(&picker);
            Cancel = picker.Cancel();
            if (Cancel)
                EstId = picker.EstId();
            else
                picker.Selected(Values);
        }
        return true;
    }

    Cancel = false;
    Values.clear();
    for (int i = 0; i < set.FieldCount(); ++i)
        Values << set.Value(i);
    return true;
}

// ---------------------------------------------------------------------------------------------
// grids

int32_t GetGridNextNo(const QWidget *grid, int32_t Col)
{
    const auto *g = qobject_cast<const FlexGrid *>(grid);
    if (!g)
        return 0;
    int32_t largest = -1;
    for (int r = 1; r < g->Rows(); ++r) {
        const QString text = g->TextMatrix(r, Col);
        // A row whose number is not filled in yet takes no part.
        if (!IsNumeric(text))
            continue;
        const double n = CDbl(text);
        if (largest < n)
            largest = CLng(n);
    }
    return largest + 1;
}

void SetGridSortMark(FlexGrid *grid, int32_t Col, int32_t SortOrder)
{
    if (!grid)
        return;
    static const QString up = QStringLiteral("▲");
    static const QString down = QStringLiteral("▼");
    for (int c = grid->FixedCols(); c < grid->Cols(); ++c) {
        QString text = grid->TextMatrix(0, c);
        int at = text.indexOf(up);
        if (at < 0)
            at = text.indexOf(down);
        if (at >= 0) {
            grid->SetTextMatrix(0, c, RTrim(text.left(at)));
            break;
        }
    }
    if (Col < 0 || Col >= grid->Cols())
        return;
    grid->SetTextMatrix(0, Col, grid->TextMatrix(0, Col) + QLatin1Char(' ') + (SortOrder == 1 ? up : down));
}

void ShowGridSorted(FlexGrid *grid, int32_t Col, int32_t SortOrder)
{
    grid->SetRedraw(false);
    SetGridSortMark(grid, Col, SortOrder);
    grid->Renumber();
    grid->SetRedraw(true);
}

SortHistory NewSortHistory(int SlotCount)
{
    SortHistory history;
    history.resize(SlotCount > 0 ? SlotCount : 0);
    return history;
}

void AddSortCol(SortHistory &History, int32_t Col, int16_t SortOrder)
{
    const QString col = QString::number(Col);
    for (int i = 0; i < History.size(); ++i) {
        if (History[i][0] == col) {
            for (int j = i; j + 1 < History.size(); ++j)
                History[j] = History[j + 1];
            History.last() = {QString(), QString()};
            break;
        }
    }
    for (auto &slot : History) {
        if (slot[0].isEmpty()) {
            slot = {col, QString::number(SortOrder)};
            return;
        }
    }
}

QString RecCountText(qsizetype rows)
{
    return Format(static_cast<double>(rows), QStringLiteral("#,##0")) + QStringLiteral("件");
}

void ClearGridCells(FlexGrid *grid, int32_t Row1, int32_t Col1, int32_t Row2, int32_t Col2)
{
    if (!grid)
        return;
    for (int r = Row1; r <= Row2; ++r)
        for (int c = Col1; c <= Col2; ++c)
            grid->SetTextMatrix(r, c, QString());
}

// ---------------------------------------------------------------------------------------------
// number and date cells

namespace {
bool IsPassingControl(int16_t k) { return k == 8 || k == 3 || k == 22 || k == 24; }

const QString NumChars = QStringLiteral("0123456789+-,");
const QString DateChars = QStringLiteral("0123456789/");
} // namespace

int16_t FilterKeyNum(int16_t KeyAscii)
{
    if (IsPassingControl(KeyAscii))
        return KeyAscii;
    if (KeyAscii > 0 && KeyAscii < 128 && NumChars.contains(QChar(KeyAscii)))
        return KeyAscii;
    return 0;
}

int16_t FilterKeyDate(int16_t KeyAscii)
{
    if (IsPassingControl(KeyAscii))
        return KeyAscii;
    if (KeyAscii > 0 && KeyAscii < 128 && DateChars.contains(QChar(KeyAscii)))
        return KeyAscii;
    return 0;
}

bool CheckClipNum() { return WidgetKit::ClipboardTextConsistsOf(NumChars); }

bool CheckClipDate() { return WidgetKit::ClipboardTextConsistsOf(DateChars); }

namespace {
// Esc, Enter and Backspace pass; any other key goes through the cell's filter; a paste the
// clipboard check refuses becomes 0.
int FilterCellKey(int KeyAscii, int16_t (*filter)(int16_t), bool (*clipOk)())
{
    if (KeyAscii == 27 || KeyAscii == 13 || KeyAscii == 8)
        return KeyAscii;
    const int key = filter(static_cast<int16_t>(KeyAscii));
    if (key == 22 && !clipOk())
        return 0;
    return key;
}
} // namespace

int FilterNumCellKey(int KeyAscii) { return FilterCellKey(KeyAscii, FilterKeyNum, CheckClipNum); }

int FilterDateCellKey(int KeyAscii) { return FilterCellKey(KeyAscii, FilterKeyDate, CheckClipDate); }

bool TakeNumberCell(FlexGrid *Grid, int Row, int Col, const QString &Restore, bool WholeOnly)
{
    QString number;
    if (ReadTypedNumber(Grid->TextMatrix(Row, Col), number) && !(WholeOnly && number.contains(QLatin1Char('.')))) {
        Grid->SetTextMatrix(Row, Col, number);
        return true;
    }
    Grid->SetTextMatrix(Row, Col, Restore);
    // The column as its header names it, without a sort mark.
    QString column = Grid->TextMatrix(0, Col);
    column.remove(QRegularExpression(QStringLiteral("[▲▼\\r\\n]")));
    ShowMsg(101, QStringLiteral("%1行目の「%2」に%3")
                     .arg(Row)
                     .arg(column.trimmed(), WholeOnly ? QStringLiteral("整数") : QStringLiteral("数値")));
    return false;
}

// ---------------------------------------------------------------------------------------------
// option-button groups

namespace {
int32_t IndexOf(const QList<QAbstractButton *> &Group, int position)
{
    const QVariant v = Group[position]->property("Index");
    return v.isValid() ? v.toInt() : position;
}
} // namespace

void SetOptIndex(const QList<QAbstractButton *> &Group, int32_t Index)
{
    for (int i = 0; i < Group.size(); ++i) {
        if (Group[i] && IndexOf(Group, i) == Index) {
            Group[i]->setChecked(true);
            return;
        }
    }
}

int32_t GetOptIndex(const QList<QAbstractButton *> &Group, int32_t Default)
{
    for (int i = 0; i < Group.size(); ++i) {
        if (Group[i] && Group[i]->isChecked())
            return IndexOf(Group, i);
    }
    return Default;
}

// ---------------------------------------------------------------------------------------------
// disease names

QString ReplaceLR(const QString &Name, const QString &Side)
{
    if (Name.isEmpty())
        return Name;
    QString side = Side;
    side.remove(QStringLiteral("なし"));
    QString out = Name;
    for (const QString &word : {QStringLiteral("左"), QStringLiteral("右"), QStringLiteral("両")}) {
        if (out.contains(word))
            return out.replace(word, side);
    }
    return side + Name;
}
