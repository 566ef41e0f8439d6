#include "billing/frmCsUrikakeList.h"

#include "billing/basListedEstimates.h"
#include "core/ModalHost.h"
#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "core/clsDbManager.h"
#include "estimates/basReceivedExcess.h"
#include "masters/clsEquip.h"
#include "masters/clsEquipmentManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexComboList.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/basControlUtil.h"
#include "ui/basFormUtil.h"
#include "ui/basEntryRefusal.h"

#include <cstring>
#include <tuple>

using F = frmRecordsetList;

const QString frmCsUrikakeList::kPaymentList = QStringLiteral("#;|#1;振込|#2;現金");
const QString frmCsUrikakeList::kUrikakeList = QStringLiteral("#;|#1;Ⅰ|#2;Ⅱ");

namespace {

const QColor kBalanceColor{255, 0, 0};
// The digits a typed 値引額 takes (its commas not counted).
constexpr int kDiscountDigits = 10;
// The text cells' limits, as their columns store them.
constexpr int kArticlesChars = 80;  // 品名
constexpr int kEquipMentChars = 80; // 装具名
constexpr int kPaymentChars = 10;   // 支払法名
constexpr int kUrikakeChars = 2;    // 売掛区分

F::Design UrikakeListDesign()
{
    F::Design d;
    d.FormName = QStringLiteral("frmCsUrikakeList");
    d.Caption = QStringLiteral("売掛台帳処理");
    d.Title = QStringLiteral("売　掛　台　帳　処　理");
    const Qt::Alignment left = Qt::AlignLeft, centre = Qt::AlignHCenter, right = Qt::AlignRight;
    const auto text = F::CellKind::Text;
    d.Columns = {
        {u"", 645},
        {u"見積ID", 600, {}, text, "EstId", nullptr, nullptr, false, true},
        {u"更新", 495, centre, F::CellKind::Check},
        {u"営業名", 1200, left, text, "Producer", nullptr, u"[顧客見積情報].[製作担当者]"},
        {u"発注コード", 1200, left, text, "EstNo", nullptr, u"Val([顧客見積情報].[見積番号])"},
        {u"患者名", 1200, left, text, "CustNm", nullptr, u"[顧客情報].[名前1]"},
        {u"受注場所名", 1500, left, text, "Order", nullptr, u"[顧客カルテ].[受注先]"},
        {u"医師名", 1200, left, text, "DoctorNm", nullptr, u"[顧客カルテ].[主治医]"},
        {u"見積名称", 2505, left, text, "EstNm", nullptr, u"[顧客見積情報].[見積名称]"},
        {u"装具名", 1995, left, text, "EquipMent", nullptr, u"[顧客見積情報].[装具名]", true},
        {u"品名", 1995, left, text, "Articles", nullptr, u"[顧客見積情報].[品名]", true},
        {u"受注月日", 1200, left, text, "RecvDate", nullptr, u"[顧客見積情報].[受付日]"},
        {u"受注額", 1005, right, text, "EstPrice", u"#,##0", u"[顧客見積情報].[見積総合計]"},
        {u"保険種名", 1695, left, text, "Ins"},
        {u"仮合予定日", 1200, right, text, "TmpSetPlnDate", nullptr, u"[顧客見積情報].[仮合予定日]"},
        {u"納品予定日", 1200, right, text, "DelvPlnDate", nullptr, u"[顧客見積情報].[納品予定日]"},
        {u"交付月日", 1200, right, text, "TickRsvDate", nullptr, u"[顧客見積情報].[券受日]"},
        {u"納品月日", 1200, right, text, "DelvFinDate", nullptr, u"[顧客見積情報].[納品実績日]"},
        {u"請求月日", 1200, right, text, "AskFinDate", nullptr, u"[顧客見積情報].[請求完了日]"},
        {u"請求金額", 1200, right, text, "AskPrice", u"#,##0"},
        {u"入金月日", 1200, right, text, "PayDate", nullptr, u"[顧客見積情報].[入金完了日]"},
        {u"支払方法", 1200, left, text, "Payment", nullptr, u"[顧客見積情報].[支払法名]", true},
        {u"入金額", 1005, right, text, "PayPrice", u"#,##0"},
        // The cell holds the amount as shown ("1,000"), so that an edit compares what the user
        // saw (FillRow writes it).
        {u"値引額", 1005, right, F::CellKind::Number, nullptr, nullptr, u"[顧客見積情報].[値引額]", true},
        {u"売掛額", 1005, right},
        {u"売掛区分", 1200, centre, text, "Urikake", nullptr, u"[顧客見積情報].[売掛区分]", true},
    };
    for (int n = 1; n <= 4; ++n) {
        static const char *const dates[] = {"PayDate1", "PayDate2", "PayDate3", "PayDate4"};
        static const char *const prices[] = {"PayPrice1", "PayPrice2", "PayPrice3", "PayPrice4"};
        static const char16_t *const dateHeads[] = {u"入金日1", u"入金日2", u"入金日3", u"入金日4"};
        static const char16_t *const priceHeads[] = {u"領収金額1", u"領収金額2", u"領収金額3", u"領収金額4"};
        d.Columns.push_back({dateHeads[n - 1], 1200, right, text, dates[n - 1]});
        d.Columns.push_back({priceHeads[n - 1], 1200, right, text, prices[n - 1], u"#,##0"});
    }
    d.NameColumn = frmCsUrikakeList::ColCustNm;
    d.Print = false;
    d.Export = true;
    d.Edits = true;
    d.Highlight = false;
    d.CloseSubject = QStringLiteral("売掛台帳処理");
    return d;
}

// A shown amount ("1,234", "-500") as its number; "" counts 0.
double ShownAmount(const QString &text) { return Val(QString(text).remove(QLatin1Char(','))); }

// The 売掛額 cell's text of 請求金額 − 入金額 − 値引額 as the cells show them (LedgerBalance).
QString BalanceText(double balance) { return Format(CStr(balance), QStringLiteral("#,##0")); }

} // namespace

