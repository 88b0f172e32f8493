// Text and number helpers. Numbers are converted with std::to_chars /
// std::from_chars only, so the text form never depends on a locale.
#include "MyFunc/MyFunc.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include "MyFunc/Platform.h"

// The exact fast paths for the host's usual numbers, both ways, count on
// one rounding per operation, with no wider precision in between.
static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must round each step");

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Value of a hexadecimal digit, or -1.
int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Hexadecimal digits after a prefix: at least one, at most 32 bits.
int32_t ReadHex(std::u16string_view s, size_t i, bool negative) {
    if (i >= s.size()) return 0;
    uint32_t v = 0;
    for (; i < s.size(); ++i) {
        int d = HexValue(s[i]);
        if (d < 0 || v > 0x0FFFFFFFu) return 0;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    if (negative) v = 0u - v;
    return static_cast<int32_t>(v);  // modular since C++20
}

// Decimal digits only, within the 32-bit range.
int32_t ReadDec(std::u16string_view s, size_t i, bool negative) {
    if (i >= s.size()) return 0;
    const uint64_t limit = negative ? 2147483648u : 2147483647u;
    uint64_t v = 0;
    for (; i < s.size(); ++i) {
        if (!IsDigit(s[i])) return 0;
        v = v * 10 + static_cast<uint64_t>(s[i] - u'0');
        if (v > limit) return 0;
    }
    return static_cast<int32_t>(negative ? 0u - v : v);
}

// The significant digits and decimal exponent of |v| rounded to 15
// digits: |v| = 0.d1...dn x 10^E, trailing zeros dropped.
struct Digits15 {
    std::array<char, 15> d{};
    int n = 0;
    int E = 0;
};

Digits15 RoundTo15(double magnitude) {
    // 18 significant digits, correctly rounded: "d.ddddddddddddddddde+XX".
    std::array<char, 40> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude,
                             std::chars_format::scientific, 17);
    std::array<char, 18> dig{};
    dig[0] = buf[0];
    for (int k = 1; k < 18; ++k) dig[k] = buf[k + 1];  // skip the "."
    int exp10 = 0;
    const char* e = buf.data() + 20;  // the exponent's sign, after "e"
    const bool expNeg = *e == '-';
    std::from_chars(e + 1, res.ptr, exp10);
    if (expNeg) exp10 = -exp10;

    Digits15 r;
    r.E = exp10 + 1;
    for (int k = 0; k < 15; ++k) r.d[k] = dig[k];
    if (dig[15] >= '5') {  // half-up on the 16th digit, carry to the left
        int k = 14;
        while (k >= 0 && r.d[k] == '9') r.d[k--] = '0';
        if (k >= 0) {
            ++r.d[k];
        } else {
            r.d[0] = '1';  // 999... became 1000..., one place higher
            ++r.E;
        }
    }
    r.n = 15;
    while (r.n > 1 && r.d[r.n - 1] == '0') --r.n;
    return r;
}

// Powers of ten up to 1e19, every one exact in a double.
constexpr std::array<double, 20> kPow10 = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
    1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};

// A decimal of at most 15 significant digits: q / 10^decimals.
struct ShortDecimal {
    int64_t q = 0;
    size_t decimals = 0;
};

// The fast road to RoundTo15 for the usual coordinates: when a decimal of
// at most 15 significant digits reads back as exactly `magnitude`, that
// decimal is its 15-digit rounding (every such decimal survives the trip
// through a double). Found with one multiplication and one division
// instead of a 17-digit conversion. False when the slow road must decide:
// outside 1e-4 ... 1e15, or when no such decimal exists.
bool FindShortDecimalBySearch(double magnitude, ShortDecimal& r) {
    // Decimals that leave 15 significant digits. A misjudged power at a
    // boundary costs one digit (fine) or overflows 15 digits (refused).
    size_t decimals = 0;
    if (magnitude >= 1.0) {
        size_t intDigits = 1;
        while (intDigits < 15 && magnitude >= kPow10[intDigits]) ++intDigits;
        decimals = 15 - intDigits;
    } else {
        size_t zeros = 0;  // zeros between the point and the first digit
        while (magnitude * kPow10[zeros + 1] < 1.0) ++zeros;
        decimals = 15 + zeros;
    }
    const double scaled = magnitude * kPow10[decimals];
    if (!(scaled < 1e15)) return false;
    const int64_t q = std::llround(scaled);
    if (q >= 1'000'000'000'000'000 ||
        static_cast<double>(q) / kPow10[decimals] != magnitude)
        return false;
    r.q = q;
    r.decimals = decimals;
    return true;
}

