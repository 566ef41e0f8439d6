// Printing of the template estimates: the report data builder fills the record set, the layout
// shows it as a modal preview (whose print tool prints without a dialog) or prints it at once.
#pragma once

#include <QString>

// The template estimate document (repMstEstimate) of the templates that meet the condition on
// [マスタ見積情報], in the order given ("[製品コード]" when empty).
void PrintMstEstimate(const QString &where, const QString &order, bool preview);

// The template estimate list (repMstEstList), previewed.
void PrintMstEstList(const QString &where, const QString &order);

// Lets the template editor and the template list preview and print. Called at start-up.
void InstallMstEstimatePrint();
