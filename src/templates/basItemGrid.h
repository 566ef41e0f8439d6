// What the two estimate editors share about their item grids: the columns, which rows are items
// and how an item is named on the line pages, the fixed column lists of the five-row item grid
// (一括選択, 種目, 採型/採寸, 交付/修理 in columns 1, 2, 6 and 7), and the folders and file types of
// the pictures and texts shown beside it for an item's 種目.
#pragma once

#include <QString>

class FlexGrid;

// The columns of the item grid; its data rows 1 to ItemGridRows are the item numbers.
enum ItemGridCol : int { IgSel = 1, IgItem, IgPickKbn, IgName, IgForm, IgPickStyle, IgGrantRepair };
constexpr int ItemGridRows = 5;

// Whether data row row is an item: its 種目 and 採型区分 (right-trimmed) both hold text.
bool IsItemRow(const FlexGrid *items, int row);
// The texts of an item row, right-trimmed; PickStyle is the stored 採型/採寸 code.
struct ItemRowTexts {
    QString Item, PickKbn, Name, Form, PickStyle;
};
ItemRowTexts ItemRowOf(const FlexGrid *items, int row);
// The item of that row as the line pages name it: 種目, 採型区分, 名称, 形式 and the shown names
// of 採型/採寸 and 交付/修理, joined by " / ".
QString ItemDescription(const FlexGrid *items, int row);

// The lists of columns 1, 2, 6 and 7: every valid 価格種目 row by ID (showing ID, 種目, 採型区分,
// 名称 and 形式, the ID going into the cell), the distinct valid 種目, and the codes of 補助設定
// 分類 1 and 2 (the cell stores the 設定値 and shows the 表示名). The 種目 list takes typing
// besides choosing when typedKinds is set; the other lists are as each editor needs them.
void SetupItemGridLists(FlexGrid *grid, bool typedKinds);

// The picture folder and type (settings-file section Image) and the text folder and type
// (section Text), each "" when missing; a folder that is not empty ends in a separator.
struct ItemInfoFolders {
    QString ImagePath;
    QString ImageType;
    QString TextPath;
    QString TextType;

    static ItemInfoFolders Read();
};
