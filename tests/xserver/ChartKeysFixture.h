// The customer screens under the X server (the program's keys installed by the application
// fixture, as the program installs them), and an empty chart, ordering institution and doctor to
// open the chart editor on.
#pragma once

#include "customers/CustomerScreenFixture.h"

#include "xserver/XInput.h"

#include "customers/clsChart.h"
#include "customers/frmCustomerChart.h"
#include "masters/clsDoctor.h"
#include "masters/clsOrder.h"

#include <gtest/gtest.h>

#include <memory>

class ChartKeysFixture : public CustomerScreenFixture {
protected:
    // The chart editor on the fixture's chart, loaded in that mode, shown and active.
    std::unique_ptr<frmCustomerChart> OpenChart(int mode = 0)
    {
        auto f = std::make_unique<frmCustomerChart>();
        f->SetEditMode(mode);
        f->SetChart(&chart);
        f->SetOrder(&order);
        f->SetDoctor(&doctor);
        EXPECT_TRUE(f->Loaded());
        EXPECT_TRUE(XInput::ShowActive(f.get()));
        return f;
    }

    clsChart chart;
    clsOrder order;
    clsDoctor doctor;
};
