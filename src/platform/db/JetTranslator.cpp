/*
 * Turns one statement of the Jet dialect into SQLite's by cutting it into tokens, editing the
 * token list in passes and writing it out again. Run picks the passes by the first word: those for
 * one kind of statement come first, while the words are still Jet's, then the renaming of
 * functions, TOP, column names and &. The passes share one vector and address it by index, so code
 * that inserts or erases must correct the indices it still holds. A SELECT ... INTO and a change
 * of column type are described in JetStatement's fields. StorageType and DateLiteralText serve the
 * passes, while AdoTypeOf turns a declared type into an ADO type and size.
 */
#include "JetTranslator.h"

#include "platform/runtime/AppError.h"

#include "Recordset.h"

#include <QDate>
#include <QStringList>
#include <QTime>
#include <cstdio>
#include <vector>

namespace {

const QString kSource = QStringLiteral("JetTranslator");

[[noreturn]] void SyntaxError(const QString &what) { AppError::Raise(ERR_DB, what, kSource); }

// Kind of a token. The passes test the kind before the text, so a bracketed [From] is a Name that
// never matches the keyword FROM, and an & inside quotes is not the operator.
enum class K : unsigned char {
    Ident, // word: keyword, function or unbracketed name
    Name,  // [bracketed name]: the text between the brackets
    Str,   // '...' with doubled quotes, kept as written
    DStr,  // "..." (a text literal in Jet): the text between the quotes
    Date,  // #...#: replacement holds the SQLite literal
    Num,
    Op,
    LP,
    RP,
    Comma,
    Dot,
    Semi,
    Ext, // [;database=...]: replacement holds the file path
};

// One piece of the statement. Its text is a slice of the source until a pass sets both r and hasR.
// Generic also reads hasR as "already dealt with" and leaves such a word alone.
struct Tok {
    explicit Tok(K kind = K::Op) : k(kind) {}
    K k;
    bool sp = false;  // blank before it
    // A Str slice includes its quotes, while Name and DStr slices leave out their delimiters,
    // which Emit writes anew.
    int s = 0, n = 0; // slice of the source
    QString r;        // replacement text (used when hasR)
    bool hasR = false;
};

// Serves a single statement. It holds references to the source text and to the token buffer, so
// both must outlive it, and the constructor throws away the tokens of the statement before.
class Translator {
public:
    Translator(const QString &src, std::vector<Tok> &buffer) : m_src(src), t(buffer) { t.clear(); }
    JetStatement Run();

private:
    const QString &m_src;
    std::vector<Tok> &t; // kept between statements: no allocation per statement
    // Set by Tokenize so that Run can skip the passes over SELECT lists and & when the statement
    // has none. A new pass that adds such a token must set the flag itself.
    bool m_hasSelect = false, m_hasAmp = false;

    void Tokenize();
    // The view borrows from r or from the source text. Take a copy, as NameOf does, before the
    // token is overwritten or erased.
    QStringView View(const Tok &x) const { return x.hasR ? QStringView(x.r) : QStringView(m_src).mid(x.s, x.n); }
    // False past the end of the list, so callers may look ahead with i + 1 or i + 2 without
    // checking the size first.
    bool Is(size_t i, const char *kw) const { return i < t.size() && t[i].k == K::Ident && EqualsWord(View(t[i]), kw); }
    // An ASCII keyword without regard to case (keywords are ASCII; names may not be).
    static bool EqualsWord(QStringView v, const char *kw)
    {
        // Compares in place, with no upper-case copy. Only a to z are folded, and the length test
        // at the end keeps SELECTED from matching SELECT.
        qsizetype n = 0;
        for (; kw[n]; ++n) {
            if (n >= v.size())
                return false;
            char16_t c = v[n].unicode();
            if (c >= u'a' && c <= u'z')
                c -= 32;
            const char k = kw[n];
            if (c != char16_t((k >= 'a' && k <= 'z') ? k - 32 : k))
                return false;
        }
        return n == v.size();
    }
    bool IsOp(size_t i, const char *op) const
    {
        return i < t.size() && t[i].k == K::Op && View(t[i]) == QLatin1String(op);
    }
    bool IsNameTok(size_t i) const { return i < t.size() && (t[i].k == K::Ident || t[i].k == K::Name); }
    QString NameOf(size_t i) const { return View(t[i]).toString(); }
    size_t MatchParen(size_t i) const;
    // Makes a word that is not in the source. It may hold several words in one token, as
    // ColumnType does with a stored type.
    static Tok Word(const QString &text, bool sp = true)
    {
        Tok x(K::Ident);
        x.sp = sp;
        x.r = text;
        x.hasR = true;
        return x;
    }
    static Tok Punct(K k, const QString &text)
    {
        Tok x{k};
        x.r = text;
        x.hasR = true;
        return x;
    }
    bool IsBoundaryKeyword(size_t i) const;