// The same, trying the fewest decimals first (four, the host's usual,
// were tried before AppendOtherForms): a product that comes out as an
// exact integer is nearly always the decimal. That guess is verified
// exactly (the digits over the power of ten, both exact doubles, divide
// to the nearest double of the decimal); where no guess holds, the search
// above decides.
bool FindShortDecimal(double magnitude, ShortDecimal& r) {
    if (!(magnitude >= 1e-4 && magnitude < 1e15)) return false;
    for (size_t decimals = 0; decimals < kPow10.size(); ++decimals) {
        const double scaled = magnitude * kPow10[decimals];
        if (!(scaled < 1e15)) break;  // past 15 significant digits
        const auto q = static_cast<int64_t>(scaled);
        if (static_cast<double>(q) != scaled) continue;
        if (static_cast<double>(q) / kPow10[decimals] != magnitude) break;
        r.q = q;
        r.decimals = decimals;
        return true;
    }
    return FindShortDecimalBySearch(magnitude, r);
}

// "00" to "99": two digits per step.
constexpr std::array<char16_t, 200> kDigitPairs = [] {
    std::array<char16_t, 200> pairs{};
    for (int k = 0; k < 100; ++k) {
        pairs[2 * k] = static_cast<char16_t>(u'0' + k / 10);
        pairs[2 * k + 1] = static_cast<char16_t>(u'0' + k % 10);
    }
    return pairs;
}();

// Writes two digits of q (its last two) before p.
char16_t* WritePair(char16_t* p, uint64_t twoDigits) {
    p -= 2;
    p[0] = kDigitPairs[twoDigits * 2];
    p[1] = kDigitPairs[twoDigits * 2 + 1];
    return p;
}

// Writes the decimal digits of q backwards so that they end just before
// p; returns the first one.
char16_t* WriteDigitsBackwards(char16_t* p, uint64_t q) {
    for (; q >= 100; q /= 100) p = WritePair(p, q % 100);
    if (q >= 10) return WritePair(p, q);
    *--p = static_cast<char16_t>(u'0' + q);
    return p;
}

// Writes r backwards so that it ends just before `end`; returns its first
// character. Within 1e-4 ... 1e15 the text form is always the plain one:
// no exponent, trailing zeros of the fraction dropped, "0" before a point
// with no whole part.
char16_t* WriteShortDecimalBackwards(char16_t* end, ShortDecimal r) {
    uint64_t q = static_cast<uint64_t>(r.q);
    size_t decimals = r.decimals;
    if (decimals >= 4 && q % 10000 == 0) {  // a whole number, mostly
        q /= 10000;
        decimals -= 4;
    }
    while (decimals > 0 && q % 10 == 0) {
        q /= 10;
        --decimals;
    }
    char16_t* p = end;
    if (decimals > 0) {
        for (size_t d = decimals; d >= 2; d -= 2, q /= 100)
            p = WritePair(p, q % 100);
        if (decimals % 2 != 0) {
            *--p = static_cast<char16_t>(u'0' + q % 10);
            q /= 10;
        }
        *--p = u'.';
    }
    return WriteDigitsBackwards(p, q);
}

// Writes n (below 10,000) as four digits, leading zeros included.
void WriteFourDigits(char16_t* p, uint64_t n) {
    const uint64_t high = n / 100;
    const uint64_t low = n % 100;
    std::memcpy(p, &kDigitPairs[high * 2], 2 * sizeof(char16_t));
    std::memcpy(p + 2, &kDigitPairs[low * 2], 2 * sizeof(char16_t));
}

// How many digits n (below 10,000) has; 1 for 0.
int DigitCount(uint64_t n) { return 1 + (n >= 10) + (n >= 100) + (n >= 1000); }

