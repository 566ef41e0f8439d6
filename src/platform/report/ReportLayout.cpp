/*
 * Reads the text of a layout file into a ReportLayout. Load fetches the text and Parse does the
 * work: ExpandIncludes first splices the parts in, then one pass over the joined lines hands
 * settings to ReadSetting, section lines to SectionOfLine and table rows to ControlOfRow, and
 * CheckWhole tests what only the finished layout can show. Ctx carries the file, the line and the
 * current unit. Order matters in the file: a unit counts from its line on, and a control joins the
 * section line before it. The first fault raises an error, so the caller gets a whole layout or
 * none.
 */
#include "platform/report/ReportLayout.h"

#include "platform/os/FileSystem.h"
#include "platform/runtime/AppError.h"

#include <QFileInfo>
#include <QDir>
#include <QRegularExpression>
#include <cmath>

// Layout files
// ------------
// Lines starting with "#" are comments. Directive lines set the layout's own properties:
//   report <name> / caption <text> / document <text> / font <face> / fontsize <pt>
//   width <size> / units twips|mm / paper <code> [<width> <height>] / orientation portrait|landscape
//   margins <top> <bottom> <left> <right>
//   section <Name> [height=<size>] [key=<field>] [newpage=before|after|both] [repeat=onpage]
//           [grow] [visible=0]
//   include <part> [<Name>=<value> ...]: the lines of the part (a file beside the layout) stand in
//   place of this line, every {Name} in them replaced by its value; parts may include parts.
//   Layouts that agree on a block keep it once, in a part.
// Controls follow their section as table rows, "| a | b | ... |", under a header row naming the
// columns (the header row is followed by a "|---|" row). The columns mirror the tables in
// which layouts are described: #, Name, Kind, DataField or caption, Left / X1, Top / Y1,
// Width / X2, Height / Y2, Size, Align, Bold, Format, and a free "Props" column of key=value
// settings (face="...", valign=, wrap, condense (second setting 1 from the start), hidden,
// border=, padding=, weight=, style=, color=, backcolor=, shape=, summary=, picture=).

namespace {

// What a table column holds. Lines and boxes share the four position columns: in the row of a
// line, Left, Top, Width and Height hold X1, Y1, X2 and Y2.
enum class Col { Index, Name, Kind, Content, Left, Top, Width, Height, Size, Align, Bold, Format, Props };

// Where the reader stands, for error messages, and the unit of bare sizes. Parse moves file and
// line with every source line; mm changes only at a units line and starts as twips.
struct Ctx {
    QString file;
    int line = 0;
    bool mm = false;

    // Does not return, which lets the parsing functions below end in a Fail call with no return
    // value after it.
    [[noreturn]] void Fail(const QString &what) const
    {
        AppError::RaiseApp(QStringLiteral("レイアウト %1 の %2 行目: %3").arg(file).arg(line).arg(what),
                           QStringLiteral("ReportLayout"));
    }

    // A size: a number, optionally followed by "mm" or "tw"; bare numbers are in the file's unit.
    int Size(QString t, const QString &what) const
    {
        // A suffix overrides the file's unit for this one size. Results are whole twips, rounded
        // to the nearest: "10mm" is 10 * 1440 / 25.4 = 566.9 and gives 567. Empty text is refused,
        // so a missing size is an error and not 0.
        t = t.trimmed();
        bool inMm = mm;
        if (t.endsWith(QLatin1String("mm"), Qt::CaseInsensitive)) {
            inMm = true;
            t.chop(2);
        } else if (t.endsWith(QLatin1String("tw"), Qt::CaseInsensitive)) {
            inMm = false;
            t.chop(2);
        }
        bool ok = false;
        const double v = t.trimmed().toDouble(&ok);
        if (!ok || t.trimmed().isEmpty())
            Fail(QStringLiteral("%1 が数値ではありません (%2)").arg(what, t));
        return static_cast<int>(std::lround(inMm ? v * 1440.0 / 25.4 : v));
    }
};

// Splits a table row into its cells, keeping "|" inside double quotes and backticks.
QStringList SplitRow(const QString &row)
{
    QStringList cells;
    QString cur;
    bool inQuote = false, inTick = false;
    QString s = row.trimmed();
    // The outer bars go first, as they would otherwise give an empty cell at each end: "| a | b |"
    // yields "a" and "b".
    if (s.startsWith(QLatin1Char('|')))
        s.remove(0, 1);
    if (s.endsWith(QLatin1Char('|')) && !s.endsWith(QLatin1String("\\|")))
        s.chop(1);
    for (const QChar c : s) {
        if (c == QLatin1Char('"') && !inTick)
            inQuote = !inQuote;
        else if (c == QLatin1Char('`') && !inQuote)
            inTick = !inTick;
        if (c == QLatin1Char('|') && !inQuote && !inTick) {
            cells << cur.trimmed();
            cur.clear();
        } else {
            // Quotes and backticks stay in the cell text, because Quoted and Ticked look for them
            // later.
            cur += c;
        }
    }
    cells << cur.trimmed();
    return cells;
}

// The text between the first and the last double quote; null when there is none.
QString Quoted(const QString &cell)
{
    // Taking the last quote and not the next one keeps quotes inside the text: the cell "#,##0"円""
    // gives the pattern #,##0"円".
    const int a = cell.indexOf(QLatin1Char('"'));
    const int b = cell.lastIndexOf(QLatin1Char('"'));
    if (a < 0 || b <= a)
        return QString();
    return cell.mid(a + 1, b - a - 1);
}

// The first name in backticks; empty when there is none.
QString Ticked(const QString &cell)
{
    // Text around the ticks is ignored, so a cell may hold other words beside the field name.
    const int a = cell.indexOf(QLatin1Char('`'));
    if (a < 0)
        return QString();
    const int b = cell.indexOf(QLatin1Char('`'), a + 1);
    if (b < 0)
        return QString();
    return cell.mid(a + 1, b - a - 1).trimmed();
}

// "key=value" words, values optionally in double quotes.
QList<QPair<QString, QString>> Words(const QString &text)
{
    QList<QPair<QString, QString>> out;
    QString cur;
    bool inQuote = false;
    auto flush = [&] {
        if (cur.isEmpty())
            return;
        // The key is lower-cased and the value kept as written. A word without "=" gets a null
        // value, which is how SectionOfLine tells a name from a setting.
        const int eq = cur.indexOf(QLatin1Char('='));
        QString k = eq < 0 ? cur : cur.left(eq);
        QString v = eq < 0 ? QString() : cur.mid(eq + 1);
        // Quotes come off only when they enclose the whole value: face="MS Gothic" gives MS
        // Gothic, which stays one word because the loop below does not split inside quotes.
        if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
            v = v.mid(1, v.size() - 2);
        out.append({k.trimmed().toLower(), v});
        cur.clear();
    };
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            inQuote = !inQuote;
        if ((c == QLatin1Char(' ') || c == QLatin1Char('\t')) && !inQuote) {
            flush();
        } else {
            cur += c;
        }
    }
    // The last word has no blank after it to end it.
    flush();
    return out;
}

