// The report data builder's rows of the customer estimate documents: 見積書, 内訳書, 明細書,
// 請求書 and 領収書 (the workers' accident estimate and claim forms print from the same rows).
#include "reports/clsReportManager.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basReportUtil.h"
#include "customers/clsCustomer.h"
#include "estimates/clsCsCmpltElmt.h"
#include "estimates/clsCsEstAsk.h"
#include "estimates/clsCsEstimate.h"
#include "estimates/clsCsItem.h"
#include "estimates/clsCsMakeElmt.h"
#include "masters/clsIns.h"
#include "masters/clsInsManager.h"
#include "platform/runtime/Runtime.h"
#include "prices/basTessavik.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {

const QString kSelfPaying = QStringLiteral("自己負担");
const QString kSubtotal = QStringLiteral("小　　　計");
const QString kNoDiscount = QStringLiteral("100");

enum DocumentKind : int32_t { kEstimate = 1, kBreakdown = 2, kDetail = 3, kClaim = 4, kReceipt = 5 };

// The issue date a document kind prints.
QString IssueDate(int32_t kind, const clsCsEstimate &est, const clsCsEstAsk &ask)
{
    switch (kind) {
    case kEstimate: return est.EstPrtDate;
    case kBreakdown: return est.ItmPrtDate;
    case kDetail: return est.DtlPrtDate;
    case kClaim: return ask.AskPrtDate;
    case kReceipt: return ask.PayPrtDate;
    default: return QString();
    }
}

// The amount in the header of a document kind: the claimed or received amount on claims and
// receipts, the estimate's total otherwise (and on a receipt the caller asks to show it on).
QString HeaderAmount(int32_t kind, const clsCsEstimate &est, const clsCsEstAsk &ask, bool simple)
{
    if (kind == kClaim)
        return ask.AskPrice;
    if (kind == kReceipt && !simple)
        return ask.PayPrice;
    return est.EstSum;
}

} // namespace

// What every row of one document shares.
struct clsReportManager::CsEstPrint {
    CsEstPrint(const clsCsEstimate &est, const clsCustomer &cust) : Est(est), Cust(cust) {}
    const clsCsEstimate &Est;
    const clsCustomer &Cust;
    int32_t Kind = 0;
    int32_t DateMode = 1;
    bool Simple = false;
    // The ten patient texts with their columns, in the columns' order.
    std::array<std::pair<const char16_t *, QString>, 10> Patient;
    // Payer slots: 1 to 3 the insurers in claim order, 4 the self-paying party.
    std::array<QString, 4> PayerNames;
    std::array<double, 4> PayerAmounts{};
    // Claims with a received amount; two or more number the receipts by payer.
    int32_t PaidCount = 0;
    // The amounts the other-items rows work out from the lines (Total the lines' sum, Tax and
    // EstSum, which PrtPrice repeats); such a set has no era columns. None: the amounts of the
    // estimate header and the claim.
    struct LineAmounts {
        QString Total, Tax, EstSum;
    };
    std::optional<LineAmounts> Worked;

    // The kind, its date mode and the patient texts by the print options of the kind.
    void ReadOptions(int32_t kind)
    {
        Kind = kind;
        int32_t showSex = 1, birthMode = 1, showInsured = 1, showAddress = 1, showTel = 1;
        GetPrintOptions(kind, DateMode, showSex, birthMode, showInsured, showAddress, showTel);
        QString birth;
        if (!Cust.Birth.isEmpty()) {
            if (birthMode == 1)
                birth = QStringLiteral("生年月日：") + FormatWareki(Cust.Birth, QStringLiteral("ggg e 年 m 月 d 日"));
            else if (birthMode == 2)
                birth = QStringLiteral("生年：") + FormatWareki(Cust.Birth, QStringLiteral("ggg e 年"));
        }
        const bool address = showAddress == 1;
        Patient = {{
            {u"Zip", address ? QStringLiteral("〒") + Cust.Zip : QString()},
            {u"Pref", address ? Cust.Pref : QString()},
            {u"City", address ? Cust.City : QString()},
            {u"Addr1", address ? Cust.Addr1 : QString()},
            {u"Addr2", address ? Cust.Addr2 : QString()},
            {u"Tel", showTel == 1 ? QStringLiteral("電話番号：") + Cust.Tel : QString()},
            {u"Sex", showSex == 1 ? QStringLiteral("性別：") + Cust.Sex : QString()},
            {u"Birthday", birth},
            {u"FamilyType", Cust.FamilyType.isEmpty() ? QString() : QStringLiteral("本人区分：") + Cust.FamilyType},
            {u"Insured", showInsured == 1 ? QStringLiteral("被保険者名：") + Cust.Insured : QString()},
        }};
    }

