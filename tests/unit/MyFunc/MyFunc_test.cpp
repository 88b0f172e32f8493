// The text and number helpers: the host reads and writes these forms.
#include "MyFunc/MyFunc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "MyFunc/PlatformInternal.h"
#include "MyFunc/Utf.h"

namespace {

std::string Narrow(const std::u16string& s) { return jww::Utf16ToUtf8(s); }

TEST(TextToInt, ReadsTheGrammar) {
    struct Case {
        std::u16string text;
        int32_t value;
    };
    const Case cases[] = {
        {u"12", 12},
        {u"  12", 12},
        {u"12 ", 0},
        {u"\t12", 0},
        {u"+7", 7},
        {u"-0", 0},
        {u"0", 0},
        {u"007", 7},
        {u"-", 0},
        {u"+", 0},
        {u"", 0},
        {u"   ", 0},
        {u"$A", 10},
        {u"$a", 10},
        {u"0x1F", 31},
        {u"0X1f", 31},
        {u"X10", 16},
        {u"x10", 16},
        {u"-$10", -16},
        {u"+$10", 16},
        {u"$", 0},
        {u"0x", 0},
        {u"$-1", 0},
        {u"$G", 0},
        {u"$1 ", 0},
        {u"$FFFFFFFF", -1},
        {u"$80000000", -2147483648},
        {u"-$80000000", -2147483648},
        {u"$7FFFFFFF", 2147483647},
        {u"$00000000FFFFFFFF", -1},
        {u"$100000000", 0},
        {u"$FFFFFFFF0", 0},
        {u"2147483647", 2147483647},
        {u"2147483648", 0},
        {u"-2147483648", -2147483648},
        {u"-2147483649", 0},
        {u"99999999999999999999999", 0},
        {u"0000000000002147483647", 2147483647},
        {u"1.5", 0},
        {u"1e3", 0},
        {u"--1", 0},
        {u"- 1", 0},
        {u"１２", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextToInt(c.text), c.value) << Narrow(c.text);
        EXPECT_EQ(TextToInt(std::u16string_view(c.text)), c.value)
            << Narrow(c.text);
    }
}

TEST(IntToText, WritesPlainDecimal) {
    struct Case {
        int32_t value;
        std::u16string text;
    };
    const Case cases[] = {
        {0, u"0"},
        {7, u"7"},
        {-16, u"-16"},
        {1000, u"1000"},
        {-9, u"-9"},
        {10, u"10"},
        {2147483647, u"2147483647"},
        {-2147483647 - 1, u"-2147483648"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntToText(c.value), c.text);
        std::u16string out = u"x";
        jww::AppendIntText(out, c.value);
        EXPECT_EQ(out, u"x" + c.text);
        // Written in place: exactly its units, within kIntTextMax.
        std::u16string room(jww::kIntTextMax + 1, u'#');
        const char16_t* end = jww::WriteIntText(room.data(), c.value);
        EXPECT_EQ(room.substr(0, static_cast<size_t>(end - room.data())),
                  c.text);
        EXPECT_EQ(room.substr(c.text.size()),
                  std::u16string(room.size() - c.text.size(), u'#'));
        EXPECT_EQ(TextToInt(c.text), c.value);
    }
}

TEST(TextToFloat, ReadsTheGrammar) {
    struct Case {
        std::u16string text;
        double value;
    };
    const Case cases[] = {
        {u"1.5", 1.5},
        {u" -2", -2.0},
        {u"  +2.5", 2.5},
        {u"1.", 1.0},
        {u".5", 0.5},
        {u"-.5", -0.5},
        {u"1e3", 1000.0},
        {u"1E-2", 0.01},
        {u"1E+2", 100.0},
        {u"2.5e0", 2.5},
        {u"0.1", 0.1},
        {u"1189", 1189.0},
        {u"123456789012345", 123456789012345.0},
        // The plain decimal's own road ends at 15 digits and a point.
        {u"-123456789012345.", -123456789012345.0},
        {u".123456789012345", 0.123456789012345},
        {u"0000000000000001", 1.0},
        {u"1234567890123456", 1234567890123456.0},
        {u"0.0000000000000001", 1E-16},
        {u"9007199254740993", 9007199254740992.0},
        // Eight to sixteen units, the point at either end, in the middle,
        // eight places from the end, or none; and near misses of them.
        {u"12345678", 12345678.0},
        {u"1234567.", 1234567.0},
        {u".1234567", 0.1234567},
        {u"3761.8512", 3761.8512},
        {u"-4496.9722", -4496.9722},
        {u"1.2345678", 1.2345678},
        {u"12.3456789", 12.3456789},
        {u"123456789012345", 123456789012345.0},
        {u"12345678.9012345", 12345678.9012345},
        {u"1234567.89012345", 1234567.89012345},
        {u"1234567/8", 0.0},
        {u"1234.567.8", 0.0},
        {u"1.234567.8", 0.0},
        {u"12345678\u0130", 0.0},
        {u"12\uFF1045678", 0.0},
        {u"-12", -12.0},
        {u"1.5e", 0.0},
        {u"1,5", 0.0},
        {u"1.5 ", 0.0},
        {u"\t1.5", 0.0},
        {u"1E", 0.0},
        {u"1E+", 0.0},
        {u"1E 2", 0.0},
        {u"1.2.3", 0.0},
        {u"$10", 0.0},
        {u"0x10", 0.0},
        {u"INF", 0.0},
        {u"NAN", 0.0},
        {u"", 0.0},
        {u" ", 0.0},
        {u"-", 0.0},
        {u".", 0.0},
        {u"-.", 0.0},
        {u".E5", 0.0},
        {u"E5", 0.0},
        {u"１", 0.0},
        // Beyond the range of a double: read as 0 like any unreadable text.
        {u"1E400", 0.0},
        {u"-1E400", 0.0},
        {u"1E-400", 0.0},
        {u"1E99999999999999999999", 0.0},
        {u"1.7976931348623159E308", 0.0},
        // FloatToText of the largest double rounds above it.
        {u"1.79769313486232E308", 0.0},
        {u"1.7976931348623157E308", std::numeric_limits<double>::max()},
        // Subnormal values are read; below half the smallest, 0.
        {u"4.94065645841247E-324", std::numeric_limits<double>::denorm_min()},
        {u"2E-324", 0.0},
        // Long texts are read exactly.
        {u"0.000000000000000000000000000000000000000000000000000000000000"
         u"00000000000000000000000000000000000000000000000000000000000001",
         1E-122},
        {u"100000000000000000000000000000000000000000000000000000000000000"
         u"000000000000000000000000",
         1E86},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextToFloat(c.text), c.value) << Narrow(c.text);
        EXPECT_EQ(TextToFloat(std::u16string_view(c.text)), c.value)
            << Narrow(c.text);
    }
    // The sign of an explicit negative zero survives.
    EXPECT_TRUE(std::signbit(TextToFloat(u"-0")));
}

