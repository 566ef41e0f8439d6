/*
 * Joins the A4 class's sheet handling to the B5 tables, whose Breakdown variant leaves EstNo to
 * the inherited FillField.
 */
#include "reports/estimates/repCsEstItemB5.h"

#include "reports/estimates/repCsEstimateB5.h"

repCsEstItemB5::repCsEstItemB5() : repCsEstItemA4(repCsEstimateB5::B5Options(repCsEstimateB5::Document::Breakdown)) {}
