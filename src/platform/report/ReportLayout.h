// A report layout as designed: its sections in order and, in each, its controls in stored
// (paint) order, with positions and sizes in twips. Layouts are text files, one per layout,
// read by ReportLayout::Load; the report object keeps a working copy whose properties the
// layout's events change while the report runs.
#pragma once

#include "platform/report/PageModel.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <vector>

enum class ControlKind { Label, Field, Line, Shape, Image };
enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };
enum class NewPageMode { None, Before, After, BeforeAfter };
// Group headers: whether the header is printed again at the top of every further page over which
// its group runs.
enum class RepeatStyle { None, OnPage };
// What a field sums instead of showing its own value.
enum class SummaryKind {
    None,
    PageTotal,  // the rows printed on the current page
    SubTotal,   // the rows of the current group (of the innermost group around the field)
    GrandTotal, // every row printed so far
    PageNumber, // the current page number, counted over the whole report
};
enum class ShapeKind { Rectangle, RoundRect, Ellipse };

// One control. The members carry the names the layouts' code uses.
struct ReportControl {
    QString Name;
    ControlKind Kind = ControlKind::Label;

    // Label, field, shape, image: box from the section's top left.
    int Left = 0, Top = 0, Width = 0, Height = 0;
    // Line: end points from the section's top left.
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;

    QString Caption;      // label text
    QString DataField;    // field: the report field it shows ("" when set from code)
    QString Text;         // field: its text when set from code
    QString OutputFormat; // field: format applied to the field's value

    QString FontName;    // "" = the layout's face
    double FontSize = 0; // 0 = the layout's size
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    HAlign Alignment = HAlign::Left;
    VAlign VerticalAlignment = VAlign::Top;
    bool WordWrap = false;
    // Labels and fields: the second display setting, set at run time like the font size (1
    // condense, 2 as it is). Whatever it says, the engine keeps a text whole that would not fit
    // its box: it condenses it down to a readable floor, then wraps it or steps its size down
    // as the box's height allows (see TextFitting::FitText).
    int AlignmentCode = 2;
    bool Visible = true;
    QColor ForeColor = Qt::black;
    QColor BackColor; // invalid: transparent

    // Text boxes: border style per edge (EdgeTop, EdgeLeft, EdgeBottom, EdgeRight).
    std::array<BorderStyle, 4> Border{BorderStyle::None, BorderStyle::None, BorderStyle::None, BorderStyle::None};
    QColor BorderColor = Qt::black;
    // Labels and fields: room kept clear left and right of the text inside the box (twips), so
    // that a text does not touch the box's ruled edges.
    int Padding = 0;

    // Lines and shapes.
    int LineWeight = 1;
    BorderStyle LineStyle = BorderStyle::Solid;
    QColor LineColor = Qt::black;
    ShapeKind Shape = ShapeKind::Rectangle;

    // Images: the picture (loaded from the layout's folder, or set at run time).
    QImage Picture;

    // Fields: summary.
    SummaryKind Summary = SummaryKind::None;

    void SetBorder(BorderStyle style) { Border.fill(style); }
};

struct ReportSection {
    QString Name; // "PageHeader", "GroupHeader1", "Detail", ...
    SectionKind Kind = SectionKind::Detail;
    int GroupLevel = 0; // 1 for GroupHeader1 / GroupFooter1
    int Height = 0;     // twips
    QString DataField;  // group headers: the group key field ("" for one group over the run)
    NewPageMode NewPage = NewPageMode::None;
    // Group headers: OnPage prints the header again below the page header of each page the group
    // continues on (pages holding only the group's footer excepted), with the row about to
    // print there; its format events run again.
    RepeatStyle Repeat = RepeatStyle::None;
    // The section stands taller than its height where a text of it prints on several lines: as
    // tall as the boxes of those texts reach (a row whose name wraps), the page breaking before it
    // where it no longer fits.
    bool CanGrow = false;
    bool Visible = true;
    std::vector<ReportControl> Controls;
};

class ReportLayout {
public:
    // Reads a layout file (a file path or a Qt resource path). Raises AppError (ERR_APP) naming
    // the file and the line of the first fault.
    static ReportLayout Load(const QString &path);
    // Reads layout text; fileName is used in messages and to find pictures.
    static ReportLayout Parse(const QString &text, const QString &fileName);

    QString Name;         // "report" line
    QString Caption;      // the preview window's caption
    QString DocumentName; // the print job's name
    QString FontName = QStringLiteral("ＭＳ ゴシック");
    double FontSize = 10;
    int PrintWidth = 0; // twips
    // Page defaults of the layout (the page set-up of the settings file may change them).
    int PaperSize = 9;                     // Windows paper codes: 9 A4
    int Orientation = 1;                   // 1 portrait, 2 landscape
    int PaperWidth = -1, PaperHeight = -1; // user sizes, twips
    int TopMargin = 1440, BottomMargin = 1440, LeftMargin = 1440, RightMargin = 1440;
    QString SourceFile;

    std::vector<ReportSection> Sections;

    int SectionIndex(const QString &name) const; // -1 when absent
    // Section index and control index of a control; false when absent.
    bool FindControl(const QString &name, int &section, int &control) const;
    // Number of group levels (GroupHeader1..n).
    int GroupLevels() const;
};