    // A claim into the payer slots: the next of the three insurer slots while one is free (a
    // fourth insurer finds none), the self-paying slot's sum by the 法別 name "自己負担"; counted
    // as paid when its received amount is above 0.
    void AddPayer(const clsCsEstAsk &ask, const QString &insNm)
    {
        if (insNm != kSelfPaying) {
            if (insurers < 3) {
                PayerNames[insurers] = insNm;
                PayerAmounts[insurers] = CCur(ask.AskPrice);
                ++insurers;
            }
        } else {
            PayerAmounts[3] = CCur(PayerAmounts[3] + CCur(ask.AskPrice));
        }
        if (Val(ask.PayPrice) > 0)
            ++PaidCount;
    }

private:
    int insurers = 0;
};

namespace {

// The 法別 row of every claim (a missing row gives an empty number and name).
QList<clsIns> ClaimInsurers(const QList<clsCsEstAsk> &asks)
{
    QList<clsIns> insOf;
    for (const clsCsEstAsk &ask : asks) {
        clsIns ins;
        Shared<clsInsManager>().GetData(CLng(ask.InsNo), ins);
        insOf << ins;
    }
    return insOf;
}

// The claim's 請求No is one of the chosen numbers.
bool IsChosen(const QList<int32_t> &AskNo, const clsCsEstAsk &ask)
{
    const double askNo = Val(ask.AskNo);
    return std::any_of(AskNo.begin(), AskNo.end(), [&](int32_t n) { return n == askNo; });
}

} // namespace

std::vector<clsReportManager::Column> clsReportManager::CsEstColumns()
{
    // Text columns are as wide as what fills them: the stored column, or the stored column and
    // the caption put before it ("電話番号：" and 電話 30 = 35 under Tel; "-" and a 法別 name
    // under EstNoExt; 名前1, a full-width space and 名前2 under CustNm). SumCal holds a formula
    // with both basic discounts as stored numbers.
    return JoinColumns({
        {
            {u"AskNo", adInteger, 0},        {u"Copy", adInteger, 0},       {u"EstNo", adVarWChar, 12},
            {u"EstNoExt", adVarWChar, 41},   {u"PrtDate", adVarWChar, 30},  {u"PrtPrice", adCurrency, 0},
            {u"ClaimNm", adVarWChar, 80},    {u"EstName", adVarWChar, 255}, {u"CustNm", adVarWChar, 61},
            {u"CustNo", adVarWChar, 12},     {u"Zip", adVarWChar, 15},      {u"Pref", adVarWChar, 20},
            {u"City", adVarWChar, 40},       {u"Addr1", adVarWChar, 100},   {u"Addr2", adVarWChar, 100},
            {u"Tel", adVarWChar, 35},        {u"Sex", adVarWChar, 13},      {u"Birthday", adVarWChar, 30},
            {u"FamilyType", adVarWChar, 15}, {u"Insured", adVarWChar, 56},  {u"Total", adCurrency, 0},
            {u"TaxRate", adDouble, 0},       {u"Tax", adCurrency, 0},       {u"EstSum", adCurrency, 0},
        },
        LineTextColumns(),
        {
            {u"SumCal", adVarWChar, 64},
            {u"Suryo", adInteger, 0},
            {u"Unit", adCurrency, 0},
            {u"Price", adCurrency, 0},
            {u"Ins1", adVarWChar, 40},
            {u"Ins2", adVarWChar, 40},
            {u"Ins3", adVarWChar, 40},
            {u"Ins4", adVarWChar, 40},
            {u"AskPrice1", adCurrency, 0},
            {u"AskPrice2", adCurrency, 0},
            {u"AskPrice3", adCurrency, 0},
            {u"AskPrice4", adCurrency, 0},
        },
    });
}