// Writes n (below 10^12) so that it ends just before `end`, in blocks of
// four digits; returns its first digit.
char16_t* WriteWholeBackwards(char16_t* end, uint64_t n) {
    if (n < 10'000) {
        WriteFourDigits(end - 4, n);
        return end - DigitCount(n);
    }
    WriteFourDigits(end - 4, n % 10'000);
    n /= 10'000;
    if (n < 10'000) {
        WriteFourDigits(end - 8, n);
        return end - 4 - DigitCount(n);
    }
    WriteFourDigits(end - 8, n % 10'000);
    n /= 10'000;
    WriteFourDigits(end - 12, n);
    return end - 8 - DigitCount(n);
}

// Writes q / 10^4 (q below 10^15) in the plain form at p, which has room
// for 20 units, and returns its end: the whole part, and the four decimals
// without their trailing zeros, if any is not 0.
char16_t* WriteFourDecimals(char16_t* p, bool negative, uint64_t q) {
    // "-", 11 digits, ".", 4 decimals: 17 units at most, copied as a
    // block of 20 (a copy of a size known when compiling is made in
    // place, without a call).
    constexpr size_t kBlock = 20;
    std::array<char16_t, 16 + kBlock> text{};
    char16_t* const point = text.data() + 16;
    const uint64_t whole = q / 10'000;
    char16_t* begin = WriteWholeBackwards(point, whole);
    if (negative) *--begin = u'-';
    char16_t* end = point;
    if (const uint64_t decimals = q - whole * 10'000; decimals != 0) {
        *point = u'.';
        WriteFourDigits(point + 1, decimals);
        end = point + 5;
        while (end[-1] == u'0') --end;  // stops at a digit that is not 0
    }
    std::memcpy(p, begin, kBlock * sizeof(char16_t));
    return p + (end - begin);
}

// Writes n (below 10^4) at p without leading zeros; returns its end.
char16_t* WriteSmallWhole(char16_t* p, uint32_t n) {
    if (n < 10) {
        *p = static_cast<char16_t>(u'0' + n);
        return p + 1;
    }
    if (n < 100) {
        std::memcpy(p, &kDigitPairs[n * 2], 2 * sizeof(char16_t));
        return p + 2;
    }
    const uint32_t high = n / 100;
    const uint32_t low = n - high * 100;
    if (n < 1000) {
        *p = static_cast<char16_t>(u'0' + high);
        std::memcpy(p + 1, &kDigitPairs[low * 2], 2 * sizeof(char16_t));
        return p + 3;
    }
    WriteFourDigits(p, n);
    return p + 4;
}

#if defined(__SSE2__) || defined(_M_X64)
// The lengths of a number of at most four digits and four decimals (not
// all 0), by which of its four decimals are 0 (bits 0-3) and whether its
// whole part is below 1000, 100 and 10 (bits 4-6, each implying the ones
// before it).
struct alignas(4) FixedLengths {
    uint8_t shift;  // bits the whole part's four units move down: 16 per
                    // leading zero, three at most ("0" stays)
    uint8_t whole;  // units of the whole part
    uint8_t end;    // units of the whole part, the point and the decimals
                    // up to the last that is not 0
};

constexpr std::array<FixedLengths, 128> kFixedLengths = [] {
    std::array<FixedLengths, 128> lengths{};
    for (unsigned i = 0; i < lengths.size(); ++i) {
        const auto leading =
            static_cast<unsigned>(std::countr_zero((~i >> 4 & 0x7u) | 0x8u));
        const auto decimals = static_cast<unsigned>(std::bit_width(~i & 0xFu));
        lengths[i] = {static_cast<uint8_t>(16 * leading),
                      static_cast<uint8_t>(4 - leading),
                      static_cast<uint8_t>(4 - leading + 1 + decimals)};
    }
    return lengths;
}();

// Writes q / 10^4 (q below 10^8; `whole` its whole part; `negative` the
// sign bit, which -0 has too: it is written "0") at p, as
// WriteFourDecimals does, with the eight digits of the whole part and of
// the decimals made side by side: each lane divides its number by 1000,
// 100, 10 or 1 (a multiplication by a reciprocal, exact below 10^4) and
// takes ten times its neighbour away.
char16_t* WriteSmallFourDecimals(char16_t* p, bool negative, uint32_t q,
                                 uint32_t whole) {
    const uint32_t decimals = q - whole * 10'000;
    if (decimals == 0) {  // a size, a count: its digits two at a time
        *p = u'-';  // not for -0
        return WriteSmallWhole(p + (negative && whole != 0), whole);
    }
    __m128i n = _mm_cvtsi32_si128(static_cast<int>(whole | decimals << 16));
    n = _mm_unpacklo_epi16(n, n);
    n = _mm_unpacklo_epi32(n, n);  // whole x 4, decimals x 4
    // floor(4n x m / 2^16), then floor(that x 2^(16 - s) / 2^16): n / 10^k
    // as floor(n x m / 2^(14 + s)) with m = 8389, 5243, 3277, 2^15 and
    // s = 9, 5, 1, 1.
    const __m128i quotients = _mm_mulhi_epu16(
        _mm_mulhi_epu16(
            _mm_slli_epi16(n, 2),
            _mm_setr_epi16(8389, 5243, 3277, -32768, 8389, 5243, 3277, -32768)),
        _mm_setr_epi16(128, 2048, -32768, -32768, 128, 2048, -32768, -32768));
    const __m128i digits = _mm_sub_epi16(
        quotients,
        _mm_mullo_epi16(_mm_slli_epi64(quotients, 16), _mm_set1_epi16(10)));
    const __m128i units = _mm_add_epi16(digits, _mm_set1_epi16(u'0'));
    // Bits 4-7: the decimals that are 0 (their trailing zeros); bits
    // 8-15: the quotients that are 0 (the whole part's leading zeros).
    const auto zeros = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_packs_epi16(_mm_cmpeq_epi16(digits, _mm_setzero_si128()),
                        _mm_cmpeq_epi16(quotients, _mm_setzero_si128()))));
    const FixedLengths& lengths = kFixedLengths[zeros >> 4 & 0x7Fu];

    *p = u'-';
    p += negative;
    const uint64_t wholeUnits =
        static_cast<uint64_t>(_mm_cvtsi128_si64(units)) >> lengths.shift;
    std::memcpy(p, &wholeUnits, sizeof wholeUnits);
    p[lengths.whole] = u'.';
    _mm_storeh_pi(reinterpret_cast<__m64*>(p + lengths.whole + 1),
                  _mm_castsi128_ps(units));
    return p + lengths.end;
}
#endif

