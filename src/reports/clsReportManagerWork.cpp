// The report data builder's rows of the workers' accident (労災) breakdown sheets of a
// prosthesis, an orthosis and the plainer wheelchair form: the element lines under the sheet's
// fixed sections, the parts section, and the sheet's own tax and total on its last row.
#include "reports/clsReportManager.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "customers/clsCustomer.h"
#include "estimates/clsCsCmpltElmt.h"
#include "estimates/clsCsEstAsk.h"
#include "estimates/clsCsEstimate.h"
#include "estimates/clsCsItem.h"
#include "estimates/clsCsMakeElmt.h"
#include "masters/clsAssistManager.h"
#include "platform/runtime/Runtime.h"
#include "prices/basTessavik.h"

#include <string_view>

namespace {

// The section rules a sheet sorts its element lines by.
enum : int16_t { kProsthesis = 1, kOrthosis = 2 };
// The section of a line that fits none.
constexpr int16_t kNoSection = 7;

const QString kBasePrice = QStringLiteral("基本価格");

bool Contains(const QString &name, const char16_t *literal) { return name.contains(QString::fromUtf16(literal)); }

// The name (表示名) of a 採型採寸 code: the first row of the code list, in the order of the
// codes, whose code is the text; "" when none is.
QString PickStyleName(const QString &code)
{
    QList<clsAssist> styles;
    Shared<clsAssistManager>().GetList(styles, QStringLiteral("[分類] = 1"), QStringLiteral("[設定値]"));
    for (const clsAssist &s : styles)
        if (s.AsstData == code)
            return s.AsstView;
    return QString();
}

} // namespace

// The titles and form of one kind of breakdown sheet.
struct clsReportManager::WorkSheet {
    int16_t Kind;         // the section rules: kProsthesis or kOrthosis
    QStringList Titles;   // by section, section 1 first; the highest section is their count
    QString Continuation; // the second row of section 2 ("" when the sheet has none)
    QString PartsTitle;   // the parts section
    bool ItemStyle;       // every row names the first item's 採型採寸 code
    // The plainer form: the title on every line of its section, the block ending with the last
    // line, parts under their title and lines of no section under their own names, nothing
    // printed for an empty block or parts section.
    bool Plain;
};

// ---------------------------------------------------------------------------------------------
// Sections
// ---------------------------------------------------------------------------------------------

int16_t clsReportManager::GetWorkDataSection(const QString &MakeElmt)
{
    const QString &n = MakeElmt;
    if (Contains(n, u"複製") || (Contains(n, u"基本") && !Contains(n, u"ハーネス") && !Contains(n, u"懸垂用部品")))
        return 6;
    if (Contains(n, u"外装"))
        return 1;
    if (Contains(n, u"ハーネス") || Contains(n, u"懸垂用部品"))
        return 2;
    if (Contains(n, u"支持部"))
        return 3;
    if (Contains(n, u"ソフトインサート"))
        return 4;
    if (Contains(n, u"ソケット"))
        return 5;
    return kNoSection;
}

int16_t clsReportManager::GetWorkEquipSection(const QString &MakeElmt)
{
    const QString &n = MakeElmt;
    if (Contains(n, u"基本") || Contains(n, u"複製"))
        return 5;
    if (Contains(n, u"その他の加算要素"))
        return 2;
    if (Contains(n, u"支持部"))
        return 3;
    if (Contains(n, u"継手"))
        return 4;
    if (Contains(n, u"付属品等の加算要素"))
        return 1;
    return kNoSection;
}

QList<const clsCsMakeElmt *> clsReportManager::SortWorkElmts(const QList<clsCsMakeElmt> &Elmts, int16_t Kind)
{
    const auto rule = Kind == kProsthesis ? GetWorkDataSection : GetWorkEquipSection;
    QList<int16_t> sections;
    for (const clsCsMakeElmt &e : Elmts)
        sections << rule(e.MakeElmt);
    QList<const clsCsMakeElmt *> sorted;
    for (int16_t s = 6; s >= 1; --s)
        for (qsizetype i = 0; i < Elmts.size(); ++i)
            if (sections[i] == s)
                sorted << &Elmts[i];
    return sorted;
}