// Reads a line style by name or by number. Empty text means no line, so the border part "top:"
// takes that edge away; an unknown style is an error.
BorderStyle ParseStyle(const Ctx &ctx, const QString &s)
{
    const QString t = s.trimmed().toLower();
    if (t == QLatin1String("none") || t == QLatin1String("0") || t.isEmpty())
        return BorderStyle::None;
    if (t == QLatin1String("solid") || t == QLatin1String("1"))
        return BorderStyle::Solid;
    if (t == QLatin1String("dashed") || t == QLatin1String("dash") || t == QLatin1String("2"))
        return BorderStyle::Dashed;
    if (t == QLatin1String("dotted") || t == QLatin1String("dot") || t == QLatin1String("3"))
        return BorderStyle::Dotted;
    if (t == QLatin1String("thick") || t == QLatin1String("5"))
        return BorderStyle::Thick;
    if (t == QLatin1String("double") || t == QLatin1String("6"))
        return BorderStyle::Double;
    ctx.Fail(QStringLiteral("線の種類 %1 は使えません").arg(s));
}

// Accepts what QColor accepts, such as a colour name or the form #rrggbb.
QColor ParseColor(const Ctx &ctx, const QString &s)
{
    QColor c(s.trimmed());
    if (!c.isValid())
        ctx.Fail(QStringLiteral("色 %1 は使えません").arg(s));
    return c;
}

// Parts work from left to right and later ones win: "solid,top:thick" sets every edge solid and
// then the top edge thick. Edges that no part names keep their style.
void ApplyBorder(const Ctx &ctx, ReportControl &c, const QString &spec)
{
    // "solid" (every edge), or "top:solid,left:thick", or "tlb:solid" (edges by initial)
    for (const QString &part : spec.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int colon = part.indexOf(QLatin1Char(':'));
        if (colon < 0) {
            c.SetBorder(ParseStyle(ctx, part));
            continue;
        }
        const QString edges = part.left(colon).trimmed().toLower();
        const BorderStyle st = ParseStyle(ctx, part.mid(colon + 1));
        static const QHash<QString, int> named{{QStringLiteral("top"), EdgeTop},
                                               {QStringLiteral("left"), EdgeLeft},
                                               {QStringLiteral("bottom"), EdgeBottom},
                                               {QStringLiteral("right"), EdgeRight}};
        // Full names are tested before initials, because "top" read letter by letter would fail at
        // "o".
        if (named.contains(edges)) {
            c.Border[named.value(edges)] = st;
        } else if (edges == QLatin1String("all")) {
            c.SetBorder(st);
        } else {
            for (const QChar e : edges) {
                switch (e.unicode()) {
                case 't': c.Border[EdgeTop] = st; break;
                case 'l': c.Border[EdgeLeft] = st; break;
                case 'b': c.Border[EdgeBottom] = st; break;
                case 'r': c.Border[EdgeRight] = st; break;
                default: ctx.Fail(QStringLiteral("枠の辺 %1 は使えません").arg(edges));
                }
            }
        }
    }
}

