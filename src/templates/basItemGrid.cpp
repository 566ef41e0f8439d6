/*
 * Drives the item grid's cells from the item price table and reads them back as names,
 * descriptions and help files. The grid itself holds the row state: an edit first asks for choices
 * that fit the cells to its left, and once committed it rewrites the cells to its right. Both
 * steps get their choices from the same query helper, so a list and the settling after it agree.
 * The column lists have to be set before editing, because the shown names of coded cells come from
 * them. A separate small counter remembers how many loaded items do not fit the grid and makes
 * saves refuse while there are some.
 */
#include "templates/basItemGrid.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "core/basMessage.h"
#include "core/clsProfile.h"
#include "masters/clsAssistManager.h"
#include "platform/os/FileSystem.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "prices/clsPriceItemManager.h"
#include "templates/basGridCascade.h"
#include "ui/basControlUtil.h"

#include <QLabel>
#include <QPixmap>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>

namespace {

const QChar kTab = QLatin1Char('\t');

// The orthosis and seating 種目: the user chooses their 採型/採寸 (1 採型 or 2 採寸), which their
// price lookup needs; every other 種目 carries 0.
bool IsOrthosisKind(const QString &kind)
{
    static const QStringList kinds = {QStringLiteral("下肢装具"), QStringLiteral("上肢装具"),
                                      QStringLiteral("体幹装具"), QStringLiteral("靴型装具"),
                                      QStringLiteral("座位保持装置")};
    return kinds.contains(kind);
}

// The lists use a single blank as their empty entry, so the right trim is what makes a cell
// holding it count as empty.
QString CellText(const FlexGrid *grid, int row, int col) { return RTrim(grid->TextMatrix(row, col)); }

// A cell list of the values of one cascade step: the blank entry, then the values.
QString CascadeList(const QList<clsPriceItem> &rows, QString clsPriceItem::*field, bool typed)
{
    // The leading "|" makes the list accept typing. Values A and B give "| |A|B" when typed and "
    // |A|B" when choose-only.
    QString list = typed ? QStringLiteral("| ") : QStringLiteral(" ");
    for (const clsPriceItem &r : rows)
        list += QLatin1Char('|') + r.*field;
    return list;
}

// The values the price table offers for column col (採型区分, 名称 or 型式) under the row's
// values to its left, and the field of the item row that holds them.
QList<clsPriceItem> OfferedValues(const FlexGrid *grid, int row, int col)
{
    // The caller passes 採型区分, 名称 or 型式; any other column would be queried as 型式. The conditions
    // are read from the cells at the time of the call, so a value filled in just before already
    // narrows the result.
    QList<clsPriceItem> rows;
    auto &store = Shared<clsPriceItemManager>();
    const QString item = CellText(grid, row, IgItem);
    if (col == IgPickKbn)
        store.GetListSumPickPtnKbn(rows, item);
    else if (col == IgName)
        store.GetListSumName(rows, item, CellText(grid, row, IgPickKbn));
    else
        store.GetListSumForm(rows, item, CellText(grid, row, IgPickKbn), CellText(grid, row, IgName));
    return rows;
}

// Has to pair with the query OfferedValues makes for the same column, since the caller reads the
// offered values through this field.
QString clsPriceItem::*OfferedField(int col)
{
    return col == IgPickKbn ? &clsPriceItem::PickKbn : col == IgName ? &clsPriceItem::Name : &clsPriceItem::Form;
}

// The cascade from column col (採型区分, 名称 or 型式) on: a value the price table leaves no
// choice for is filled in and the next column follows; one it does not list is emptied with
// everything to its right.
void Settle(FlexGrid *grid, int row, int col)
{
    // The offers are queried again on each pass. If 採型区分 is filled because one value is left, the
    // next pass looks up 名称 under that new value. The loop ends at the first column that is not
    // settled to a single value.
    for (; col <= IgForm; ++col)
        if (!SettleGridColumn(grid, row, col, IgForm, OfferedValues(grid, row, col), OfferedField(col)))
            return;
}

// 採型/採寸 as the row's 種目 wants it; nothing without a 種目.
void SettlePickStyle(FlexGrid *grid, int row)
{
    const QString kind = CellText(grid, row, IgItem);
    if (kind.isEmpty())
        return;
    if (IsOrthosisKind(kind)) {
        const QString style = CellText(grid, row, IgPickStyle);
        // A "0" left from another 種目 is emptied here so that the user has to choose, while a 1 or
        // 2 survives a change from one orthosis 種目 to another.
        if (style != QStringLiteral("1") && style != QStringLiteral("2"))
            grid->SetTextMatrix(row, IgPickStyle, QString());
    } else {
        grid->SetTextMatrix(row, IgPickStyle, QStringLiteral("0"));
    }
}

// Empties 一括選択 unless the valid 価格種目 row of its ID has the row's values up to column
// upTo, the edited one being value.
void CheckPick(FlexGrid *grid, int row, int upTo, const QString &value)
{
    // Indexed by column minus IgItem, so the order must follow the ItemGridCol values from 種目 to
    // 型式, and upTo must not go past IgForm.
    static const char16_t *const names[] = {u"[種目]", u"[採型区分]", u"[名称]", u"[形式]"};
    QString conditions;
    // With upTo at 名称 this builds three terms: 種目 and 採型区分 from the cells and 名称 from value.
    // Columns to the right are left out because they are still to be settled under the new value.
    for (int c = IgItem; c <= upTo; ++c)
        conditions += QStringLiteral(" AND ") + QString::fromUtf16(names[c - IgItem]) + QStringLiteral(" = ") +
                      DataAccess::Quoted(c == upTo ? value : CellText(grid, row, c));
    CheckGridPick<clsPriceItem>(grid, row, IgSel, Shared<clsPriceItemManager>(), QStringLiteral("[Id] = "),
                                conditions + QStringLiteral(" AND [有効Flg] = 0"));
}

// Whether a value goes into a name: not empty, and not starting with "*" or "＊".
bool Counts(const QString &value) { return !value.isEmpty() && StrConvNarrow(value.left(1)) != QStringLiteral("*"); }

} // namespace