TEST(FloatToText, WritesTheGeneralForm) {
    struct Case {
        double value;
        std::u16string text;
    };
    const Case cases[] = {
        {1.0, u"1"},
        {0.5, u"0.5"},
        {-2.25, u"-2.25"},
        {1200.0, u"1200"},
        {10.0, u"10"},
        {0.0001, u"0.0001"},
        {-0.0001, u"-0.0001"},
        {0.00001, u"1E-5"},
        {0.000123, u"0.000123"},
        {0.00099, u"0.00099"},
        {123456789012345.0, u"123456789012345"},
        {1E15, u"1E15"},
        {-1E15, u"-1E15"},
        {999999999999999.9, u"1E15"},
        {999999999999999.0, u"999999999999999"},
        {1.5E-7, u"1.5E-7"},
        {1.5E20, u"1.5E20"},
        {1.25E100, u"1.25E100"},
        {1E-100, u"1E-100"},
        {0.1 + 0.2, u"0.3"},
        // Short decimals, and the edges of the shortcut that writes them.
        {-4495.5712, u"-4495.5712"},
        {9999.9999, u"9999.9999"},
        {9999.99995, u"9999.99995"},
        {-1000.0001, u"-1000.0001"},
        {100.01, u"100.01"},
        {0.25, u"0.25"},
        {7.0, u"7"},
        {12345.6789012345, u"12345.6789012345"},
        {1234567890.12345, u"1234567890.12345"},
        {0.00012345678901234, u"0.00012345678901234"},
        {999999999999999.5, u"1E15"},
        {1.0 / 3.0, u"0.333333333333333"},
        {2.0 / 3.0, u"0.666666666666667"},
        {100.0 / 3.0, u"33.3333333333333"},
        {-0.0, u"0"},
        {0.0, u"0"},
        // Rounds up to the next power of ten across the window's edge.
        {std::nextafter(0.0001, 0.0), u"0.0001"},
        {0.0000999999999999, u"9.99999999999E-5"},
        {9.99999999999999E-5, u"9.99999999999999E-5"},
        // The 18-digit rounding first: exact values ...4999... become
        // ...500 and then round up.
        {7.837511776914595, u"7.8375117769146"},
        {0.04075931263995905, u"0.0407593126399591"},
        {30.00183858629795, u"30.001838586298"},
        {std::numeric_limits<double>::max(), u"1.79769313486232E308"},
        {std::numeric_limits<double>::min(), u"2.2250738585072E-308"},
        {std::numeric_limits<double>::denorm_min(), u"4.94065645841247E-324"},
        {std::numeric_limits<double>::quiet_NaN(), u"NAN"},
        {std::numeric_limits<double>::infinity(), u"INF"},
        {-std::numeric_limits<double>::infinity(), u"-INF"},
    };
    for (const Case& c : cases) {
        const std::u16string& expected = c.text;
        EXPECT_EQ(Narrow(FloatToText(c.value)), Narrow(expected)) << c.value;
        std::u16string out = u"pt ";
        jww::AppendFloatText(out, c.value);
        EXPECT_EQ(out, u"pt " + expected);
    }
}