// Applies the settings of a Props cell in the order written, so a repeated setting ends with its
// last value. c.Kind must be set before the call, since color goes to LineColor for lines and
// shapes and to ForeColor for the rest. An unknown key is an error.
void ApplyProps(const Ctx &ctx, ReportControl &c, const QString &text, const QString &folder)
{
    for (const auto &[k, v] : Words(text)) {
        if (k == QLatin1String("face")) {
            c.FontName = v;
        } else if (k == QLatin1String("size")) {
            c.FontSize = v.toDouble();
        } else if (k == QLatin1String("bold")) {
            // Bare bold and bold=1 turn it on and any other value turns it off, so bold=0 can undo
            // what the Bold or Size column set.
            c.FontBold = v.isEmpty() || v == QLatin1String("1");
        } else if (k == QLatin1String("italic")) {
            // Only the key counts here, as for underline, condense and hidden; the value is not
            // read.
            c.FontItalic = true;
        } else if (k == QLatin1String("underline")) {
            c.FontUnderline = true;
        } else if (k == QLatin1String("valign")) {
            const QString t = v.toLower();
            if (t == QLatin1String("top") || t == QLatin1String("0"))
                c.VerticalAlignment = VAlign::Top;
            else if (t == QLatin1String("middle") || t == QLatin1String("center") || t == QLatin1String("1"))
                c.VerticalAlignment = VAlign::Middle;
            else if (t == QLatin1String("bottom") || t == QLatin1String("2"))
                c.VerticalAlignment = VAlign::Bottom;
            else
                ctx.Fail(QStringLiteral("縦位置 %1 は使えません").arg(v));
        } else if (k == QLatin1String("condense")) {
            c.AlignmentCode = 1;
        } else if (k == QLatin1String("wrap")) {
            c.WordWrap = v.isEmpty() || v == QLatin1String("1");
        } else if (k == QLatin1String("hidden")) {
            c.Visible = false;
        } else if (k == QLatin1String("visible")) {
            c.Visible = v != QLatin1String("0");
        } else if (k == QLatin1String("padding")) {
            c.Padding = ctx.Size(v, QStringLiteral("padding"));
        } else if (k == QLatin1String("border")) {
            ApplyBorder(ctx, c, v);
        } else if (k == QLatin1String("bordercolor")) {
            c.BorderColor = ParseColor(ctx, v);
        } else if (k == QLatin1String("weight")) {
            bool ok = false;
            c.LineWeight = v.toInt(&ok);
            if (!ok || c.LineWeight < 1)
                ctx.Fail(QStringLiteral("線の太さ %1 は使えません").arg(v));
        } else if (k == QLatin1String("style")) {
            c.LineStyle = ParseStyle(ctx, v);
        } else if (k == QLatin1String("color")) {
            if (c.Kind == ControlKind::Line || c.Kind == ControlKind::Shape)
                c.LineColor = ParseColor(ctx, v);
            else
                c.ForeColor = ParseColor(ctx, v);
        } else if (k == QLatin1String("backcolor")) {
            c.BackColor = ParseColor(ctx, v);
        } else if (k == QLatin1String("shape")) {
            const QString t = v.toLower();
            if (t == QLatin1String("rect") || t == QLatin1String("rectangle"))
                c.Shape = ShapeKind::Rectangle;
            else if (t == QLatin1String("roundrect"))
                c.Shape = ShapeKind::RoundRect;
            else if (t == QLatin1String("ellipse"))
                c.Shape = ShapeKind::Ellipse;
            else
                ctx.Fail(QStringLiteral("図形 %1 は使えません").arg(v));
        } else if (k == QLatin1String("summary")) {
            const QString t = v.toLower();
            if (t == QLatin1String("pagetotal"))
                c.Summary = SummaryKind::PageTotal;
            else if (t == QLatin1String("subtotal"))
                c.Summary = SummaryKind::SubTotal;
            else if (t == QLatin1String("grandtotal"))
                c.Summary = SummaryKind::GrandTotal;
            else if (t == QLatin1String("pagenumber"))
                c.Summary = SummaryKind::PageNumber;
            else
                ctx.Fail(QStringLiteral("集計 %1 は使えません").arg(v));
        } else if (k == QLatin1String("picture")) {
            // Pictures are found beside the layout file only: the name cannot leave that folder.
            const QString name = QFileInfo(v).fileName();
            if (name != v || name.isEmpty())
                ctx.Fail(QStringLiteral("画像 %1 はレイアウトと同じフォルダに置きます").arg(v));
            QByteArray bytes;
            QImage img;
            // A file that cannot be read and one that holds no picture both leave img null, so the
            // one test below covers the two.
            if (FileSystem::ReadFileWhole(QDir(folder).filePath(name), &bytes))
                img.loadFromData(bytes);
            if (img.isNull())
                ctx.Fail(QStringLiteral("画像 %1 を読めません").arg(v));
            c.Picture = img;
        } else {
            ctx.Fail(QStringLiteral("設定 %1 は使えません").arg(k));
        }
    }
}

// Gives the kind of a section by its exact, case-sensitive name and sets level to its group
// number, or to 0 for a section outside the groups: GroupHeader2 is a group header of level 2.
SectionKind KindOfSection(const Ctx &ctx, const QString &name, int &level)
{
    level = 0;
    static const QRegularExpression group(QStringLiteral("^Group(Header|Footer)(\\d+)$"));
    const auto m = group.match(name);
    if (m.hasMatch()) {
        level = m.captured(2).toInt();
        // Levels count from 1. A number too large for an int reads as 0 and is refused here too.
        if (level < 1)
            ctx.Fail(QStringLiteral("セクション名 %1 は使えません").arg(name));
        return m.captured(1) == QLatin1String("Header") ? SectionKind::GroupHeader : SectionKind::GroupFooter;
    }
    if (name == QLatin1String("ReportHeader"))
        return SectionKind::ReportHeader;
    if (name == QLatin1String("PageHeader"))
        return SectionKind::PageHeader;
    if (name == QLatin1String("Detail"))
        return SectionKind::Detail;
    if (name == QLatin1String("PageFooter"))
        return SectionKind::PageFooter;
    if (name == QLatin1String("ReportFooter"))
        return SectionKind::ReportFooter;
    ctx.Fail(QStringLiteral("セクション名 %1 は使えません").arg(name));
}