    void SelectInto(JetStatement &st);
    void RejectExternal() const;
    void DeleteStar();
    void CreateTable();
    void ColumnType(size_t typeAt, size_t end);
    void CreateIndex();
    void DropIndex();
    bool AlterTable(JetStatement &st);
    void Generic();
    void Top();
    void NameExpressions();
    void Concatenation();
    QString Emit() const;
};

// Every character from U+0080 up may start a name, so Japanese table and column names work without
// brackets.
bool IsIdentStart(QChar c) { return c.isLetter() || c == u'_' || c.unicode() >= 0x80; }

bool IsIdentPart(QChar c) { return IsIdentStart(c) || c.isDigit() || c == u'$'; }

// Cuts the source into tokens from left to right. Blanks are no tokens; they are remembered in sp
// of the token that follows. Quoted, bracketed and # parts are closed off here, so no later pass
// can take their contents for keywords or operators.
void Translator::Tokenize()
{
    const QString &s = m_src;
    const int len = s.size();
    bool sp = false;
    int i = 0;
    while (i < len) {
        const QChar c = s[i];
        // The ideographic space U+3000 does not separate words: IsIdentStart accepts it, so it
        // becomes part of a name.
        if (c.isSpace() && c != QChar(0x3000)) {
            sp = true;
            ++i;
            continue;
        }
        Tok x(K::Op);
        x.sp = sp;
        x.s = i;
        sp = false;
        if (c == u'\'' || c == u'"') {
            int j = i + 1;
            for (;;) {
                if (j >= len)
                    SyntaxError(QStringLiteral("文字列が閉じられていません。"));
                // Two quotes in a row stand for one inside the text, so the scan goes on after
                // them. In 'it''s' the middle pair is stepped over and the last quote ends the
                // token.
                if (s[j] == c) {
                    if (j + 1 < len && s[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // SQLite reads single-quoted text as it stands, so the slice keeps its quotes. Double
            // quotes mark a name in SQLite, so only the inner text is kept and Emit quotes it
            // again as a literal.
            if (c == u'\'') {
                x.k = K::Str;
                x.n = j + 1 - i;
            } else {
                x.k = K::DStr;
                x.s = i + 1;
                x.n = j - i - 1;
            }
            i = j + 1;
        } else if (c == u'[') {
            const int j = s.indexOf(u']', i + 1);
            if (j < 0)
                SyntaxError(QStringLiteral("名前の角かっこが閉じられていません。"));
            x.k = K::Name;
            x.s = i + 1;
            x.n = j - i - 1;
            if (x.n > 0 && s[i + 1] == u';') {
                // [;database=path]: a table of another database file.
                x.k = K::Ext;
                // x.n counts the leading ';', so the n - 1 characters from i + 2 are the rest of
                // the content. Keys other than database are passed over, and if database occurs
                // twice the last one wins.
                const QStringList parts = s.mid(i + 2, x.n - 1).split(u';');
                for (const QString &part : parts) {
                    const int eq = part.indexOf(u'=');
                    if (eq > 0 &&
                        part.left(eq).trimmed().compare(QLatin1String("database"), Qt::CaseInsensitive) == 0) {
                        x.r = part.mid(eq + 1).trimmed();
                        x.hasR = true;
                    }
                }
                if (!x.hasR)
                    SyntaxError(QStringLiteral("外部データベースの指定にファイル名がありません。"));
            }
            i = j + 1;
        } else if (c == u'#') {
            const int j = s.indexOf(u'#', i + 1);
            if (j < 0)
                SyntaxError(QStringLiteral("日付の構文エラーです。"));
            // An empty answer means that the text is no valid date. Otherwise the literal becomes
            // quoted text: #3/5/2024# gives '2024/03/05'.
            const QString text = JetTranslator::DateLiteralText(s.mid(i + 1, j - i - 1));
            if (text.isEmpty())
                SyntaxError(QStringLiteral("日付の構文エラーです。"));
            x.k = K::Date;
            x.r = QLatin1Char('\'') + text + QLatin1Char('\'');
            x.hasR = true;
            i = j + 1;
        } else if ((c >= u'0' && c <= u'9') || (c == u'.' && i + 1 < len && s[i + 1] >= u'0' && s[i + 1] <= u'9')) {
            int j = i;
            while (j < len && s[j] >= u'0' && s[j] <= u'9')
                ++j;
            if (j < len && s[j] == u'.') {
                ++j;
                while (j < len && s[j] >= u'0' && s[j] <= u'9')
                    ++j;
            }
            // An e belongs to the number only when digits follow, with or without a sign: 1e5 and
            // 1E-3 are one token each, while in 1em the number ends after the 1 and em is read as
            // a word.
            if (j < len && (s[j] == u'e' || s[j] == u'E')) {
                int k = j + 1;
                if (k < len && (s[k] == u'+' || s[k] == u'-'))
                    ++k;
                if (k < len && s[k] >= u'0' && s[k] <= u'9') {
                    while (k < len && s[k] >= u'0' && s[k] <= u'9')
                        ++k;
                    j = k;
                }
            }
            x.k = K::Num;
            x.n = j - i;
            i = j;
        } else if (IsIdentStart(c)) {
            int j = i + 1;
            while (j < len && IsIdentPart(s[j]))
                ++j;
            x.k = K::Ident;
            x.n = j - i;
            i = j;
        } else {
            x.n = 1;
            switch (c.unicode()) {
            case '(': x.k = K::LP; break;
            case ')': x.k = K::RP; break;
            case ',': x.k = K::Comma; break;
            case '.': x.k = K::Dot; break;
            case ';': x.k = K::Semi; break;
            // Comparison operators of two characters must stay one token. As two tokens they would
            // come out of Emit with a blank between them, which SQLite does not accept.
            case '<':
                if (i + 1 < len && (s[i + 1] == u'>' || s[i + 1] == u'='))
                    x.n = 2;
                break;
            case '>':
            case '!':
                if (i + 1 < len && s[i + 1] == u'=')
                    x.n = 2;
                break;
            case '|':
                // SQLite's own concatenation passes through (Jet has no such operator).
                if (i + 1 < len && s[i + 1] == u'|')
                    x.n = 2;
                break;
            default: break;
            }
            i += x.n;
        }
        if (x.k == K::Ident && x.n == 6 && EqualsWord(QStringView(s).mid(x.s, 6), "SELECT"))
            m_hasSelect = true;
        else if (x.k == K::Op && s[x.s] == u'&')
            m_hasAmp = true;
        t.push_back(std::move(x));
    }
}

// Index of the parenthesis that closes the one at i, counting nested pairs. Answers t.size() when
// it is never closed, so a caller that adds 1 to the result has to limit it before using it as an
// index.
size_t Translator::MatchParen(size_t i) const
{
    int depth = 0;
    for (size_t j = i; j < t.size(); ++j) {
        if (t[j].k == K::LP)
            ++depth;
        else if (t[j].k == K::RP && --depth == 0)
            return j;
    }
    return t.size();
}

// Words at which an operand of & ends. Generic has to run first: it turns the function Left(a, 1)
// into jet_left(a, 1), which matches nothing here, while under its old name LEFT would cut the
// operand short.
bool Translator::IsBoundaryKeyword(size_t i) const
{
    static const char *const kws[] = {
        "AND",    "OR",     "NOT",    "XOR",  "EQV",   "IMP",   "LIKE",     "IS",    "IN",     "BETWEEN",
        "SELECT", "FROM",   "WHERE",  "ON",   "AS",    "THEN",  "ELSE",     "WHEN",  "END",    "CASE",
        "SET",    "VALUES", "HAVING", "BY",   "ORDER", "GROUP", "UNION",    "ALL",   "JOIN",   "INNER",
        "LEFT",   "RIGHT",  "OUTER",  "INTO", "DESC",  "ASC",   "DISTINCT", "LIMIT", "ESCAPE", "EXISTS",
    };
    if (t[i].k != K::Ident)
        return false;
    for (const char *kw : kws)
        if (Is(i, kw))
            return true;
    return false;
}

// IN followed directly by a text names a database file. The list form IN ('a', 'b') has a
// parenthesis in between and passes.
void Translator::RejectExternal() const
{
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].k == K::Ext || (Is(i, "IN") && i + 1 < t.size() && t[i + 1].k == K::Str))
            SyntaxError(QStringLiteral("他のデータベースのテーブルは SELECT ... INTO でのみ読めます。"));
    }
}

// SELECT ... INTO target FROM source: the INTO part is taken out; a source in another
// database file ([;database=path].[t] or FROM t IN 'path') becomes SourceDatabase.
void Translator::SelectInto(JetStatement &st)
{
    // Only an INTO outside all parentheses names the target. Without one this is a plain SELECT,
    // which may not read from another database file.
    int depth = 0;
    size_t into = t.size();
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].k == K::LP)
            ++depth;
        else if (t[i].k == K::RP)
            --depth;
        else if (depth == 0 && Is(i, "INTO")) {
            into = i;
            break;
        }
    }
    if (into == t.size()) {
        RejectExternal();
        return;
    }
    if (!IsNameTok(into + 1))
        SyntaxError(QStringLiteral("SELECT ... INTO の後にテーブル名がありません。"));
    // The target's name is copied before the erase below removes INTO and the name. What remains
    // is a plain SELECT that goes through the other passes, and the target is found only in Table.
    st.Type = JetStatement::SelectInto;
    st.Table = NameOf(into + 1);
    if (Is(into + 2, "IN"))
        SyntaxError(QStringLiteral("他のデータベースへの SELECT ... INTO はできません。"));
    t.erase(t.begin() + into, t.begin() + into + 2);

    QString path;
    // Several tables may come from the same file, but the paths are compared exactly, so two
    // spellings of one path count as two databases.
    auto setPath = [&](const QString &p) {
        if (!path.isEmpty() && path != p)
            SyntaxError(QStringLiteral("SELECT ... INTO で読めるのは一つのデータベースだけです。"));
        path = p;
    };
    for (size_t i = 0; i < t.size();) {
        if (t[i].k == K::Ext) {
            setPath(t[i].r);
            // The dot goes with the path: [;database=C:\data.mdb].[t] leaves [t]. i is not
            // advanced, because the next token has moved into its place.
            const size_t n = (i + 1 < t.size() && t[i + 1].k == K::Dot) ? 2 : 1;
            t.erase(t.begin() + i, t.begin() + i + n);
            if (i < t.size())
                t[i].sp = true;
            continue;
        }
        if (Is(i, "IN") && i + 1 < t.size() && t[i + 1].k == K::Str) {
            // The Str slice still has its outer quotes and doubled inner ones, which are no part
            // of a path: 'C:\it''s.mdb' becomes C:\it's.mdb.
            QString p = View(t[i + 1]).toString();
            p = p.mid(1, p.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
            setPath(p);
            t.erase(t.begin() + i, t.begin() + i + 2);
            continue;
        }
        ++i;
    }
    st.SourceDatabase = path;
}