frmCsUrikakeList::frmCsUrikakeList(QWidget *parent) : frmRecordsetList(UrikakeListDesign(), parent)
{
    // 34 columns are wider than a screen: the window takes a screen's width and the grid scrolls.
    flxEstList->setMinimumWidth(WidgetKit::TwipsToPx(15000));
    resize(WidgetKit::TwipsToPx(18000), WidgetKit::TwipsToPx(9000));
}

frmCsUrikakeList::~frmCsUrikakeList() = default;

void frmCsUrikakeList::SetRows(const Recordset &rs, clsReadStamp read)
{
    frmRecordsetList::SetRecordset(rs);
    m_read = std::move(read);
}

int32_t frmCsUrikakeList::ReadList(clsReportManager &builder)
{
    int32_t count = 0;
    const UrikakeSearch &s = m_search;
    m_read = ReadListedWindows(
        gDbManager->Connection(),
        // The estimates' and claims' prints are made from the rows the search reads.
        [&](const RowWindow &window, WindowPrints *prints) {
            Recordset rs;
            if (s.SearchDataMode == 0)
                builder.GetUriKakeData2(s.SearchDataMode, s.DateFrom, s.DateTo, s.LedgerMode, s.BalanceMode, count, rs,
                                        QString(), &window, prints);
            else
                builder.GetUriKakeData(s.SearchDataMode, s.DateFrom, s.DateTo, s.LedgerMode, s.BalanceMode, count, rs,
                                       QString(), &window, prints);
        },
        [this](Recordset &rows) { AddRows(rows); });
    return count;
}

void frmCsUrikakeList::FindFields(const Recordset &rs)
{
    frmRecordsetList::FindFields(rs);
    m_discountAt = FieldOf(rs, QStringLiteral("Discount"));
    m_estIdAt = FieldOf(rs, QStringLiteral("EstId"));
    m_askedAt = FieldOf(rs, QStringLiteral("AskPrice"));
    m_receivedAt = FieldOf(rs, QStringLiteral("PayPrice"));
}

