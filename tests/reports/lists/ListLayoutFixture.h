// The printed lists over the shared list fixture: the errors the reports hand to their error
// handler are kept in `errors` (a test that leaves any there fails); the installed settings file
// (ListFixture::ShippedIniText) is at hand for the lists printed with its page set-up.
#pragma once

#include "support/app/ListFixture.h"

#include "platform/report/Report.h"

#include <QStringList>

class ListLayoutFixture : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        Report::SetErrorHandler([this](const AppError &e) { errors << e.Description(); });
    }
    void TearDown() override
    {
        Report::SetErrorHandler(nullptr);
        EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
        ListFixture::TearDown();
    }

    QStringList errors;
};