void SetupItemGridLists(FlexGrid *grid, bool typedKinds)
{
    // The leading "|" lets an ID be typed as well as chosen.
    QString sel = QStringLiteral("| ");
    QList<clsPriceItem> rows;
    Shared<clsPriceItemManager>().GetList(rows, QStringLiteral("[有効Flg] = 0"), QStringLiteral("[ID]"));
    // The tabs split one entry into the columns of the drop-down; the ID comes first because it is
    // the part that goes into the cell.
    for (const clsPriceItem &r : rows)
        sel += QLatin1Char('|') + r.ID + kTab + r.Item + kTab + r.PickKbn + kTab + r.Name + kTab + r.Form;
    grid->SetColComboList(IgSel, sel);

    QString kinds = typedKinds ? QStringLiteral("| ") : QStringLiteral(" ");
    Shared<clsPriceItemManager>().GetListSumItem(rows, QStringLiteral("[有効Flg] = 0"));
    for (const clsPriceItem &r : rows)
        kinds += QLatin1Char('|') + r.Item;
    grid->SetColComboList(IgItem, kinds);

    // 分類 1 feeds 採型/採寸 and 分類 2 feeds 交付/修理.
    for (int gr : {1, 2}) {
        QList<clsAssist> codes;
        Shared<clsAssistManager>().GetList(codes, QStringLiteral("[分類] = ") + QString::number(gr),
                                           QStringLiteral("[管理No]"));
        QString list = QStringLiteral(" ");
        // An entry such as "#1;採型" stores 1 and shows 採型. This is why code here reads TextMatrix
        // where it needs the code and DisplayText where it needs the name.
        for (const clsAssist &a : codes)
            list += QStringLiteral("|#") + a.AsstData + QLatin1Char(';') + a.AsstView;
        grid->SetColComboList(gr == 1 ? IgPickStyle : IgGrantRepair, list);
    }
}

bool IsItemRow(const FlexGrid *items, int row)
{
    // The bounds are tested before the cells, so a row number outside the grid answers false
    // without a cell being read. Row 0 is the heading.
    return row >= 1 && row <= ItemGridRows && row < items->Rows() && !IsEmptyText(items->TextMatrix(row, IgItem)) &&
           !IsEmptyText(items->TextMatrix(row, IgPickKbn));
}

ItemRowTexts ItemRowOf(const FlexGrid *items, int row)
{
    auto text = [&](int c) { return RTrim(items->TextMatrix(row, c)); };
    // Filled by position, so the order here must match the members of ItemRowTexts. The row is not
    // checked.
    return {text(IgItem), text(IgPickKbn), text(IgName), text(IgForm), text(IgPickStyle)};
}

