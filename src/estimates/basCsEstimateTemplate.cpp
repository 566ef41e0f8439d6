// A customer estimate registered as a template estimate: the records and the one transaction.
#include "estimates/basCsEstimateTemplate.h"

#include "core/SharedInstances.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "platform/runtime/Runtime.h"
#include "prices/basTessavik.h"
#include "templates/basHeldLines.h"
#include "templates/basMstPriceUpdate.h"
#include "templates/clsMstCmpltElmt.h"
#include "templates/clsMstCmpltElmtManager.h"
#include "templates/clsMstEstimate.h"
#include "templates/clsMstEstimateManager.h"
#include "templates/clsMstItem.h"
#include "templates/clsMstItemManager.h"
#include "templates/clsMstMakeElmt.h"
#include "templates/clsMstMakeElmtManager.h"

// Works out the amount from one unit price, and is also handed to RepricedAmount as the amount
// rule for element and part lines alike. A unit of 150.5 with quantity "3" gives 451.5, stored as
// "452".
QString CsLineAmount(double Unit, const QString &Suryo) { return Format(Unit * Val(Suryo), QStringLiteral("0")); }

// Goes item by item and picks out each item's lines by EstItemNo, so both line lists come out
// grouped in the order of Draft.Items. A line whose number matches no item is left out. The draft
// itself is not changed.
void GetMstItemInput(const clsCsEstimateDraft &Draft, QList<clsMstItem> &MstItems, QList<clsMstMakeElmt> &MstMkElms,
                     QList<clsMstCmpltElmt> &MstCpElms)
{
    // The caller's lists may arrive filled; without clearing, old rows would be stored along with
    // the new ones.
    MstItems.clear();
    MstMkElms.clear();
    MstCpElms.clear();
    for (const clsCsItem &item : Draft.Items) {
        clsMstItem mi;
        // The item number is carried over unchanged, here and in both kinds of line, because it is
        // what ties a line to its item in the new records.
        mi.ProductItemNo = item.EstItemNo;
        mi.Item = item.Item;
        mi.PickKbn = item.PickKbn;
        mi.Name = item.Name;
        mi.Form = item.Form;
        mi.PickStyle = item.PickStyle;
        mi.GrantRepair = item.GrantRepair;
        MstItems << mi;

        for (const clsCsMakeElmt &line : Draft.MkElms) {
            if (line.EstItemNo != item.EstItemNo)
                continue;
            // What the lookups report is not looked at; a class the tables give no price takes the
            // line's own amount and unit price.
            int16_t status = 0;
            // The fallback amount is put through Val and Format so that it has the same
            // whole-number form as a computed one; an empty price becomes "0".
            const QString own = Format(Val(line.Price), QStringLiteral("0"));
            clsMstMakeElmt m;
            // Prices the line for one class. The member pointers say which pair of fields in m
            // receives the result, so one body serves all three classes. It captures m and status
            // by reference and therefore has to follow their declarations.
            const auto price = [&](const QString &cls, QString clsMstMakeElmt::*amount, QString clsMstMakeElmt::*hand) {
                const double unit = GetKakakuPrice(item.Item, item.PickKbn, item.Name, item.Form, item.PickStyle,
                                                   line.MakeElmt, line.Materials, cls, status);
                // Amount and unit price come from the same looked-up unit, so the two fields of a
                // class cannot rest on different prices.
                m.*amount = RepricedAmount(unit, line.Suryo, own, CsLineAmount);
                m.*hand = RepricedHandUnit(unit, line.HandUnit);
            };
            m.ProductItemNo = line.EstItemNo;
            m.ElmtNo = line.ElmtNo;
            m.MakeElmt = line.MakeElmt;
            m.Materials = line.Materials;
            m.Suryo = line.Suryo;
            price(QStringLiteral("大人"), &clsMstMakeElmt::PriceBig, &clsMstMakeElmt::HandBig);
            price(QStringLiteral("中人"), &clsMstMakeElmt::PriceMiddle, &clsMstMakeElmt::HandMiddle);
            price(QStringLiteral("小人"), &clsMstMakeElmt::PriceSmall, &clsMstMakeElmt::HandSmall);
            MstMkElms << m;
        }
        for (const clsCsCmpltElmt &line : Draft.CpElms) {
            if (line.EstItemNo != item.EstItemNo)
                continue;
            int16_t status = 0;
            clsMstCmpltElmt p;
            p.ProductItemNo = line.EstItemNo;
            p.ElmtNo = line.ElmtNo;
            p.PartsNm = line.PartsNm;
            p.Form = line.Form;
            p.MakerNm = line.MakerNm;
            p.PartsCd = line.PartsCd;
            p.Suryo = line.Suryo;
            // The part lookup takes no class, hence a single price and a single unit price per
            // part line.
            const double unit = GetPartsPrice(item.Item, line.PartsNm, line.Form, line.PartsCd, status);
            p.Price = RepricedAmount(unit, line.Suryo, Format(Val(line.Price), QStringLiteral("0")), CsLineAmount);
            p.HandUnit = RepricedHandUnit(unit, line.HandUnit);
            MstCpElms << p;
        }
    }
}

// Builds, totals and numbers the records first and opens the transaction only for storing them.
// Header is both input and output: its ID, price year, editor and totals are changed here even
// when the result is false.
bool RegisterCsEstimateTemplate(Connection *Conn, const clsCsEstimateDraft &Draft, clsMstEstimate &Header)
{
    // Always a new template: never one stored under the code meanwhile.
    Header.ProductId.clear();
    // Year and editor are taken from the globals at the time of the call, replacing whatever the
    // caller had set.
    Header.PriceSedYear = gPriceYear;
    Header.UpdUserNo = CStr(gEditorNo);
    QList<clsMstItem> items;
    QList<clsMstMakeElmt> mkElms;
    QList<clsMstCmpltElmt> cpElms;
    GetMstItemInput(Draft, items, mkElms, cpElms);
    SumMstClassTotals(mkElms, cpElms, Header);
    // Element and part lines are numbered in separate calls, each by the item its lines belong to.
    NumberLinesWithinItems(mkElms, &clsMstMakeElmt::ProductItemNo);
    NumberLinesWithinItems(cpElms, &clsMstCmpltElmt::ProductItemNo);

    // The dialog found the code free before the transaction; another workstation may have stored
    // a template under it since. A failure is rolled back before it is raised.
    bool stored = false;
    // A refusal comes back as false through stored and not as an error, so the lambda then ends
    // normally; only a raised error leaves this function early.
    DataAccess::InTransaction(
        Conn, [&] { stored = Shared<clsMstEstimateManager>().SaveWhole(Header, items, mkElms, cpElms); });
    // A refused Header must not carry an ID that could be taken for a stored template.
    if (!stored)
        Header.ProductId.clear();
    return stored;
}
