/*
 * Describes the five grids of the price browser as column tables and runs them all through one
 * template, which creates the grid, fills it, and rewrites or appends single rows. OfTab picks the
 * description for a tab; Load turns the filter texts into a condition, has Fill read the records
 * through the table's shared manager, and WriteRow puts each record into the cells. The
 * descriptions hold layout only, while the widget is passed in on each call. Column positions tie
 * the parts together: entry i of a column table is grid column i + 1, since column 0 holds the row
 * number.
 */
#include "pricescreens/PriceGrids.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basMain.h"
#include "pickers/basTableFillers.h"
#include "platform/report/ReportFonts.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "prices/clsPriceAddManager.h"
#include "prices/clsPriceBaseManager.h"
#include "prices/clsPriceElmtManager.h"
#include "prices/clsPriceItemManager.h"
#include "prices/clsPricePartsManager.h"
#include "ui/basControlUtil.h"

#include <QFont>
#include <QList>
#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// Data alignment: left, right, or general (numbers right, other text left).
enum class Align { Left, Right, General };
enum class Shown { No, Yes };
// What a cell shows: the field's text, the field as a price ("#,###": grouped, no decimals, 0
// empty), or 有効Flg as "有効"/"無効".
enum class Kind { Text, Price, UseFlg };

// One grid column for records of type Rec. The pointer to member lets the same row writer read a
// different field for each column without knowing the table.
template <class Rec>
struct Column {
    // Display text only. It may differ from the database column, as with the header 型式 over the
    // column 形式, so conditions are built from the filter names instead.
    const char16_t *Header;
    QString Rec::*Field;
    int Width; // twips
    Align Alignment;
    Shown Visible;
    Kind Cell = Kind::Text;
    // The header's alignment when it is not centred.
    Qt::Alignment HeaderAlign = Qt::AlignCenter;
};

// Applied by the grid as a column format; WriteRow stores the field's plain text in the cell.
const QString kPriceFormat = QStringLiteral("#,###");
constexpr int kIndexWidth = 900;
// 更新日 holds the date and the time of day ("yyyy/mm/dd hh:nn:ss"), which needs this width.
constexpr int kUpdDateWidth = 2100;

// The grid of one table, built from a record type and the manager that reads it. Its public and
// protected methods are const and keep nothing about the widget between calls, so one object can
// serve more than one grid widget.
template <class Rec, class Manager>
class PriceGridOf final : public PriceGrid {
public:
    PriceGridOf(const char16_t *name, const char16_t *table, std::vector<Column<Rec>> columns,
                std::array<const char16_t *, Filters> filters)
        : m_name(QString::fromUtf16(name)), m_table(QString::fromUtf16(table)), m_columns(std::move(columns))
    {
        // A null entry marks a combo this tab does not read; it becomes the empty name that
        // FilterWhere skips.
        for (int i = 0; i < Filters; ++i)
            m_filters[i] = filters[i] ? QString::fromUtf16(filters[i]) : QString();
    }

    QString Name() const override { return m_name; }
    QString Table() const override { return m_table; }
    QString FilterColumn(int combo) const override
    {
        // An index outside 0 to 4 answers the same empty name as an unused combo.
        return combo >= 0 && combo < Filters ? m_filters[combo] : QString();
    }

    FlexGrid *Create(QWidget *parent) const override
    {
        auto *g = new FlexGrid(parent);
        g->setObjectName(m_name);
        // ＭＳ Ｐゴシック 9 pt, through the one table of substitute faces.
        QFont font(ReportFonts::Family(QStringLiteral("ＭＳ Ｐゴシック")));
        font.setPointSize(9);
        g->setFont(font);
        g->SetFixedRows(1);
        g->SetFixedCols(1);
        // One more than the column table, for the row number in column 0.
        g->SetCols(static_cast<int>(m_columns.size()) + 1);
        g->SetRows(1);
        g->SetEditable(false);
        g->SetSelectByRow(true);
        g->SetHeaderSort(true);
        // The numbers in column 0 must move with their rows on a header sort; Rewrite relies on
        // that when it writes back the number it finds there.
        g->SetRenumberAfterSort(false);
        g->SetColWidth(0, kIndexWidth);
        g->SetFixedAlignment(0, Qt::AlignRight); // the row indexes
        for (int i = 0; i < static_cast<int>(m_columns.size()); ++i) {
            const Column<Rec> &c = m_columns[i];
            // Shifted past the number column, so the first entry, the hidden ID, lands in column
            // 1, which is PriceGrid::ColId.
            const int col = i + 1;
            g->SetTextMatrix(0, col, QString::fromUtf16(c.Header));
            g->SetColWidth(col, c.Width);
            g->SetColHidden(col, c.Visible == Shown::No);
            g->SetFixedAlignment(col, c.HeaderAlign);
            // Align::General sets nothing here and leaves the column to the grid's own default.
            if (c.Alignment == Align::Left)
                g->SetColAlignment(col, Qt::AlignLeft);
            else if (c.Alignment == Align::Right)
                g->SetColAlignment(col, Qt::AlignRight);
            if (c.Cell == Kind::Price)
                g->SetColFormat(col, kPriceFormat);
        }
        return g;
    }