// Checks the form rules of one FloatToText result; empty when it obeys.
std::string FormFault(std::u16string_view t) {
    if (t.find(u'+') != std::u16string_view::npos) return "plus sign";
    const size_t e = t.find(u'E');
    const std::u16string_view mantissa = t.substr(0, e);
    if (e != std::u16string_view::npos) {
        size_t d = e + 1;
        if (d < t.size() && t[d] == u'-') ++d;
        if (d >= t.size()) return "empty exponent";
        if (t[d] == u'0') return "leading exponent zero";
    }
    const size_t dot = mantissa.find(u'.');
    if (dot != std::u16string_view::npos) {
        if (dot + 1 >= mantissa.size()) return "bare point";
        if (mantissa.back() == u'0') return "trailing fractional zero";
    }
    size_t digits = 0;  // significant ones: leading zeros do not count
    for (char16_t c : mantissa)
        if ((c >= u'1' && c <= u'9') || (digits > 0 && c == u'0')) ++digits;
    if (digits > 15) return "too many digits";
    return {};
}

TEST(FloatToText, RoundTripsFifteenDigitsOverTheExponentRange) {
    std::mt19937_64 rng(20261216);
    std::uniform_int_distribution<int> digitCount(1, 15);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exponent(-330, 310);
    int inWindow = 0;
    std::u16string t;
    for (int k = 0; k < 1'000'000; ++k) {
        // A decimal of up to 15 significant digits, read as its nearest
        // double.
        char buf[40];
        char* p = buf;
        if (k % 2) *p++ = '-';
        const int n = digitCount(rng);
        *p++ = static_cast<char>('1' + digit(rng) % 9);
        for (int i = 1; i < n; ++i) *p++ = static_cast<char>('0' + digit(rng));
        *p++ = 'e';
        p = std::to_chars(p, buf + sizeof buf, exponent(rng)).ptr;
        double v = 0.0;
        if (std::from_chars(buf, p, v).ec != std::errc()) continue;

        t.clear();
        jww::AppendFloatText(t, v);
        const std::string fault = FormFault(t);
        ASSERT_TRUE(fault.empty()) << fault << ": " << Narrow(t);
        const double a = std::fabs(v);
        if (a >= 0.0001 && a < 1E15) {
            ++inWindow;
            ASSERT_EQ(TextToFloat(t), v)
                << std::string(buf, p) << " -> " << Narrow(t);
            ASSERT_EQ(t.find(u'E'), std::u16string::npos) << Narrow(t);
        } else if (a >= std::numeric_limits<double>::min()) {
            // Normal doubles outside the window come back as well.
            ASSERT_EQ(TextToFloat(t), v) << Narrow(t);
            ASSERT_NE(t.find(u'E'), std::u16string::npos) << Narrow(t);
        }
    }
    EXPECT_GT(inWindow, 10000);  // the window is well exercised
}

