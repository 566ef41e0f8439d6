// The laid-out pages of a report run: every text, rule, box and picture with its place on the
// sheet. Preview, printer and PDF paint from this model; nothing is measured again when painting.
// Every position is in twips (1440 to the inch) from the top left corner of the sheet.
#pragma once

#include <QColor>
#include <QImage>
#include <QLine>
#include <QList>
#include <QRect>
#include <QString>
#include <array>
#include <vector>

// How one edge of a box or one rule is drawn. Double is two thin strokes: on an edge of a box
// the first lies on the edge and the second inside the box; on a line the second lies below it
// (or to its right).
enum class BorderStyle { None = 0, Solid = 1, Dashed = 2, Dotted = 3, Thick = 5, Double = 6 };

// Edges of a text box, in this order.
enum BorderEdge { EdgeTop = 0, EdgeLeft = 1, EdgeBottom = 2, EdgeRight = 3 };

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct PageItem {
    enum Kind { Text, Line, Box, Ellipse, Image };
    Kind kind = Text;
    QString name;    // the control that made it ("" for none)
    QString section; // the section it belongs to

    // Text, Box, Ellipse, Image: the box. Line: unused.
    QRect rect;
    // Line: its end points as designed (also diagonal and reversed lines).
    QLine line;

    // Text
    QString text;
    bool label = false; // a fixed text of the layout (a caption, a mark), not a value
    QString face;       // the face as designed ("ＭＳ ゴシック", "@ＭＳ 明朝", ...)
    QString family;     // the installed family it prints with ("IPAGothic", ...)
    double size = 10;   // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool vertical = false; // top-to-bottom writing (the "@" faces)
    bool wrap = false;
    int alignmentCode = 2; // the control's second setting when the row printed (1 condenses)
    // Horizontal scale the text prints with: below 1 when the engine squeezed a text wider than
    // its box into it, 1 otherwise.
    double condense = 1.0;
    // The text does not fit its box even as the engine fitted it (condensed to its floor, wrapped
    // where the box is tall enough, at its smallest size): a one-line text wider than the box, a
    // wrapped or vertical one longer than it. It prints cut at the box.
    bool overflow = false;
    // The text was longer than its box holds in every form the fitting tries (a stored text longer
    // than its column): it prints its head in the last form tried, ended by the mark kCutMark, within
    // its box (text holds the head and the mark; the item is not overflow).
    bool cut = false;
    static constexpr char16_t kCutMark = u'…';
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
    QColor color = Qt::black;
    QColor backColor; // invalid: transparent
    // Per-edge borders of a text box (top, left, bottom, right).
    std::array<BorderStyle, 4> border{BorderStyle::None, BorderStyle::None, BorderStyle::None, BorderStyle::None};
    QColor borderColor = Qt::black;
    // Room kept clear left and right of the text inside the box (twips).
    int padding = 0;
    // Room at the box's left and right (twips) given up to the text of another item that prints
    // there, and at its top and bottom to a rule that runs across the box (an underline)
    // (TextFitting::FitSectionTexts); the box itself, its borders and ground stay.
    int cutLeft = 0;
    int cutRight = 0;
    int cutTop = 0;
    int cutBottom = 0;
    // A rule runs along the box's top or bottom (its own border, a row's rule): lines the fitting
    // breaks keep wrapInset clear of them (TextFitting::FitSectionTexts, FitText).
    bool ruledEdge = false;
    int wrapInset = 0;
    // Room above and below the text box (twips) that the glyphs of a text taller than its box
    // take where nothing else prints there (TextFitting::FitSectionTexts): painting cuts the
    // text there, not at the box, so that its ink stands whole.
    int inkAbove = 0;
    int inkBelow = 0;
    // The box the text is laid out in: the box less the padding on either side and the room given up.
    QRect TextRect() const
    {
        return rect.adjusted(padding + cutLeft, cutTop + wrapInset, -padding - cutRight, -cutBottom - wrapInset);
    }

    // Line, Box, Ellipse
    BorderStyle lineStyle = BorderStyle::Solid;
    int lineWeight = 1;
    QColor lineColor = Qt::black;

    // Image
    QImage image;
};

struct Page {
    int number = 0; // 1-based
    int width = 0;  // twips
    int height = 0;
    std::vector<PageItem> items;

    // Items made by one control on this page, in paint order.
    std::vector<const PageItem *> ItemsOf(const QString &controlName) const
    {
        std::vector<const PageItem *> r;
        for (const PageItem &i : items)
            if (i.name == controlName)
                r.push_back(&i);
        return r;
    }
    // The text items of one control on this page, in paint order.
    QStringList TextsOf(const QString &controlName) const
    {
        QStringList r;
        for (const PageItem &i : items)
            if (i.kind == PageItem::Text && i.name == controlName)
                r << i.text;
        return r;
    }
};

struct PageModel {
    QString documentName;
    std::vector<Page> pages;
    int PageCount() const { return static_cast<int>(pages.size()); }
    // The text items of every page that do not fit their boxes, in page and paint order.
    std::vector<const PageItem *> Overflowing() const
    {
        std::vector<const PageItem *> r;
        for (const Page &p : pages)
            for (const PageItem &i : p.items)
                if (i.kind == PageItem::Text && i.overflow)
                    r.push_back(&i);
        return r;
    }
};

// The printer side of the page set-up. Sizes in twips; -1 unset.
struct ReportPrinterSettings {
    QString DeviceName; // "" = the default printer
    QString Port;
    int PaperBin = 0;       // Windows tray codes; 0 = the printer's own
    int Orientation = 1;    // 1 portrait, 2 landscape
    int PaperSize = 9;      // Windows paper codes: 8 A3, 9 A4, 11 A5, 12 B4, 13 B5 (JIS), 256+ user size
    double PaperWidth = -1; // user sizes only
    double PaperHeight = -1;
    int Copies = 1;
};