    bool Rewrite(FlexGrid *grid, int row, int32_t id) const override
    {
        // Read into a local record first, so a missing row returns before a cell is touched.
        Rec rec;
        if (!Shared<Manager>().GetData(id, rec))
            return false;
        // The row keeps the number it shows, also in a grid sorted by a header.
        WriteRow(grid, row, grid->TextMatrix(row, 0), rec);
        return true;
    }

    int Append(FlexGrid *grid, int32_t id) const override
    {
        Rec rec;
        // The lookup comes before the grid grows, so a missing ID leaves no blank row behind. The
        // answer 0 cannot be mistaken for a data row, because row 0 is the header.
        if (!Shared<Manager>().GetData(id, rec))
            return 0;
        // With only the header present, Rows goes from 1 to 2 and the new row is 1. The number
        // written is the row's position at the end of the grid, whatever the sort order above it.
        grid->SetRows(grid->Rows() + 1);
        const int row = grid->Rows() - 1;
        WriteRow(grid, row, QString::number(row), rec);
        grid->SetRow(row);
        grid->SetTopRow(row);
        return row;
    }

protected:
    int Fill(FlexGrid *grid, const QString &where) const override
    {
        QList<Rec> records;
        Shared<Manager>().GetList(records, where, QStringLiteral("[ID]"));
        // The rows are reused, not cleared: the writer rewrites every cell of a row.
        grid->SetRows(static_cast<int>(records.size()) + 1);
        // Record 0 goes to row 1 because of the header: three records give four grid rows,
        // numbered 1 to 3 below it. No records leave the header alone.
        for (int i = 0; i < records.size(); ++i)
            WriteRow(grid, i + 1, QString::number(i + 1), records[i]);
        return static_cast<int>(records.size());
    }

private:
    // The row writer: the row's number into column 0, then every column from the record.
    void WriteRow(FlexGrid *grid, int row, const QString &number, const Rec &rec) const
    {
        grid->SetTextMatrix(row, 0, number);
        for (int i = 0; i < static_cast<int>(m_columns.size()); ++i) {
            const Column<Rec> &c = m_columns[i];
            // An empty field is written too. Skipping it would leave the text of the record that
            // used this row before.
            const QString &value = rec.*(c.Field);
            if (c.Cell != Kind::UseFlg)
                grid->SetTextMatrix(row, i + 1, value);
            else if (value == QLatin1String("0"))
                grid->SetTextMatrix(row, i + 1, QStringLiteral("有効"));
            else if (value == QLatin1String("1"))
                grid->SetTextMatrix(row, i + 1, QStringLiteral("無効"));
            else
                // Neither valid nor withdrawn: empty, also in a row a reload reuses.
                grid->SetTextMatrix(row, i + 1, QString());
        }
    }

    QString m_name;
    QString m_table;
    // Entry i is grid column i + 1; Create and WriteRow both count on this.
    std::vector<Column<Rec>> m_columns;
    // Indexed by the combo's place in the chain, not by grid column; an empty name means the combo
    // is not used.
    std::array<QString, Filters> m_filters;
};

constexpr Align L = Align::Left;
constexpr Align R = Align::Right;
constexpr Align G = Align::General;
constexpr Shown Y = Shown::Yes;
constexpr Shown N = Shown::No;
constexpr Qt::Alignment HeaderGeneral = Qt::AlignLeft;

