/*
 * Fills list controls with master, code-list and price rows, and reads or selects code-list
 * entries by their stored code. Each filler leaves a control that is no list untouched, gets
 * records from a shared manager and passes them to FillRows, which pairs a shown text with a
 * numeric row value and leaves nothing selected. The price fillers go through FillPrice, whose
 * conditions come from PriceFilterWhere. SetCboAsst, SetCboAsstData and GetCboAsstData belong
 * together: they share a widget property that holds a stored code without a row, and filling the
 * list anew clears it.
 */
#include "pickers/basTableFillers.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/clsSysSettingManager.h"
#include "masters/clsAssistManager.h"
#include "masters/clsDoctorManager.h"
#include "masters/clsInsManager.h"
#include "masters/clsPrefectureManager.h"
#include "masters/clsProcKbnManager.h"
#include "masters/clsProducerManager.h"
#include "platform/runtime/Runtime.h"
#include "prices/clsPriceAddManager.h"
#include "prices/clsPriceBaseManager.h"
#include "prices/clsPriceElmtManager.h"
#include "prices/clsPriceItemManager.h"
#include "prices/clsPricePartsManager.h"
#include "ui/basControlUtil.h"

#include <QComboBox>
#include <QVariant>

namespace basTableFillers_detail {
// The widget property that keeps a stored code no row of a code list holds.
constexpr const char *kAsstAsRead = "kelmoraAsstAsRead";
} // namespace basTableFillers_detail

namespace {

// The optional first row.
void AddFirstRow(QWidget *ctl, bool All, bool None)
{
    // When both flags are set, All wins and a single row is added. It carries -1 where the other
    // rows carry a value from their record.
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
        // The value is attached at the index ListAddItem returns, so text and value stay paired
        // wherever the control placed the row.
        const int i = ListAddItem(ctl, text(r));
        ListSetItemData(ctl, i, value(r));
    }
    // Selecting a row is the screen's business (a combo box would take its first row).
    ListSetIndex(ctl, -1);
}

// An empty text gives 0 instead of going through CLng, so a grouped prefecture record without a
// PrefNo still gets its row.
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
    // A prefecture that shows nothing is no condition, as every search reads one.
    const QString pref = ConditionText(Pref);
    // With 東京都 the condition reads [都道府県] = '東京都'; without a prefecture it stays empty and the
    // cities are not narrowed.
    const QString where =
        pref.isEmpty() ? QString() : QStringLiteral("[都道府県] = '") + EscapeSql(pref) + QStringLiteral("'");
    QList<clsPrefecture> list;
    Shared<clsPrefectureManager>().GetCityGrpList(list, where, QStringLiteral("[順番]"));
    FillRows(
        ctl, All, None, list, [](const clsPrefecture &r) { return r.City; },
        [](const clsPrefecture &r) { return ValueOrZero(r.PrefNo); });
}

// WhereString is passed on as given, so a caller that builds it from typed text has to escape that
// text first, as SetCboDoctorOfOrder does.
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

// Lists the doctors with 有効Flg 0 whose 受注先 has a code beginning with OrderCd. For "12" the pattern
// is '12%', which takes 12 as well as 120; a blank code leaves '%', which does not narrow by code.
void SetCboDoctorOfOrder(QComboBox *cbo, const QString &OrderCd)
{
    // Refilling clears the combo box and what was typed in it, so the text is taken out first and
    // put back at the end.
    const QString typed = cbo->currentText();
    // A code that shows nothing is no condition, as every search reads one.
    SetCboDoctor(cbo, QStringLiteral("[受注先No] IN (SELECT [受注先No] FROM [受注先] WHERE [受注先コード] LIKE '") +
                          EscapeSql(ConditionText(OrderCd), true) + QStringLiteral("%') AND [有効Flg] = 0"));
    // The order matters: dropping the selection of an editable combo box empties its edit field,
    // so the typed text can only be restored afterwards.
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

// The sort order comes from the caller here, while the other fillers fix their own.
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
// The row value is the code itself (AsstData), so it must be numeric and a screen can store it
// directly. SetCboAsst uses the record's AsstNo instead, and GetCboAsstData and SetCboAsstData
// look records up by that number; they do not fit lists filled here.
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
    // Rows follow 管理No rather than the code, and the code need not be numeric because the row
    // value is AsstNo.
    QList<clsAssist> list;
    Shared<clsAssistManager>().GetList(list, QStringLiteral("[分類] = ") + QString::number(AsstGr),
                                       QStringLiteral("[管理No]"));
    FillRows(
        ctl, All, None, list, [](const clsAssist &r) { return r.AsstView; },
        [](const clsAssist &r) { return RowValue(r.AsstNo); });
    // A new list holds nothing read yet.
    ctl->setProperty(basTableFillers_detail::kAsstAsRead, QVariant());
}