QList<const clsCsMakeElmt *> clsReportManager::GetUnsortedWorkElmts(const QList<clsCsMakeElmt> &Elmts, int16_t Kind)
{
    const auto rule = Kind == kProsthesis ? GetWorkDataSection : GetWorkEquipSection;
    QList<const clsCsMakeElmt *> unsorted;
    for (const clsCsMakeElmt &e : Elmts)
        if (rule(e.MakeElmt) == kNoSection)
            unsorted << &e;
    return unsorted;
}

// ---------------------------------------------------------------------------------------------
// Rows
// ---------------------------------------------------------------------------------------------

const clsCsEstAsk &clsReportManager::ChosenClaim(const QList<int32_t> &AskNo, const QList<clsCsEstAsk> &CsEstAsks)
{
    if (AskNo.isEmpty() || AskNo.first() < 1 || AskNo.first() > CsEstAsks.size())
        AppError::Raise(ERR_OUT_OF_RANGE, QString());
    return CsEstAsks[AskNo.first() - 1];
}

void clsReportManager::AddWorkRow(Recordset &rs, const clsCsEstimate &CsEst, const clsCustomer &Cust,
                                  const QString &PickKbn, const QString &Form, const QString &PickStyle)
{
    rs.AddNew();
    SetField(rs, QStringLiteral("CustNm"), JoinName(Cust.CustNm1, Cust.CustNm2));
    SetField(rs, QStringLiteral("EstName"), CsEst.EstNm);
    SetField(rs, QStringLiteral("Total"), CsEst.Total);
    SetField(rs, QStringLiteral("Elmt"), QString());
    SetField(rs, QStringLiteral("Item"), QString());
    SetField(rs, QStringLiteral("PickKbn"), PickKbn);
    SetField(rs, QStringLiteral("Form"), Form);
    SetField(rs, QStringLiteral("PickStyle"), PickStyle);
    for (const char16_t *number : {u"Suryo", u"Unit", u"Price"})
        SetField(rs, QString::fromUtf16(number), QStringLiteral("0"));
}

