// The column lists of the two line grids that both estimate editors build when an item is put
// on view: for the production elements the rows of 基本要素選択 (一括選択) and their distinct
// 製作要素, for the parts the usable rows of 価格部品 (一括選択) and their distinct names. Each
// list is a grid list text: entries joined by "|", a blank entry first; a list that begins with
// "|" also takes typing.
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