TEST(Slicing, PositionsAreZeroBasedCodeUnits) {
    EXPECT_EQ(TextLength(u""), 0);
    EXPECT_EQ(TextLength(u"a\U0001F600"), 3);  // a surrogate pair is two
    EXPECT_EQ(CharAt(u"abc", 0), u"a");
    EXPECT_EQ(CharAt(u"abc", 2), u"c");
    EXPECT_EQ(CharAt(u"\U0001F600", 1), std::u16string(1, char16_t(0xDE00)));

    struct PosCase {
        std::u16string sub, text;
        int32_t pos;
    };
    const PosCase positions[] = {
        {u"ab", u"xxab", 2}, {u"ab", u"xx", -1},  {u"", u"abc", -1},
        {u"a", u"", -1},     {u"", u"", -1},      {u"A", u"abcA", 3},
        {u"ab", u"abab", 0}, {u"abc", u"ab", -1},
    };
    for (const PosCase& c : positions)
        EXPECT_EQ(TextPos(c.sub, c.text), c.pos)
            << Narrow(c.sub) << " in " << Narrow(c.text);

    struct FromCase {
        std::u16string text;
        int32_t index;
        std::u16string tail;
    };
    const FromCase tails[] = {
        {u"abc", 1, u"bc"},  {u"abc", 3, u""},  {u"abc", -2, u"abc"},
        {u"abc", 0, u"abc"}, {u"abc", 99, u""}, {u"", 0, u""},
    };
    for (const FromCase& c : tails)
        EXPECT_EQ(TextFrom(c.text, c.index), c.tail) << c.index;

    struct MidCase {
        std::u16string text;
        int32_t index, count;
        std::u16string mid;
    };
    const MidCase mids[] = {
        {u"abcdef", 2, 3, u"cde"},
        {u"abc", 1, 10, u"bc"},
        {u"abc", -1, 2, u"ab"},
        {u"abc", 1, -1, u""},
        {u"abc", 3, 1, u""},
        {u"abc", 0, 0, u""},
        {u"abc", 1, 2147483647, u"bc"},
        {u"abc", -2147483647 - 1, 1, u"a"},
    };
    for (const MidCase& c : mids)
        EXPECT_EQ(TextMid(c.text, c.index, c.count), c.mid)
            << c.index << "," << c.count;
}

TEST(CharacterClasses, StripSpacesHalfWidthAndSurrogates) {
    EXPECT_EQ(StripSpaces(u"\ta \u3000b"), u"ab");
    EXPECT_EQ(StripSpaces(u"\r\n\x1F\x7F\u00A0x"), u"\x7F\u00A0x");
    EXPECT_EQ(StripSpaces(u"   "), u"");

    struct HalfCase {
        char16_t c;
        bool half;
    };
    const HalfCase halves[] = {
        {u' ', true},    {u'~', true},    {u'a', true},    {0xFF71, true},
        {0xFF61, true},  {0xFF9F, true},  {0xFF60, false}, {0xFFA0, false},
        {0x30A2, false}, {0x00E9, false}, {u'\t', false},  {0x7F, false},
    };
    for (const HalfCase& c : halves)
        EXPECT_EQ(IsHalfWidth(std::u16string(1, c.c)), c.half)
            << static_cast<int>(c.c);
    EXPECT_FALSE(IsHalfWidth(u""));

    struct SurrogateCase {
        char16_t c;
        int32_t kind;
    };
    const SurrogateCase kinds[] = {
        {u'a', 0},   {0xD7FF, 0}, {0xD800, 1}, {0xDBFF, 1},
        {0xDC00, 2}, {0xDFFF, 2}, {0xE000, 0}, {0x3042, 0},
    };
    for (const SurrogateCase& c : kinds)
        EXPECT_EQ(SurrogateKind(std::u16string(1, c.c)), c.kind)
            << static_cast<int>(c.c);
}

