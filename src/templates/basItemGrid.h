// What the two estimate editors share about their item grids: the columns, which rows are items
// and how an item is named on the line pages, the fixed column lists of the five-row item grid
// (一括選択, 種目, 採型/採寸, 交付/修理 in columns 1, 2, 6 and 7), the cascade of its cells over the
// item price table, the name composed from its rows, and the picture and text shown beside it
// for the 種目 of the current row.
#pragma once

#include <QString>
#include <utility>

class FlexGrid;
class ImTextArea;
class QLabel;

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

// ---- the cascade over 価格種目 ----
// The start of a cell edit: 一括選択 takes at most 5 characters, 種目 36, 採型区分 12, 名称 and 型式
// 20. 採型区分, 名称 and 型式 get a list of what the price table offers under the values to their
// left while those are filled; 一括選択, 種目, 採型/採寸 and 交付/修理 keep their column lists; any
// other column is refused (*cancel). typed: the lists take typing besides choosing, and a cell
// whose values to the left are missing gets no list at all; otherwise they are choose-only and
// such a cell offers only the blank entry.
void ItemGridBeforeEdit(FlexGrid *grid, int row, int col, bool typed, bool *cancel);
// After a committed cell edit; startText is the cell's right-trimmed text when the edit began.
// When the text changed: an ID in 一括選択 fills 種目 to 型式 from its valid row (empties them when
// it names none; an emptied ID empties the row); a value fills the columns to its right that the
// price table leaves one choice for and empties those it no longer lists; 一括選択 is emptied once
// the row's values are no longer the picked row's; 採型/採寸 follows the 種目 (1 or 2 kept for the
// five orthosis and seating 種目, "0" for the others). Answers whether the text changed.
bool ItemGridAfterEdit(FlexGrid *grid, int row, int col, const QString &startText);

// ---- the name composed from the item rows ----
// How the phrases are dressed. The template editor's product name takes the defaults; the
// customer estimate's name follows its system settings.
struct ItemNameStyle {
    enum class Repair { None, Always, RepairOnly };
    // The side, after the structure of a prosthesis, before the name of an orthosis (not of
    // 体幹装具 and 座位保持装置) and at the end of other 種目; empty puts none.
    QString Side;
    // The shown 交付/修理 in parentheses in front: for every row, or only where it is 修理.
    Repair RepairMark = Repair::None;
    // Orthosis and seating phrases end with the shown 採型/採寸.
    bool PickStyle = true;
    // An estimate holding both a 下肢装具 and a 靴型装具 joins its first two phrases with 付き.
    bool JoinWithTsuki = false;
};
// One phrase per row with a 種目 other than "*" (or "＊"), joined by および: prostheses by
// structure (殻構造 / 骨格構造), name and form; the orthosis and seating 種目 by name (靴型装具 and
// 座位保持装置 adding their 種目); other 種目 by name, form and 種目. A value starting with "*" or
// "＊" is left out. "" without such a row.
QString ComposeItemName(const FlexGrid *items, const ItemNameStyle &style);

// The picture folder and type (settings-file section Image) and the text folder and type
// (section Text), each "" when missing; a folder that is not empty ends in a separator.
struct ItemInfoFolders {
    QString ImagePath;
    QString ImageType;
    QString TextPath;
    QString TextType;

    static ItemInfoFolders Read();
};

// ---- items beyond the grid ----
// A stored estimate or template of more items than the grid has rows shows the first
// ItemGridRows of them. Its items are never stored over: a save would store the items shown in
// place of all stored ones, so every save is refused while any item is not shown. held names what
// holds the items in the messages ("見積", "製作マスタ").
class ItemsBeyondGrid {
public:
    explicit ItemsBeyondGrid(QString held) : m_held(std::move(held)) {}
    // After a load of itemCount items: takes how many are not shown and says so (message 901)
    // unless the screen only views.
    void Loaded(int itemCount, bool viewOnly);
    // At a save: while any item is not shown, says so (message 901) and refuses it (true).
    bool RefusesSave() const;

private:
    QString Text() const;
    QString m_held;
    int m_count = 0;
};

// ---- picture and text of the current item ----
// Empties the picture and the text; with show, and when the current row of the item grid holds
// a 種目 that names a file inside the folders (no "/", "\" or ".."), shows the picture file of
// the 種目 and, only when that exists, its text file (UTF-8 or Shift JIS), every line followed by
// a line break. Files that cannot be read leave the picture or the text empty. Only regular files
// are read, never waiting: anything else under either name (a folder, a named pipe, a link to
// one) is not opened, and the text box names it and what stands there instead.
void ShowItemInfo(const FlexGrid *items, const ItemInfoFolders &folders, QLabel *picture, ImTextArea *text, bool show);
