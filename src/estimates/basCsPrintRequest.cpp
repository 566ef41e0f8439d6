#include "estimates/basCsPrintRequest.h"

#include "core/SharedInstances.h"
#include "core/clsProfile.h"
#include "core/clsSysSettingManager.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>

CsDocumentChoice ChooseCsDocuments(const CsPrintTab &Tab)
{
    CsDocumentChoice choice;
    if (Tab.Button == CsPrintButton::Receipt) {
        // The receipt of the first billing row.
        const CsPrintLine &first = Tab.Lines[0];
        if (first.Billing) {
            const double received = first.PayPrice;
            if (Tab.PartialPayment > 0 || received != Tab.EstTotal) {
                // The receipt of the estimate's total. The received amount becomes 内金額; as the
                // two boxes show one value, it is told only when it really changes.
                choice.Simple = true;
                const int32_t amount = CLng(Tab.PartialPayment);
                if (received != Tab.EstTotal && received != amount) {
                    choice.ReceivedAmount = amount;
                    choice.AnnounceReceived = Tab.Saved;
                    choice.Warn = false;
                }
            }
        } else {
            choice.AutoPrint = true;
        }
        choice.Chosen[CsDocPay] << 1;
        return choice;
    }

    for (int r = 1; r <= static_cast<int>(Tab.Lines.size()); ++r) {
        const CsPrintLine &line = Tab.Lines[r - 1];
        for (int kind = CsDocEst; kind < CsDocKinds; ++kind) {
            if (!line.Ticks[kind])
                continue;
            // A claim or receipt of an amount typed as 0 is refused; an empty one prints.
            const bool ask = kind == CsDocAsk, pay = kind == CsDocPay;
            if ((ask && !line.AskEmpty && line.AskPrice == 0) || (pay && !line.PayEmpty && line.PayPrice == 0)) {
                choice.RefuseMsg = 101;
                choice.RefuseWord = ask ? QStringLiteral("請求金額") : QStringLiteral("領収金額");
                choice.FocusLine = r;
                choice.FocusPay = pay;
                return choice;
            }
            choice.Chosen[kind] << r;
        }
    }
    if (std::all_of(choice.Chosen.begin(), choice.Chosen.end(), [](const QList<int32_t> &l) { return l.isEmpty(); })) {
        if (Tab.Lines[0].Billing) {
            choice.RefuseMsg = 102;
            choice.RefuseWord = QStringLiteral("帳票");
            return choice;
        }
        // No billing party: every document for the estimate itself.
        choice.AutoPrint = true;
        for (QList<int32_t> &list : choice.Chosen)
            list << 1;
    }
    return choice;
}

namespace {

// A setting read now, or the error reading it raised.
template <class T, class Read>
CsPrintSetting<T> ReadSetting(Read read)
{
    try {
        return CsPrintSetting<T>(read());
    } catch (const AppError &e) {
        return CsPrintSetting<T>::Failed(e);
    }
}

// Whether system setting No holds 2 (a missing row or an empty value counts as 0).
CsPrintSetting<bool> SystemSettingIs2(int32_t No)
{
    return ReadSetting<bool>([No] {
        clsSysSetting s;
        Shared<clsSysSettingManager>().GetData(No, s);
        return Val(s.SetValue) == 2;
    });
}

// Whether the settings-file key holds "true" in any letter case.
CsPrintSetting<bool> IniSaysTrue(const QString &Section, const QString &Key)
{
    return ReadSetting<bool>(
        [&] { return clsProfile().GetValue(Section, Key, QString()).toLower() == QStringLiteral("true"); });
}

CsDocumentPrinter &Printer()
{
    static CsDocumentPrinter printer;
    return printer;
}

} // namespace

CsPrintSettings ReadCsPrintSettings()
{
    CsPrintSettings s;
    s.EstimateB5 = SystemSettingIs2(21);
    s.ItemB5 = SystemSettingIs2(23);
    s.DetailB5 = SystemSettingIs2(25);
    s.AskB5 = SystemSettingIs2(27);
    s.PayB5 = SystemSettingIs2(29);
    s.OpinionB5 = SystemSettingIs2(31);
    s.OpinionAge = SystemSettingIs2(32);
    s.WorkForms = SystemSettingIs2(41);
    s.WorkClaims = SystemSettingIs2(43);
    s.AskOneCopy = SystemSettingIs2(39);
    s.PayOneCopy = SystemSettingIs2(15);
    s.WorkOutPut = IniSaysTrue(QStringLiteral("WorkAsk"), QStringLiteral("WorkOutPut"));
    s.PluralBanks = IniSaysTrue(QStringLiteral("PayBank"), QStringLiteral("Plural"));
    s.ReceiptPrice = ReadSetting<int32_t>([] {
        return clsProfile().GetLong(QStringLiteral("Receipt"), QStringLiteral("Price"), QStringLiteral("500000"));
    });
    return s;
}

void SetCsDocumentPrinter(CsDocumentPrinter Installed) { Printer() = std::move(Installed); }

void PrintCsDocuments(const CsPrintRequest &Request, const CsPrintRecords &Records, const CsPrintListener &Listener)
{
    if (!Printer())
        AppError::RaiseApp(QStringLiteral("帳票の印刷はこのプログラムに組み込まれていません。"),
                           QStringLiteral("frmCsEstimate"));
    // A copy: the print step may be replaced while it runs.
    const CsDocumentPrinter printer = Printer();
    printer(Request, Records, Listener);
}
