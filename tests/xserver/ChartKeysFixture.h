// The customer screens under the X server (the program's keys installed by the application
// fixture, as the program installs them), and an empty chart, ordering institution and doctor to
// open the chart editor on.
#pragma once

#include "customers/CustomerScreenFixture.h"

#include "customers/clsChart.h"
#include "masters/clsDoctor.h"
#include "masters/clsOrder.h"

class ChartKeysFixture : public CustomerScreenFixture {
protected:
    clsChart chart;
    clsOrder order;
    clsDoctor doctor;
};
