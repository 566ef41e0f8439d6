// The receivables ledger list as its search opens it, for the tests that drive it.
#pragma once

#include "support/app/ScreenDriving.h"

#include "billing/basListedEstimates.h"
#include "billing/frmCsUrikakeList.h"
#include "core/basMain.h"
#include "core/clsDbManager.h"
#include "platform/db/Recordset.h"
#include "reports/clsReportManager.h"

#include <gtest/gtest.h>

#include <QString>
#include <memory>

// The list loaded on the ledger of a search by reception date from..to (every class and
// balance) as its search screen reads it (a window at a time, the prints of its estimates made
// from the rows read), shown as the active window.
inline std::unique_ptr<frmCsUrikakeList> OpenLedgerList(const QString &from, const QString &to)
{
    clsReportManager builder;
    builder.Prepare(gDbManager->Connection());
    auto f = std::make_unique<frmCsUrikakeList>();
    f->SetSearchDataMode(3);
    f->SetDateFrom(from);
    f->SetDateTo(to);
    f->ReadList(builder);
    f->Load();
    EXPECT_TRUE(f->Loaded());
    ScreenDriving::Activate(f.get());
    return f;
}