void clsReportManager::AddCsEstRow(Recordset &rs, const CsEstPrint &print, const clsCsEstAsk &ask, const QString &insNm,
                                   int32_t copy)
{
    const clsCsEstimate &est = print.Est;
    rs.AddNew();
    SetField(rs, QStringLiteral("AskNo"), ask.AskNo);
    SetField(rs, QStringLiteral("Copy"), CStr(copy));
    SetField(rs, QStringLiteral("EstNo"), est.EstNo);
    QString ext;
    if (print.Kind == kReceipt && print.PaidCount >= 2)
        ext = insNm != kSelfPaying ? QStringLiteral("-") + insNm : QStringLiteral("-自費");
    SetField(rs, QStringLiteral("EstNoExt"), ext);
    SetField(rs, QStringLiteral("PrtDate"), FormatEraDate(IssueDate(print.Kind, est, ask), print.DateMode, true));
    SetField(rs, QStringLiteral("PrtPrice"),
             print.Worked ? print.Worked->EstSum : HeaderAmount(print.Kind, est, ask, print.Simple));
    SetField(rs, QStringLiteral("ClaimNm"), ask.ClaimNm);
    SetField(rs, QStringLiteral("EstName"), est.EstNm);
    SetField(rs, QStringLiteral("CustNm"), JoinName(print.Cust.CustNm1, print.Cust.CustNm2));
    SetField(rs, QStringLiteral("CustNo"), print.Cust.CustNo);
    for (const auto &[column, text] : print.Patient)
        SetField(rs, QString::fromUtf16(column), text);
    SetField(rs, QStringLiteral("Total"), print.Worked ? print.Worked->Total : est.Total);
    SetField(rs, QStringLiteral("TaxRate"), est.Tax);
    SetField(rs, QStringLiteral("Tax"), print.Worked ? print.Worked->Tax : CStr(CCur(est.EstSum) - CCur(est.Total)));
    SetField(rs, QStringLiteral("EstSum"), print.Worked ? print.Worked->EstSum : est.EstSum);
    for (int slot = 0; slot < 4; ++slot) {
        SetField(rs, QStringLiteral("Ins%1").arg(slot + 1), print.PayerNames[slot]);
        SetField(rs, QStringLiteral("AskPrice%1").arg(slot + 1), CStr(print.PayerAmounts[slot]));
    }
    for (const Column &c : LineTextColumns())
        SetField(rs, QString::fromUtf16(c.Name), QString());
    SetField(rs, QStringLiteral("SumCal"), QString());
    for (const char16_t *number : {u"Suryo", u"Unit", u"Price"})
        SetField(rs, QString::fromUtf16(number), QStringLiteral("0"));
    SetField(rs, QStringLiteral("Charge1Nm"), est.Charge1Nm);
    if (print.Worked)
        return;
    const QString era = QStringLiteral("ggg");
    SetField(rs, QStringLiteral("JuryoEra"), FormatWareki(est.DelvFinDate, era));
    SetField(rs, QStringLiteral("IninEra"), FormatWareki(est.DelvFinDate, era));
    SetField(rs, QStringLiteral("SeikyuEra"), FormatWareki(ask.AskPrtDate, era));
    SetField(rs, QStringLiteral("MitumoriEra"), FormatWareki(est.EstPrtDate, era));
}

void clsReportManager::SetElementLine(Recordset &rs, const clsCsMakeElmt &e, const QList<clsCsItem> &CsItems)
{
    SetField(rs, QStringLiteral("Elmt"), e.MakeElmt);
    if (e.MakeElmt == QStringLiteral("基本価格")) {
        for (const clsCsItem &item : CsItems)
            if (item.EstItemNo == e.EstItemNo)
                SetBasePriceItem(rs, item.Item, item.PickKbn, item.Name, item.PickStyle, e.Materials);
    } else {
        SetField(rs, QStringLiteral("Materials"), e.Materials);
    }
    SetLineAmounts(rs, e.Price, e.Suryo);
}

void clsReportManager::SetPartLine(Recordset &rs, const clsCsCmpltElmt &p)
{
    SetField(rs, QStringLiteral("Elmt"), p.PartsNm);
    if (!IsAsterisk(p.Form))
        SetField(rs, QStringLiteral("PartsForm"), p.Form);
    SetField(rs, QStringLiteral("MakerNm"), p.MakerNm);
    SetField(rs, QStringLiteral("PartsCd"), p.PartsCd);
    SetLineAmounts(rs, p.Price, p.Suryo);
}