// Matches a table heading without regard to case. The several spellings let lines and boxes stand
// in tables with headings of their own. An unknown heading is an error, so a mistyped column is
// not silently dropped.
Col ColumnOf(const Ctx &ctx, const QString &head)
{
    const QString h = head.trimmed().toLower();
    static const QHash<QString, Col> names{
        {QStringLiteral("#"), Col::Index},
        {QStringLiteral("name"), Col::Name},
        {QStringLiteral("control"), Col::Name},
        {QStringLiteral("kind"), Col::Kind},
        {QStringLiteral("datafield or caption"), Col::Content},
        {QStringLiteral("datafield / caption"), Col::Content},
        {QStringLiteral("text or binding"), Col::Content},
        {QStringLiteral("content"), Col::Content},
        {QStringLiteral("caption"), Col::Content},
        {QStringLiteral("datafield"), Col::Content},
        {QStringLiteral("left / x1"), Col::Left},
        {QStringLiteral("left"), Col::Left},
        {QStringLiteral("x1"), Col::Left},
        {QStringLiteral("top / y1"), Col::Top},
        {QStringLiteral("top"), Col::Top},
        {QStringLiteral("y1"), Col::Top},
        {QStringLiteral("width / x2"), Col::Width},
        {QStringLiteral("width"), Col::Width},
        {QStringLiteral("x2"), Col::Width},
        {QStringLiteral("height / y2"), Col::Height},
        {QStringLiteral("height"), Col::Height},
        {QStringLiteral("y2"), Col::Height},
        {QStringLiteral("size"), Col::Size},
        {QStringLiteral("pt"), Col::Size},
        {QStringLiteral("font"), Col::Size},
        {QStringLiteral("align"), Col::Align},
        {QStringLiteral("alignment"), Col::Align},
        {QStringLiteral("bold"), Col::Bold},
        {QStringLiteral("format"), Col::Format},
        {QStringLiteral("outputformat"), Col::Format},
        {QStringLiteral("props"), Col::Props},
    };
    const auto it = names.find(h);
    if (it == names.end())
        ctx.Fail(QStringLiteral("列名 %1 は使えません").arg(head));
    return *it;
}

ControlKind KindOfControl(const Ctx &ctx, const QString &cell)
{
    const QString t = cell.trimmed().toLower();
    if (t == QLatin1String("label"))
        return ControlKind::Label;
    if (t == QLatin1String("field") || t == QLatin1String("textbox"))
        return ControlKind::Field;
    if (t == QLatin1String("line"))
        return ControlKind::Line;
    if (t == QLatin1String("shape"))
        return ControlKind::Shape;
    if (t == QLatin1String("image") || t == QLatin1String("picture"))
        return ControlKind::Image;
    ctx.Fail(QStringLiteral("コントロールの種類 %1 は使えません").arg(cell));
}

// Reads a cell such as 10.5 bold face "MS Gothic". The parts may come in any order, and a cell
// without a number leaves the control's size as it was.
void ParseSizeCell(const Ctx &ctx, ReportControl &c, const QString &cell)
{
    QString rest = cell;
    static const QRegularExpression face(QStringLiteral("face\\s*\"([^\"]*)\""));
    const auto fm = face.match(rest);
    if (fm.hasMatch()) {
        c.FontName = fm.captured(1);
        // The face is cut out first, or a digit or the word bold in its name would be taken for
        // the size or the weight.
        rest.remove(fm.capturedStart(), fm.capturedLength());
    }
    static const QRegularExpression num(QStringLiteral("(\\d+(?:\\.\\d+)?)"));
    const auto nm = num.match(rest);
    if (nm.hasMatch())
        c.FontSize = nm.captured(1).toDouble();
    if (rest.contains(QLatin1String("bold"), Qt::CaseInsensitive))
        c.FontBold = true;
    // A size of 0 passes; any other must lie from 1 to 200.
    if (c.FontSize != 0 && (c.FontSize < 1 || c.FontSize > 200))
        ctx.Fail(QStringLiteral("文字の大きさ %1 は使えません").arg(cell));
}

// An empty cell means left, so the column may stay blank for most controls.
HAlign ParseAlign(const Ctx &ctx, const QString &cell)
{
    const QString t = cell.trimmed().toLower();
    if (t.isEmpty() || t == QLatin1String("left"))
        return HAlign::Left;
    if (t == QLatin1String("center") || t == QLatin1String("centre") || t == QLatin1String("centred") ||
        t == QLatin1String("centered"))
        return HAlign::Center;
    if (t == QLatin1String("right"))
        return HAlign::Right;
    ctx.Fail(QStringLiteral("配置 %1 は使えません").arg(cell));
}