void frmCsUrikakeList::FillRow(int row, const Recordset &rs)
{
    frmRecordsetList::FillRow(row, rs);
    // Most rows have the 値引額 and often the 売掛額 of the row before: their texts are those made
    // for it.
    Shown &discount = m_shownDiscount;
    const QString stored = rs.Value(m_discountAt);
    if (!discount.made || stored != discount.stored) {
        discount.stored = stored;
        discount.text = Format(stored, QStringLiteral("#,##0"));
        discount.value = ShownAmount(discount.text);
        discount.rounded = discount.value != Val(stored);
        discount.made = true;
    }
    // A whole amount stores as the cell shows it; one the cell rounds is kept as stored.
    if (discount.rounded)
        m_storedDiscount.insert(rs.Value(m_estIdAt), discount.stored);
    flxEstList->SetTextMatrix(row, ColDiscount, discount.text);
    // The 売掛額 of the amounts the row's cells were just given, from the record's texts.
    const double balance =
        LedgerBalance(ShownAmount(rs.Value(m_askedAt)), ShownAmount(rs.Value(m_receivedAt)), discount.value);
    Shown &shown = m_shownBalance;
    if (!shown.made || std::memcmp(&balance, &shown.value, sizeof balance) != 0) {
        shown.value = balance;
        shown.text = BalanceText(balance);
        shown.made = true;
    }
    flxEstList->SetTextMatrix(row, ColBalance, shown.text);
    flxEstList->SetCellForeColor(row, ColBalance, kBalanceColor);
    // The texts read that the save's reading would refuse (longer than their columns, a code no
    // list holds), noted so that a row ticked without an edit stores them as read.
    static const FlexComboList payments(kPaymentList), ledgers(kUrikakeList);
    const std::tuple<int, int, const FlexComboList *> texts[] = {{ColEquipMent, kEquipMentChars, nullptr},
                                                                 {ColArticles, kArticlesChars, nullptr},
                                                                 {ColPayment, kPaymentChars, &payments},
                                                                 {ColUrikake, kUrikakeChars, &ledgers}};
    for (const auto &[col, chars, list] : texts) {
        const QString text = flxEstList->TextMatrix(row, col);
        if (text.isEmpty() ||
            (text.size() <= chars && !HasLoneSurrogate(text) && (!list || list->FindReceived(text) >= 0)))
            continue;
        m_oddAsRead.insert(OddKey(rs.Value(m_estIdAt), col), text);
    }
}

QString frmCsUrikakeList::OddKey(const QString &estId, int col)
{
    return estId + QLatin1Char('\t') + QString::number(col);
}

void frmCsUrikakeList::ShowBalance(int row)
{
    FlexGrid *g = flxEstList;
    g->SetTextMatrix(row, ColBalance,
                     BalanceText(LedgerBalance(ShownAmount(g->TextMatrix(row, ColAskPrice)),
                                               ShownAmount(g->TextMatrix(row, ColPayPrice)),
                                               ShownAmount(g->TextMatrix(row, ColDiscount)))));
}

// ---------------------------------------------------------------------------------------------
// Cell edits
// ---------------------------------------------------------------------------------------------

void frmCsUrikakeList::BeforeEdit(int row, int col, bool *cancel)
{
    FlexGrid *g = flxEstList;
    IME().SetIMEOpen(false);
    switch (col) {
    case ColEquipMent: {
        // The valid devices, rebuilt at every edit; the cell keeps the name.
        QList<clsEquip> equips;
        Shared<clsEquipmentManager>().GetList(equips, QStringLiteral("[有効Flg] = 0"), QStringLiteral("[装具No]"));
        QString list = QStringLiteral("#;");
        for (const clsEquip &e : equips)
            list += QStringLiteral("|#") + e.EquipNo + QLatin1Char(';') + e.EquipNm;
        g->SetComboList(list);
        break;
    }
    case ColArticles: g->SetEditMaxLength(kArticlesChars); break;
    case ColPayment: g->SetComboList(kPaymentList); break;
    case ColDiscount: break; // a number cell: its digits are counted when it is left
    case ColUrikake: g->SetComboList(kUrikakeList); break;
    default: *cancel = true; return;
    }
    m_beforeEdit = g->TextMatrix(row, col);
    // Before its first edit a row shows what was read (or stored last).
    const QString estId = g->TextMatrix(row, ColEstId);
    if (!m_asRead.contains(estId))
        m_asRead.insert(estId, EditedCells(row));
}

