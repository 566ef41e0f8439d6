// Trimming, width and kana conversion, and byte lengths as counted in CP932.
#include "platform/runtime/Runtime.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <iconv.h>

TEST(Trim, HalfWidthSpaceOnly)
{
    struct Row {
        const char *in;
        const char *trim;
        const char *ltrim;
        const char *rtrim;
    };
    const Row rows[] = {
        {"  abc  ", "abc", "abc  ", "  abc"},
        {"　abc　", "　abc　", "　abc　", "　abc　"},
        {" 　a　 ", "　a　", "　a　 ", " 　a　"},
        {"\tx\t", "\tx\t", "\tx\t", "\tx\t"},
        {"   ", "", "", ""},
        {"", "", "", ""},
    };
    for (const Row &r : rows) {
        const QString s = QString::fromUtf8(r.in);
        EXPECT_EQ(Trim(s), QString::fromUtf8(r.trim)) << r.in;
        EXPECT_EQ(LTrim(s), QString::fromUtf8(r.ltrim)) << r.in;
        EXPECT_EQ(RTrim(s), QString::fromUtf8(r.rtrim)) << r.in;
    }
}

// A text is empty where it shows nothing: blanks of any width, control characters and the
// invisible format characters, the Hangul fillers and the Braille blank (drawn as a blank), alone
// or mixed; one visible character makes it a text.
TEST(IsEmptyText, WhatShowsNothing)
{
    const char16_t *empty[] = {u"",       u" ",           u"　",     u"\t",           u"\u00A0",          u"\u2000",
                               u"\u2003", u"\u200A",      u"\u202F", u"\u205F",       u"\u200B",          u"\u200C",
                               u"\u200D", u"\u2060",      u"\uFEFF", u"\u3000\u00A0", u" \u200B　\uFEFF", u"\r\n",
                               u"\u001B", u"\uFE0F",      u"\u3164", u"\U000E0020",   u"\u115F",          u"\uFFA0",
                               u"\u2800", u"\u2800\u3000"};
    for (const char16_t *t : empty)
        EXPECT_TRUE(IsEmptyText(QString::fromUtf16(t))) << QString::fromUtf16(t).toUcs4().value(0);
    const char16_t *texts[] = {u"a",  u"　山田", u"\u00A0x",      u"\u200B名",  u"-",
                               u"・", u"\u3005", u"葛\U000E0100", u"\U0001F600"};
    for (const char16_t *t : texts)
        EXPECT_FALSE(IsEmptyText(QString::fromUtf16(t))) << QString::fromUtf16(t).toStdString();
}

TEST(StrConv, WideAndNarrow)
{
    struct Row {
        const char *narrow;
        const char *wide;
    };
    // Each row converts both ways.
    const Row rows[] = {
        {"ABC xyz 123", "ＡＢＣ　ｘｙｚ　１２３"},
        {"!#$%&()*+,-./:;<=>?@[]^_`{|}", "！＃＄％＆（）＊＋，－．／：；＜＝＞？＠［］＾＿｀｛｜｝"},
        {"\"'\\~", "”’￥～"},
        {"ｱｲｳｴｵ", "アイウエオ"},
        {"ｶﾞｷﾞｸﾞｹﾞｺﾞ", "ガギグゲゴ"},
        {"ﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞ", "ダヂヅデド"},
        {"ﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞ", "バビブベボ"},
        {"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", "パピプペポ"},
        {"ｳﾞ", "ヴ"},
        {"ｷﾞｿｸｿｳｸﾞ", "ギソクソウグ"},
        {"ｧｨｩｪｫｬｭｮｯｦﾝ", "ァィゥェォャュョッヲン"},
        {"ｰ｢｣､｡･", "ー「」、。・"},
        {"ﾞﾟ", "゛゜"},
        {"ﾔﾏﾀﾞ ﾀﾛｳ", "ヤマダ　タロウ"},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(StrConvWide(QString::fromUtf8(r.narrow)), QString::fromUtf8(r.wide)) << r.narrow;
        EXPECT_EQ(StrConvNarrow(QString::fromUtf8(r.wide)), QString::fromUtf8(r.narrow)) << r.wide;
    }
    // One way only.
    EXPECT_EQ(StrConvWide(QStringLiteral("ｱﾞ")), QStringLiteral("ア゛")); // no voiced form
    EXPECT_EQ(StrConvWide(QStringLiteral("ﾏﾟ")), QStringLiteral("マ゜"));
    EXPECT_EQ(StrConvWide(QStringLiteral("漢字ひらがな")), QStringLiteral("漢字ひらがな"));
    EXPECT_EQ(StrConvNarrow(QStringLiteral("漢字ひらがなヵヶヮ")), QStringLiteral("漢字ひらがなヵヶヮ"));
    EXPECT_EQ(StrConvNarrow(QStringLiteral("“Ｑ”")), QStringLiteral("\"Q\""));
}

TEST(StrConv, KatakanaAndHiragana)
{
    struct Row {
        const char *hira;
        const char *kata;
    };
    const Row rows[] = {
        {"やまだ たろう", "ヤマダ タロウ"},
        {"ぁぃゔゎゐゑをん", "ァィヴヮヰヱヲン"},
        {"ゝゞ", "ヽヾ"},
        {"漢字ー", "漢字ー"},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(StrConvKatakana(QString::fromUtf8(r.hira)), QString::fromUtf8(r.kata)) << r.hira;
        EXPECT_EQ(StrConvHiragana(QString::fromUtf8(r.kata)), QString::fromUtf8(r.hira)) << r.kata;
    }
    EXPECT_EQ(StrConvHiragana(QStringLiteral("ｱｲ")), QStringLiteral("ｱｲ"));
}

