// The lists of the two line grids of both estimate editors. Put up with an item (column lists):
// for the production elements the rows of 基本要素選択 (一括選択) and their distinct 製作要素, for
// the parts the usable rows of 価格部品 (一括選択) and their distinct names. Built for the cell
// being edited: the materials of an element, the forms of a part name and the codes of a part
// name and form. Each list is a grid list text: entries joined by "|", a blank entry first; a
// list that begins with "|" also takes typing. Every value in a condition is escaped.
#pragma once

#include <QString>

// 一括選択 of the element grid: "| " and per row of the item's 種目 and 採型区分, by ID, the ID,
// 製作要素 and 原材料 in three columns (the ID goes into the cell). Only the blank entry while
// both are empty.
QString MakeElmtBulkList(const QString &item, const QString &pickKbn);
// 製作要素: the blank entry and the distinct elements of the item's 種目 and 採型区分 (none while
// both are empty); typed lets the user type besides choosing.
QString MakeElmtNameList(const QString &item, const QString &pickKbn, bool typed);
// 一括選択 of the parts grid: "| " and per usable part of the 種目, by ID, the ID, 名称, 形式,
// 部品コード, メーカ名 and 備考 in six columns (the ID goes into the cell). Only the blank entry
// while the 種目 is empty.
QString PartsBulkList(const QString &item);
// 部品名称: the blank entry and the distinct names of the 種目's usable parts (none while it is
// empty); typed lets the user type besides choosing.
QString PartsNameList(const QString &item, bool typed);
// 原材料等 of an element line: the blank entry and the 原材料 of each 基本要素選択 row of the
// item's 種目 and 採型区分 and the line's 製作要素, by ID.
QString MaterialsList(const QString &item, const QString &pickKbn, const QString &makeElmt, bool typed);
// 部品型式: the blank entry and the forms of the 種目's usable parts of that name.
QString PartsFormList(const QString &item, const QString &partsNm, bool typed);
// 部品ｺｰﾄﾞ: the blank entry and per usable part of the 種目, name and form (by code, makers
// descending) its code, maker, "¥" and price "#,##0", and remark in four columns (the code goes
// into the cell).
QString PartsCodeList(const QString &item, const QString &partsNm, const QString &form, bool typed);