// Anything else, an empty cell included, counts as no.
bool ParseFlag(const QString &cell)
{
    const QString t = cell.trimmed().toLower();
    return t == QLatin1String("bold") || t == QLatin1String("yes") || t == QLatin1String("true") ||
           t == QLatin1String("1") || t == QLatin1String("x");
}

// The rest of a directive line after its first word, without surrounding quotes.
QString Rest(const QString &line)
{
    // Only the first blank divides the line, so blanks inside the value stay as written.
    const int sp = line.indexOf(QRegularExpression(QStringLiteral("\\s")));
    if (sp < 0)
        return QString();
    QString r = line.mid(sp).trimmed();
    if (r.size() >= 2 && r.startsWith(QLatin1Char('"')) && r.endsWith(QLatin1Char('"')))
        r = r.mid(1, r.size() - 2);
    return r;
}

// One line of a layout, with the file and line it comes from (the lines of a part keep theirs).
struct SourceLine {
    // Parse copies file and line into its Ctx, so a message about a part's line names the part and
    // not the layout that includes it.
    QString text;
    QString file;
    int line = 0;
};

// The lines of a layout file with its include lines replaced by the lines of their parts.
// params: the values of the {Name} marks of an included part (null for the layout itself).
void ExpandIncludes(const QString &text, const QString &file, const QString &folder,
                    const QHash<QString, QString> *params, int depth, std::vector<SourceLine> &out)
{
    static const QRegularExpression mark(QStringLiteral("\\{([A-Za-z][A-Za-z0-9_]*)\\}"));
    // This Ctx serves error messages only. Units are read later, by Parse, over the joined lines.
    Ctx ctx;
    ctx.file = file;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        ctx.line = i + 1;
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString t = line.trimmed();
        // Marks are filled in parts only; in the layout itself braces stay as text. Comment lines
        // are left alone, so a part can mention a mark in a comment without needing a value for
        // it.
        if (params && !t.startsWith(QLatin1Char('#'))) {
            QString filled;
            int from = 0;
            // The marks are found in the line as it was, so a value that itself contains braces is
            // not filled again. With Name=Total, "{Name}Sum" becomes "TotalSum". The lookup uses
            // lower case because Words lower-cases the keys.
            for (auto it = mark.globalMatch(line); it.hasNext();) {
                const auto m = it.next();
                const auto value = params->constFind(m.captured(1).toLower());
                if (value == params->constEnd())
                    ctx.Fail(QStringLiteral("{%1} の値が include 行にありません").arg(m.captured(1)));
                filled += line.mid(from, m.capturedStart() - from) + *value;
                from = m.capturedEnd();
            }
            line = filled + line.mid(from);
        }
        // The test looks at the filled line, so a part can hand its own values on, as in: include
        // inner.txt Name={Name}. A nested part sees only the values of its own include line.
        const QString word = line.trimmed().section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
        if (word.compare(QLatin1String("include"), Qt::CaseInsensitive) != 0) {
            out.push_back({line, file, i + 1});
            continue;
        }
        const QString rest = Rest(line.trimmed());
        const QString name = rest.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
        if (name.isEmpty())
            ctx.Fail(QStringLiteral("include の部品名がありません"));
        // Parts are found beside the layout file only, as pictures are.
        if (QFileInfo(name).fileName() != name)
            ctx.Fail(QStringLiteral("部品 %1 はレイアウトと同じフォルダに置きます").arg(name));
        // The layout is depth 0 and its direct parts are depth 1, so parts nest at most eight
        // deep. This also stops a part that includes itself.
        if (depth >= 8)
            ctx.Fail(QStringLiteral("部品 %1 の include が深すぎます").arg(name));
        const QString partFile = QDir(folder).filePath(name);
        QByteArray part;
        if (!FileSystem::ReadFileWhole(partFile, &part))
            ctx.Fail(QStringLiteral("部品 %1 を読めません").arg(name));
        QHash<QString, QString> values; // by lower-case name, as Words gives them
        // A name given twice keeps its last value.
        for (const auto &[k, v] : Words(rest.mid(name.size())))
            values.insert(k, v);
        // The part's lines land in out at the place of the include line, which is not added
        // itself. The folder stays that of the layout, however deep the part.
        ExpandIncludes(QString::fromUtf8(part), partFile, folder, &values, depth + 1, out);
    }
}