// DELETE * FROM t, DELETE t.* FROM t: SQLite names no columns.
void Translator::DeleteStar()
{
    // With from > 1 something stands between DELETE and FROM, and exactly that is erased: DELETE
    // t.* FROM t becomes DELETE FROM t. A statement without FROM is left as it is.
    size_t from = 1;
    while (from < t.size() && !Is(from, "FROM"))
        ++from;
    if (from < t.size() && from > 1)
        t.erase(t.begin() + 1, t.begin() + from);
}

// One column type (tokens [typeAt, end) of a column definition) in the stored form.
void Translator::ColumnType(size_t typeAt, size_t end)
{
    // A definition whose name is not followed by a word has no type to translate and stays as it
    // is.
    if (typeAt >= end || t[typeAt].k != K::Ident)
        return;
    size_t typeEnd = typeAt + 1;
    // Two-word types.
    if (Is(typeAt, "LONG") && (Is(typeAt + 1, "TEXT") || Is(typeAt + 1, "BINARY")))
        ++typeEnd;
    if (Is(typeAt, "DOUBLE") && Is(typeAt + 1, "PRECISION"))
        ++typeEnd;
    // The size in parentheses belongs to the type. The limit to end also covers a parenthesis that
    // is never closed.
    if (typeEnd < end && t[typeEnd].k == K::LP)
        typeEnd = std::min(MatchParen(typeEnd) + 1, end);
    // Blanks are kept only in front of words, which gives the spelling StorageType compares: TEXT
    // ( 50 ) becomes TEXT(50), and LONG TEXT keeps its single blank however many were written.
    QString jetType;
    for (size_t i = typeAt; i < typeEnd; ++i) {
        if (i > typeAt && t[i].sp && t[i].k == K::Ident)
            jetType += QLatin1Char(' ');
        jetType += (t[i].k == K::Name) ? NameOf(i) : View(t[i]).toString();
    }
    const QString stored = JetTranslator::StorageType(jetType);
    const bool counter = stored.contains(QLatin1String("AUTOINCREMENT"));
    t.erase(t.begin() + typeAt, t.begin() + typeEnd);
    end -= typeEnd - typeAt;
    // The stored type goes in as one token, even INTEGER PRIMARY KEY AUTOINCREMENT, so the search
    // for PRIMARY below cannot find it. As a replaced token it is also skipped by Generic, which
    // would otherwise take INT(4) for a call.
    t.insert(t.begin() + typeAt, Word(stored));
    ++end;
    // The rest of the definition: Jet's WITH COMPRESSION goes; a counter carries its own key.
    for (size_t i = typeAt + 1; i < end;) {
        if (Is(i, "WITH") && (Is(i + 1, "COMPRESSION") || Is(i + 1, "COMP"))) {
            t.erase(t.begin() + i, t.begin() + i + 2);
            end -= 2;
            continue;
        }
        // SQLite refuses a second primary key, so the written one goes, together with its
        // constraint name. For id COUNTER CONSTRAINT pk PRIMARY KEY the type is at 1 and PRIMARY
        // at 4 when counting from id; CONSTRAINT is found at 2, and tokens 2 to 5 are erased.
        if (counter && Is(i, "PRIMARY") && Is(i + 1, "KEY")) {
            size_t from = i;
            if (from >= typeAt + 3 && Is(from - 2, "CONSTRAINT"))
                from -= 2;
            t.erase(t.begin() + from, t.begin() + i + 2);
            end -= i + 2 - from;
            i = from;
            continue;
        }
        ++i;
    }
}