void clsReportManager::BuildWorkSheet(const WorkSheet &sheet, const QList<int32_t> &AskNo, const clsCsEstimate &CsEst,
                                      const clsCustomer &Cust, const QList<clsCsItem> &CsItems,
                                      const QList<clsCsMakeElmt> &CsMkElms, const QList<clsCsCmpltElmt> &CsCpElms,
                                      const QList<clsCsEstAsk> &CsEstAsks, Recordset &rs)
{
    // The estimate documents' columns with the item's 形式 after PickKbn. Text columns are as
    // wide as what fills them: Form the item's 形式 (100); Materials also a part's name, a
    // blank and its 形式等 (100 + 1 + 100).
    std::vector<Column> columns = CsEstColumns();
    for (auto c = columns.begin(); c != columns.end(); ++c) {
        if (std::u16string_view(c->Name) == u"Materials") {
            c->Size = 201;
        } else if (std::u16string_view(c->Name) == u"PickKbn") {
            c = columns.insert(c + 1, {u"Form", adVarWChar, 100});
        }
    }
    rs = NewRecordset(columns);

    Trapped(QStringLiteral("GetCsEstA4Data"), [&] {
        ChosenClaim(AskNo, CsEstAsks); // must exist; nothing of it prints
        if (CsItems.isEmpty())
            AppError::Raise(ERR_OUT_OF_RANGE, QString());
        const clsCsItem &first = CsItems.first();
        const QString style = sheet.ItemStyle ? PickStyleName(first.PickStyle) : QString();
        auto addRow = [&](const QString &elmt) {
            AddWorkRow(rs, CsEst, Cust, first.PickKbn, first.Form, style);
            if (!elmt.isEmpty())
                SetField(rs, QStringLiteral("Elmt"), elmt);
        };
        const auto sectionOf = sheet.Kind == kProsthesis ? GetWorkDataSection : GetWorkEquipSection;

        // An element line's values in its row; its price joins the sum. A base-price line
        // (never one of no section) prints its item's 形式 and names.
        auto lineValues = [&](const clsCsMakeElmt &e, int32_t &sum) {
            if (e.MakeElmt == kBasePrice) {
                for (const clsCsItem &item : CsItems) {
                    if (item.EstItemNo != e.EstItemNo)
                        continue;
                    SetField(rs, QStringLiteral("Materials"), item.Form);
                    SetBasePriceNames(rs, item.Item, item.PickKbn, item.Name, item.PickStyle, e.Materials);
                }
            } else {
                SetField(rs, QStringLiteral("Materials"), e.Materials);
            }
            SetLineAmounts(rs, e.Price, e.Suryo);
            AddToSheetSum(sum, e.Price);
        };

        int32_t elmtSum = 0;
        int32_t partsSum = 0;

        // The section block, the highest section first. Each section begins with its title and
        // takes three rows at least (section 1 of the full form four when it has no line).
        const QList<const clsCsMakeElmt *> sorted = SortWorkElmts(CsMkElms, sheet.Kind);
        qsizetype next = 0;
        for (int16_t s = int16_t(sheet.Titles.size()); s >= 1; --s) {
            if (sheet.Plain && next == sorted.size())
                break; // the plain block ends with its last line
            const QString &title = sheet.Titles[s - 1];
            int rows = 0;
            auto elmtOfRow = [&](bool line) {
                if (rows == 0 || (sheet.Plain && line))
                    return title;
                return rows == 1 && s == 2 ? sheet.Continuation : QString();
            };
            for (; next < sorted.size() && sectionOf(sorted[next]->MakeElmt) == s; ++next, ++rows) {
                addRow(elmtOfRow(true));
                lineValues(*sorted[next], elmtSum);
            }
            if (sheet.Plain && next == sorted.size())
                break; // nor is its last section filled up
            for (const int least = s == 1 && rows == 0 ? 4 : 3; rows < least; ++rows)
                addRow(elmtOfRow(false));
        }

        // The parts section: the part lines, then the element lines of no section.
        int rows = 0;
        auto partsRow = [&](const QString &plainElmt) {
            addRow(sheet.Plain ? plainElmt : rows == 0 ? sheet.PartsTitle : QString());
            ++rows;
        };
        for (const clsCsCmpltElmt &p : CsCpElms) {
            partsRow(sheet.PartsTitle);
            // Its name, a blank and its 形式等; a 形式等 that is only "*" leads, so the name
            // still prints.
            SetField(rs, QStringLiteral("Materials"),
                     IsAsterisk(p.Form) ? p.Form + QStringLiteral(" ") + p.PartsNm
                                        : p.PartsNm + QStringLiteral(" ") + p.Form);
            SetField(rs, QStringLiteral("PartsCd"), p.PartsCd);
            SetLineAmounts(rs, p.Price, p.Suryo);
            SetField(rs, QStringLiteral("MakerNm"), p.MakerNm);
            AddToSheetSum(partsSum, p.Price);
        }
        for (const clsCsMakeElmt *e : GetUnsortedWorkElmts(CsMkElms, sheet.Kind)) {
            partsRow(e->MakeElmt);
            lineValues(*e, partsSum); // discounted with the parts
        }
        if (!sheet.Plain && rows == 0) {
            partsRow(QString());
            partsRow(QString());
        }

        // The sheet's tax and total from its own lines, on its last row.
        if (elmtSum >= 1 || partsSum >= 1) {
            int32_t sub1 = 0, sub2 = 0, tax = 0, total = 0;
            CalcEstimateTotal(elmtSum, partsSum, CLng(CsEst.Discount1), CLng(CsEst.Discount2), CLng(CsEst.Discount3),
                              CsEst.Tax, sub1, sub2, tax, total);
            rs.MoveLast();
            SetField(rs, QStringLiteral("TaxRate"), CsEst.Tax);
            SetField(rs, QStringLiteral("Tax"), CStr(tax));
            SetField(rs, QStringLiteral("EstSum"), CStr(total));
        }
    });
}