// The control of a row of a section's table, its cells under the columns of the table's header
// row; names: the controls' names so far, which it joins.
ReportControl ControlOfRow(Ctx &ctx, const QStringList &cells, const std::vector<Col> &columns, const QString &folder,
                           QHash<QString, bool> &names)
{
    ReportControl c;
    // Positions and props are held as text until the whole row is read, because their meaning
    // depends on the kind and the columns may come in any order.
    QString content, props, left, top, width, height;
    bool haveKind = false;
    for (size_t k = 0; k < columns.size(); ++k) {
        // There must be a cell for each column; Parse has compared the counts before the call.
        const QString &cell = cells[static_cast<int>(k)];
        switch (columns[k]) {
        case Col::Index: break;
        case Col::Name: {
            // The name may be written in backticks, which are not part of it.
            QString n = cell;
            n.remove(QLatin1Char('`'));
            c.Name = n.trimmed();
            break;
        }
        case Col::Kind:
            c.Kind = KindOfControl(ctx, cell);
            haveKind = true;
            break;
        case Col::Content: content = cell; break;
        case Col::Left: left = cell; break;
        case Col::Top: top = cell; break;
        case Col::Width: width = cell; break;
        case Col::Height: height = cell; break;
        case Col::Size: ParseSizeCell(ctx, c, cell); break;
        case Col::Align: c.Alignment = ParseAlign(ctx, cell); break;
        // The cell only adds bold. A bold found in the size cell therefore stays, whichever of the
        // two columns comes first.
        case Col::Bold:
            if (ParseFlag(cell))
                c.FontBold = true;
            break;
        // Only quoted text counts as a pattern; a cell without quotes gives none.
        case Col::Format: c.OutputFormat = Quoted(cell); break;
        case Col::Props: props = cell; break;
        }
    }
    if (c.Name.isEmpty())
        ctx.Fail(QStringLiteral("コントロール名がありません"));
    if (!haveKind)
        ctx.Fail(QStringLiteral("%1 の種類がありません").arg(c.Name));
    // Names are unique over the whole layout and not just within a section, because FindControl
    // searches all sections by name alone. Only the keys of the hash matter.
    if (names.contains(c.Name))
        ctx.Fail(QStringLiteral("コントロール名 %1 が重複しています").arg(c.Name));
    names.insert(c.Name, true);

    // A position column missing from the table leaves empty text here, which Size refuses, so a
    // control needs all four. A line may run left or upwards, with X2 less than X1, while a box
    // with a negative width or height is refused.
    if (c.Kind == ControlKind::Line) {
        c.X1 = ctx.Size(left, QStringLiteral("X1"));
        c.Y1 = ctx.Size(top, QStringLiteral("Y1"));
        c.X2 = ctx.Size(width, QStringLiteral("X2"));
        c.Y2 = ctx.Size(height, QStringLiteral("Y2"));
    } else {
        c.Left = ctx.Size(left, QStringLiteral("Left"));
        c.Top = ctx.Size(top, QStringLiteral("Top"));
        c.Width = ctx.Size(width, QStringLiteral("Width"));
        c.Height = ctx.Size(height, QStringLiteral("Height"));
        if (c.Width < 0 || c.Height < 0)
            ctx.Fail(QStringLiteral("%1 の幅か高さが負です").arg(c.Name));
    }
    if (c.Kind == ControlKind::Label) {
        const QString q = Quoted(content);
        c.Caption = q.isNull() ? QString() : q;
    } else if (c.Kind == ControlKind::Field) {
        // Backticks bind the field to data. Only without a binding does quoted text become the
        // field's Text.
        c.DataField = Ticked(content);
        if (c.DataField.isEmpty()) {
            const QString q = Quoted(content);
            if (!q.isNull())
                c.Text = q;
        }
    }
    // Props come last, so they win over the Size and Bold columns and find the kind already set.
    if (!props.isEmpty())
        ApplyProps(ctx, c, props, folder);
    return c;
}

// A setting of the whole layout ("report", "font", "paper", ...) read into it; false for a word
// that is none.
bool ReadSetting(Ctx &ctx, ReportLayout &L, const QString &word, const QString &rest)
{
    // The word arrives in lower case but rest keeps its case, so values such as mm or portrait
    // match only in lower case.
    if (word == QLatin1String("report")) {
        L.Name = rest;
    } else if (word == QLatin1String("caption")) {
        L.Caption = rest;
    } else if (word == QLatin1String("document")) {
        L.DocumentName = rest;
    } else if (word == QLatin1String("font")) {
        L.FontName = rest;
    } else if (word == QLatin1String("fontsize")) {
        bool ok = false;
        L.FontSize = rest.toDouble(&ok);
        if (!ok || L.FontSize <= 0)
            ctx.Fail(QStringLiteral("fontsize %1 は使えません").arg(rest));
    } else if (word == QLatin1String("units")) {
        // The unit lives in Parse's ctx and holds from here on, even beyond the end of a part that
        // sets it. Sizes above this line have already been read in the earlier unit.
        if (rest == QLatin1String("mm"))
            ctx.mm = true;
        else if (rest == QLatin1String("twips"))
            ctx.mm = false;
        else
            ctx.Fail(QStringLiteral("units は twips か mm です"));
    } else if (word == QLatin1String("width")) {
        L.PrintWidth = ctx.Size(rest, QStringLiteral("width"));
    } else if (word == QLatin1String("paper")) {
        const QStringList p = rest.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        bool ok = false;
        L.PaperSize = p.value(0).toInt(&ok);
        if (!ok || L.PaperSize <= 0)
            ctx.Fail(QStringLiteral("paper %1 は使えません").arg(rest));
        // Width and height come together or not at all. A width of 210mm becomes 210 * 1440 / 25.4
        // = 11905.51, stored as 11906 twips.
        if (p.size() == 3) {
            L.PaperWidth = ctx.Size(p[1], QStringLiteral("paper width"));
            L.PaperHeight = ctx.Size(p[2], QStringLiteral("paper height"));
        } else if (p.size() != 1) {
            ctx.Fail(QStringLiteral("paper は コード [幅 高さ] です"));
        }
    } else if (word == QLatin1String("orientation")) {
        if (rest == QLatin1String("portrait") || rest == QLatin1String("1"))
            L.Orientation = 1;
        else if (rest == QLatin1String("landscape") || rest == QLatin1String("2"))
            L.Orientation = 2;
        else
            ctx.Fail(QStringLiteral("orientation は portrait か landscape です"));
    } else if (word == QLatin1String("margins")) {
        const QStringList p = rest.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (p.size() != 4)
            ctx.Fail(QStringLiteral("margins は 上 下 左 右 の 4 つです"));
        L.TopMargin = ctx.Size(p[0], QStringLiteral("top margin"));
        L.BottomMargin = ctx.Size(p[1], QStringLiteral("bottom margin"));
        L.LeftMargin = ctx.Size(p[2], QStringLiteral("left margin"));
        L.RightMargin = ctx.Size(p[3], QStringLiteral("right margin"));
    } else {
        // This is not an error yet: Parse goes on to test the word for a section line.
        return false;
    }
    return true;
}

