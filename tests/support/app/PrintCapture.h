// The program's print and preview hooks installed for a test, with every layout printed at once
// kept as its pages (printed). The hooks are taken off again when the object goes. Make it once
// the application runs (in SetUp).
#pragma once

#include "core/basReportUtil.h"
#include "platform/report/Report.h"

#include <QString>
#include <QStringList>
#include <vector>

class PrintCapture {
public:
    PrintCapture()
    {
        InstallReportHooks();
        Report::SetPrintHook([this](Report &, const PageModel &m) { printed.push_back(m); });
    }
    ~PrintCapture()
    {
        Report::SetPrintHook(nullptr);
        Report::SetPreviewHook(nullptr);
        Report::SetErrorHandler(nullptr);
    }
    PrintCapture(const PrintCapture &) = delete;
    PrintCapture &operator=(const PrintCapture &) = delete;

    // A control's texts over every page.
    static QStringList Texts(const PageModel &m, const QString &control)
    {
        QStringList out;
        for (const Page &p : m.pages)
            out << p.TextsOf(control);
        return out;
    }

    std::vector<PageModel> printed;
};