// Goes through the definitions between the outer parentheses and has each column's type rewritten
// in place. A CREATE TABLE without a parenthesis is left alone.
void Translator::CreateTable()
{
    size_t open = 0;
    while (open < t.size() && t[open].k != K::LP)
        ++open;
    if (open >= t.size())
        return;
    size_t close = MatchParen(open);
    size_t defStart = open + 1;
    for (;;) {
        // A definition runs to the next comma at depth 1.
        size_t defEnd = defStart;
        int depth = 0;
        while (defEnd < close) {
            if (t[defEnd].k == K::LP)
                ++depth;
            else if (t[defEnd].k == K::RP)
                --depth;
            else if (depth == 0 && t[defEnd].k == K::Comma)
                break;
            ++defEnd;
        }
        // A definition that starts with one of these words is a table constraint and has no type.
        // A column with such a name in brackets is a Name token, so it is still treated as a
        // column.
        const bool constraint = Is(defStart, "CONSTRAINT") || Is(defStart, "PRIMARY") || Is(defStart, "UNIQUE") ||
                                Is(defStart, "FOREIGN") || Is(defStart, "CHECK");
        if (!constraint && IsNameTok(defStart)) {
            const std::ptrdiff_t before = static_cast<std::ptrdiff_t>(t.size());
            ColumnType(defStart + 1, defEnd);
            // ColumnType shortens the list, so both ends move by the difference. In CREATE TABLE t
            // (a TEXT(50), b LONG) the four tokens of TEXT(50) become one: the comma moves from 9
            // to 6 and the closing parenthesis from 12 to 9. The difference is negative here,
            // hence the signed type.
            const std::ptrdiff_t grown = static_cast<std::ptrdiff_t>(t.size()) - before;
            defEnd = static_cast<size_t>(static_cast<std::ptrdiff_t>(defEnd) + grown);
            close = static_cast<size_t>(static_cast<std::ptrdiff_t>(close) + grown);
        }
        if (defEnd >= close)
            break;
        defStart = defEnd + 1;
    }
}

// CREATE [UNIQUE] INDEX n ON t (c, ...) [WITH PRIMARY | DISALLOW NULL | IGNORE NULL]
void Translator::CreateIndex()
{
    // The options are recognised by a WITH right after a closing parenthesis, and everything from
    // there to the end of the statement is cut.
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].k == K::RP && Is(i + 1, "WITH")) {
            t.erase(t.begin() + i + 1, t.end());
            return;
        }
    }
}

// DROP INDEX n ON t: SQLite's index names belong to the database.
void Translator::DropIndex()
{
    // DROP INDEX ix ON t becomes DROP INDEX ix; without ON nothing changes.
    for (size_t i = 2; i < t.size(); ++i) {
        if (Is(i, "ON")) {
            t.erase(t.begin() + i, t.end());
            return;
        }
    }
}

// ALTER TABLE t ALTER [COLUMN] c type [NOT NULL] (answers true), or ADD [COLUMN] c type.
bool Translator::AlterTable(JetStatement &st)
{
    // True means that the statement is fully described by Table, Column, ColumnType and NotNull,
    // and Run returns it without setting Sql. False lets the tokens, with an added column's type
    // already rewritten, go on through the other passes.
    if (!Is(1, "TABLE") || !IsNameTok(2))
        return false;
    size_t i = 3;
    if (Is(i, "ALTER")) {
        ++i;
        if (Is(i, "COLUMN"))
            ++i;
        if (!IsNameTok(i) || i + 1 >= t.size())
            SyntaxError(QStringLiteral("ALTER COLUMN の列名か型がありません。"));
        st.Type = JetStatement::AlterColumn;
        st.Table = NameOf(2);
        st.Column = NameOf(i);
        size_t end = t.size();
        // The NULL part is taken off from the back, so that only the type is left between the
        // column name and end. A bare NULL is dropped and leaves NotNull as it was.
        if (Is(end - 2, "NOT") && Is(end - 1, "NULL")) {
            st.NotNull = true;
            end -= 2;
        } else if (Is(end - 1, "NULL")) {
            end -= 1;
        }
        QString jetType;
        for (size_t j = i + 1; j < end; ++j) {
            if (j > i + 1 && t[j].sp && t[j].k == K::Ident)
                jetType += QLatin1Char(' ');
            jetType += View(t[j]).toString();
        }
        st.ColumnType = JetTranslator::StorageType(jetType);
        // A counter is known only by this word in StorageType's answer. ColumnType tests for the
        // same word, so a change of that text has to be made in all three places.
        if (st.ColumnType.contains(QLatin1String("AUTOINCREMENT")))
            SyntaxError(QStringLiteral("既存の列をオートナンバー型に変更することはできません。"));
        return true;
    }
    if (Is(i, "ADD")) {
        ++i;
        if (Is(i, "COLUMN"))
            ++i;
        // ADD CONSTRAINT brings no column, so there is no type to rewrite.
        if (IsNameTok(i) && !Is(i, "CONSTRAINT"))
            ColumnType(i + 1, t.size());
    }
    return false;
}

