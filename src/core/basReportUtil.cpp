/*
 * Carries the print set-up of a settings-file section over to a report and links the report engine
 * to the application's screens. GetRepSetting reads the section into a RepSetting, with ConvTwips
 * turning the size texts into twips. SetRepSetting then copies to the report only the values that
 * count as set. The hooks put in place by InstallReportHooks serve previews and errors, and apply
 * no settings.
 */
#include "core/basReportUtil.h"

#include "core/ModalHost.h"
#include "core/basMain.h"
#include "core/clsProfile.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/report/ReportRenderer.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"

#include <QHash>

RepSetting GetRepSetting(const QString &section)
{
    const clsProfile profile;
    const QString prtId = profile.GetValue(section, QStringLiteral("PrtId"), QString());
    const QString height = profile.GetValue(section, QStringLiteral("PageHeight"), QString());
    const QString width = profile.GetValue(section, QStringLiteral("PageWidth"), QString());
    const QString top = profile.GetValue(section, QStringLiteral("PageTopMargin"), QString());
    const QString bottom = profile.GetValue(section, QStringLiteral("PageBottomMargin"), QString());
    const QString left = profile.GetValue(section, QStringLiteral("PageLeftMargin"), QString());
    const QString right = profile.GetValue(section, QStringLiteral("PageRightMargin"), QString());
    // Several layouts can share one printer entry: PrtId "2" leads to the section "Printer2", an
    // empty PrtId to plain "Printer".
    const QString printer = QStringLiteral("Printer") + prtId;

    RepSetting r;
    r.PrtId = prtId;
    r.Device = profile.GetValue(printer, QStringLiteral("Device"), QString());
    r.Port = profile.GetValue(printer, QStringLiteral("Port"), QString());
    // The defaults decide what SetRepSetting does with an absent key: tray 0 is skipped there,
    // while paper size 9 and one copy are above zero and so replace the layout's own values.
    r.PaperBin = profile.GetInteger(section, QStringLiteral("PaperBin"), QStringLiteral("0"));
    r.Orientation = profile.GetInteger(section, QStringLiteral("Orientation"), QStringLiteral("1"));
    r.PageSize = profile.GetInteger(section, QStringLiteral("PageSize"), QStringLiteral("9"));
    r.Copies = profile.GetInteger(section, QStringLiteral("Copies"), QStringLiteral("1"));
    r.PageHeight = ConvTwips(height);
    r.PageWidth = ConvTwips(width);
    r.PageTopMargin = ConvTwips(top);
    r.PageBottomMargin = ConvTwips(bottom);
    r.PageLeftMargin = ConvTwips(left);
    r.PageRightMargin = ConvTwips(right);
    return r;
}

float ConvTwips(const QString &text)
{
    // Stays -1 unless a branch below finds a number, and SetRepSetting takes a negative size as
    // not set.
    double result = -1;
    if (text.right(2).toLower() == QLatin1String("mm")) {
        const QString n = text.left(text.size() - 2);
        // An inch is 25.4 mm or 1440 twips, so "10mm" becomes 10 * 1440 / 25.4, about 566.9, and
        // "1.5inch" becomes 2160.
        if (IsNumeric(n))
            result = CDbl(n) * 1440.0 / 25.4;
    } else if (text.right(4).toLower() == QLatin1String("inch")) {
        const QString n = text.left(text.size() - 4);
        if (IsNumeric(n))
            result = CDbl(n) * 1440.0;
    } else if (IsNumeric(text)) {
        result = CDbl(text);
    }
    return static_cast<float>(result);
}