TEST(Cp932, ByteLengthsAndCutting)
{
    struct Row {
        const char *in;
        int lenB;
        int cut;
        const char *left;
    };
    const Row rows[] = {
        {"", 0, 3, ""},         {"abc", 3, 2, "ab"}, {"ｱｲｳ", 3, 2, "ｱｲ"},
        {"山田", 4, 3, "山"}, // never half a character
        {"山田", 4, 4, "山田"}, {"a山b", 4, 1, "a"}, {"ＡＢ", 4, 5, "ＡＢ"},
        {"①髙", 4, 2, "①"},     {"x😀", 3, 2, "x"}, // outside CP932: counted as one double-byte character
        {"abc", 3, 0, ""},
    };
    for (const Row &r : rows) {
        const QString s = QString::fromUtf8(r.in);
        EXPECT_EQ(LenB(s), r.lenB) << r.in;
        EXPECT_EQ(LeftB(s, r.cut), QString::fromUtf8(r.left)) << r.in;
    }
}

TEST(Cp932, ConversionBothWays)
{
    struct Row {
        const char *text;
        QByteArray bytes;
    };
    const Row rows[] = {
        {"abc", "abc"},     {"山田", "\x8E\x52\x93\x63"}, {"ｱ", "\xB1"}, {"①", "\x87\x40"},
        {"髙", "\xFB\xFC"}, {"～", "\x81\x60"},           {"", ""},
    };
    for (const Row &r : rows) {
        const QString s = QString::fromUtf8(r.text);
        bool lossless = false;
        EXPECT_EQ(ToCp932(s, &lossless), r.bytes) << r.text;
        EXPECT_TRUE(lossless) << r.text;
        bool valid = false;
        EXPECT_EQ(FromCp932(r.bytes, &valid), s) << r.text;
        EXPECT_TRUE(valid) << r.text;
    }
    // What CP932 cannot hold becomes "?", and a broken byte the replacement character.
    bool lossless = true;
    EXPECT_EQ(ToCp932(QStringLiteral("a😀b한"), &lossless), QByteArray("a?b?"));
    EXPECT_FALSE(lossless);
    bool valid = true;
    EXPECT_EQ(FromCp932(QByteArray("a\x81"), &valid), QStringLiteral("a") + QChar(0xFFFD));
    EXPECT_FALSE(valid);
    // Wave dash and minus sign typed on Linux land on their CP932 codes.
    EXPECT_EQ(ToCp932(QString(QChar(0x301C)) + QChar(0x2212)), QByteArray("\x81\x60\x81\x7C"));
}

// Every character of the basic plane converts as the system's converter converts that character
// in a stream (a character it refuses: one "?", counted), alone and between others; characters
// beyond the plane and halves of a surrogate pair count one "?" each.
TEST(Cp932, EveryCharacterAsTheSystemConverterGivesIt)
{
    iconv_t cd = iconv_open("CP932", "UTF-8");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    QString all;
    QByteArray expected;
    qsizetype refused = 0;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QString one{QChar(char16_t(c))};
        QByteArray in = one.toUtf8();
        char out[8];
        char *src = in.data();
        char *dst = out;
        size_t srcLeft = size_t(in.size());
        size_t dstLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const bool ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1);
        const QByteArray want = ok ? QByteArray(out, dst - out) : QByteArray("?");
        qsizetype replaced = -1;
        ASSERT_EQ(ToCp932Counted(one, replaced), want) << std::hex << uint32_t(c);
        ASSERT_EQ(replaced, ok ? 0 : 1) << std::hex << uint32_t(c);
        all += one;
        expected += want;
        refused += ok ? 0 : 1;
    }
    iconv_close(cd);
    qsizetype replaced = -1;
    EXPECT_EQ(ToCp932Counted(all, replaced), expected);
    EXPECT_EQ(replaced, refused);

    const QString pair = QString::fromUcs4(U"\U0001F600");
    const QString lone = QString(QChar(0xD83D));
    const QString text = QStringLiteral("a") + pair + QStringLiteral("山") + lone + QStringLiteral("b") +
                         QChar(0xDE00) + QStringLiteral("ｱ") + lone;
    EXPECT_EQ(ToCp932Counted(text, replaced), QByteArray("a?\x8E\x52?b?\xB1?"));
    EXPECT_EQ(replaced, 4);
    EXPECT_EQ(ToCp932Counted(QString(), replaced), QByteArray());
    EXPECT_EQ(replaced, 0);
}

// Characters as a clerk counts them and a length limit counts them: a character outside the basic
// plane (𠮷) is one; half of a surrogate pair alone is no character the store can keep.
TEST(TextTest, CharactersAreCountedAsCharacters)
{
    const QString yoshi = QStringLiteral("𠮷");
    const struct {
        QString text;
        int count;
        QString leftTwo;
        bool lone;
    } cases[] = {
        {QStringLiteral("abc"), 3, QStringLiteral("ab"), false},
        {yoshi + QStringLiteral("田") + yoshi, 3, yoshi + QStringLiteral("田"), false},
        {QString(29, QChar(u'義')) + yoshi, 30, QStringLiteral("義義"), false},
        {QStringLiteral("a") + QChar(0xD842), 2, QStringLiteral("a") + QChar(0xD842), true},
        {QString(QChar(0xDFB7)) + QStringLiteral("b"), 2, QString(QChar(0xDFB7)) + QStringLiteral("b"), true},
        {QString(), 0, QString(), false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CharCount(c.text), c.count) << c.text.toStdString();
        EXPECT_EQ(LeftChars(c.text, 2), c.leftTwo) << c.text.toStdString();
        EXPECT_EQ(HasLoneSurrogate(c.text), c.lone) << c.text.toStdString();
    }
}
