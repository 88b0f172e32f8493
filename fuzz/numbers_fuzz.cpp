// The number conversions: TextToInt and TextToFloat on any text, against
// plain reference readings of their grammars; FloatToText on any double,
// its form and its reading back; IntToText read back.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "MyFunc/MyFunc.h"
#include "fuzz/FuzzCheck.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsHex(char16_t c) {
    return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The text as ASCII, or false when it holds any other code unit.
bool ToAscii(std::u16string_view s, std::string& out) {
    out.clear();
    for (char16_t c : s) {
        if (c >= 0x80) return false;
        out.push_back(static_cast<char>(c));
    }
    return true;
}

// TextToInt's grammar read in the simplest way: the digits are counted
// (at most 8 significant hexadecimal digits, a decimal value in 32 bits)
// and handed to from_chars.
int32_t ReferenceInt(std::u16string_view text) {
    std::string s;
    if (!ToAscii(text, s)) return 0;
    size_t i = s.find_first_not_of(' ');
    if (i == std::string::npos) return 0;
    const bool negative = s[i] == '-';
    if (s[i] == '-' || s[i] == '+') ++i;
    std::string_view rest = std::string_view(s).substr(i);
    bool hex = false;
    if (rest.starts_with('$') || rest.starts_with('x') ||
        rest.starts_with('X')) {
        hex = true;
        rest.remove_prefix(1);
    } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
        hex = true;
        rest.remove_prefix(2);
    }
    if (rest.empty()) return 0;
    for (char c : rest)
        if (hex ? !IsHex(static_cast<unsigned char>(c)) : !IsDigit(c)) return 0;
    const size_t first = rest.find_first_not_of('0');
    const std::string_view significant = first == std::string_view::npos
                                             ? std::string_view("0")
                                             : rest.substr(first);
    if (significant.size() > (hex ? 8u : 10u)) return 0;
    uint64_t v = 0;
    std::from_chars(significant.data(), significant.data() + significant.size(),
                    v, hex ? 16 : 10);
    if (hex) {
        const auto bits = static_cast<uint32_t>(v);
        return static_cast<int32_t>(negative ? 0u - bits : bits);
    }
    if (v > (negative ? 2147483648u : 2147483647u)) return 0;
    return static_cast<int32_t>(negative ? 0 - v : v);
}

// TextToFloat's grammar checked step by step, the value from from_chars.
double ReferenceFloat(std::u16string_view text) {
    std::string s;
    if (!ToAscii(text, s)) return 0.0;
    size_t i = s.find_first_not_of(' ');
    if (i == std::string::npos) return 0.0;
    const bool negative = s[i] == '-';
    if (s[i] == '-' || s[i] == '+') ++i;
    const size_t start = i;
    size_t digits = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i) ++digits;
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && IsDigit(s[i]); ++i) ++digits;
    if (digits == 0) return 0.0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        size_t expDigits = 0;
        for (; i < s.size() && IsDigit(s[i]); ++i) ++expDigits;
        if (expDigits == 0) return 0.0;
    }
    if (i != s.size()) return 0.0;
    double v = 0.0;
    const auto res = std::from_chars(s.data() + start, s.data() + s.size(), v);
    if (res.ec != std::errc()) return 0.0;
    return negative ? -v : v;
}

bool SameDouble(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (a == 0.0 && b == 0.0);
}