// Writes the text form of v into buf (at least 32 chars); returns the end.
char* FormatFloat(char* p, double v) {
    if (std::isnan(v)) {
        for (char c : std::string_view("NAN")) *p++ = c;
        return p;
    }
    if (std::signbit(v) && v != 0.0) *p++ = '-';
    if (std::isinf(v)) {
        for (char c : std::string_view("INF")) *p++ = c;
        return p;
    }
    if (v == 0.0) {
        *p++ = '0';
        return p;
    }
    const Digits15 r = RoundTo15(std::fabs(v));
    if (r.E > 15 || r.E < -3) {
        *p++ = r.d[0];
        if (r.n > 1) {
            *p++ = '.';
            for (int k = 1; k < r.n; ++k) *p++ = r.d[k];
        }
        *p++ = 'E';
        const int x = r.E - 1;
        if (x < 0) *p++ = '-';
        p = std::to_chars(p, p + 8, x < 0 ? -x : x).ptr;
    } else if (r.E <= 0) {
        *p++ = '0';
        *p++ = '.';
        for (int k = 0; k < -r.E; ++k) *p++ = '0';
        for (int k = 0; k < r.n; ++k) *p++ = r.d[k];
    } else {
        for (int k = 0; k < r.E; ++k) *p++ = k < r.n ? r.d[k] : '0';
        if (r.n > r.E) {
            *p++ = '.';
            for (int k = r.E; k < r.n; ++k) *p++ = r.d[k];
        }
    }
    return p;
}

// Every number but the usual coordinate: a short decimal found by trying
// decimals, else the 15-digit rounding, at p (room for kFloatTextMax
// units); returns the end. Kept out of the usual one's way.
[[gnu::noinline]] char16_t* WriteOtherForms(char16_t* p, double v) {
    ShortDecimal r;
    if (v != 0.0 && FindShortDecimal(std::fabs(v), r)) {
        std::array<char16_t, 40> text;
        char16_t* const end = text.data() + text.size();
        char16_t* begin = WriteShortDecimalBackwards(end, r);
        if (v < 0.0) *--begin = u'-';
        return std::copy(begin, end, p);
    }
    std::array<char, 40> buf{};
    char* const end = FormatFloat(buf.data(), v);
    return std::copy(buf.data(), end, p);
}

}  // namespace

int32_t TextToInt(std::u16string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        negative = s[i] == u'-';
        ++i;
    }
    if (i >= s.size()) return 0;
    if (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')
        return ReadHex(s, i + 1, negative);
    if (s[i] == u'0' && i + 1 < s.size() &&
        (s[i + 1] == u'x' || s[i + 1] == u'X'))
        return ReadHex(s, i + 2, negative);
    return ReadDec(s, i, negative);
}