// Words and functions that read differently in SQLite.
void Translator::Generic()
{
    // Names are looked up only when a parenthesis follows, so LEFT in LEFT JOIN and a column
    // called Date stay as they are. The jet_ functions must be registered on the connection, or
    // SQLite rejects the statement; iif and abs are SQLite's own.
    struct Fn {
        const char *jet;
        const char *sqlite;
    };
    static const Fn fns[] = {
        {"ISNULL", "jet_isnull"}, {"NZ", "jet_nz"},           {"IIF", "iif"},
        {"NOW", "jet_now"},       {"DATE", "jet_date"},       {"TIME", "jet_time"},
        {"LEFT", "jet_left"},     {"RIGHT", "jet_right"},     {"MID", "jet_mid"},
        {"LEN", "jet_len"},       {"TRIM", "jet_trim"},       {"LTRIM", "jet_ltrim"},
        {"RTRIM", "jet_rtrim"},   {"UCASE", "jet_ucase"},     {"LCASE", "jet_lcase"},
        {"INSTR", "jet_instr"},   {"VAL", "jet_val"},         {"CSTR", "jet_cstr"},
        {"CLNG", "jet_clng"},     {"CINT", "jet_cint"},       {"CDBL", "jet_cdbl"},
        {"CCUR", "jet_ccur"},     {"INT", "jet_int"},         {"FIX", "jet_fix"},
        {"YEAR", "jet_year"},     {"MONTH", "jet_month"},     {"DAY", "jet_day"},
        {"FORMAT", "jet_format"}, {"STRCONV", "jet_strconv"}, {"ROUND", "jet_round"},
        {"ABS", "abs"},           {"SGN", "jet_sgn"},         {"SPACE", "jet_space"},
        {"CDATE", "jet_cdate"},   {"DATEVALUE", "jet_cdate"}, {"ASC", "jet_asc"},
        {"CHR", "jet_chr"},
    };
    for (size_t i = 0; i < t.size(); ++i) {
        Tok &x = t[i];
        if (x.k != K::Ident || x.hasR)
            continue;
        const bool call = i + 1 < t.size() && t[i + 1].k == K::LP;
        const bool afterDot = i > 0 && t[i - 1].k == K::Dot;
        if (call && !afterDot) {
            // A table name before its column list is no call.
            if (i > 0 && (Is(i - 1, "INTO") || Is(i - 1, "TABLE") || Is(i - 1, "ON") || Is(i - 1, "JOIN") ||
                          Is(i - 1, "FROM") || Is(i - 1, "UPDATE")))
                continue;
            for (const Fn &f : fns) {
                if (Is(i, f.jet)) {
                    x.r = QLatin1String(f.sqlite);
                    x.hasR = true;
                    break;
                }
            }
            continue;
        }
        // Next to a dot the word is part of a qualified name, as in t.True, and must not become a
        // value.
        if (afterDot || (i + 1 < t.size() && t[i + 1].k == K::Dot))
            continue;
        // True is -1 in Jet, not 1. The kind Num matters for Emit, which puts a blank before the
        // minus sign after an operator: 1-True comes out as 1- -1, where 1--1 would start a
        // comment in SQLite.
        if (Is(i, "TRUE")) {
            x.k = K::Num;
            x.r = QStringLiteral("-1");
            x.hasR = true;
        } else if (Is(i, "FALSE")) {
            x.k = K::Num;
            x.r = QStringLiteral("0");
            x.hasR = true;
        } else if (Is(i, "MOD")) {
            x.k = K::Op;
            x.r = QStringLiteral("%");
            x.hasR = true;
        } else if (Is(i, "DISTINCTROW")) {
            // On the program's queries the rows are distinct already.
            t.erase(t.begin() + i);
            // The token after the erased one now stands at i, so the step back makes the loop look
            // at it. Removing the word here also lets Top find TOP directly after SELECT.
            --i;
        }
    }
}

// SELECT TOP n ...: LIMIT n at the end of that SELECT.
void Translator::Top()
{
    // Works on each SELECT of the statement, subqueries included, since every SELECT word in the
    // list is visited in turn.
    for (size_t i = 0; i < t.size(); ++i) {
        if (!Is(i, "SELECT"))
            continue;
        size_t j = i + 1;
        if (Is(j, "DISTINCT") || Is(j, "ALL"))
            ++j;
        // TOP is rewritten only when a number follows; otherwise the tokens stay as they are.
        if (!Is(j, "TOP") || j + 1 >= t.size() || t[j + 1].k != K::Num)
            continue;
        // Copied out because the token itself is erased a few steps further down.
        const QString n = View(t[j + 1]).toString();
        size_t k = j + 2;
        const bool percent = Is(k, "PERCENT");
        if (percent)
            SyntaxError(QStringLiteral("TOP ... PERCENT には対応していません。"));
        t.erase(t.begin() + j, t.begin() + k);
        // End of this SELECT: the closing parenthesis of its level, or the end.
        int depth = 0;
        // Nested pairs bring depth back to 0, so it falls below 0 only at the parenthesis that
        // closes this subquery. In x IN (SELECT TOP 2 a FROM t ORDER BY b) the limit goes in front
        // of that last parenthesis: ... ORDER BY b LIMIT 2).
        size_t end = j;
        for (; end < t.size(); ++end) {
            if (t[end].k == K::LP)
                ++depth;
            else if (t[end].k == K::RP && --depth < 0)
                break;
        }
        Tok count(K::Num);
        count.sp = true;
        count.r = n;
        count.hasR = true;
        // Both inserts use the same place, so the number goes in first and LIMIT then pushes it to
        // the right.
        t.insert(t.begin() + end, count);
        t.insert(t.begin() + end, Word(QStringLiteral("LIMIT")));
    }
}

// A result column that is an expression without a name reads as Jet named it: Expr1000 for
// the first column of the list, Expr1001 for the second, ...
void Translator::NameExpressions()
{
    for (size_t i = 0; i < t.size(); ++i) {
        if (!Is(i, "SELECT"))
            continue;
        size_t j = i + 1;
        if (Is(j, "DISTINCT") || Is(j, "ALL"))
            ++j;
        // Counts every column of the list, named or not, so the number shows the position: SELECT
        // a, b + 1 gives the second column the name Expr1001.
        int item = 0;
        size_t start = j;
        int depth = 0;
        for (;; ++j) {
            // The list ends at a word that can follow it, at the parenthesis that closes a
            // subquery, or at the last token. LIMIT is among these words because Top may already
            // have put one behind a list without FROM.
            bool end = j >= t.size();
            if (!end) {
                if (t[j].k == K::LP)
                    ++depth;
                else if (t[j].k == K::RP && depth > 0)
                    --depth;
                else if (depth == 0 &&
                         (t[j].k == K::RP || t[j].k == K::Semi || Is(j, "FROM") || Is(j, "WHERE") || Is(j, "GROUP") ||
                          Is(j, "ORDER") || Is(j, "HAVING") || Is(j, "UNION") || Is(j, "LIMIT")))
                    end = true;
            }
            if (end || (depth == 0 && t[j].k == K::Comma)) {
                // Item [start, j).
                bool named = false, reference = true;
                int d = 0;
                // AS gives a name only outside parentheses; the one in CAST(x AS TEXT) does not
                // count.
                for (size_t a = start; a < j; ++a) {
                    if (t[a].k == K::LP)
                        ++d;
                    else if (t[a].k == K::RP)
                        --d;
                    else if (d == 0 && Is(a, "AS"))
                        named = true;
                    // A plain reference has names at the even places and dots at the odd ones, as
                    // a, t.a, * or t.*. In a + 1 the operator stands at place 1, so the item is an
                    // expression; a lone number, a text or NULL fails at place 0.
                    const size_t rel = a - start;
                    const bool ok = (rel % 2 == 0) ? ((t[a].k == K::Ident && !t[a].hasR && !Is(a, "NULL")) ||
                                                      t[a].k == K::Name || (IsOp(a, "*") && (rel == 0 || a + 1 == j)))
                                                   : t[a].k == K::Dot;
                    if (!ok)
                        reference = false;
                }
                if (start < j && !named && !reference) {
                    t.insert(t.begin() + j, Word(QStringLiteral("AS")));
                    Tok alias(K::Name);
                    alias.sp = true;
                    alias.r = QStringLiteral("Expr%1").arg(1000 + item);
                    alias.hasR = true;
                    t.insert(t.begin() + j + 1, alias);
                    // Two tokens went in before j, so j has to move to stand on the comma or the
                    // end of the list again.
                    j += 2;
                }
                if (end)
                    break;
                ++item;
                start = j + 1;
            }
        }
    }
}

