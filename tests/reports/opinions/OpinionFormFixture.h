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
#include <utility>
#include <vector>

// Millimetres in twips, as the layouts round them.
inline int Tw(double mm) { return static_cast<int>(std::lround(mm * 1440.0 / 25.4)); }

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
    // The sheet's origin of the Detail section (the page's left and top margins), in twips.
    static QPoint Origin(const Report &rep)
    {
        return QPoint(static_cast<int>(std::lround(rep.PageSettings.LeftMargin)),
                      static_cast<int>(std::lround(rep.PageSettings.TopMargin)));
    }
    // Where a control prints on the first page: millimetres from the Detail section's top left,
    // and its size in points in the Gothic face (size 0: a box or rule, not checked).
    struct Place {
        QString control;
        double left, top;
        double size;
    };
    static void ExpectPlaces(const Report &rep, const std::vector<Place> &places)
    {
        const Page &p = rep.Pages().pages.at(0);
        const QPoint o = Origin(rep);
        for (const Place &at : places) {
            const PageItem *it = First(p, at.control);
            ASSERT_NE(it, nullptr) << at.control.toStdString();
            EXPECT_NEAR(it->rect.left(), o.x() + Tw(at.left), 1) << at.control.toStdString();
            EXPECT_NEAR(it->rect.top(), o.y() + Tw(at.top), 1) << at.control.toStdString();
            if (at.size > 0) {
                EXPECT_EQ(it->size, at.size) << at.control.toStdString();
                EXPECT_EQ(it->family, "IPAGothic") << at.control.toStdString();
            }
        }
    }
    // What each control prints on the page: one text.
    static void ExpectTexts(const Page &p, const std::vector<std::pair<QString, QString>> &texts)
    {
        for (const auto &[control, text] : texts)
            EXPECT_EQ(p.TextsOf(control), QStringList{text}) << control.toStdString();
    }
};