void clsReportManager::GetCsEstimateData(int32_t PrtMode, int32_t CopyCnt, const QList<int32_t> &AskNo,
                                         const clsCsEstimate &CsEst, const clsCustomer &Cust,
                                         const QList<clsCsItem> &CsItems, const QList<clsCsMakeElmt> &CsMkElms,
                                         const QList<clsCsCmpltElmt> &CsCpElms, const QList<clsCsEstAsk> &CsEstAsks,
                                         Recordset &rs, bool blnSimpleFlg)
{
    rs = NewRecordset(JoinColumns({
        CsEstColumns(),
        {
            {u"Kazu", adInteger, 0},
            {u"Charge1Nm", adVarWChar, 50},
            {u"JuryoEra", adVarWChar, 10},
            {u"IninEra", adVarWChar, 10},
            {u"SeikyuEra", adVarWChar, 10},
            {u"MitumoriEra", adVarWChar, 10},
        },
    }));
    Trapped(QStringLiteral("GetCsEstA4Data"), [&] {
        CsEstPrint print(CsEst, Cust);
        print.Simple = blnSimpleFlg;
        print.ReadOptions(PrtMode);

        // Claims print their payers through a filter of the settings file: "off" lists only
        // the 児童福祉 and 身体障害者 claims, and the self-paying one beside them.
        const bool filterOff =
            PrtMode == kClaim &&
            GetIniValue(QStringLiteral("Ins"), QStringLiteral("InsDisp"), QString()).toLower() == QStringLiteral("off");

        const QList<clsIns> insOf = ClaimInsurers(CsEstAsks);
        const bool welfare = std::any_of(insOf.begin(), insOf.end(), [](const clsIns &ins) {
            return ins.InsNo == QStringLiteral("13") || ins.InsNo == QStringLiteral("11");
        });

        // The payer slots. A fourth insurer finds no slot but still prints its own block.
        print.PayerNames = {QString(), QString(), QString(), kSelfPaying};
        bool selfPaying = false;
        for (int i = 0; i < CsEstAsks.size(); ++i) {
            const QString &no = insOf[i].InsNo;
            const bool listed = !filterOff || no == QStringLiteral("13") || no == QStringLiteral("11") ||
                                (no == QStringLiteral("99") && welfare);
            if (!listed)
                continue;
            print.AddPayer(CsEstAsks[i], insOf[i].InsNm);
            selfPaying = selfPaying || insOf[i].InsNm == kSelfPaying;
        }
        if (filterOff && !selfPaying)
            print.PayerNames[3].clear();

        // The blocks: per copy, per chosen claim, every line of the estimate.
        const QString &d1 = CsEst.Discount1;
        const QString &d2 = CsEst.Discount2;
        const QString &d3 = CsEst.Discount3;
        // The discounted amounts of the element or the parts subtotal.
        auto discounted = [&](int32_t elmtSum, int32_t partsSum) {
            int32_t x = 0, y = 0, tax = 0, total = 0;
            CalcEstimateTotal(elmtSum, partsSum, CLng(d1), CLng(d2), CLng(d3), CsEst.Tax, x, y, tax, total);
            return std::pair{x, y};
        };
        // A running subtotal in 32 bits, each addition rounded half to even.
        auto addToSubtotal = [](int32_t &sum, const QString &price) {
            sum = CLng(static_cast<double>(sum) + CDbl(price));
        };
        bool kazuWritten = false;
        for (int32_t copy = 1; copy <= CopyCnt; ++copy) {
            for (int i = 0; i < CsEstAsks.size(); ++i) {
                const clsCsEstAsk &ask = CsEstAsks[i];
                if (!IsChosen(AskNo, ask))
                    continue;
                auto addRow = [&] { AddCsEstRow(rs, print, ask, insOf[i].InsNm, copy); };

                int32_t subtotal = 0;
                for (const clsCsMakeElmt &e : CsMkElms) {
                    addRow();
                    if (!kazuWritten) {
                        SetField(rs, QStringLiteral("Kazu"), LineQuantity(e.Suryo));
                        kazuWritten = true;
                    }
                    SetElementLine(rs, e, CsItems);
                    addToSubtotal(subtotal, e.Price);
                }

                if (d1 != kNoDiscount || d2 != kNoDiscount) {
                    addRow();
                    SetField(rs, QStringLiteral("SumTitle"), kSubtotal);
                    SetField(rs, QStringLiteral("Price"), CStr(subtotal));
                    const int32_t amount = discounted(subtotal, 0).first;
                    QString formula = QStringLiteral("( 小計 ");
                    for (const QString &d : {d1, d2})
                        if (d != kNoDiscount)
                            formula += QStringLiteral("× ") + d + QStringLiteral("/100 ");
                    addRow();
                    SetField(rs, QStringLiteral("SumCal"), formula + QStringLiteral(")"));
                    SetField(rs, QStringLiteral("Price"), CStr(amount));
                } else if (!CsCpElms.isEmpty()) {
                    addRow(); // a blank line before the parts
                }

                if (!CsCpElms.isEmpty()) {
                    if (!kazuWritten) {
                        // No element line came first: the row before the parts heading.
                        SetField(rs, QStringLiteral("Kazu"), LineQuantity(CsCpElms.first().Suryo));
                        kazuWritten = true;
                    }
                    addRow();
                    SetField(rs, QStringLiteral("Elmt"), QStringLiteral("完成用部品"));
                }
                subtotal = 0;
                for (const clsCsCmpltElmt &p : CsCpElms) {
                    addRow();
                    SetPartLine(rs, p);
                    addToSubtotal(subtotal, p.Price);
                }

                if (d3 != kNoDiscount) {
                    addRow();
                    SetField(rs, QStringLiteral("SumTitle"), kSubtotal);
                    SetField(rs, QStringLiteral("Price"), CStr(subtotal));
                    const int32_t amount = discounted(0, subtotal).second;
                    addRow();
                    SetField(rs, QStringLiteral("SumCal"), QStringLiteral("( 小計 × ") + d3 + QStringLiteral("/100 )"));
                    SetField(rs, QStringLiteral("Price"), CStr(amount));
                }
            }
        }
    });
}