// a & b & c: text concatenation in which an empty value counts as "" (all empty: empty).
// & binds looser than arithmetic and tighter than comparison.
void Translator::Concatenation()
{
    // Tells where an operand of & ends on either side. Arithmetic operators are not listed, so
    // they stay inside the operand: a + 1 & b = c becomes jet_concat(a + 1, b) = c.
    auto isStop = [&](size_t i) {
        const K k = t[i].k;
        if (k == K::Comma || k == K::Semi)
            return true;
        if (k == K::Op) {
            const QStringView v = View(t[i]);
            return v == u"=" || v == u"<>" || v == u"<" || v == u">" || v == u"<=" || v == u">=" || v == u"!=" ||
                   v == u"&";
        }
        return IsBoundaryKeyword(i);
    };
    // Each pass replaces the first & left in the list together with its whole chain, and then the
    // search starts again. An & inside a parenthesis of some operand is copied along and taken by
    // a later pass, so a & (b & c) ends as jet_concat(a, (jet_concat(b, c))). The loop ends
    // because every pass removes at least one &.
    for (;;) {
        size_t amp = t.size();
        for (size_t i = 0; i < t.size(); ++i)
            if (IsOp(i, "&")) {
                amp = i;
                break;
            }
        if (amp == t.size())
            return;
        // Left operand.
        size_t left = amp;
        while (left > 0) {
            const size_t j = left - 1;
            if (t[j].k == K::LP || isStop(j))
                break;
            // A group in parentheses is passed over whole, back to its opening one. The loop then
            // goes on, so that a function name in front of the group, as in jet_left(a, 1), joins
            // the operand.
            if (t[j].k == K::RP) {
                int depth = 0;
                size_t o = j;
                for (;; --o) {
                    if (t[o].k == K::RP)
                        ++depth;
                    else if (t[o].k == K::LP && --depth == 0)
                        break;
                    if (o == 0)
                        break;
                }
                left = o;
                continue;
            }
            left = j;
        }
        // Operands to the right, while the chain goes on.
        std::vector<std::pair<size_t, size_t>> operands{{left, amp}};
        size_t j = amp + 1;
        size_t start = j;
        for (;;) {
            if (j >= t.size() || t[j].k == K::RP || (isStop(j) && !IsOp(j, "&"))) {
                operands.emplace_back(start, j);
                break;
            }
            if (IsOp(j, "&")) {
                operands.emplace_back(start, j);
                start = ++j;
                continue;
            }
            // Commas and comparisons inside parentheses do not end the operand, so the group is
            // skipped in one step.
            if (t[j].k == K::LP) {
                j = MatchParen(j) + 1;
                continue;
            }
            ++j;
        }
        // After a parenthesis that is never closed j is one past the end of the list, hence the
        // limit here and the test on a below.
        const size_t end = std::min(j, t.size());
        std::vector<Tok> call;
        call.reserve(end - left + operands.size() + 2);
        call.push_back(Word(QStringLiteral("jet_concat"), left < t.size() && t[left].sp));
        call.push_back(Punct(K::LP, QStringLiteral("(")));
        for (size_t o = 0; o < operands.size(); ++o) {
            if (o > 0)
                call.push_back(Punct(K::Comma, QStringLiteral(",")));
            for (size_t a = operands[o].first; a < operands[o].second && a < t.size(); ++a) {
                call.push_back(t[a]);
                // The blank the source had before an operand is replaced: none after the opening
                // parenthesis, one after each comma. The blank before the first operand has moved
                // to jet_concat.
                if (a == operands[o].first)
                    call.back().sp = o > 0;
            }
        }
        call.push_back(Punct(K::RP, QStringLiteral(")")));
        t.erase(t.begin() + left, t.begin() + end);
        t.insert(t.begin() + left, call.begin(), call.end());
    }
}

// Writes the tokens back as text. A run of blanks in the source comes out as a single one, and
// Name and DStr tokens get the quotes SQLite expects.
QString Translator::Emit() const
{
    QString out;
    out.reserve(m_src.size() + 16);
    auto wordy = [](K k) {
        return k != K::LP && k != K::RP && k != K::Comma && k != K::Dot && k != K::Semi && k != K::Op;
    };
    const Tok *prev = nullptr;
    for (const Tok &x : t) {
        if (prev) {
            // Besides the blanks of the source, one is needed where neighbours would melt
            // together: two words that a pass has brought side by side, or two operators, since a
            // - - b written as a--b would turn the rest into a comment.
            const bool need = x.sp || (wordy(prev->k) && wordy(x.k)) || (prev->k == K::Op && x.k == K::Op) ||
                              (prev->k == K::Op && x.k == K::Num && View(x).startsWith(u'-'));
            if (need)
                out += QLatin1Char(' ');
        }
        switch (x.k) {
        case K::Name: {
            out += QLatin1Char('"');
            const QStringView v = View(x);
            if (v.contains(u'"'))
                out += v.toString().replace(QLatin1String("\""), QLatin1String("\"\""));
            else
                out += v;
            out += QLatin1Char('"');
            break;
        }
        case K::DStr: {
            QString v = View(x).toString();
            // First the doubled double quotes become single ones, then the apostrophes are doubled
            // for the new delimiters: "it's ""new""" comes out as 'it''s "new"'.
            v.replace(QLatin1String("\"\""), QLatin1String("\""));
            v.replace(QLatin1String("'"), QLatin1String("''"));
            out += QLatin1Char('\'') + v + QLatin1Char('\'');
            break;
        }
        default: out += View(x); break;
        }
        prev = &x;
    }
    return out;
}

