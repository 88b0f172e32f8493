// The host's usual text line (`ch -2054.2568 395.0775 36 0 "No.402`) is
// read apart from the other lines, without its tokens. A file read without
// an observer takes that way; a watched reading never does. Both readings
// of the same bytes must leave the same container, down to the sign of a
// zero, for the lines on the edge of the usual form as for the usual ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "JwwGaibu/EntityKinds.h"
#include "JwwGaibu/JwwGaibu.h"
#include "JwwGaibu/JwwInternal.h"
#include "MyFunc/Utf.h"
#include "TJGdataProbe.h"

namespace {

using P = TJGdataProbe;

class Quiet : public TJwwReadObserver {
public:
    void Encoding(plat::TextEncoding, bool) override {}
    void Note(const TJwwReadNote&) override {}
};

// The coordinates of a text as bits: -0 and 0 differ.
std::vector<uint64_t> CoordinateBits(const TJwwEntText& e) {
    return {std::bit_cast<uint64_t>(e.x1), std::bit_cast<uint64_t>(e.y1),
            std::bit_cast<uint64_t>(e.x2), std::bit_cast<uint64_t>(e.y2)};
}

void ExpectSameReading(TJGdata& fast, TJGdata& general) {
    EXPECT_EQ(fast.EntN, general.EntN);
    EXPECT_EQ(fast.EntNo, general.EntNo);
    jww::ForEachKind([&](const auto& kind) {
        EXPECT_EQ(fast.*kind.count, general.*kind.count) << kind.name;
        EXPECT_EQ(fast.*kind.array, general.*kind.array) << kind.name;
    });
    for (int32_t k = 0; k < fast.EntTextN && k < general.EntTextN; ++k)
        EXPECT_EQ(CoordinateBits(fast.EntText[k]),
                  CoordinateBits(general.EntText[k]))
            << "text " << k;
    for (int32_t k = 0; k < fast.EntDimN && k < general.EntDimN; ++k)
        EXPECT_EQ(CoordinateBits(fast.EntDim[k].txt),
                  CoordinateBits(general.EntDim[k].txt))
            << "dimension " << k;
    EXPECT_EQ(fast.EntSunLine, general.EntSunLine);
    EXPECT_EQ(P::WriterState(fast), P::WriterState(general));
    EXPECT_EQ(P::w_Attr(fast), P::w_Attr(general));
    EXPECT_EQ(P::w_IPNo(fast), P::w_IPNo(general));
    EXPECT_EQ(P::w_CrvFl(fast), P::w_CrvFl(general));
    EXPECT_EQ(P::w_DimFl(fast), P::w_DimFl(general));
}

// Reads the lines (UTF-8 with its mark, each ended by eol) with and without
// an observer. A line of words no rule knows follows them, so that the last
// line under test is not at the text's end.
void ExpectReadAlike(const std::u16string& lines, const std::string& eol,
                     TJGdata& fast) {
    std::string bytes = "\xEF\xBB\xBF";
    size_t from = 0;
    while (from < lines.size()) {
        const size_t to = std::min(lines.find(u'\n', from), lines.size());
        bytes += jww::Utf16ToUtf8(lines.substr(from, to - from)) + eol;
        from = to + 1;
    }
    bytes += "unknown-line-after-the-last-one-read-" + std::string(40, 'x');
    bytes += eol;
    Quiet quiet;
    TJGdata general;
    fast.ReadTempBytes(bytes);
    general.ReadTempBytes(bytes, &quiet);
    ExpectSameReading(fast, general);
}

TEST(ReaderTextLine, EdgesOfTheUsualFormReadAsTheGeneralReadingDoes) {
    struct Case {
        const char* what;
        std::u16string lines;
        int32_t texts;  // what both readings make
    };
    const Case cases[] = {
        {"usual coordinates", u"ch -2054.2568 395.0775 36 0 \"No.402", 1},
        {"every text code", u"ch 1 2 1 0 \"a\ncv 1 2 1 0 \"a\ncs 1 2 1 0 \"a\n"
                            u"cr 1 2 1 0 \"a\nco 1 2 1 0 \"a\ncp 1 2 1 0 \"a\n"
                            u"ct 1 2 1 0 \"a\nck 1 2 1 0 \"a\ncz 1 2 1 0 \"a\n"
                            u"c2 1 2 1 0 \"a",
         10},
        {"minus zero, zeros and the largest usual numbers",
         u"ch -0 -0.0 0000.0000 -9999.9999 \"z\nch 9999 -1.5 0.0001 -0001 \"z",
         2},
        // The first 32 units after the code are looked at first: numbers
        // whose digits or point lie across or beyond the 32nd unit, and one
        // with a decimal too many there.
        {"numbers across the 32nd unit",
         u"ch -1234.5678 -1234.5678 -123.45 -1234.5 \"a\n"
         u"ch -1234.5678 -1234.5678 1234.5 123.4567 \"b\n"
         u"ch -1234.5678 -1234.5678 -12.34 12.3456 \"c\n"
         u"ch -1234.5678 -1234.5678 123.4 1.2345 \"d\n"
         u"ch -1234.5678 -1234.5678 123.4 1.23456 \"e",
         5},
        {"two spaces between numbers", u"ch 1  2 3 4 \"two", 1},
        {"two spaces before the quote", u"ch 1 2 3 4  \"two", 1},
        {"a space after the code twice", u"ch  1 2 3 4 \"two", 1},
        {"a number ending in its point", u"ch 1. 2 3 4 \"p", 1},
        {"a number beginning with its point", u"ch .5 2 3 4 \"p", 1},
        {"a plus sign", u"ch +1 2 3 4 \"p", 1},
        {"two minus signs", u"ch --1 2 3 4 \"p", 1},
        {"an exponent", u"ch 1e3 2 3 4 \"p", 1},
        {"five decimals", u"ch 1.23456 2 3 4 \"p", 1},
        {"five whole digits", u"ch 12345.5 2 3 4 \"p", 1},
        {"two points", u"ch 1.2.3 2 3 4 \"p", 1},
        {"a word for a number", u"ch 1 abc 3 4 \"p", 1},
        {"a tab between numbers", u"ch 1\t2 3 4 \"tab", 0},
        {"a tab in the text", u"ch 1 2 3 4 \"a\tb", 1},
        {"a quote inside the text", u"ch 1 2 3 4 \"say \"hi\" = 2", 1},
        {"a quote in a number", u"ch 1 2 3 4\"x \"y", 0},
        {"an equals sign in a number", u"ch 1 2 3 =4 \"y", 0},
        {"the line ends right after the quote", u"ch 1 2 3 4 \"\nci 0 0 5", 1},
        {"no quote: the first word only", u"ch 1 2 3 4 abc def", 1},
        {"five numbers", u"ch 1 2 3 4 5 \"p", 1},
        {"three numbers", u"ch 1 2 3 \"p", 0},
        {"a code of three units", u"chh 1 2 3 4 \"p", 0},
        {"a text kind line of six tokens", u"cn0 1 2 3 4 \"p", 0},
        {"a code beyond ASCII", u"cｈ 1 2 3 4 \"p", 0},
        {"Japanese text and a surrogate pair",
         u"ch 10.5 -20.25 1 0 \"通り芯 𠮷 ①\nct 1 2 1 0 \"ｶﾀｶﾅ", 2},
        {"a long text", u"ch 1 2 1 0 \"" + std::u16string(300, u'長'), 1},
        {"cs after msg is a dimension's text",
         u"msg\n0 0 10 0\ncs 5 1 1 0 \"10", 0},
        {"ch after msg is a text and ends the dimension",
         u"msg\n0 0 10 0\nch 5 1 1 0 \"a\n1 2 3 4", 1},
        {"cs after a curve", u"pl\n0 0 1 1\ncs 5 1 1 0 \"a\n0 0 2 2\n#", 1},
        {"attributes in force before the text",
         u"lg3\nly4\nlc5\nlt2\nlw3\ncn3\ncc4\ncn\"$ＭＳ Ｐゴシック\nz1\nz3\nhhp7\n"
         u"ch 1 2 1 0 \"x\ncn0 1.5 2.5 0.5 7\nch 1 2 1 0 \"y",
         2},
    };
    for (const Case& c : cases) {
        for (const std::string eol : {"\n", "\r\n"}) {
            SCOPED_TRACE(std::string(c.what) +
                         (eol == "\n" ? " (LF)" : " (CR LF)"));
            TJGdata fast;
            ExpectReadAlike(c.lines, eol, fast);
            EXPECT_EQ(fast.EntTextN, c.texts);
        }
    }
}

TEST(ReaderTextLine, UsualValuesAreTheDecimalsTheyWrite) {
    TJGdata g;
    ExpectReadAlike(u"ch -2054.2568 395.0775 36 0 \"No.402\n"
                    u"cv 0.1 -0 12.5 -3 \"x",
                    "\r\n", g);
    ASSERT_EQ(g.EntTextN, 2);
    const TJwwEntText& a = g.EntText[0];
    EXPECT_EQ(a.no, 0);
    EXPECT_EQ(a.x1, -2054.2568);
    EXPECT_EQ(a.y1, 395.0775);
    EXPECT_EQ(a.x2, 36.0);
    EXPECT_EQ(a.y2, 0.0);
    EXPECT_EQ(a.st, u"No.402");
    const TJwwEntText& b = g.EntText[1];
    EXPECT_EQ(b.no, 1);
    EXPECT_EQ(b.x1, 0.1);
    EXPECT_TRUE(std::signbit(b.y1));
    EXPECT_EQ(b.x2, 12.5);
    EXPECT_EQ(b.y2, -3.0);
    EXPECT_EQ(b.st, u"x");
}

// Many lines of every usual number form and of forms just beside them,
// with text codes and separators drawn at random (a fixed seed).
TEST(ReaderTextLine, DrawnLinesReadAsTheGeneralReadingDoes) {
    std::mt19937 rng(20261218);
    const auto pick = [&rng](int n) {
        return static_cast<int>(rng() % static_cast<uint32_t>(n));
    };
    const auto digits = [&](int count) {
        std::u16string d;
        for (int k = 0; k < count; ++k) d += static_cast<char16_t>(u'0' + pick(10));
        return d;
    };
    const std::u16string codes[] = {u"ch", u"cv", u"cs", u"cr", u"co", u"cp",
                                    u"ct", u"ck", u"cz", u"c2", u"ci", u"cn"};
    const std::u16string seps[] = {u" ", u" ", u" ", u" ", u" ", u" ",
                                   u"  ", u"\t"};
    std::u16string lines;
    for (int line = 0; line < 3000; ++line) {
        if (pick(40) == 0) lines += u"msg\n0 0 1 0\n";
        lines += codes[pick(12)];
        for (int k = 0; k < 4; ++k) {
            lines += pick(16) == 0 ? seps[pick(8)] : u" ";
            if (pick(3) == 0) lines += u'-';
            if (pick(60) == 0) lines += u'+';
            lines += digits(pick(30) == 0 ? 0 : 1 + pick(5));
            if (pick(2) == 0) {
                lines += u'.';
                lines += digits(pick(6));
            }
            if (pick(80) == 0) lines += u"e2";
        }
        lines += pick(30) == 0 ? u"  \"" : u" \"";
        lines += pick(2) ? u"No." + digits(pick(4)) : u"文字" + digits(pick(3));
        lines += u'\n';
    }
    lines.pop_back();
    for (const std::string eol : {"\n", "\r\n"}) {
        SCOPED_TRACE(eol == "\n" ? "LF" : "CR LF");
        TJGdata g;
        ExpectReadAlike(lines, eol, g);
        EXPECT_GT(g.EntTextN, 1000);
    }
}

// A font or text of at most 7 units is copied into the string's own room
// in moves of fixed size (4 or 2 units, overlapping). Every length up to
// two past that room, each unit distinct, must come out whole and alone,
// on a record left with a longer text or with a shorter one, in both
// readings.
TEST(ReaderTextLine, FontsAndTextsOfEveryShortLengthAreReadWhole) {
    const std::u16string units = u"AＢc長dｅ文fg";  // 9 units
    const std::u16string leftOvers[] = {std::u16string(20, u'古'), u"zz"};
    Quiet quiet;
    for (size_t n = 0; n <= units.size(); ++n) {
        const std::u16string word = units.substr(0, n);
        const std::u16string lines = u"cn\"$" + word +
                                     u"\nch -2054.2568 395.0775 36 0 \"" +
                                     word + u"\n" + std::u16string(60, u'x');
        const std::string bytes = "\xEF\xBB\xBF" + jww::Utf16ToUtf8(lines);
        for (const std::u16string& old : leftOvers) {
            for (const bool watched : {false, true}) {
                SCOPED_TRACE(std::to_string(n) + " units over " +
                             std::to_string(old.size()) +
                             (watched ? ", watched" : ""));
                TJGdata g;
                TJwwEntText& left = jww::AppendEntity(g, JwwKind::Text,
                                                      g.EntTextN, g.EntText);
                left.fo = old;
                left.st = old;
                g.EntTextN = 0;
                g.EntN = 0;
                g.ReadTempBytes(bytes, watched ? &quiet : nullptr);
                ASSERT_EQ(g.EntTextN, 1);
                EXPECT_EQ(g.EntText[0].fo, word);
                EXPECT_EQ(g.EntText[0].st, word);
                EXPECT_EQ(g.EntText[0].fo.c_str()[n], u'\0');
                EXPECT_EQ(g.EntText[0].st.c_str()[n], u'\0');
            }
        }
    }
}

}  // namespace
