/*
 * Re-prices the stored template estimates from the price tables. UpdateMstPrice walks through the
 * templates; for each, RepriceTemplate reads the contents, looks up and saves line after line,
 * then sums the new amounts and saves the template itself last. A line with a problem is still
 * saved, and the trouble is carried up as a flag that leads to one message at the end of the run.
 * An exception anywhere ends the whole run and makes it return false.
 */
#include "templates/basMstPriceUpdate.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "core/clsLogger.h"
#include "platform/runtime/Runtime.h"
#include "prices/basTessavik.h"
#include "prices/clsPriceProgress.h"
#include "templates/basMstContents.h"
#include "templates/clsMstCmpltElmtManager.h"
#include "templates/clsMstEstimateManager.h"
#include "templates/clsMstMakeElmtManager.h"

#include <QHash>
#include <QList>

namespace {

// The half-width full stop that closes the first part of every problem line.
const QString kStop = QStringLiteral("\uFF61");

// Without a logger the text is dropped and the run goes on.
void Log(const QString &text)
{
    if (gLogger)
        gLogger->WriteLog(text);
}

// A line's amount: the unit price times the quantity, as the general text of the number. A
// quantity that is empty or no number counts 0, as in the template editor.
QString Amount(double unit, const QString &suryo) { return CStr(unit * Val(suryo)); }

// The head of a production-element problem line, up to its 原材料等.
QString ElmtHead(const clsMstEstimate &est, const clsMstItem &item, const clsMstMakeElmt &line)
{
    // The last bracket is left open on purpose: the caller adds "]" together with what went wrong,
    // so one head serves both the missing and the duplicate message.
    return QStringLiteral("価格マスタに[製品コード=") + est.ProductCd + QStringLiteral("],[製品ID=") + est.ProductId +
           QStringLiteral("],[種目=") + item.Item + QStringLiteral("],[採型区分=") + item.PickKbn +
           QStringLiteral("],[名称=") + item.Name + QStringLiteral("],[型式=") + item.Form +
           QStringLiteral("],[採型採寸=") + item.PickStyle + QStringLiteral("],[製作要素=") + line.MakeElmt +
           QStringLiteral("],[原材料等=") + line.Materials;
}

// The head of a part problem line, up to its 部品コード.
QString PartsHead(const clsMstEstimate &est, const clsMstItem &item, const clsMstCmpltElmt &line)
{
    return QStringLiteral("価格マスタに[製品コード=") + est.ProductCd + QStringLiteral("],[製品ID=") + est.ProductId +
           QStringLiteral("],[種目=") + item.Item + QStringLiteral("],[部品名=") + line.PartsNm +
           QStringLiteral("],[型式=") + line.Form + QStringLiteral("],[部品コード=") + line.PartsCd;
}

// Re-prices the lines of one template and stamps it; true when a line had a problem.
bool RepriceTemplate(clsMstEstimate &est, const QString &priceYear)
{
    QList<clsMstMakeElmt> elmts;
    QList<clsMstItem> items;
    QList<clsMstCmpltElmt> parts;
    ReadMstEstimateContents(est.ProductId, items, elmts, parts);

    // A line belongs to the item of the same number; a line without one is priced as found
    // nowhere, under an empty item.
    QHash<QString, const clsMstItem *> itemOf;
    // The hash holds pointers into items, so that list must not change while the lines are priced.
    // Should two items carry the same number, the later one replaces the earlier.
    for (const clsMstItem &it : std::as_const(items))
        itemOf.insert(it.ProductItemNo, &it);
    const clsMstItem none;

    bool problem = false;
    // Set by the lookups and shared by both loops: 1 means no matching row, 2 several, 0 no
    // problem.
    int16_t status = 0;
    for (clsMstMakeElmt &line : elmts) {
        const clsMstItem *found = itemOf.value(line.ProductItemNo);
        const clsMstItem &item = found ? *found : none;
        // Captures by reference, so each call prices the current line for one class and may change
        // status as a side effect.
        auto price = [&](const char16_t *band) {
            return GetKakakuPrice(item.Item, item.PickKbn, item.Name, item.Form, item.PickStyle, line.MakeElmt,
                                  line.Materials, QString::fromUtf16(band), status);
        };
        // These stay 0 for any class that is not looked up, and that 0 is what the re-pricing
        // below receives.
        double big = 0, middle = 0, small = 0;
        if (found)
            big = price(u"大人");
        else
            status = 1;
        // A line not found for 大人 is not tried for the other two classes, which leaves one log
        // entry for it instead of three.
        if (status == 1) {
            Log(ElmtHead(est, item, line) + QStringLiteral("]のデータは存在しません") + kStop);
        } else {
            middle = price(u"中人");
            if (status != 1)
                small = price(u"小人");
        }
        // Several matches do not stop the update: the prices the lookup returned are used, and the
        // entry names all three so that they can be checked.
        if (status == 2)
            Log(ElmtHead(est, item, line) + QStringLiteral("]のデータは複数存在します") + kStop +
                QStringLiteral("[大人価格：") + CStr(big) + QStringLiteral("],[中人価格：") + CStr(middle) +
                QStringLiteral("],[小人価格：") + CStr(small) + QStringLiteral("]で更新します。"));
        // The stored amount goes in beside the new unit price, and Amount is handed over as the
        // way to multiply: unit 1200 with 数量 "3" gives "3600".
        line.PriceSmall = RepricedAmount(small, line.Suryo, line.PriceSmall, Amount);
        line.PriceMiddle = RepricedAmount(middle, line.Suryo, line.PriceMiddle, Amount);
        line.PriceBig = RepricedAmount(big, line.Suryo, line.PriceBig, Amount);
        // The line's own unit prices are renewed from the same looked-up prices as the amounts,
        // class by class, so the two stay in step.
        line.HandSmall = RepricedHandUnit(small, line.HandSmall);
        line.HandMiddle = RepricedHandUnit(middle, line.HandMiddle);
        line.HandBig = RepricedHandUnit(big, line.HandBig);
        // Saved whatever the status, so a problem line is written back too.
        Shared<clsMstMakeElmtManager>().SaveData2(line);
        if (status != 0) {
            problem = true;
            // status lives outside the loop; without this reset a problem could be counted again
            // for the next line, or for the first part.
            status = 0;
        }
    }

    // Parts have one price for all classes, so a single lookup is enough; of the item only its 種目
    // takes part in it.
    for (clsMstCmpltElmt &line : parts) {
        const clsMstItem *found = itemOf.value(line.ProductItemNo);
        const clsMstItem &item = found ? *found : none;
        double unit = 0;
        if (found)
            unit = GetPartsPrice(item.Item, line.PartsNm, line.Form, line.PartsCd, status);
        else
            status = 1;
        if (status == 1)
            Log(PartsHead(est, item, line) + QStringLiteral("]のデータが存在しません") + kStop);
        else if (status == 2)
            Log(PartsHead(est, item, line) + QStringLiteral("]のデータが複数存在します") + kStop +
                QStringLiteral("[価格：") + CStr(unit) + QStringLiteral("]で更新します。"));
        line.Price = RepricedAmount(unit, line.Suryo, line.Price, Amount);
        line.HandUnit = RepricedHandUnit(unit, line.HandUnit);
        Shared<clsMstCmpltElmtManager>().SaveData2(line);
        if (status != 0) {
            problem = true;
            status = 0;
        }
    }

    // Has to follow both loops: they change the lines in place, so the lists now hold the new
    // amounts. The year is stamped and the template saved only after its lines, so an exception in
    // a line leaves this step out.
    SumMstClassTotals(elmts, parts, est);
    est.PriceSedYear = priceYear;
    Shared<clsMstEstimateManager>().SaveData(est);
    return problem;
}

} // namespace