// A section line after its word: the section's name and settings.
ReportSection SectionOfLine(Ctx &ctx, const ReportLayout &L, const QString &rest)
{
    const auto words = Words(rest);
    // The first word must be a bare name. "section height=300" is refused, because its first word
    // carries a value.
    if (words.isEmpty() || !words[0].second.isNull())
        ctx.Fail(QStringLiteral("section の名前がありません"));
    ReportSection s;
    // The name is cut from the line again because Words has lower-cased it, and section names are
    // case-sensitive.
    s.Name = rest.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
    s.Kind = KindOfSection(ctx, s.Name, s.GroupLevel);
    // The new section is not in L yet, so a hit here is an earlier section of the same name.
    if (L.SectionIndex(s.Name) >= 0)
        ctx.Fail(QStringLiteral("セクション %1 が重複しています").arg(s.Name));
    for (int w = 1; w < words.size(); ++w) {
        const auto &[k, v] = words[w];
        if (k == QLatin1String("height")) {
            s.Height = ctx.Size(v, QStringLiteral("height"));
            if (s.Height < 0)
                ctx.Fail(QStringLiteral("高さが負です"));
        } else if (k == QLatin1String("key")) {
            s.DataField = v;
        } else if (k == QLatin1String("newpage")) {
            if (v == QLatin1String("before"))
                s.NewPage = NewPageMode::Before;
            else if (v == QLatin1String("after"))
                s.NewPage = NewPageMode::After;
            else if (v == QLatin1String("both"))
                s.NewPage = NewPageMode::BeforeAfter;
            else if (v == QLatin1String("none"))
                s.NewPage = NewPageMode::None;
            else
                ctx.Fail(QStringLiteral("newpage %1 は使えません").arg(v));
        } else if (k == QLatin1String("repeat")) {
            if (v == QLatin1String("onpage"))
                s.Repeat = RepeatStyle::OnPage;
            else if (v == QLatin1String("none"))
                s.Repeat = RepeatStyle::None;
            else
                ctx.Fail(QStringLiteral("repeat %1 は使えません").arg(v));
        } else if (k == QLatin1String("grow")) {
            // This setting, like visible below, is on unless its value is 0, also when it has no
            // value.
            s.CanGrow = v.isNull() || v != QLatin1String("0");
        } else if (k == QLatin1String("visible")) {
            s.Visible = v != QLatin1String("0");
        } else {
            ctx.Fail(QStringLiteral("セクションの設定 %1 は使えません").arg(k));
        }
    }
    // The two checks look at the resulting values, not at the words used: repeat=none may stand on
    // any section. A group header without a key is accepted.
    if (!s.DataField.isEmpty() && s.Kind != SectionKind::GroupHeader)
        ctx.Fail(QStringLiteral("key はグループヘッダーにだけ付けられます"));
    if (s.Repeat != RepeatStyle::None && s.Kind != SectionKind::GroupHeader)
        ctx.Fail(QStringLiteral("repeat はグループヘッダーにだけ付けられます"));
    return s;
}

// The faults of the whole file, told at its last line: no Detail section, a group header without
// its footer or levels with gaps.
void CheckWhole(Ctx &ctx, const ReportLayout &L, const QString &text, const QString &fileName)
{
    // After the last line ctx may still point into a part, so it is set back to the layout file
    // itself, at its last line that is not blank.
    ctx.file = fileName;
    ctx.line = 1;
    const QStringList own = text.split(QLatin1Char('\n'));
    for (int i = own.size() - 1; i >= 0; --i)
        if (!own[i].trimmed().isEmpty()) {
            ctx.line = i + 1;
            break;
        }
    if (L.SectionIndex(QStringLiteral("Detail")) < 0)
        ctx.Fail(QStringLiteral("Detail セクションがありません"));
    // Every group header has its footer and the levels run 1..n without gaps.
    const int levels = L.GroupLevels();
    // The count is the highest level that a header or a footer names, so a lone GroupFooter3 makes
    // the loop ask for levels 1 and 2 as well and fail at the first incomplete pair. Without
    // groups it is 0 and nothing is asked.
    for (int g = 1; g <= levels; ++g) {
        if (L.SectionIndex(QStringLiteral("GroupHeader%1").arg(g)) < 0 ||
            L.SectionIndex(QStringLiteral("GroupFooter%1").arg(g)) < 0)
            ctx.Fail(QStringLiteral("GroupHeader%1 と GroupFooter%1 は対で置きます").arg(g));
    }
}

} // namespace