QString ItemDescription(const FlexGrid *items, int row)
{
    const QString sep = QStringLiteral(" / ");
    // Empty cells keep their separators, so the text has five of them whatever is filled in; an
    // empty 名称 shows as " /  / ".
    return RTrim(items->TextMatrix(row, IgItem)) + sep + RTrim(items->TextMatrix(row, IgPickKbn)) + sep +
           RTrim(items->TextMatrix(row, IgName)) + sep + RTrim(items->TextMatrix(row, IgForm)) + sep +
           RTrim(items->DisplayText(row, IgPickStyle)) + sep + RTrim(items->DisplayText(row, IgGrantRepair));
}

ItemInfoFolders ItemInfoFolders::Read()
{
    clsProfile profile;
    auto folder = [&](const QString &section) {
        QString path = profile.GetPath(section, QStringLiteral("Path"), QString());
        // The separator lets ShowItemInfo put the file name straight behind the folder. An empty
        // path is left alone, since adding "/" would turn a missing setting into the root folder.
        if (!path.isEmpty() && !path.endsWith(QLatin1Char('\\')) && !path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        return path;
    };
    ItemInfoFolders f;
    f.ImagePath = folder(QStringLiteral("Image"));
    f.ImageType = profile.GetValue(QStringLiteral("Image"), QStringLiteral("Type"), QString());
    f.TextPath = folder(QStringLiteral("Text"));
    f.TextType = profile.GetValue(QStringLiteral("Text"), QStringLiteral("Type"), QString());
    return f;
}

void ItemGridBeforeEdit(FlexGrid *grid, int row, int col, bool typed, bool *cancel)
{
    switch (col) {
    case IgSel: grid->SetEditMaxLength(5); break;
    case IgItem: grid->SetEditMaxLength(36); break;
    case IgPickKbn:
    case IgName:
    case IgForm: {
        // Every cell from 種目 up to the one before col must hold text: for 名称 that is 種目 and 採型区分.
        // One gap would make the price table query meaningless.
        bool leftFilled = true;
        for (int c = IgItem; c < col; ++c)
            leftFilled = leftFilled && !CellText(grid, row, c).isEmpty();
        // Built anew at each edit, because the offers depend on what the cells to the left hold
        // now.
        if (leftFilled)
            grid->SetComboList(CascadeList(OfferedValues(grid, row, col), OfferedField(col), typed));
        else if (!typed)
            grid->SetComboList(QStringLiteral(" "));
        grid->SetEditMaxLength(col == IgPickKbn ? 12 : 20);
        break;
    }
    case IgPickStyle:
    case IgGrantRepair: break; // the column list
    default: *cancel = true; break;
    }
}

bool ItemGridAfterEdit(FlexGrid *grid, int row, int col, const QString &startText)
{
    const QString v = CellText(grid, row, col);
    // Both sides must be right-trimmed; an untrimmed startText would make an untouched cell look
    // changed and start the cascade.
    if (v == startText)
        return false;
    switch (col) {
    case IgSel:
        if (!v.isEmpty()) {
            QList<clsPriceItem> rows;
            // Val and CStr turn the typed text into a number before it enters the condition, so
            // text that is no number cannot break the query.
            Shared<clsPriceItemManager>().GetList(
                rows, QStringLiteral("[Id] = ") + CStr(Val(v)) + QStringLiteral(" AND [有効Flg] = 0"),
                QStringLiteral("[ID]"));
            // Anything but exactly one valid row, including none, counts as an unknown ID.
            if (rows.size() == 1) {
                grid->SetTextMatrix(row, IgItem, rows[0].Item);
                grid->SetTextMatrix(row, IgPickKbn, rows[0].PickKbn);
                grid->SetTextMatrix(row, IgName, rows[0].Name);
                grid->SetTextMatrix(row, IgForm, rows[0].Form);
            } else {
                ClearGridCells(grid, row, IgItem, row, IgForm);
            }
            // Runs after the fill because it decides by the 種目 now in the row.
            SettlePickStyle(grid, row);
        } else {
            ClearGridCells(grid, row, IgSel, row, IgGrantRepair);
        }
        break;
    case IgItem:
        if (!v.isEmpty()) {
            // The pick is compared on 種目 alone, as the columns to the right still hold values from
            // the former 種目 until Settle has run.
            CheckPick(grid, row, IgItem, v);
            Settle(grid, row, IgPickKbn);
            SettlePickStyle(grid, row);
        } else {
            ClearGridCells(grid, row, IgItem, row, IgGrantRepair);
        }
        break;
    case IgPickKbn:
    case IgName:
    case IgForm:
        // A value checks the pick and settles the columns to its right; an emptied one empties them.
        if (!v.isEmpty()) {
            CheckPick(grid, row, col, v);
            // An edited 名称 settles 型式; an edited 型式 has no cascade column to its right.
            if (col < IgForm)
                Settle(grid, row, col + 1);
        } else if (col < IgForm) {
            // 採型/採寸 and 交付/修理 stay, since they do not depend on these columns.
            ClearGridCells(grid, row, col + 1, row, IgForm);
        }
        break;
    default: break;
    }
    return true;
}

QString ComposeItemName(const FlexGrid *items, const ItemNameStyle &style)
{
    const QString lowerLimb = QStringLiteral("下肢装具");
    const QString shoe = QStringLiteral("靴型装具");
    const QString seating = QStringLiteral("座位保持装置");
    bool hasLowerLimb = false, hasShoe = false;
    QStringList phrases;
    for (int r = 1; r < items->Rows(); ++r) {
        const QString kind = CellText(items, r, IgItem);
        // Tests the whole 種目, unlike Counts, which looks at the first character. A 種目 such as "*A"
        // therefore still gives a phrase, without the 種目 in it.
        if (kind.isEmpty() || StrConvNarrow(kind) == QStringLiteral("*"))
            continue;
        const QString name = CellText(items, r, IgName);
        const QString form = CellText(items, r, IgForm);
        const QString repair = RTrim(items->DisplayText(r, IgGrantRepair));
        QString p;
        if ((style.RepairMark == ItemNameStyle::Repair::Always && Counts(repair)) ||
            (style.RepairMark == ItemNameStyle::Repair::RepairOnly && !repair.isEmpty() &&
             StrConvNarrow(repair) == QStringLiteral("修理")))
            p += QLatin1Char('(') + repair + QLatin1Char(')');
        // Matched by the first character, so any 種目 beginning with 殻 or 骨 takes this branch. Side
        // 右 and name A give "殻構造右A".
        const bool shell = kind.startsWith(QStringLiteral("殻"));
        if (shell || kind.startsWith(QStringLiteral("骨"))) {
            p += shell ? QStringLiteral("殻構造") : QStringLiteral("骨格構造");
            p += style.Side;
            if (Counts(name))
                p += name;
            if (Counts(form))
                p += form;
        } else if (IsOrthosisKind(kind)) {
            // Gathered over all rows, because the choice of 付き can only be made once the last row
            // has been seen.
            hasLowerLimb = hasLowerLimb || kind == lowerLimb;
            hasShoe = hasShoe || kind == shoe;
            if (kind != QStringLiteral("体幹装具") && kind != seating)
                p += style.Side;
            if (Counts(name))
                p += name;
            if (kind == shoe || kind == seating)
                p += kind;
            // The cell holds a code, so the shown name is fetched. For 下肢装具 with side 右, name A
            // and 採型 the phrase is "右A採型"; for 靴型装具 it is "右A靴型装具採型".
            const QString pickStyle = RTrim(items->DisplayText(r, IgPickStyle));
            if (style.PickStyle && Counts(pickStyle))
                p += pickStyle;
        } else {
            if (Counts(name))
                p += name;
            if (Counts(form))
                p += form;
            if (Counts(kind))
                p += kind;
            p += style.Side;
        }
        phrases << p;
    }
    // 付き joins once, between the first two phrases, when both 種目 stand anywhere.
    bool tsuki = style.JoinWithTsuki && hasLowerLimb && hasShoe;
    QString result;
    for (qsizetype k = 0; k < phrases.size(); ++k) {
        if (k > 0) {
            // Phrases A, B and C give "A付きBおよびC" when 付き applies, otherwise "AおよびBおよびC". Clearing
            // the flag keeps 付き to the first joint.
            result += tsuki ? QStringLiteral("付き") : QStringLiteral("および");
            tsuki = false;
        }
        result += phrases[k];
    }
    return result;
}

void ShowItemInfo(const FlexGrid *items, const ItemInfoFolders &folders, QLabel *picture, ImTextArea *text, bool show)
{
    // Emptied before any check, so each early return below leaves no picture or text of the former
    // row behind.
    picture->clear();
    text->SetText(QString());
    const int row = items->Row();
    if (!show || row < 1)
        return;
    // The 種目 as typed, trailing blanks kept; one that would reach outside the folders names
    // no file.
    const QString kind = items->TextMatrix(row, IgItem);
    if (kind.isEmpty() || kind.contains(QLatin1Char('/')) || kind.contains(QLatin1Char('\\')) ||
        kind.contains(QStringLiteral("..")))
        return;
    try {
        // Only regular files are read, and without waiting: a folder, a named pipe or a link to
        // one under a picture's or text's name is named where the text would stand.
        QByteArray bytes;
        QString refusal;
        int err = 0;
        const QString imageFile = folders.ImagePath + kind + QLatin1Char('.') + folders.ImageType;
        // A missing picture (ENOENT) or a refused one (ELOOP) ends the call before the text is
        // looked for; other errors go on to it.
        if (!FileSystem::ReadFileWhole(imageFile, &bytes, &refusal, &err)) {
            if (err == ELOOP)
                text->SetText(refusal);
            // A picture that is there but cannot be read shows nothing; its text still shows.
            if (err == ENOENT || err == ELOOP)
                return;
        }
        QPixmap pm;
        // Data that is no picture leaves the label empty. Scaling keeps the proportions within the
        // label's present size: 400×200 in a 100×100 label becomes 100×50.
        if (pm.loadFromData(bytes))
            picture->setPixmap(pm.scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        if (!FileSystem::ReadFileWhole(folders.TextPath + kind + QLatin1Char('.') + folders.TextType, &bytes, &refusal,
                                       &err)) {
            if (err == ELOOP)
                text->SetText(refusal);
            return;
        }
        // Stateless treats the bytes as complete, so a character cut off at the end counts as an
        // error instead of waiting for more input.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString all = utf8.decode(bytes);
        // UTF-8 is tried first because Japanese text in Shift JIS seldom forms valid UTF-8,
        // whereas the reverse test would tell little. One error has the whole file decoded again.
        if (utf8.hasError())
            all = FromCp932(bytes);
        QStringList lines = all.split(QLatin1Char('\n'));
        // A file ending in a line break splits into one empty piece too many: "a\nb\n" gives "a",
        // "b" and "". Dropping it avoids an extra blank line at the end, and an empty file shows
        // nothing.
        if (!lines.isEmpty() && lines.constLast().isEmpty())
            lines.removeLast();
        QString shown;
        for (QString line : std::as_const(lines)) {
            // Lines ending in CR LF still carry the CR after the split; it is cut so that the
            // break added below is not doubled.
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            shown += line + QStringLiteral("\r\n");
        }
        text->SetText(shown);
    } catch (...) {
        // A picture or text that cannot be read stays empty.
    }
}

// ---------------------------------------------------------------------------------------
// Items beyond the grid
// ---------------------------------------------------------------------------------------

void ItemsBeyondGrid::Loaded(int itemCount, bool viewOnly)
{
    // Set anew at each load, so a smaller estimate loaded later lifts the refusal. 7 items give 2,
    // while 5 or fewer give 0. It is taken even for a viewing screen and has to be set before
    // Text, which reads it.
    m_count = std::max(0, itemCount - ItemGridRows);
    if (m_count > 0 && !viewOnly)
        ShowMsg(901, Text() + QStringLiteral("この画面では保存できません。"));
}

bool ItemsBeyondGrid::RefusesSave() const
{
    // Before the first call of Loaded the count is 0 and saves pass. On true the caller has to
    // stop its save, as nothing is blocked here.
    if (m_count <= 0)
        return false;
    ShowMsg(901, Text() + QStringLiteral("何も保存していません。"));
    return true;
}

QString ItemsBeyondGrid::Text() const
{
    // With 7 items the numbers are 7 in total, 5 shown and 6 as the first one not shown. Each arg
    // call fills the lowest placeholder left, so the calls must keep this order.
    return QStringLiteral("この%1には種目が%2件あり、画面に表示できるのは%3件までです（%4件目から先の種目と"
                          "その明細は表示していません）。")
        .arg(m_held)
        .arg(ItemGridRows + m_count)
        .arg(ItemGridRows)
        .arg(ItemGridRows + 1);
}