// The text form of FloatToText: "NAN", "INF", "-INF", "0", or an optional
// "-" and either the plain form or the exponent form, with at most 15
// significant digits, no plus sign, no leading zero in the exponent, no
// trailing zero after the point, no point without a digit behind it.
void CheckFloatForm(std::string_view t, double v) {
    if (std::isnan(v)) return FUZZ_CHECK(t == "NAN");
    if (std::isinf(v)) return FUZZ_CHECK(t == (v > 0 ? "INF" : "-INF"));
    if (v == 0.0) return FUZZ_CHECK(t == "0");
    FUZZ_CHECK(t.starts_with('-') == (v < 0));
    if (t.starts_with('-')) t.remove_prefix(1);
    const size_t e = t.find('E');
    const std::string_view mantissa = t.substr(0, e);
    const size_t point = mantissa.find('.');
    FUZZ_CHECK(!mantissa.empty() && mantissa.front() != '.');
    if (point != std::string_view::npos) {
        FUZZ_CHECK(point + 1 < mantissa.size());
        FUZZ_CHECK(mantissa.back() != '0');
    }
    size_t significant = 0;
    bool leading = true;
    for (char c : mantissa) {
        if (c == '.') continue;
        FUZZ_CHECK(IsDigit(c));
        if (c != '0') leading = false;
        if (!leading) ++significant;
    }
    if (e == std::string_view::npos) {
        // Plain form: 0.0001 <= |v| < 1E15 after rounding; no leading zero
        // before the digits unless the whole part is 0.
        FUZZ_CHECK(mantissa.size() == 1 || mantissa.front() != '0' ||
                   mantissa[1] == '.');
        const size_t whole =
            point == std::string_view::npos ? mantissa.size() : point;
        FUZZ_CHECK(whole <= 15);
        if (mantissa.starts_with("0."))
            FUZZ_CHECK(!mantissa.starts_with("0.0000"));
        // Trailing zeros of a whole number are not significant digits.
        size_t zeros = 0;
        if (point == std::string_view::npos)
            while (zeros < mantissa.size() &&
                   mantissa[mantissa.size() - 1 - zeros] == '0')
                ++zeros;
        FUZZ_CHECK(significant - zeros <= 15);
    } else {
        // Exponent form: one digit before the point, then "E", "-" or
        // nothing, and the exponent without leading zeros.
        FUZZ_CHECK(mantissa.front() != '0');
        FUZZ_CHECK(point == std::string_view::npos || point == 1);
        FUZZ_CHECK(significant <= 15);
        std::string_view x = t.substr(e + 1);
        if (x.starts_with('-')) x.remove_prefix(1);
        FUZZ_CHECK(!x.empty() && x.front() != '0');
        for (char c : x) FUZZ_CHECK(IsDigit(c));
        int exponent = 0;
        std::from_chars(x.data(), x.data() + x.size(), exponent);
        if (t[e + 1] == '-') exponent = -exponent;
        FUZZ_CHECK(exponent >= 15 || exponent <= -5);
    }
}

void CheckFloatToText(double v) {
    const std::u16string text = FloatToText(v);
    std::string ascii;
    FUZZ_CHECK(ToAscii(text, ascii));
    CheckFloatForm(ascii, v);
    if (!std::isfinite(v) || v == 0.0) return;

    // Read back: v rounded to 15 digits. Beyond the largest double the
    // text reads as 0 (unreadable).
    const double back = TextToFloat(text);
    if (back == 0.0) {
        FUZZ_CHECK(std::fabs(v) > 1.797693134862315e308);
        return;
    }
    // Off by the 15-digit rounding (5E-15 of v) and the reading's own half
    // step (1.2E-16 of v, or for subnormals one smallest double) at most.
    const double step = std::numeric_limits<double>::denorm_min();
    FUZZ_CHECK(std::fabs(back - v) <= 5.12e-15 * std::fabs(v) + step);
    // Writing what was read gives the same text again.
    FUZZ_CHECK(FloatToText(back) == text);

    // The promise: the double nearest to a decimal of at most 15 digits,
    // within 0.0001 <= |w| < 1E15, reads back as itself.
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, v,
                                   std::chars_format::scientific, 14);
    double w = 0.0;
    std::from_chars(buf, res.ptr, w);
    if (std::fabs(w) >= 1e-4 && std::fabs(w) < 1e15)
        FUZZ_CHECK(SameDouble(TextToFloat(FloatToText(w)), w));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);

    // Any text: each byte a code unit, and the bytes taken as UTF-16 LE.
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);
    for (const std::u16string& text : {fuzz::Widen(bytes), units}) {
        FUZZ_CHECK(TextToInt(text) == ReferenceInt(text));
        FUZZ_CHECK(SameDouble(TextToFloat(text), ReferenceFloat(text)));
    }

    // Any double and any integer from the first bytes.
    if (size >= sizeof(double)) {
        double v = 0.0;
        std::memcpy(&v, data, sizeof v);
        CheckFloatToText(v);
        CheckFloatToText(-v);
    }
    if (size >= sizeof(int32_t)) {
        int32_t i = 0;
        std::memcpy(&i, data, sizeof i);
        FUZZ_CHECK(TextToInt(IntToText(i)) == i);
    }
    return 0;
}
