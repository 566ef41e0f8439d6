// Painting the page model: onto any painter (preview, printer) and into PDF files. The texts
// paint as TextMeasure measures them; the layout step fits them (TextFitting) before.
#pragma once

#include "platform/report/PageModel.h"

#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;

namespace ReportRenderer {

// Paper of a Windows paper code in twips, portrait; empty for an unknown code.
QSize PaperTwips(int paperCode);

// Paints one page. The painter's coordinates must be twips from the sheet's top left.
void PaintPage(QPainter &painter, const Page &page);

// Writes the pages to a PDF file with the fonts embedded, replacing the file whole through the
// checked replace as a file the clerk named (a link, a pipe or a file the program keeps in use,
// such as its database, is refused). Raises AppError on failure, naming the file and why.
void WritePdf(const PageModel &model, const QString &path);

// The machine's printer queues (the print system's, CUPS on Linux), the default one first.
QStringList PrinterNames();
// What a print says when the machine has no printer: that there is none, that the preview's
// PDF保存 still works, and how a printer is added.
QString NoPrinterMessage();
// What a print says when the printer its set-up names is not there, with the printers there are
// (available as PrinterNames gives them; none: the words of NoPrinterMessage).
QString MissingPrinterMessage(const QString &name, const QStringList &available);

// Prints a report's pages on its printer set-up, with the print dialog (PrintDialog::Choose,
// which offers no file output) when asked. Raises AppError when there is no printer, the named
// printer does not exist or the print system does not answer in time; answers false when the
// dialog was cancelled.
bool Print(const PageModel &model, const ReportPrinterSettings &ps, bool showDialog);

} // namespace ReportRenderer
