// The customer screens under the X server with the program's keyboard rules (Enter moves on in
// reading order, the list keys) installed as the program installs them, and an empty chart,
// ordering institution and doctor to open the chart editor on.
#pragma once

#include "customers/CustomerScreenFixture.h"

#include "customers/clsChart.h"
#include "masters/clsDoctor.h"
#include "masters/clsOrder.h"
#include "platform/widgets/ComboListKeys.h"
#include "platform/widgets/EnterMovesOn.h"

class ChartKeysFixture : public CustomerScreenFixture {
protected:
    void SetUp() override
    {
        CustomerScreenFixture::SetUp();
        EnterMovesOn::Install();
        ComboListKeys::Install();
    }
    void TearDown() override
    {
        ComboListKeys::Remove();
        EnterMovesOn::Remove();
        CustomerScreenFixture::TearDown();
    }

    clsChart chart;
    clsOrder order;
    clsDoctor doctor;
};