bool frmCsUrikakeList::LedgerCellsReadWhole(int row)
{
    FlexGrid *g = flxEstList;
    // A cell that shows what was read is stored as read, whether the row was edited (the texts
    // noted before its first edit) or only ticked 更新 (the texts the list read that the save would
    // otherwise refuse, noted as the row was filled).
    const QString estId = g->TextMatrix(row, ColEstId);
    const auto asRead = m_asRead.constFind(estId);
    const auto reads = [&](int col, int at, const auto &take) {
        const QString text = g->TextMatrix(row, col);
        if (asRead != m_asRead.cend() ? text == (*asRead)[at] : m_oddAsRead.value(OddKey(estId, col)) == text)
            return true;
        if (take(col))
            return true;
        // The clerk is put on the cell refused, to correct it.
        g->SetCurrentCell(row, col);
        g->ShowCell(row, col);
        return false;
    };
    return reads(ColEquipMent, 0, [&](int col) { return TakeTextCell(g, row, col, kEquipMentChars); }) &&
           reads(ColArticles, 1, [&](int col) { return TakeTextCell(g, row, col, kArticlesChars); }) &&
           reads(ColPayment, 2, [&](int col) { return TakeListCell(g, row, col, kPaymentChars, kPaymentList); }) &&
           reads(ColUrikake, 4, [&](int col) { return TakeListCell(g, row, col, kUrikakeChars, kUrikakeList); });
}

bool frmCsUrikakeList::CellsReadWhole()
{
    for (int row = 1; row < flxEstList->Rows(); ++row)
        if (flxEstList->Checked(row, ColUpdate) && !LedgerCellsReadWhole(row))
            return false;
    return true;
}

frmCsUrikakeList::EditedTexts frmCsUrikakeList::EditedCells(int row) const
{
    const FlexGrid *g = flxEstList;
    return {g->TextMatrix(row, ColEquipMent), g->TextMatrix(row, ColArticles), g->TextMatrix(row, ColPayment),
            g->TextMatrix(row, ColDiscount), g->TextMatrix(row, ColUrikake)};
}

void frmCsUrikakeList::AfterEdit(int row, int col)
{
    FlexGrid *g = flxEstList;
    if (col == ColDiscount) {
        // A whole number ("10,000", "１０，０００", " 10000 ") shows as "#,##0", an empty cell
        // 0; anything else the keys let through (such as 1-2 or a fraction) is no amount: it
        // is refused at the cell, which gets its text back.
        if (TakeNumberCell(g, row, col, m_beforeEdit, true, kDiscountDigits)) {
            const QString number = g->TextMatrix(row, col);
            g->SetTextMatrix(row, col,
                             Format(number.isEmpty() ? QStringLiteral("0") : number, QStringLiteral("#,##0")));
        }
        ShowBalance(row);
    }
    if (g->TextMatrix(row, col) == m_beforeEdit)
        return;
    // A row whose cells are all back to what was read has nothing to store: unticked, and the
    // list holds an edit only while a row is ticked.
    const auto asRead = m_asRead.constFind(g->TextMatrix(row, ColEstId));
    const bool back = asRead != m_asRead.cend() && *asRead == EditedCells(row);
    g->SetChecked(row, ColUpdate, !back);
    bool ticked = !back;
    for (int r = 1; r < g->Rows() && !ticked; ++r)
        ticked = g->Checked(r, ColUpdate);
    SetDataChanged(ticked);
}

// ---------------------------------------------------------------------------------------------
// 反映
// ---------------------------------------------------------------------------------------------