// An element line adds to each class its own amount, while a part's one price adds to all three.
// With an element of 1000, 1500 and 2000 and a part of 300, the totals become 1300, 1800 and 2300.
// CCur after each addition rounds to four decimals, so no binary fractions pile up.
void SumMstClassTotals(const QList<clsMstMakeElmt> &MstMkElms, const QList<clsMstCmpltElmt> &MstCpElms,
                       clsMstEstimate &MstEst)
{
    double small = 0, middle = 0, big = 0;
    for (const clsMstMakeElmt &l : MstMkElms) {
        small = CCur(small + CCur(l.PriceSmall));
        middle = CCur(middle + CCur(l.PriceMiddle));
        big = CCur(big + CCur(l.PriceBig));
    }
    for (const clsMstCmpltElmt &l : MstCpElms) {
        small = CCur(small + CCur(l.Price));
        middle = CCur(middle + CCur(l.Price));
        big = CCur(big + CCur(l.Price));
    }
    MstEst.PriceSmall = CStr(small);
    MstEst.PriceMiddle = CStr(middle);
    MstEst.PriceBig = CStr(big);
}

// True means the run reached its end, even when lines had problems; false means an exception
// stopped it.
bool UpdateMstPrice(const QString &PriceYear, clsPriceProgress &progress)
{
    try {
        Log(QStringLiteral("価格更新の開始"));
        QList<clsMstEstimate> templates;
        Shared<clsMstEstimateManager>().GetList(templates, QString(), QStringLiteral("[製品コード]"));
        const long count = templates.size();
        progress.ShowTotal(clsPriceProgress::KakakuUp, count);
        progress.Yield();

        bool problem = false;
        long n = 0;
        for (clsMstEstimate &est : templates) {
            if (RepriceTemplate(est, PriceYear))
                problem = true;
            ++n;
            progress.ShowCount(clsPriceProgress::KakakuUp, n);
            // Both counts are turned into double first, as a division of whole numbers would show
            // 0 until the last template. count cannot be 0 inside the loop.
            progress.ShowBar(clsPriceProgress::KakakuUp, double(n) / double(count));
            progress.Yield();
        }
        // With no templates the loop never moves the bar, so it is filled here.
        if (count == 0)
            progress.ShowBar(clsPriceProgress::KakakuUp, 1.0);

        if (problem) {
            ShowMsg(902, QStringLiteral("更新処理中に該当するデータが存在しない。またはデータが複数存在しました。ログ内"
                                        "容をご確認ください。"));
            // Opened once the notice has been read; inside the revision, after its commit.
            AfterHeldMessages([] {
                // Tested again because this may run later than the code around it; nothing is
                // captured, so the logger is read at that moment.
                if (gLogger)
                    ShellOpenFile(gLogger->FileNm());
            });
        }
        // n counts the templates completed, those with problem lines included.
        Log(QStringLiteral("価格更新の終了： ") + QString::number(n) + QStringLiteral("件"));
        return true;
    } catch (...) {
        // Templates not yet reached are left out, and the closing log entry is not written.
        ShowError();
        return false;
    }
}
