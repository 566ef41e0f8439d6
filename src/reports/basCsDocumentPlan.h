// The rules that turn a print run of the estimate screen into its documents
// (estimates/basCsPrintPlan.h): the layout of each document kind by paper size, the workers'
// accident (労災) forms for the claims of that insurance, the breakdown sheets by the first
// item's 種目, the letter of acceptance above the amount the settings file names, the claim form
// by receipt stamp and accounts, the copies, and the opinion by paper and age.
#pragma once

#include "estimates/basCsPrintPlan.h"

// The steps of the run in the order they print. Nothing runs here: a setting that could not be
// read ends the steps with a Fail step where the run first uses it.
QList<CsPrintStep> PlanCsDocuments(const CsPrintRequest &Request, const CsPrintRecords &Records);