bool frmCsUrikakeList::SaveUrikake()
{
    if (!ReadEntriesWhole(this))
        return false;
    FlexGrid *g = flxEstList;
    QList<UrikakeEdit> rows;
    for (int row = 1; row < g->Rows(); ++row) {
        if (!g->Checked(row, ColUpdate))
            continue;
        // The discount as stored while the cell still shows it, so that a fraction of a yen is
        // not rounded away by saving the row's other fields.
        const QString estId = g->TextMatrix(row, ColEstId);
        QString discount = g->TextMatrix(row, ColDiscount);
        const auto stored = m_storedDiscount.constFind(estId);
        if (stored != m_storedDiscount.cend() && discount == Format(*stored, QStringLiteral("#,##0"))) {
            discount = *stored;
        } else {
            // The last gate reads the cell as it reads what is typed ("12abc", "&H10", "1 2 3" are
            // no amount, 「１２」 is 12), whole, or refuses the save naming the cell.
            if (!TakeNumberCell(g, row, ColDiscount, discount, true, kDiscountDigits))
                return false;
            discount = g->TextMatrix(row, ColDiscount);
            if (discount.isEmpty())
                discount = QStringLiteral("0");
            g->SetTextMatrix(row, ColDiscount, Format(discount, QStringLiteral("#,##0")));
        }
        // Every text cell whole, as its column stores it, and a list's cell one of its entries:
        // never cut nor changed by the store. A cell that shows what was read is stored as read.
        if (!LedgerCellsReadWhole(row))
            return false;
        rows.append({estId, g->TextMatrix(row, ColEquipMent), g->TextMatrix(row, ColArticles),
                     g->TextMatrix(row, ColPayment), discount, g->TextMatrix(row, ColUrikake),
                     g->TextMatrix(row, ColEstNo), g->TextMatrix(row, ColCustNm)});
    }
    QSet<QString> leftOut;
    const bool all = ::SaveUrikake(rows, m_read, &leftOut);
    if (!all && leftOut.isEmpty())
        return false;
    // Rows left out (changed elsewhere) keep their ticks and what was typed on them.
    g->SetRedraw(false);
    for (int row = 1; row < g->Rows(); ++row)
        if (g->Checked(row, ColUpdate) && !leftOut.contains(g->TextMatrix(row, ColEstId)))
            g->SetChecked(row, ColUpdate, false);
    g->SetRedraw(true);
    for (const UrikakeEdit &r : rows)
        if (!leftOut.contains(r.EstId)) {
            m_storedDiscount.insert(r.EstId, CStr(Val(QString(r.Discount).remove(QLatin1Char(',')))));
            // What the row shows is what is stored from now on; a row left out keeps what was read.
            m_asRead.remove(r.EstId);
        }
    SetDataChanged(!leftOut.isEmpty());
    return all;
}

void frmCsUrikakeList::cmdExec_Click()
{
    if (!SomethingToStore(ColUpdate))
        return;
    WaitCursorScope wait;
    if (!SaveUrikake())
        return;
    ShowMsg(902, QStringLiteral("保存しました。"));
}

// ---------------------------------------------------------------------------------------------
// The ledger file
// ---------------------------------------------------------------------------------------------

bool frmCsUrikakeList::MayExport()
{
    if (!DataChanged())
        return true;
    MsgBox(QStringLiteral("編集中のデータがあります。反映させてからCSV出力を実行してください。"), vbOKOnly);
    return false;
}

qsizetype frmCsUrikakeList::ReadListData(clsReportManager &builder, const QString &order)
{
    m_data.reset();
    m_data.emplace(OpenUrikakeListData(builder, m_search, order));
    return m_data->Count();
}

qsizetype frmCsUrikakeList::WriteListLines(const QString &path, qsizetype, ListFileLoss &loss)
{
    qsizetype written = -1;
    try {
        written = WriteUrikakeListCsv(path, m_search, *m_data, this, &loss);
    } catch (...) {
        ShowError();
    }
    m_data.reset();
    return written;
}