// Every grid's columns: the hidden ID, the table's own columns, then 登録日 (hidden), 有効/無効
// and 更新日.
template <class P>
std::vector<Column<P>> Columns(std::initializer_list<Column<P>> own, const std::vector<Column<P>> &prices = {})
{
    // The ID has to stay first, because its place here is what puts it in PriceGrid::ColId. For
    // the 価格基本 grid the total is 1 ID, 7 own columns, 6 prices and 3 closing columns, so 17
    // entries and 18 grid columns with the row number.
    std::vector<Column<P>> all{{u"ID", &P::ID, 570, L, N}};
    all.insert(all.end(), own);
    all.insert(all.end(), prices.begin(), prices.end());
    all.insert(all.end(), {
                              {u"登録日", &P::AddDate, 900, L, N},
                              {u"有効/無効", &P::UseFlg, 900, G, Y, Kind::UseFlg, HeaderGeneral},
                              {u"更新日", &P::UpdDate, kUpdDateWidth, L, Y},
                          });
    return all;
}

// The new and old prices of the three age bands; the adult's new price alone shows.
template <class P>
std::vector<Column<P>> AgeBandPrices()
{
    // The price format is set on the visible column only; the hidden ones carry the field's plain
    // text.
    return {
        {u"新価格1", &P::NewPrice1, 900, R, Y, Kind::Price},
        {u"新価格2", &P::NewPrice2, 900, R, N},
        {u"新価格3", &P::NewPrice3, 900, R, N},
        {u"旧価格1", &P::OldPrice1, 900, R, N},
        {u"旧価格2", &P::OldPrice2, 900, R, N},
        {u"旧価格3", &P::OldPrice3, 900, R, N},
    };
}

const PriceGridOf<clsPriceItem, clsPriceItemManager> &ItemGrid()
{
    using P = clsPriceItem;
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. The other four functions work the same way.
    static const PriceGridOf<P, clsPriceItemManager> grid(u"flxItem", u"価格種目",
                                                          Columns<P>({
                                                              {u"種目", &P::Item, 1605, L, Y},
                                                              {u"採型区分", &P::PickKbn, 1200, L, Y},
                                                              {u"名称", &P::Name, 3030, L, Y},
                                                              {u"型式", &P::Form, 2505, L, Y},
                                                          }),
                                                          {u"種目", u"採型区分", u"名称", u"形式", nullptr});
    return grid;
}

const PriceGridOf<clsPriceBase, clsPriceBaseManager> &BaseGrid()
{
    using P = clsPriceBase;
    static const PriceGridOf<P, clsPriceBaseManager> grid(u"flxBase", u"価格基本",
                                                          Columns<P>(
                                                              {
                                                                  {u"順番", &P::Seq, 510, L, N},
                                                                  {u"種目", &P::Item, 1605, L, Y},
                                                                  {u"採型区分", &P::PickKbn, 1200, L, Y},
                                                                  {u"名称", &P::Name, 2235, L, Y},
                                                                  {u"型式", &P::Form, 2385, L, Y},
                                                                  {u"適用", &P::Apply, 570, R, N},
                                                                  {u"採型採寸区分", &P::PickStyle, 705, R, N},
                                                              },
                                                              AgeBandPrices<P>()),
                                                          {u"種目", u"採型区分", u"名称", u"形式", nullptr});
    return grid;
}

const PriceGridOf<clsPriceAdd, clsPriceAddManager> &AddGrid()
{
    using P = clsPriceAdd;
    // The third combo narrows 加算要素 here, where the 価格種目 and 価格基本 grids use it for 名称. The last two
    // combos have no column on this tab.
    static const PriceGridOf<P, clsPriceAddManager> grid(u"flxAdd", u"価格加算",
                                                         Columns<P>({
                                                             {u"順番", &P::Seq, 1050, L, N},
                                                             {u"種目", &P::Item, 1605, L, Y},
                                                             {u"採型区分", &P::PickKbn, 1200, L, Y},
                                                             {u"加算要素", &P::AddElmt, 4590, L, Y},
                                                             {u"交付修理区分", &P::GrantRepair, 840, R, N},
                                                             {u"新価格", &P::NewPrice, 900, R, Y, Kind::Price},
                                                             {u"旧価格", &P::OldPrice, 900, R, N},
                                                         }),
                                                         {u"種目", u"採型区分", u"加算要素", nullptr, nullptr});
    return grid;
}