// The bytes are read as UTF-8. The path goes along because error messages name it and because
// parts and pictures are looked for in its folder.
ReportLayout ReportLayout::Load(const QString &path)
{
    QByteArray text;
    if (!FileSystem::ReadFileWhole(path, &text))
        AppError::RaiseApp(QStringLiteral("レイアウト %1 を開けません。").arg(path), QStringLiteral("ReportLayout"));
    return Parse(QString::fromUtf8(text), path);
}

// Builds a layout from text, which need not come from Load. fileName matters even then, as its
// folder is where includes and pictures are found.
ReportLayout ReportLayout::Parse(const QString &text, const QString &fileName)
{
    ReportLayout L;
    L.SourceFile = fileName;
    const QString folder = QFileInfo(fileName).absolutePath();
    Ctx ctx;
    ctx.file = fileName;

    // The state of the pass: the columns of the current table, the section that takes its rows,
    // whether a separator row is due, and the control names used so far.
    std::vector<Col> columns;
    ReportSection *section = nullptr;
    bool expectSeparator = false;
    QHash<QString, bool> names;

    std::vector<SourceLine> lines;
    // Includes are resolved before any line is interpreted, so a table may begin in the layout and
    // go on in a part.
    ExpandIncludes(text, fileName, folder, nullptr, 0, lines);
    for (size_t i = 0; i < lines.size(); ++i) {
        ctx.file = lines[i].file;
        ctx.line = lines[i].line;
        const QString t = lines[i].text.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char('#')))
            continue;

        if (t.startsWith(QLatin1Char('|'))) {
            const QStringList cells = SplitRow(t);
            // The row after a header ends here. It holds no control, but it must contain "---".
            if (expectSeparator) {
                expectSeparator = false;
                if (!t.contains(QLatin1String("---")))
                    ctx.Fail(QStringLiteral("見出し行の次に |---| の行がありません"));
                continue;
            }
            // A header row is a row followed by a separator row.
            const bool isHeader = i + 1 < lines.size() && lines[i + 1].text.trimmed().startsWith(QLatin1String("|-"));
            // The separator must be the very next line and begin with "|-". With a blank or
            // comment line between the two, the header would be read as a control row.
            if (isHeader) {
                // A new header replaces the old columns, so one section can hold several tables,
                // for example one for lines and one for boxes.
                columns.clear();
                for (const QString &h : cells)
                    columns.push_back(ColumnOf(ctx, h));
                expectSeparator = true;
                continue;
            }
            if (!section)
                ctx.Fail(QStringLiteral("section 行より前にコントロールがあります"));
            if (columns.empty())
                ctx.Fail(QStringLiteral("見出し行がありません"));
            // ControlOfRow indexes the cells by column, so the counts must agree first. A bar
            // outside quotes and backticks in a caption shows up here as an extra column.
            if (cells.size() != static_cast<int>(columns.size()))
                ctx.Fail(QStringLiteral("列の数が見出しと違います (%1 列、見出しは %2 列)")
                             .arg(cells.size())
                             .arg(columns.size()));
            section->Controls.push_back(ControlOfRow(ctx, cells, columns, folder, names));
            continue;
        }

        // Directive words may be written in any case; their values go on unchanged.
        const QString word = t.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).toLower();
        const QString rest = Rest(t);
        if (ReadSetting(ctx, L, word, rest))
            continue;
        if (word != QLatin1String("section"))
            ctx.Fail(QStringLiteral("行 %1 を読めません").arg(t));
        L.Sections.push_back(SectionOfLine(ctx, L, rest));
        // Adding a section can move the vector's elements, so the pointer is taken anew after each
        // push_back; an older one must not be used. Clearing the columns makes each section bring
        // its own header row.
        section = &L.Sections.back();
        columns.clear();
    }
    CheckWhole(ctx, L, text, fileName);
    return L;
}

// Names compare exactly, and -1 means there is none. SectionOfLine calls this while the layout is
// still growing, to find duplicates, and CheckWhole when it is complete.
int ReportLayout::SectionIndex(const QString &name) const
{
    for (size_t i = 0; i < Sections.size(); ++i)
        if (Sections[i].Name == name)
            return static_cast<int>(i);
    return -1;
}

// Looks for a control in all sections by exact name. section and control are set only on success;
// on false they keep what the caller put in. Names are unique in a parsed layout, so there the
// first match is the only one.
bool ReportLayout::FindControl(const QString &name, int &section, int &control) const
{
    for (size_t s = 0; s < Sections.size(); ++s)
        for (size_t c = 0; c < Sections[s].Controls.size(); ++c)
            if (Sections[s].Controls[c].Name == name) {
                section = static_cast<int>(s);
                control = static_cast<int>(c);
                return true;
            }
    return false;
}

// Gives the highest group level of any header or footer, or 0 without groups. It is a maximum and
// not a count: until CheckWhole has passed, levels below it may be missing.
int ReportLayout::GroupLevels() const
{
    int n = 0;
    for (const ReportSection &s : Sections)
        if (s.Kind == SectionKind::GroupHeader || s.Kind == SectionKind::GroupFooter)
            n = std::max(n, s.GroupLevel);
    return n;
}
