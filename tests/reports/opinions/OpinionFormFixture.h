// What the tests of the opinion forms share: the working date 2020/09/01, the report hooks of
// the program, the B5 sections as the shipped settings file has them, and a form given its row
// and laid out.
#pragma once

#include "support/app/AppFixture.h"

#include "core/basMain.h"
#include "core/basReportUtil.h"
#include "platform/report/Report.h"
#include "reports/ReportLayoutBase.h"

#include <cmath>
#include <memory>

// Millimetres in twips, as the layouts round them.
inline int Tw(double mm)
{
    return static_cast<int>(std::lround(mm * 1440.0 / 25.4));
}

template <class T>
std::unique_ptr<Report> Make()
{
    return std::make_unique<T>();
}

class OpinionFormFixture : public AppFixture {
protected:
    QByteArray IniText() const override
    {
        return DefaultIniText() + "\n[repCsEstOpinionB5T1]\nPageSize=13\n[repCsEstOpinionB5T2]\nPageSize=13\n";
    }
    void SetUp() override
    {
        AppFixture::SetUp();
        gSysDate = QDate(2020, 9, 1);
        InstallReportHooks();
    }
    void TearDown() override
    {
        Report::SetPreviewHook(nullptr);
        Report::SetPrintHook(nullptr);
        Report::SetErrorHandler(nullptr);
        AppFixture::TearDown();
    }
    // The form given the row and laid out.
    static std::unique_ptr<Report> Laid(std::unique_ptr<Report> rep, const Recordset &rows)
    {
        static_cast<ReportLayoutBase &>(*rep).SetRecordset(rows);
        EXPECT_TRUE(rep->Run());
        return rep;
    }
    // The first item a control made on the page, or null.
    static const PageItem *First(const Page &p, const QString &control)
    {
        const auto items = p.ItemsOf(control);
        return items.empty() ? nullptr : items.front();
    }
};
