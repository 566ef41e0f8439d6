// Page set-up of the report layouts: the printer, tray, paper, orientation, copies and margins
// kept in the settings-file section named after a layout, and small readers of single settings.
#pragma once

#include <QString>
#include <cstdint>

class Report;

// One report's print settings, as read from its section (sizes in twips, -1 unset).
struct RepSetting {
    QString PrtId;
    QString Device;
    QString Port;
    int16_t PaperBin = 0;
    int16_t Orientation = 1;
    int16_t PageSize = 9;
    float PageHeight = -1;
    float PageWidth = -1;
    float PageTopMargin = -1;
    float PageBottomMargin = -1;
    float PageLeftMargin = -1;
    float PageRightMargin = -1;
    int16_t Copies = 1;
};

// Reads the section's keys (Device and Port from the section "Printer" + PrtId). A whole-number
// key that is not a number raises type mismatch (13); a missing settings file raises 0x80040201.
RepSetting GetRepSetting(const QString &section);

// A size text in twips: "10mm" (millimetres), "1.5inch" (inches, any letter case) or a bare
// number of twips; -1 for an empty or non-numeric text.
float ConvTwips(const QString &text);

// Applies the section's settings to the report's printer and page settings: what is set and
// valid replaces the layout's own, in a fixed order. Any error is reported through ShowError
// (message 901); what was applied before it stays, and the report goes on.
void SetRepSetting(Report &report, const QString &section);

// The settings-file section of a layout: its own name, except for the layouts that share a
// sibling's section.
QString RepSettingSection(const QString &layoutName);

// The value of a key in the settings file, or the default.
QString GetIniValue(const QString &section, const QString &key, const QString &defaultValue);
QString GetIniValue2(const QString &section, const QString &key, const QString &defaultValue);

// Connects the report engine to the application: previews open as modal screens through the
// one modal road (ShowModal), and errors of report runs, printing and PDF go to ShowError.
// Called once at start-up.
void InstallReportHooks();