// Takes the statement through the passes in an order they depend on. The passes that read type
// names and clauses must see Jet's words, so they come before Generic.
JetStatement Translator::Run()
{
    JetStatement st;
    Tokenize();
    // Closing semicolons are dropped first, because Top and the passes that read from the back
    // take the last token for the end of the statement.
    while (!t.empty() && t.back().k == K::Semi)
        t.pop_back();
    if (t.empty())
        SyntaxError(QStringLiteral("SQL ステートメントが空です。"));

    if (Is(0, "SELECT")) {
        SelectInto(st);
    } else {
        RejectExternal();
        if (Is(0, "INSERT") || Is(0, "UPDATE")) {
            st.CountsRows = true;
        } else if (Is(0, "DELETE")) {
            st.CountsRows = true;
            DeleteStar();
        } else if (Is(0, "CREATE")) {
            if (Is(1, "TABLE"))
                CreateTable();
            else if (Is(1, "INDEX") || (Is(1, "UNIQUE") && Is(2, "INDEX")))
                CreateIndex();
        } else if (Is(0, "DROP") && Is(1, "INDEX")) {
            DropIndex();
        } else if (Is(0, "ALTER")) {
            if (AlterTable(st))
                return st;
        }
    }
    Generic();
    if (m_hasSelect) {
        // Top has to come first: TOP 5 left in the list would make NameExpressions take the first
        // column for an expression.
        Top();
        NameExpressions();
    }
    // Comes last, when functions have their new names and every unnamed expression has its AS, at
    // which an operand ends.
    if (m_hasAmp)
        Concatenation();
    st.Sql = Emit();
    return st;
}

} // namespace

JetStatement JetTranslator::Translate(const QString &jetSql)
{
    // Keeps its capacity from one statement to the next on the same thread. Because the
    // Translator's constructor clears it, no second translation may start on this thread while one
    // is running.
    thread_local std::vector<Tok> buffer;
    Translator tr(jetSql, buffer);
    return tr.Run();
}

// Spelling of a Jet type in SQLite's CREATE TABLE. Names without a rule of their own come back as
// written, only trimmed, so VARCHAR(50) stays VARCHAR(50).
QString JetTranslator::StorageType(const QString &jetType)
{
    const QString type = jetType.trimmed();
    QString base = type;
    QString size;
    const int paren = type.indexOf(u'(');
    if (paren >= 0) {
        base = type.left(paren).trimmed();
        size = type.mid(paren);
    }
    const QString up = base.toUpper();
    // SQLite allows AUTOINCREMENT only on an INTEGER PRIMARY KEY, so a counter always brings its
    // key along. A size in parentheses is dropped.
    if (up == QLatin1String("COUNTER") || up == QLatin1String("AUTOINCREMENT") || up == QLatin1String("IDENTITY"))
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    if (up == QLatin1String("MEMO") || up == QLatin1String("LONGTEXT") || up == QLatin1String("LONG TEXT") ||
        up == QLatin1String("LONGCHAR") || up == QLatin1String("NOTE") || up == QLatin1String("NTEXT"))
        return QStringLiteral("LONGTEXT");
    // Jet's INTEGER is a 32-bit number, never a row counter: SQLite would take a column declared
    // exactly "INTEGER" with a primary key for its row id, which fills in a missing value itself.
    if (up == QLatin1String("INTEGER"))
        return QStringLiteral("INT");
    // Only the word changes and the size stays with it: STRING(20) becomes TEXT(20), from which
    // AdoTypeOf later reads the 20.
    if (up == QLatin1String("ALPHANUMERIC") || up == QLatin1String("STRING"))
        return QStringLiteral("TEXT") + size;
    return type;
}

// Works out the ADO type and size from the type a column was declared with. The name without its
// parentheses is compared with the known names first and only then searched for parts of names.
int JetTranslator::AdoTypeOf(const QString &declaredType, int *definedSize)
{
    QString up = declaredType.trimmed().toUpper();
    int n = -1;
    const int paren = up.indexOf(u'(');
    if (paren >= 0) {
        const int close = up.indexOf(u')', paren);
        bool ok = false;
        // Takes the number before the first comma, or up to the end when the parenthesis is not
        // closed. n stays -1 when there is none, and it counts only for text: TEXT(50) has size
        // 50, TEXT has 255, and DECIMAL(10,2) keeps the fixed 19.
        const int v =
            up.mid(paren + 1, (close < 0 ? up.size() : close) - paren - 1).section(u',', 0, 0).trimmed().toInt(&ok);
        if (ok)
            n = v;
        up = up.left(paren).trimmed();
    }
    int type = adVarWChar, size = 0;
    auto is = [&](std::initializer_list<const char *> names) {
        for (const char *nm : names)
            if (up == QLatin1String(nm))
                return true;
        return false;
    };
    if (is({"TEXT", "VARCHAR", "CHAR", "NVARCHAR", "NCHAR", "CHARACTER", "ALPHANUMERIC", "STRING", "CHARACTER VARYING",
            "VARYING"})) {
        type = adVarWChar;
        size = n > 0 ? n : 255;
    } else if (is({"LONGTEXT", "MEMO", "NOTE", "LONGCHAR", "NTEXT", "CLOB", "LONG TEXT"})) {
        type = adLongVarWChar;
        size = 536870910;
    } else if (is({"INTEGER", "INT", "LONG", "INTEGER4", "COUNTER", "AUTOINCREMENT"})) {
        type = adInteger;
        size = 4;
    } else if (is({"SMALLINT", "SHORT", "INTEGER2"})) {
        type = adSmallInt;
        size = 2;
    } else if (is({"BYTE", "TINYINT", "INTEGER1"})) {
        type = adUnsignedTinyInt;
        size = 1;
    } else if (is({"BIGINT"})) {
        type = adBigInt;
        size = 8;
    } else if (is({"DOUBLE", "FLOAT", "FLOAT8", "NUMBER", "IEEEDOUBLE", "DOUBLE PRECISION"})) {
        type = adDouble;
        size = 8;
    } else if (is({"REAL", "SINGLE", "FLOAT4", "IEEESINGLE"})) {
        type = adSingle;
        size = 4;
    } else if (is({"CURRENCY", "MONEY"})) {
        type = adCurrency;
        size = 8;
    } else if (is({"DATETIME", "DATE", "TIME", "TIMESTAMP"})) {
        type = adDate;
        size = 8;
    } else if (is({"BIT", "YESNO", "LOGICAL", "LOGICAL1", "BOOLEAN"})) {
        type = adBoolean;
        size = 2;
    } else if (is({"DECIMAL", "NUMERIC", "DEC"})) {
        type = adNumeric;
        size = 19;
    } else if (up.isEmpty()) {
        type = adVarWChar;
        // Names not listed above are judged by the parts they contain, much as SQLite finds a
        // column's affinity. The exact names must be tested before this, or BIGINT would become
        // adInteger here and LONGTEXT adVarWChar.
        size = 0;
    } else if (up.contains(QLatin1String("INT"))) {
        type = adInteger;
        size = 4;
    } else if (up.contains(QLatin1String("CHAR")) || up.contains(QLatin1String("TEXT")) ||
               up.contains(QLatin1String("CLOB"))) {
        type = adVarWChar;
        size = n > 0 ? n : 255;
    } else if (up.contains(QLatin1String("REAL")) || up.contains(QLatin1String("FLOA")) ||
               up.contains(QLatin1String("DOUB"))) {
        type = adDouble;
        size = 8;
    } else if (up.contains(QLatin1String("BLOB"))) {
        type = adVarWChar;
        size = 0;
    } else {
        type = adNumeric;
        size = 19;
    }
    // The size is optional; a caller that needs only the type passes null.
    if (definedSize)
        *definedSize = size;
    return type;
}