int32_t TextToInt(const std::u16string& s) {
    return TextToInt(std::u16string_view(s));
}

int32_t TextToInt(const char16_t* s) {
    return TextToInt(std::u16string_view(s));
}

std::u16string IntToText(int32_t v) {
    std::u16string out;
    jww::AppendIntText(out, v);
    return out;
}

void jww::AppendIntText(std::u16string& out, int32_t v) {
    char16_t text[kIntTextMax];
    out.append(text, WriteIntText(text, v));
}

char16_t* jww::WriteIntText(char16_t* p, int32_t v) {
    char digits[kIntTextMax];
    const char* end = std::to_chars(digits, digits + kIntTextMax, v).ptr;
    for (const char* d = digits; d != end; ++d) *p++ = static_cast<char16_t>(*d);
    return p;
}

namespace {

// Four digit values in the 16-bit lanes of a word, the first in the low
// bits, as one number: one multiplication sums them into the top lane
// with the weights 1000, 100, 10 and 1 (the lanes below it hold partial
// sums under 1000 and carry nothing into it).
uint32_t FourDigitValue(uint64_t lanes) {
    constexpr uint64_t kWeights = 0x03E8'0064'000A'0001;  // 1000 100 10 1
    return static_cast<uint32_t>((lanes * kWeights) >> 48);
}

// Reads decimal digits from p on while there are; adds them to `digits`;
// returns the first unit that is no digit, or `end`.
const char16_t* ReadDigits(const char16_t* p, const char16_t* end,
                           int64_t& digits) {
    for (; p != end; ++p) {
        const auto d = static_cast<uint32_t>(*p) - u'0';
        if (d > 9) break;
        digits = digits * 10 + d;
    }
    return p;
}

// The host's usual coordinate, one to four digits, a point and one to
// four decimals in five to nine units ("4496.9722", "302.4"; the shorter
// "80.5" is read a unit at a time), read a word of four units at a time:
// the whole part from the first four units, the decimals from the last
// four. The point is looked for among the last five units, four decimals
// first. Gives the number scaled to four decimals (below 10^8: the value
// times 10^4 exactly); false for every other text, and on a machine whose
// words do not hold the first unit in their low bits.
bool ReadShortFixed(const char16_t* p, size_t length,
                    uint32_t& tenThousandths) {
    if constexpr (std::endian::native != std::endian::little) return false;
    if (length - 5 > 4) return false;  // 5 to 9 units
    size_t decimals = 4;
    while (p[length - 1 - decimals] != u'.')
        if (--decimals == 0) return false;
    const size_t wholeDigits = length - 1 - decimals;
    if (wholeDigits - 1 > 3) return false;  // none, or more than four

    // Each unit XOR '0': a digit becomes its value and no lane borrows
    // from its neighbour. The whole part moves up so that the units after
    // it (the point, decimals) fall off the top and zeros lead; the
    // decimals move down so that zeros follow them, up to four places.
    constexpr uint64_t kZeros = 0x0030'0030'0030'0030;
    uint64_t whole;
    uint64_t fraction;
    std::memcpy(&whole, p, sizeof whole);
    std::memcpy(&fraction, p + length - 4, sizeof fraction);
    whole = (whole ^ kZeros) << (16 * (4 - wholeDigits));
    fraction = (fraction ^ kZeros) >> (16 * (4 - decimals));
    // A lane above 9 sets its top bit, here or after adding 0x7FF6; below
    // the first such lane nothing carries, so that the first is caught.
    constexpr uint64_t kAboveNine = 0x7FF6'7FF6'7FF6'7FF6;
    constexpr uint64_t kTopBits = 0x8000'8000'8000'8000;
    if (((whole + kAboveNine) | whole | (fraction + kAboveNine) | fraction) &
        kTopBits)
        return false;
    tenThousandths = FourDigitValue(whole) * 10'000 + FourDigitValue(fraction);
    return true;
}

#if defined(__SSE2__) || defined(_M_X64)
// Eight lanes of zeros, then eight of ones: the eight read from lane
// 8 - n on have ones in their lanes n and after.
constexpr std::array<uint16_t, 16> kLaneWindow = {
    0,      0,      0,      0,      0,      0,      0,      0,
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};

// All ones in the lanes from `first` (0 to 8) on.
__m128i LanesFrom(size_t first) {
    return _mm_loadu_si128(
        reinterpret_cast<const __m128i*>(kLaneWindow.data() + 8 - first));
}

__m128i LoadEight(const char16_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The units before the last eight (the head) are read with the weights
// of their lanes, 10^7 for the first: their value times 10^(16 - length).
// What that is multiplied by so that the last eight's seven digits (with a
// point) or eight (without) follow: 10^(length - 9) or 10^(length - 8), at
// length - 7 - (1 with a point); 0 at 0, where there is no head.
constexpr std::array<uint64_t, 10> kHeadScale = {
    0, 1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000};

// Which units' bits count, by the number of units before the last eight:
// those units among the first eight (low bits), and the last eight (high).
constexpr std::array<unsigned, 9> kCounted = {
    0xFF00, 0xFF01, 0xFF03, 0xFF07, 0xFF0F, 0xFF1F, 0xFF3F, 0xFF7F, 0xFFFF};

// A plain decimal of 8 to 16 units (no sign) with at most seven decimals,
// read as its first eight and its last eight units (which overlap below
// 16 units). Gives its digits without the point (at most 15) and the
// number of decimals; false for every other text.
bool ReadDecimalLanes(const char16_t* s, size_t length, int64_t& digits,
                      size_t& decimals) {
    const __m128i zero = _mm_set1_epi16(u'0');
    const __m128i first = _mm_sub_epi16(LoadEight(s), zero);
    const __m128i last = _mm_sub_epi16(LoadEight(s + length - 8), zero);
    // All ones in the lanes of a digit: a value of 0 to 9, unsigned.
    const __m128i nine = _mm_set1_epi16(9);
    const __m128i firstDigits =
        _mm_cmpeq_epi16(_mm_subs_epu16(first, nine), _mm_setzero_si128());
    const __m128i lastDigits =
        _mm_cmpeq_epi16(_mm_subs_epu16(last, nine), _mm_setzero_si128());
    // A bit for each unit that is no digit: the first eight as far as they
    // come before the last eight, then the last eight.
    const size_t headLength = length - 8;
    const unsigned others = ~static_cast<unsigned>(_mm_movemask_epi8(
                                _mm_packs_epi16(firstDigits, lastDigits))) &
                            kCounted[headLength];
    size_t point = 0;  // the point's lane in the last eight + 1; 0: none
    if (others != 0) {
        const auto bit = static_cast<size_t>(std::countr_zero(others));
        if (bit < 8 || (others & (others - 1)) != 0 ||
            s[headLength + bit - 8] != u'.')
            return false;
        point = bit - 7;
    } else if (length == 16) {
        return false;  // 16 digits
    }

    // The last eight without the point: the lanes before it move one lane
    // on, the first becoming a 0.
    const __m128i after = LanesFrom(point);
    const __m128i tail =
        _mm_or_si128(_mm_and_si128(after, last),
                     _mm_andnot_si128(after, _mm_slli_si128(last, 2)));
    const __m128i head = _mm_andnot_si128(LanesFrom(headLength), first);
    // Both as numbers, lane pairs combined three times: (10 a + b), then
    // (100 ab + cd), then (10000 abcd + efgh).
    const __m128i pairs =
        _mm_packs_epi32(_mm_madd_epi16(head, _mm_set1_epi32(0x0001'000A)),
                        _mm_madd_epi16(tail, _mm_set1_epi32(0x0001'000A)));
    const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(0x0001'0064));
    const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours),
                                          _mm_set1_epi32(0x0001'2710));
    const auto both = static_cast<uint64_t>(_mm_cvtsi128_si64(eights));
    const size_t scale = headLength + 1 - (point != 0);
    digits = static_cast<int64_t>((both & 0xFFFF'FFFFu) * kHeadScale[scale] +
                                  (both >> 32));
    decimals = point != 0 ? 8 - point : 0;
    return true;
}
#endif

// A plain decimal of up to 15 digits with an optional minus sign, a unit
// at a time (the short and the unusual ones): the digits (below 2^53) and
// the power of ten (at most 1e15, below 1e22) are both exact doubles, so
// one division rounds correctly, to the same double as from_chars ("-0"
// gives -0, as the general reading does). False (v untouched) for every
// other form: spaces, a plus sign, an exponent, more digits.
bool ReadPlainDecimal(std::u16string_view s, double& v) {
    const char16_t* p = s.data();
    const char16_t* const end = p + s.size();
    const bool negative = p != end && *p == u'-';
    if (negative) ++p;
    const auto length = static_cast<size_t>(end - p);
    if (length > 16) return false;  // past 15 digits and a point

    // 1 to 15 digits: with a point, length - 1 of them (at most 15 by the
    // test above); without one, length.
    int64_t digits = 0;
    p = ReadDigits(p, end, digits);
    size_t decimals = 0;
    if (p != end && *p == u'.') {
        const char16_t* const fraction = p + 1;
        p = ReadDigits(fraction, end, digits);
        decimals = static_cast<size_t>(p - fraction);
        if (length == 1) return false;
    } else if (length == 0 || length == 16) {
        return false;
    }
    if (p != end) return false;
    const double magnitude = static_cast<double>(digits) / kPow10[decimals];
    v = negative ? -magnitude : magnitude;
    return true;
}

// Every form but the plain decimal: spaces, a plus sign, more digits, an
// exponent; the value from from_chars. Kept out of the fast path's way.
[[gnu::noinline]] double ReadOtherForms(std::u16string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        negative = s[i] == u'-';
        ++i;
    }
    if (i >= s.size()) return 0.0;

    // Grammar: digits ["." digits] [("E"|"e") [sign] digits], nothing else.
    const size_t start = i;
    size_t mantissaDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
    if (i < s.size() && s[i] == u'.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
    }
    if (i < s.size() && (s[i] == u'E' || s[i] == u'e')) {
        ++i;
        if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) ++i;
        size_t expDigits = 0;
        while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
        if (expDigits == 0) return 0.0;
    }
    if (i != s.size() || mantissaDigits == 0) return 0.0;

    // An ASCII copy for from_chars; long texts (rare) use the heap.
    const size_t len = s.size() - start;
    std::array<char, 64> small{};
    std::string large;
    char* buf = small.data();
    if (len > small.size()) {
        large.resize(len);
        buf = large.data();
    }
    for (size_t k = 0; k < len; ++k) buf[k] = static_cast<char>(s[start + k]);

    double v = 0.0;
    auto res = std::from_chars(buf, buf + len, v);
    if (res.ec != std::errc() || res.ptr != buf + len) return 0.0;
    return negative ? -v : v;
}

// Every number but the usual long decimal: short or long plain decimals
// a unit at a time, then every other form. Out of the usual one's way.
[[gnu::noinline]] double ReadUnitByUnit(std::u16string_view s) {
    double v = 0.0;
    if (ReadPlainDecimal(s, v)) return v;
    return ReadOtherForms(s);
}

}  // namespace

double TextToFloat(std::u16string_view s) {
    const bool negative = !s.empty() && s[0] == u'-';
    const char16_t* const p = s.data() + negative;
    const size_t length = s.size() - negative;
    if (length - 1 < 3) {  // 1 to 3 units: mostly a small whole number
        uint32_t whole = 0;
        for (size_t i = 0; i < length; ++i) {
            const uint32_t digit = static_cast<uint32_t>(p[i]) - u'0';
            if (digit > 9) return ReadUnitByUnit(s);
            whole = whole * 10 + digit;
        }
        const auto magnitude = static_cast<double>(whole);
        return negative ? -magnitude : magnitude;
    }
    if (uint32_t tenThousandths = 0;
        ReadShortFixed(p, length, tenThousandths)) {
        // Both exact, one rounding: the same double as the decimal's.
        const double magnitude = static_cast<double>(tenThousandths) / 1e4;
        return negative ? -magnitude : magnitude;
    }
#if defined(__SSE2__) || defined(_M_X64)
    int64_t digits = 0;
    size_t decimals = 0;
    if (length >= 8 && length <= 16 &&
        ReadDecimalLanes(p, length, digits, decimals)) {
        const double magnitude = static_cast<double>(digits) / kPow10[decimals];
        return negative ? -magnitude : magnitude;
    }
#endif
    return ReadUnitByUnit(s);
}

double TextToFloat(const std::u16string& s) {
    return TextToFloat(std::u16string_view(s));
}

double TextToFloat(const char16_t* s) {
    return TextToFloat(std::u16string_view(s));
}

std::u16string FloatToText(double v) {
    std::u16string out;
    jww::AppendFloatText(out, v);
    return out;
}

void jww::AppendFloatText(std::u16string& out, double v) {
    std::array<char16_t, kFloatTextMax> text;
    const char16_t* const end = WriteFloatText(text.data(), v);
    out.append(text.data(), static_cast<size_t>(end - text.data()));
}

char16_t* jww::WriteFloatText(char16_t* p, double v) {
    const double magnitude = std::fabs(v);
    // The host's usual coordinate, at most four decimals, written without
    // a loop. The nearest number of ten-thousandths is verified exactly
    // (both it and 1e4 are exact doubles, the division rounds once): a
    // decimal of at most 15 digits that reads back as the magnitude is its
    // 15-digit rounding, as no other such decimal reads back as it. Below
    // 1e-4 only zero passes (q = 0, written "0"; -0 is not below 0), so
    // that needs no test of its own; NaN fails the range test.
    if (magnitude < 1e11) {
        const auto q = static_cast<int64_t>(magnitude * 1e4 + 0.5);
        if (static_cast<double>(q) / 1e4 == magnitude) {
#if defined(__SSE2__) || defined(_M_X64)
            // The whole part: q / 10^4 rounds to no other side of a whole
            // number below 10^4, so the magnitude's is the same.
            if (q < 100'000'000)
                return WriteSmallFourDecimals(
                    p, std::signbit(v), static_cast<uint32_t>(q),
                    static_cast<uint32_t>(magnitude));
#endif
            return WriteFourDecimals(p, v < 0.0, static_cast<uint64_t>(q));
        }
    }
    return WriteOtherForms(p, v);
}

double PointDistance(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

int32_t TextLength(const std::u16string& s) {
    return static_cast<int32_t>(s.size());
}

std::u16string CharAt(const std::u16string& s, int32_t index) {
    // Callers keep the index in range; outside it the answer is empty
    // rather than a read past the text.
    if (index < 0 || static_cast<size_t>(index) >= s.size()) return {};
    return std::u16string(1, s[static_cast<size_t>(index)]);
}

int32_t TextPos(const std::u16string& sub, const std::u16string& s) {
    if (sub.empty() || s.empty()) return -1;
    const size_t p = s.find(sub);
    return p == std::u16string::npos ? -1 : static_cast<int32_t>(p);
}

std::u16string TextFrom(const std::u16string& s, int32_t index) {
    if (index <= 0) return s;
    if (static_cast<size_t>(index) >= s.size()) return {};
    return s.substr(static_cast<size_t>(index));
}

std::u16string TextMid(const std::u16string& s, int32_t index, int32_t count) {
    if (index < 0) index = 0;
    if (count < 0 || static_cast<size_t>(index) >= s.size()) return {};
    return s.substr(static_cast<size_t>(index), static_cast<size_t>(count));
}

std::u16string StripSpaces(const std::u16string& s) {
    std::u16string out;
    out.reserve(s.size());
    for (char16_t c : s)
        if (c != u'\u3000' && c > u' ') out.push_back(c);
    return out;
}

bool IsHalfWidth(const std::u16string& c) {
    if (c.empty()) return false;
    const char16_t u = c[0];
    return (u >= 0x0020 && u <= 0x007E) || (u >= 0xFF61 && u <= 0xFF9F);
}

int32_t SurrogateKind(const std::u16string& c) {
    if (c.empty()) return 0;  // callers pass one code unit; be safe anyway
    const char16_t u = c[0];
    if (u >= 0xD800 && u <= 0xDBFF) return 1;
    if (u >= 0xDC00 && u <= 0xDFFF) return 2;
    return 0;
}

bool FileFound(const std::u16string& fn) {
    return !fn.empty() && plat::FileExists(fn);
}

bool DeleteFileSafe(const std::u16string& fn) {
    return !fn.empty() && plat::RemoveFile(fn);
}

bool jww::SaveFileWhole(const std::u16string& fn,
                        const plat::ByteProducer& bytes) {
    if (fn.empty()) return false;
    // The in-place form runs the producer a second time.
    if (plat::WriteFileReplace(fn, bytes) || plat::WriteFileInPlace(fn, bytes))
        return true;
    if (FileFound(fn)) DeleteFileSafe(fn);
    return false;
}

bool jww::SaveFileWhole(const std::u16string& fn, std::string_view bytes) {
    return SaveFileWhole(fn, plat::WholeBytes(bytes));
}

bool EscPressed() { return plat::EscDown(); }

int32_t MakeRGB(int32_t r, int32_t g, int32_t b) {
    // Unsigned arithmetic wraps like the host's 32-bit integers would.
    const uint32_t v = static_cast<uint32_t>(r) +
                       static_cast<uint32_t>(g) * 256u +
                       static_cast<uint32_t>(b) * 65536u;
    return static_cast<int32_t>(v);
}