TEST(Numbers, MakeRGBAndPointDistance) {
    EXPECT_EQ(MakeRGB(255, 0, 0), 255);
    EXPECT_EQ(MakeRGB(0, 0, 255), 16711680);
    EXPECT_EQ(MakeRGB(1, 2, 3), 197121);
    EXPECT_EQ(MakeRGB(256, 0, 0), 256);  // components are not masked
    EXPECT_EQ(MakeRGB(-1, 0, 0), -1);
    EXPECT_EQ(MakeRGB(0, 0, 32768), -2147483647 - 1);  // wraps around
    EXPECT_EQ(MakeRGB(2147483647, 1, 0), -2147483647 - 1 + 255);

    EXPECT_EQ(PointDistance(0, 0, 3, 4), 5.0);
    EXPECT_EQ(PointDistance(1, 1, 1, 1), 0.0);
    EXPECT_EQ(PointDistance(-1, -2, 2, 2), 5.0);
}

TEST(Utf, EightAndSixteenConvertBothWays) {
    const std::u16string text = u"ＭＳ ゴシック①～\U0001F600a";
    EXPECT_EQ(jww::Utf8ToUtf16(jww::Utf16ToUtf8(text)), text);
    EXPECT_EQ(jww::Utf16ToUtf8(u"é"), "\xC3\xA9");
    // Lenient: bad bytes and lone surrogates become U+FFFD.
    EXPECT_EQ(jww::Utf8ToUtf16("a\xFF"
                               "b"),
              u"a\uFFFDb");
    EXPECT_EQ(jww::Utf16ToUtf8(std::u16string(1, char16_t(0xD800))),
              "\xEF\xBF\xBD");
}

// Lines are narrowed sixteen units at a time: a unit that is not ASCII
// must stop the copy wherever it falls in its block or the rest after
// the blocks, and nothing may be written at or past the end.
TEST(Utf, NarrowAsciiStopsAtTheFirstOtherUnit) {
    const char16_t others[] = {0x80,   0xFF,   0x100, 0x3042,
                               0xD800, 0xFF80, 0xFFFF};
    for (size_t n = 0; n <= 40; ++n) {
        std::u16string units(n, u'a');
        for (size_t k = 0; k < n; ++k) units[k] = char16_t(u'!' + k % 90);
        std::string out(n + 1, '#');
        ASSERT_EQ(jww::NarrowAscii(units.data(), n, out.data()), n) << n;
        EXPECT_EQ(out, jww::Utf16ToUtf8(units) + "#") << n;
        for (size_t at = 0; at < n; ++at) {
            for (const char16_t other : others) {
                std::u16string line = units;
                line[at] = other;
                std::string bytes(n + 1, '#');
                EXPECT_EQ(jww::NarrowAscii(line.data(), n, bytes.data()), at)
                    << n << " " << at << " " << int(other);
                EXPECT_EQ(bytes.substr(0, at), out.substr(0, at))
                    << n << " " << at;
                EXPECT_EQ(bytes[n], '#') << n << " " << at;
            }
        }
    }
}

bool gEsc = false;

TEST(EscPressed, FollowsTheSubstitutedKeyState) {
    plat::SetEscProbe([] { return gEsc; });
    gEsc = true;
    EXPECT_TRUE(EscPressed());
    gEsc = false;
    EXPECT_FALSE(EscPressed());
    plat::SetEscProbe(nullptr);
}

}  // namespace

