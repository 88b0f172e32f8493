// FloatToText against the rule as written, on many values: the fast road
// for short decimals must give exactly what the rule gives.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "MyFunc/MyFunc.h"

namespace {

// The rule: the magnitude rounded to 18 significant digits, then to 15
// (half up on the 16th digit, the carry running left), trailing zeros
// dropped; plain form for exponents -3 ... 15, else d.dddE[-]x.
std::string RuleText(double v) {
    if (std::isnan(v)) return "NAN";
    std::string out = std::signbit(v) && v != 0.0 ? "-" : "";
    if (std::isinf(v)) return out.append("INF");
    if (v == 0.0) return "0";
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v),
                                   std::chars_format::scientific, 17);
    std::string digits(1, buf[0]);
    digits.append(buf + 2, 17);
    int exponent = std::stoi(std::string(buf + 20, res.ptr)) + 1;
    digits.resize(16);
    const bool up = digits[15] >= '5';
    digits.resize(15);
    if (up) {
        int k = 14;
        while (k >= 0 && digits[k] == '9') digits[k--] = '0';
        if (k >= 0) {
            ++digits[k];
        } else {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int n = static_cast<int>(digits.size());
    if (exponent > 15 || exponent < -3) {
        out += digits[0];
        if (n > 1) out.append(".").append(digits, 1);
        return out.append("E").append(std::to_string(exponent - 1));
    }
    if (exponent <= 0)
        return out.append("0.").append(-exponent, '0').append(digits);
    for (int k = 0; k < exponent; ++k) out += k < n ? digits[k] : '0';
    if (n > exponent)
        out.append(".").append(digits, static_cast<size_t>(exponent));
    return out;
}

double Parse(const std::string& text) {
    double v = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// Decimals of 1-17 digits across the plain window and past its edges,
// their neighbouring doubles, halfway cases, the window's edges, the
// ends of the double range and random bit patterns.
std::vector<double> Values() {
    std::vector<double> values;
    std::mt19937_64 rng(15);
    const auto digit = [&] { return static_cast<char>('0' + rng() % 10); };
    for (int k = 0; k < 200'000; ++k) {
        const int n = 1 + static_cast<int>(rng() % 17);
        std::string text(1, static_cast<char>('1' + rng() % 9));
        for (int i = 1; i < n; ++i) text += digit();
        if (k % 4 == 0) text.back() = '5';  // a half at the last digit
        text += 'e';
        text += std::to_string(static_cast<int>(rng() % 26) - 8 - n);
        const double v = Parse(text);
        values.insert(values.end(), {v, -v, std::nextafter(v, 0.0),
                                     std::nextafter(v, INFINITY)});
    }
    for (double edge : {1E-4, 1E15, 999999999999999.0, 999999999999999.5,
                        0.00009999999999999995, 1.0, 0.1, 100.0}) {
        double below = edge, above = edge;
        for (int k = 0; k < 50; ++k) {
            values.insert(values.end(), {below, above});
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, INFINITY);
        }
    }
    const double extremes[] = {0.0,
                               -0.0,
                               std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::min(),
                               std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()};
    values.insert(values.end(), std::begin(extremes), std::end(extremes));
    for (int k = 0; k < 100'000; ++k) {
        const double v = std::bit_cast<double>(rng());
        if (!std::isnan(v)) values.push_back(v);
    }
    return values;
}

TEST(FloatToText, GivesWhatTheRuleGivesOnManyValues) {
    size_t plain = 0;
    std::u16string out;
    for (const double v : Values()) {
        out.clear();
        jww::AppendFloatText(out, v);
        const std::string expected = RuleText(v);
        ASSERT_EQ(std::string(out.begin(), out.end()), expected)
            << std::hexfloat << v;
        plain += expected.find('E') == std::string::npos;
    }
    EXPECT_GT(plain, 400'000u);  // the fast road's window is well covered
}

// The host's usual coordinates (up to four decimals) have a road of their
// own, in blocks of four digits, appended to the line as one block and
// cut back: its edges give what the rule gives, behind lines of every
// length (the line's buffer grows at different points).
TEST(FloatToText, UsualCoordinatesAtTheEdgesOfTheirRoad) {
    const double edges[] = {
        1E-4,        0.0005,          0.001,   0.01,        0.5,
        0.9999,      1.0,             9.0001,  9999.9999,   10000.0,
        10000.0001,  -4495.5712,      12.3,    1234.5,      99999999.9999,
        100000000.0, 100000000.0001,  1E10,    99999999999.9999,
        1E11,        123456789012.5,  0.1 + 0.2, 1.00005,   2.0 / 3.0};
    for (const double edge : edges) {
        double v = edge;
        for (int step = 0; step < 3; ++step, v = std::nextafter(v, INFINITY))
            for (const double w : {v, -v})
                for (size_t line = 0; line < 24; line += 5) {
                    std::u16string out(line, u'x');
                    jww::AppendFloatText(out, w);
                    ASSERT_EQ(out.substr(0, line), std::u16string(line, u'x'));
                    const std::u16string text = out.substr(line);
                    ASSERT_EQ(std::string(text.begin(), text.end()), RuleText(w))
                        << std::hexfloat << w << " behind " << line;
                }
    }
}

// The four-decimal road writes the whole part without its leading zeros
// and the decimals up to the last that is not 0, for every mix of the two
// (whole parts of one to four digits, each pattern of zero decimals), and
// takes zero too, while what lies below 1e-4 goes the general way. Each
// text is the decimal it writes, so it must come back as it is.
TEST(FloatToText, FourDecimalRoadWritesEachMixOfLengthsExactly) {
    std::vector<std::string> texts;
    for (const char* whole : {"0", "7", "42", "512", "4096", "9999"})
        for (const char* decimals :
             {"1", "01", "001", "0001", "1001", "0101", "0011", "011", "101",
              "5", "25", "125", "0625", "9999", "9", "09", "009", "0009"})
            texts.push_back(std::string(whole) + "." + decimals);
    texts.insert(texts.end(), {"1", "10", "100", "1000", "9999", "10000",
                               "2054.2568", "395.0775", "10000.5"});
    for (const std::string& text : texts) {
        const double v = std::stod(text);
        std::u16string expected(text.begin(), text.end());
        EXPECT_EQ(FloatToText(v), expected) << text;
        EXPECT_EQ(FloatToText(-v), u"-" + expected) << text;
    }
    struct Case {
        double v;
        const char16_t* text;
    };
    const Case cases[] = {
        {0.0, u"0"},
        {-0.0, u"0"},
        {1e-4, u"0.0001"},
        {-1e-4, u"-0.0001"},
        {0.00005, u"5E-5"},  // rounds to one ten-thousandth, but is not it
        {0.00015, u"0.00015"},
        {-0.00004, u"-4E-5"},
        {4.9406564584124654e-324, u"4.94065645841247E-324"},
        {0.1 + 0.2, u"0.3"},
        {2054.25685, u"2054.25685"},
        {9999.99995, u"9999.99995"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToText(c.v), c.text) << std::hexfloat << c.v;
}

// The rule's own examples, for the reference itself.
TEST(FloatToText, ReferenceFollowsTheRuleExamples) {
    EXPECT_EQ(RuleText(999999999999999.9), "1E15");
    EXPECT_EQ(RuleText(0.00001), "1E-5");
    EXPECT_EQ(RuleText(2.0 / 3.0), "0.666666666666667");
    EXPECT_EQ(RuleText(-2.25), "-2.25");
    EXPECT_EQ(RuleText(1.5E20), "1.5E20");
    EXPECT_EQ(RuleText(7.837511776914595), "7.8375117769146");
}

// FloatToText on doubles where the 15-digit rounding is at its widest:
// the text, and reading the text and writing it again gives it again.
TEST(FloatToText, AtTheWidestRoundingReadsBackToItself) {
    struct Case {
        double v;
        std::u16string_view text;
    };
    const Case cases[] = {
        // The largest subnormals still carry 15 digits.
        {1.5297382777237005e-308, u"1.5297382777237E-308"},
        // A 16th digit of exactly 5 rounds up; the reading adds half a step.
        {-1.002520540904305e+120, u"-1.00252054090431E120"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(FloatToText(c.v), c.text);
        const double back = TextToFloat(std::u16string(c.text));
        EXPECT_NEAR(back, c.v, 5.12e-15 * std::fabs(c.v));
        EXPECT_EQ(FloatToText(back), c.text);
    }
}

}  // namespace