// ---------------------------------------------------------------------------------------------
// The three sheets
// ---------------------------------------------------------------------------------------------

void clsReportManager::GetCsEstWorkData(int32_t, int32_t, const QList<int32_t> &AskNo, const clsCsEstimate &CsEst,
                                        const clsCustomer &Cust, const QList<clsCsItem> &CsItems,
                                        const QList<clsCsMakeElmt> &CsMkElms, const QList<clsCsCmpltElmt> &CsCpElms,
                                        const QList<clsCsEstAsk> &CsEstAsks, Recordset &rs)
{
    static const WorkSheet sheet{
        .Kind = kProsthesis,
        .Titles = {QStringLiteral("リ．外装"), QStringLiteral("チ．義手用ハーネス及"), QStringLiteral("ト．支持部"),
                   QStringLiteral("ヘ．ソフトインサート"), QStringLiteral("ホ．ソケット"),
                   QStringLiteral("ニ．基本価格")},
        .Continuation = QStringLiteral("　　び義足懸垂用部品"),
        .PartsTitle = QStringLiteral("ヌ．完成用部品"),
        .ItemStyle = false,
        .Plain = false,
    };
    BuildWorkSheet(sheet, AskNo, CsEst, Cust, CsItems, CsMkElms, CsCpElms, CsEstAsks, rs);
}

void clsReportManager::GetCsEstWorkEquip(int32_t, int32_t, const QList<int32_t> &AskNo, const clsCsEstimate &CsEst,
                                         const clsCustomer &Cust, const QList<clsCsItem> &CsItems,
                                         const QList<clsCsMakeElmt> &CsMkElms, const QList<clsCsCmpltElmt> &CsCpElms,
                                         const QList<clsCsEstAsk> &CsEstAsks, Recordset &rs)
{
    static const WorkSheet sheet{
        .Kind = kOrthosis,
        .Titles = {QStringLiteral("　　付属品等の加算要素"), QStringLiteral("ト．その他の加算要素"),
                   QStringLiteral("ヘ．支持部"), QStringLiteral("ホ．継手"), QStringLiteral("ニ．基本価格")},
        .Continuation = QString(),
        .PartsTitle = QStringLiteral("チ．完成用部品"),
        .ItemStyle = true,
        .Plain = false,
    };
    BuildWorkSheet(sheet, AskNo, CsEst, Cust, CsItems, CsMkElms, CsCpElms, CsEstAsks, rs);
}

void clsReportManager::GetCsEstWorkWheelchair(int32_t, int32_t, const QList<int32_t> &AskNo, const clsCsEstimate &CsEst,
                                              const clsCustomer &Cust, const QList<clsCsItem> &CsItems,
                                              const QList<clsCsMakeElmt> &CsMkElms,
                                              const QList<clsCsCmpltElmt> &CsCpElms,
                                              const QList<clsCsEstAsk> &CsEstAsks, Recordset &rs)
{
    static const WorkSheet sheet{
        .Kind = kOrthosis,
        .Titles = {QStringLiteral("付属品等の加算要素"), QStringLiteral("その他の加算要素"), QStringLiteral("支持部"),
                   QStringLiteral("継手"), QStringLiteral("基本価格")},
        .Continuation = QString(),
        .PartsTitle = QStringLiteral("完成用部品"),
        .ItemStyle = true,
        .Plain = true,
    };
    BuildWorkSheet(sheet, AskNo, CsEst, Cust, CsItems, CsMkElms, CsCpElms, CsEstAsks, rs);
}