// Plain decimals take a shortcut past from_chars; both must give the very
// same double, and so must every form the shortcut leaves alone.
TEST(TextToFloat, AgreesWithFromCharsOnRandomDecimals) {
    std::mt19937_64 rng(327);
    for (int k = 0; k < 300'000; ++k) {
        std::string text;
        if (rng() % 2) text += '-';
        const int digits = 1 + static_cast<int>(rng() % 18);  // 16+ slow
        const int point = static_cast<int>(rng() % (digits + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == point && d > 0) text += '.';
            text += static_cast<char>('0' + rng() % 10);
        }
        if (rng() % 8 == 0) {
            text += 'e';
            text += std::to_string(rng() % 40);
        }
        double expected = 0.0;
        const char* first = text.data() + (text[0] == '-');
        std::from_chars(first, text.data() + text.size(), expected);
        if (text[0] == '-') expected = -expected;
        const double v = TextToFloat(std::u16string(text.begin(), text.end()));
        ASSERT_EQ(std::bit_cast<uint64_t>(v), std::bit_cast<uint64_t>(expected))
            << text;
    }
}

namespace {

// The plain grammar's reading ([-]digits[.digits], a digit at least) by
// from_chars; 0 for every other text.
double PlainReading(std::u16string_view text) {
    std::string ascii;
    for (const char16_t c : text) {
        if (c != u'-' && c != u'.' && (c < u'0' || c > u'9')) return 0.0;
        ascii += static_cast<char>(c);
    }
    const bool negative = !ascii.empty() && ascii[0] == '-';
    const char* first = ascii.data() + negative;
    const char* last = ascii.data() + ascii.size();
    if (std::find_if(first, last, [](char c) { return c != '.'; }) == last ||
        std::find(first, last, '-') != last || std::count(first, last, '.') > 1)
        return 0.0;
    double v = 0.0;
    std::from_chars(first, last, v);
    return negative ? -v : v;
}

}  // namespace

// The host's usual coordinate (up to four digits, a point, up to four
// decimals) is read a word of four units at a time. Every split of its
// digits around the point and just past the road's limits, each unit in
// turn changed into a near miss (a unit just outside the digits, one
// whose low byte is a digit, a second point, a sign), read as a view
// between digits that must not count and alone.
TEST(TextToFloat, ReadsShortFixedDecimalsAndTheirNearMisses) {
    std::mt19937_64 rng(4496);
    constexpr std::u16string_view kOthers = u"/:.-\u0130\u8035\uFF10";
    for (size_t whole = 0; whole <= 5; ++whole)
        for (size_t decimals = 0; decimals <= 5; ++decimals)
            for (int round = 0; round < 20; ++round) {
                std::u16string text = round % 2 ? u"-" : u"";
                for (size_t k = 0; k < whole; ++k)
                    text += static_cast<char16_t>(u'0' + rng() % 10);
                text += u'.';
                for (size_t k = 0; k < decimals; ++k)
                    text += static_cast<char16_t>(u'0' + rng() % 10);
                std::vector<std::u16string> variants = {text};
                for (size_t at = 0; at < text.size(); ++at)
                    for (const char16_t other : kOthers) {
                        variants.push_back(text);
                        variants.back()[at] = other;
                    }
                for (const std::u16string& v : variants) {
                    const std::u16string around = u"98" + v + u"76543210";
                    const std::u16string_view view =
                        std::u16string_view(around).substr(2, v.size());
                    // Alone in a block of its own size: a unit read
                    // before or after it is a fault under the sanitizers.
                    const std::vector<char16_t> alone(v.begin(), v.end());
                    const double expected = PlainReading(v);
                    for (const std::u16string_view t :
                         {view, std::u16string_view(alone.data(), v.size())})
                        ASSERT_EQ(std::bit_cast<uint64_t>(TextToFloat(t)),
                                  std::bit_cast<uint64_t>(expected))
                            << Narrow(v);
                }
            }
}