const PriceGridOf<clsPriceElmt, clsPriceElmtManager> &ElmtGrid()
{
    using P = clsPriceElmt;
    static const PriceGridOf<P, clsPriceElmtManager> grid(u"flxElmt", u"価格要素",
                                                          Columns<P>(
                                                              {
                                                                  {u"順番", &P::Seq, 1050, L, N},
                                                                  {u"種目", &P::Item, 1605, L, Y},
                                                                  {u"採型区分", &P::PickKbn, 1200, L, Y},
                                                                  {u"製作要素", &P::MakeElmt, 1905, L, Y},
                                                                  {u"原材料", &P::Materials, 4005, L, Y},
                                                              },
                                                              AgeBandPrices<P>()),
                                                          {u"種目", u"採型区分", u"製作要素", u"原材料", nullptr});
    return grid;
}

const PriceGridOf<clsPriceParts, clsPricePartsManager> &PartsGrid()
{
    using P = clsPriceParts;
    // The one table here that uses all five combos, and each after the first is shifted against
    // the 価格種目 grid: the second narrows 名称 instead of 採型区分, the third 形式, the fourth メーカ名 and the
    // fifth 部品コード. The order of this list must follow the combo chain, not the grid columns.
    static const PriceGridOf<P, clsPricePartsManager> grid(
        u"flxParts", u"価格部品",
        Columns<P>({
            {u"種目", &P::Item, 1605, L, Y},
            {u"名称", &P::Name, 1995, L, Y},
            {u"型式", &P::Form, 3000, L, Y},
            {u"メーカ名", &P::MakerNm, 2205, L, Y},
            {u"部品コード", &P::PartsCd, 2205, L, Y},
            {u"仕様設定", &P::UseSet, 870, L, N, Kind::Text, Qt::AlignRight},
            {u"仕様設定文字列", &P::UseChar, 2130, L, N},
            {u"仕様設定ダミー", &P::UseDmmy, 900, L, N},
            {u"備考", &P::Memo, 3285, L, N},
            {u"新価格", &P::NewPrice, 900, R, Y, Kind::Price},
            {u"旧価格", &P::OldPrice, 900, R, N},
        }),
        {u"種目", u"名称", u"形式", u"メーカ名", u"部品コード"});
    return grid;
}

} // namespace

const PriceGrid &PriceGrid::OfTab(int tab)
{
    // Tab 0 and any number outside 1 to 4 fall to the item grid, so the caller gets a valid
    // reference for every value.
    switch (tab) {
    case 1: return BaseGrid();
    case 2: return AddGrid();
    case 3: return ElmtGrid();
    case 4: return PartsGrid();
    default: return ItemGrid();
    }
}

QString PriceGrid::FilterWhere(const QStringList &texts) const
{
    QList<std::pair<QString, QString>> filters;
    // Stops at the shorter of the two lists, so a caller may pass fewer than five texts. Column
    // and text are matched by index: for 価格加算 the texts "A", "B", "C", "D" pair with 種目, 採型区分 and
    // 加算要素, and "D" is dropped because its column name is empty.
    for (int i = 0; i < Filters && i < texts.size(); ++i) {
        const QString column = FilterColumn(i);
        if (!column.isEmpty())
            filters.append({column, ConditionText(texts[i])});
    }
    return PriceFilterWhere(filters, QStringLiteral(" LIKE '%"));
}

void PriceGrid::Load(FlexGrid *grid, const QStringList &texts) const
{
    // Drawing is off while the rows change and comes back after the catch block, so a failed load
    // does not leave the grid frozen.
    grid->SetRedraw(false);
    try {
        const int rows = Fill(grid, FilterWhere(texts));
        // Row 0, the header, stands for no current row when nothing was read.
        grid->SetRow(rows > 0 ? 1 : 0);
        grid->SetTopRow(1);
        // The rows are back in ID order, so a mark left by an earlier header sort would be wrong.
        // A failure in Fill skips this step and the two before it.
        SetGridSortMark(grid, -1, 0);
    } catch (...) {
        // The exception ends here; callers of Load get no sign of the failure beyond the message.
        ShowError();
    }
    grid->SetRedraw(true);
}
