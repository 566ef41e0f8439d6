// The fillers of list and combo boxes bound to the master, code-list, settings and price tables,
// and the code-list selection by stored value. They read through the shared data-access instances
// and keep the rules of the list and combo boxes in ui/basControlUtil.h (first rows, row values,
// a failed read keeps the old rows, no row selected, other kinds of widget).
#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <utility>

class QComboBox;
class QWidget;

// ---- master and code-list fillers ----
// Prefectures / the cities of a prefecture (all cities when it is empty or shows nothing), most recently used
// first; row value the group's largest 管理No (0 when empty).
void SetCboPref(QWidget *ctl, bool All, bool None);
void SetCboCity(QWidget *ctl, bool All, bool None, const QString &Pref);
// Attending doctors and production staff meeting the condition, those in use first.
void SetCboDoctor(QWidget *ctl, const QString &WhereString);
// The valid doctors of every ordering institution whose code begins with the code (all with an
// empty code or one that shows nothing) into an editable combo box; the text typed in the box stays.
void SetCboDoctorOfOrder(QComboBox *cbo, const QString &OrderCd);
void SetCboProducer(QWidget *ctl, const QString &WhereString);
// Process stages, in the caller's order.
void SetCboProcKbn(QWidget *ctl, bool All, bool None, const QString &WhereString, const QString &OrderString);
// Insurance-law categories by number.
void SetCboIns(QWidget *ctl, bool All, bool None, const QString &WhereString);
// Code lists 1 採型採寸区分 and 2 交付修理区分: the row value is the stored code itself.
void SetCboPickStyle(QWidget *ctl, bool All, bool None);
void SetCboGrantRepair(QWidget *ctl, bool All, bool None);
// Any code list: the row value is the row's 管理No; read and select the stored value through
// GetCboAsstData / SetCboAsstData.
void SetCboAsst(QWidget *ctl, bool All, bool None, int32_t AsstGr);
// The two consumption-tax rates (settings No 2 and 3), row value the setting's No.
void SetCboTax(QWidget *ctl);

// ---- price-table fillers: the distinct values of one column, each once and sorted, narrowed
// by the values chosen before it (containment, empty texts do not narrow); row value the
// group's largest ID ----
void SetCboPrcItemItem(QWidget *ctl, bool All, bool None);
void SetCboPrcBaseItem(QWidget *ctl, bool All, bool None);
void SetCboPrcAddItem(QWidget *ctl, bool All, bool None);
void SetCboPrcElmtItem(QWidget *ctl, bool All, bool None);
void SetCboPrcPartsItem(QWidget *ctl, bool All, bool None);
void SetCboPrcItemPickKbn(QWidget *ctl, bool All, bool None, const QString &Item);
void SetCboPrcBasePickKbn(QWidget *ctl, bool All, bool None, const QString &Item);
void SetCboPrcAddPickKbn(QWidget *ctl, bool All, bool None, const QString &Item);
void SetCboPrcElmtPickKbn(QWidget *ctl, bool All, bool None, const QString &Item);
void SetCboPrcItemName(QWidget *ctl, bool All, bool None, const QString &Item, const QString &PickKbn);
void SetCboPrcBaseName(QWidget *ctl, bool All, bool None, const QString &Item, const QString &PickKbn);
void SetCboPrcAddAddElmt(QWidget *ctl, bool All, bool None, const QString &Item, const QString &PickKbn);
void SetCboPrcElmtMakeElmt(QWidget *ctl, bool All, bool None, const QString &Item, const QString &PickKbn);
void SetCboPrcPartsName(QWidget *ctl, bool All, bool None, const QString &Item);
void SetCboPrcItemForm(QWidget *ctl, bool All, bool None, const QString &Item, const QString &PickKbn,
                       const QString &Name);
void SetCboPrcBaseForm(QWidget *ctl, bool All, bool None, const QString &Item, const QString &PickKbn,
                       const QString &Name);
void SetCboPrcElmtMaterials(QWidget *ctl, bool All, bool None, const QString &Item, const QString &PickKbn,
                            const QString &MakeElmt);
void SetCboPrcPartsForm(QWidget *ctl, bool All, bool None, const QString &Item, const QString &Name);
void SetCboPrcPartsMakerNm(QWidget *ctl, bool All, bool None, const QString &Item, const QString &Name,
                           const QString &Form);
void SetCboPrcPartsPartsCd(QWidget *ctl, bool All, bool None, const QString &Item, const QString &Name,
                           const QString &Form, const QString &MakerNm);
// The condition the price fillers ask with: "[col]  LIKE '%text%'" per non-empty filter, joined
// with " AND ", the text escaped in LIKE mode. The price browser's grids ask with one blank
// before LIKE (like: " LIKE '%").
QString PriceFilterWhere(const QList<std::pair<QString, QString>> &filters,
                         const QString &like = QStringLiteral("  LIKE '%"));

// ---- code-list selection by stored value ----
// The stored value 設定値 of the code-list row selected in a control filled by SetCboAsst
// ("" for the first row "（全て）"/"（なし）" and for another kind of control). With no row
// selected: the value SetCboAsstData was last given when no row held it (a stored code outside
// the list, kept as read until the clerk chooses a row), else "".
QString GetCboAsstData(const QWidget *ctl);
// Selects the first row whose code-list row has the stored value; none when no row matches, and
// the value is then kept as read for GetCboAsstData. SetCboAsst forgets it.
void SetCboAsstData(QWidget *ctl, const QString &Value);
// What the control shows (the selected row's 表示名, trailing blanks removed) or, with no row
// selected, the stored value kept as read.
QString GetCboAsstShown(const QWidget *ctl);