void clsReportManager::GetCsEstimateWorkOther(int32_t PrtMode, int32_t CopyCnt, const QList<int32_t> &AskNo,
                                              const clsCsEstimate &CsEst, const clsCustomer &Cust,
                                              const QList<clsCsItem> &CsItems, const QList<clsCsMakeElmt> &CsMkElms,
                                              const QList<clsCsCmpltElmt> &CsCpElms,
                                              const QList<clsCsEstAsk> &CsEstAsks, Recordset &rs)
{
    (void)CopyCnt; // the chosen claims print once
    rs = NewRecordset(JoinColumns({CsEstColumns(), {{u"Charge1Nm", adVarWChar, 50}}}));
    Trapped(QStringLiteral("GetCsEstA4Data"), [&] {
        if (AskNo.isEmpty())
            return;
        CsEstPrint print(CsEst, Cust);
        print.ReadOptions(PrtMode);

        // Every claim of the estimate takes its payer slot.
        const QList<clsIns> insOf = ClaimInsurers(CsEstAsks);
        print.PayerNames = {QString(), QString(), QString(), kSelfPaying};
        for (int i = 0; i < CsEstAsks.size(); ++i)
            print.AddPayer(CsEstAsks[i], insOf[i].InsNm);

        // The amounts from the lines: the total undiscounted, the tax and the grand total with
        // the estimate's discounts.
        int32_t elmtSum = 0, partsSum = 0;
        for (const clsCsMakeElmt &e : CsMkElms)
            AddToSheetSum(elmtSum, e.Price);
        for (const clsCsCmpltElmt &p : CsCpElms)
            AddToSheetSum(partsSum, p.Price);
        int32_t elmtNet = 0, partsNet = 0, tax = 0, total = 0;
        CalcEstimateTotal(elmtSum, partsSum, CLng(CsEst.Discount1), CLng(CsEst.Discount2), CLng(CsEst.Discount3),
                          CsEst.Tax, elmtNet, partsNet, tax, total);
        print.Worked = CsEstPrint::LineAmounts{CStr(static_cast<double>(elmtSum) + partsSum), CStr(tax), CStr(total)};

        for (int i = 0; i < CsEstAsks.size(); ++i) {
            const clsCsEstAsk &ask = CsEstAsks[i];
            if (!IsChosen(AskNo, ask))
                continue;
            auto addRow = [&] { AddCsEstRow(rs, print, ask, insOf[i].InsNm, 0); };
            for (const clsCsMakeElmt &e : CsMkElms) {
                addRow();
                SetElementLine(rs, e, CsItems);
            }
            if (!CsCpElms.isEmpty()) {
                addRow(); // a blank line before the parts
                addRow();
                SetField(rs, QStringLiteral("Elmt"), QStringLiteral("完成用部品"));
            }
            for (const clsCsCmpltElmt &p : CsCpElms) {
                addRow();
                SetPartLine(rs, p);
            }
        }
    });
}
