// The print dialog of a print the clerk asks for (the preview's 印刷): the program's own window,
// so that every question it puts to the print system waits no longer than the print system's
// answer time (PrintJob::WithinAnswerTime): its list of printers as it opens, and a printer's
// choices when the clerk picks another. Qt's own print dialog asks them on the screen's thread
// without a bound, and offers a print into a file and a page set-up; neither is offered here. The
// pages keep the paper and the orientation of their layout.
#pragma once

#include <memory>

class QPrinter;
class QWidget;

namespace PrintDialog {

// Shows the dialog `dlgPrint` over parent (the active window when none is given) through
// ShowModal, for a document of `pages` pages printed on printer: the machine's printers (the
// printer's own chosen, with its state and place where the print system tells them), the pages
// (all, from–to, or a list such as "1,3-5", each checked against the document's pages), the
// copies and whether they are collated, two-sided printing and colour where the printer offers
// them. True when the clerk chose to print: printer then holds the choices (another printer chosen
// in the dialog: a printer of that name, set up as the given one was, in its place). Raises
// AppError naming the printer when the print system does not give its printers within its answer
// time: the dialog does not open then. A printer the clerk picks that the print system does not
// answer for in time is said naming it, and the dialog keeps the printer chosen before.
bool Choose(std::shared_ptr<QPrinter> &printer, int pages, QWidget *parent = nullptr);

} // namespace PrintDialog