namespace {

// Reads digits at i; answers the number and how many digits there were.
int ReadNumber(QStringView s, qsizetype &i, int *digits)
{
    // Stops after nine digits, as 999999999 still fits an int. Further digits stay unread and make
    // the caller's next check fail. A missing number also gives 0, so callers have to look at
    // digits to tell the two apart.
    int v = 0, n = 0;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9' && n < 9) {
        v = v * 10 + (s[i].unicode() - u'0');
        ++i;
        ++n;
    }
    *digits = n;
    return v;
}

void SkipBlanks(QStringView s, qsizetype &i)
{
    while (i < s.size() && s[i] == u' ')
        ++i;
}

} // namespace

// Turns the text between two # signs into yyyy/mm/dd, with hh:mm:ss when there is a time. Every
// failure answers an empty text, which Tokenize reports as a syntax error; there is no partial
// result.
QString JetTranslator::DateLiteralText(const QString &content)
{
    const QStringView s = QStringView(content).trimmed();
    if (s.isEmpty())
        return QString();
    qsizetype i = 0;
    // Day zero of Jet's dates, which stands when the literal has only a time: #10:30# gives
    // 1899/12/30 10:30:00.
    int year = 1899, month = 12, day = 30;
    bool hasDate = false;
    // A date part: three numbers separated by '/' or '-'.
    {
        // Looks ahead with an index of its own to see whether a separator follows the first
        // number. For 10:30 none does, so i is still at the start when the time is read.
        qsizetype j = 0;
        int d1 = 0;
        ReadNumber(s, j, &d1);
        if (d1 > 0 && j < s.size() && (s[j] == u'/' || s[j] == u'-')) {
            int n[3], digits[3];
            for (int k = 0; k < 3; ++k) {
                if (k > 0) {
                    if (i >= s.size() || (s[i] != u'/' && s[i] != u'-'))
                        return QString();
                    ++i;
                }
                n[k] = ReadNumber(s, i, &digits[k]);
                if (digits[k] == 0)
                    return QString();
            }
            // Four digits in front mean that the year comes first, so 2024/3/5 is the 5th of
            // March. Otherwise the month leads, and 3/5/2024 is the same day.
            if (digits[0] == 4) {
                year = n[0];
                month = n[1];
                day = n[2]; // yyyy/m/d
            } else {
                month = n[0];
                day = n[1];
                year = n[2]; // m/d/yyyy, as Jet reads a literal
                // Years of one or two digits below 30 fall in the 2000s, the others in the 1900s:
                // 29 gives 2029 and 30 gives 1930. Three digits or more than four are refused.
                if (digits[2] <= 2)
                    year += (year < 30) ? 2000 : 1900;
                else if (digits[2] != 4)
                    return QString();
            }
            if (!QDate::isValid(year, month, day))
                return QString();
            hasDate = true;
            SkipBlanks(s, i);
        }
    }
    int hour = 0, minute = 0, second = 0;
    // Whatever follows the date must be a time with at least hours and minutes. The seconds may be
    // missing and count as 0.
    if (i < s.size()) {
        int digits = 0;
        hour = ReadNumber(s, i, &digits);
        if (digits == 0 || i >= s.size() || s[i] != u':')
            return QString();
        ++i;
        minute = ReadNumber(s, i, &digits);
        if (digits == 0)
            return QString();
        if (i < s.size() && s[i] == u':') {
            ++i;
            second = ReadNumber(s, i, &digits);
            if (digits == 0)
                return QString();
        }
        SkipBlanks(s, i);
        if (i < s.size()) {
            const QStringView rest = s.mid(i);
            const bool am = rest.compare(QLatin1String("AM"), Qt::CaseInsensitive) == 0;
            const bool pm = rest.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0;
            // The remainder must be exactly AM or PM, and these go only with hours from 1 to 12,
            // so 13:00 PM is refused.
            if ((!am && !pm) || hour < 1 || hour > 12)
                return QString();
            // The remainder by 12 turns 12 into 0 before PM adds its 12 hours: 12:15 AM gives
            // 0:15, 12:15 PM gives 12:15 and 3:00 PM gives 15:00.
            hour = (hour % 12) + (pm ? 12 : 0);
        }
        if (!QTime::isValid(hour, minute, second))
            return QString();
    } else if (!hasDate) {
        return QString();
    }
    char buf[32];
    int n;
    // Midnight is written as the date alone, so #2024/3/5 0:00# and #2024/3/5# give the same text.
    // The padded fields make the texts sort in order of time, with the bare date before any later
    // time of that day.
    if (hour == 0 && minute == 0 && second == 0)
        n = std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", year, month, day);
    else
        n = std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return QString::fromLatin1(buf, n);
}