void SetRepSetting(Report &report, const QString &section)
{
    try {
        // The whole section is read before the first assignment, so an error raised while reading
        // leaves the report as it was designed.
        const RepSetting s = GetRepSetting(section);
        // A settings file without the key (a workshop's file from before a layout was added)
        // keeps the layout's designed orientation: GetRepSetting's default, portrait, would cut
        // off the right-hand columns of a landscape list.
        const bool orientationSet = !clsProfile().GetValue(section, QStringLiteral("Orientation"), QString()).isEmpty();
        ReportPrinterSettings &p = report.Printer;
        if (!s.Device.isEmpty())
            p.DeviceName = s.Device;
        if (!s.Port.isEmpty())
            p.Port = s.Port;
        if (s.PaperBin > 0)
            p.PaperBin = s.PaperBin;
        if (orientationSet && s.Orientation > 0) {
            // A value such as 3 ends the run here: printer, port and tray are already applied, but
            // paper, copies and margins keep the layout's values.
            if (s.Orientation != 1 && s.Orientation != 2)
                AppError::RaiseApp(QStringLiteral("用紙の向き %1 は設定できません。").arg(s.Orientation),
                                   QStringLiteral("SetRepSetting"));
            p.Orientation = s.Orientation;
        }
        if (s.PageSize > 0) {
            // Below 256 the renderer must know the paper's measurements. The check comes before
            // the assignment, so a refused size leaves the layout's paper in place.
            if (s.PageSize < 256 && ReportRenderer::PaperTwips(s.PageSize).isEmpty())
                AppError::RaiseApp(QStringLiteral("用紙サイズ %1 は設定できません。").arg(s.PageSize),
                                   QStringLiteral("SetRepSetting"));
            p.PaperSize = s.PageSize;
        }
        // Only sizes from 256 up take their measurements from the section; with PageSize 9,
        // PageHeight and PageWidth are read but have no effect.
        if (s.PageSize >= 256) {
            if (s.PageHeight >= 0)
                p.PaperHeight = s.PageHeight;
            if (s.PageWidth >= 0)
                p.PaperWidth = s.PageWidth;
        }
        if (s.Copies > 0)
            p.Copies = s.Copies;
        ReportPageSettings &m = report.PageSettings;
        // Zero is a valid margin, so the test is >= 0 here, unlike the > 0 used for tray and
        // copies.
        if (s.PageTopMargin >= 0)
            m.TopMargin = s.PageTopMargin;
        if (s.PageBottomMargin >= 0)
            m.BottomMargin = s.PageBottomMargin;
        if (s.PageLeftMargin >= 0)
            m.LeftMargin = s.PageLeftMargin;
        if (s.PageRightMargin >= 0)
            m.RightMargin = s.PageRightMargin;
    } catch (const AppError &e) {
        ShowError(e);
    }
}

QString RepSettingSection(const QString &layoutName)
{
    static const QHash<QString, QString> siblings{
        {QStringLiteral("repStMoneyEnd"), QStringLiteral("repStNoPayment")},
        {QStringLiteral("repCsEstOpinionA4T141"), QStringLiteral("repCsEstOpinionA4T1")},
        {QStringLiteral("repCsEstOpinionA4T145"), QStringLiteral("repCsEstOpinionA4T1")},
        {QStringLiteral("repCsEstOpinionB5T141"), QStringLiteral("repCsEstOpinionB5T1")},
        {QStringLiteral("repCsEstOpinionB5T145"), QStringLiteral("repCsEstOpinionB5T1")},
    };
    // A layout not in the table falls back to its own name. The lookup is a single step, so a
    // sibling given as a value must be the final section name.
    return siblings.value(layoutName, layoutName);
}

QString GetIniValue(const QString &section, const QString &key, const QString &defaultValue)
{
    return clsProfile().GetValue(section, key, defaultValue);
}

QString GetIniValue2(const QString &section, const QString &key, const QString &defaultValue)
{
    return clsProfile().GetValue(section, key, defaultValue);
}

void InstallReportHooks()
{
    InstallReportPreview();
    Report::SetErrorHandler([](const AppError &e) { ShowError(e); });
    Report::SetPreviewHook([](Report &report) {
        // The preview lives on the hook's stack and refers to the caller's report, so ShowModal
        // must not return before the screen is finished with.
        ReportPreview preview(report);
        ShowModal(&preview);
    });
}
