// The rules that turn a print run of the estimate screen (estimates/basCsPrintRequest.h) into its
// documents: the layout of each document kind by paper size, the workers' accident (労災) forms
// for the claims of that insurance, the breakdown sheets by the first item's 種目, the letter of
// acceptance above the amount the settings file names, the claim form by receipt stamp and
// accounts, the copies, and the opinion by paper and age.
#pragma once

#include "estimates/basCsPrintRequest.h"
#include "platform/runtime/AppError.h"
#include "reports/csdocuments/basCsPrintRoutines.h"

#include <QList>
#include <QString>
#include <optional>

// One step of a run.
struct CsPrintStep {
    enum class Kind {
        Print,  // print Job
        Notice, // a message box of Text with OK only, the hourglass off
        Fail,   // the run stops with Error
    };
    Kind What = Kind::Print;
    CsPrintJob Job;
    QString Text;
    std::optional<AppError> Error;
};

// The steps of the run in the order they print (the claims numbered as chosen). Nothing runs
// here: a setting that could not be read ends the steps with a Fail step where the run first
// uses it.
QList<CsPrintStep> PlanCsDocuments(const CsPrintRequest &Request, const CsPrintRecords &Records);