void SetCboTax(QWidget *ctl)
{
    if (!IsListControl(ctl))
        return;
    // The condition reads [No] IN (2,3). The text shown is the setting's value and the row value
    // its No, so the item data of a chosen row is 2 or 3, not the figure shown.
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
    // The argument like supplies the operator and the opening quote; the closing %' is added
    // below. With " LIKE '" and the filters 種目 = A, 採型区分 empty, 名称 = B the result is [種目] LIKE
    // 'A%' AND [名称] LIKE 'B%'. The trailing % also lets longer values through, such as AB for A.
    QString where;
    for (const auto &f : filters) {
        // An empty choice drops its condition; it does not search for blank cells.
        if (f.second.isEmpty())
            continue;
        // The test is on the text built so far, not on the position in the list, so a skipped
        // first filter leaves no leading AND.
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
    // The group method and the text field are member pointers that must agree on Rec, so pairing
    // one table's list with another table's field does not compile.
    if (!IsListControl(ctl))
        return;
    QList<Rec> list;
    (Shared<Manager>().*groupList)(list, PriceFilterWhere(filters), QStringLiteral("[ID]"));
    // A row stands for a group of price records but carries the ID of the one record the group
    // list returned for it.
    FillRows(
        ctl, All, None, list, [textField](const Rec &r) { return r.*textField; },
        [](const Rec &r) { return RowValue(r.ID); });
}

// These names go into the condition in brackets without escaping, so they must be spelled exactly
// as the columns of the price tables.
const QString cItem = QStringLiteral("種目");
const QString cPickKbn = QStringLiteral("採型区分");
const QString cName = QStringLiteral("名称");
const QString cMakeElmt = QStringLiteral("製作要素");
const QString cForm = QStringLiteral("形式");
const QString cMakerNm = QStringLiteral("メーカ名");

} // namespace

// With no filters the condition is empty, so this first step of the choice offers the 種目 of the
// whole table.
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

// An empty Item removes the condition, so the list then spans all 種目. The same holds for each
// choice passed to the fillers below.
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

// Parts are narrowed from 種目 straight to 名称; their chain has no 採型区分.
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

// The third condition is 製作要素, where the item and base prices use 名称.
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

// This is the longest chain, with four conditions. Nothing here watches the earlier lists, so the
// screen has to call the filler again whenever one of those choices changes.
void SetCboPrcPartsPartsCd(QWidget *ctl, bool All, bool None, const QString &Item, const QString &Name,
                           const QString &Form, const QString &MakerNm)
{
    FillPrice(ctl, All, None, &clsPricePartsManager::GetPartsCdGrpList, &clsPriceParts::PartsCd,
              {{cItem, Item}, {cName, Name}, {cForm, Form}, {cMakerNm, MakerNm}});
}

// ---------------------------------------------------------------------------------------------
// code-list selection by stored value

QString GetCboAsstData(const QWidget *ctl)
{
    if (!IsListControl(ctl))
        return QString();
    const int i = ListIndex(ctl);
    // With no row selected, the code kept by SetCboAsstData is returned, so saving an untouched
    // record does not lose a code the list does not know.
    if (i < 0)
        return ctl->property(basTableFillers_detail::kAsstAsRead).toString();
    // The row holds AsstNo and not the code, so the code is read from the record on every call.
    clsAssist rec;
    Shared<clsAssistManager>().GetData(ListItemData(ctl, i), rec);
    return rec.AsstData;
}

// Selects the row whose record has the code Value. If "9" has no row, the control shows nothing,
// yet GetCboAsstData still answers "9"; an empty Value keeps nothing.
void SetCboAsstData(QWidget *ctl, const QString &Value)
{
    if (!IsListControl(ctl))
        return;
    const int n = ListCount(ctl);
    // Each step looks up one record through the manager, and the search ends at the first match,
    // so of two rows with the same code the upper one is selected.
    for (int i = 0; i < n; ++i) {
        clsAssist rec;
        Shared<clsAssistManager>().GetData(ListItemData(ctl, i), rec);
        if (rec.AsstData == Value) {
            // The kept code is dropped before the row is selected, so it cannot come back if the
            // selection is cleared later.
            ctl->setProperty(basTableFillers_detail::kAsstAsRead, QVariant());
            ListSetIndex(ctl, i);
            return;
        }
    }
    ListSetIndex(ctl, -1);
    // A stored code no row holds shows nothing and is kept as read until a row is chosen.
    ctl->setProperty(basTableFillers_detail::kAsstAsRead, Value.isEmpty() ? QVariant() : QVariant(Value));
}

QString GetCboAsstShown(const QWidget *ctl)
{
    // With no row selected there is no text to show, so the kept code itself stands in for it.
    if (ListIndex(ctl) < 0)
        return GetCboAsstData(ctl);
    return RTrim(ListText(ctl, ListIndex(ctl)));
}
