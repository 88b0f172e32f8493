// Today's number conversions against the previous implementation, kept
// unchanged in fuzz/reference/: TextToFloat bit for bit and TextToInt on
// any text, AppendFloatText byte for byte on any double (the host's usual
// coordinates of up to four decimals and the edges of the fast paths
// above all), and each text it writes read back by both. The fast paths
// must give exactly what the previous conversions gave.
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "MyFunc/MyFunc.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/reference/previous_numbers.h"

namespace {

bool SameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

void CheckReading(std::u16string_view text) {
    FUZZ_CHECK(
        SameBits(TextToFloat(text), previous_numbers::TextToFloat(text)));
    FUZZ_CHECK(TextToInt(text) == previous_numbers::TextToInt(text));
}

// Appended behind `before` units of other text, as the writer appends a
// number to its line (the string's length and capacity vary with it).
// The strings are kept from call to call: no allocation per check.
void CheckWriting(double v, size_t before) {
    static std::u16string now;
    static std::u16string previous;
    const size_t at = before % 40;
    now.assign(at, u'x');
    previous.assign(at, u'x');
    jww::AppendFloatText(now, v);
    previous_numbers::AppendFloatText(previous, v);
    FUZZ_CHECK(now == previous);
    CheckReading(std::u16string_view(now).substr(at));
}

// Bytes taken from the input one after another; 0 when it has no more.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
    uint64_t Next64() {
        uint64_t v = 0;
        for (int k = 0; k < 8; ++k) v = (v << 8) | Next();
        return v;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

constexpr std::array<double, 16> kPow10 = {
    1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A decimal as the host writes its coordinates: up to 15 digits, up to
// five decimals (four is the host's usual; five leaves the fast path),
// as the nearest double (digits and power of ten exact: one rounding).
double UsualDecimal(Bytes& in) {
    const int digits = 1 + in.Next() % 15;
    const uint64_t q = in.Next64() % static_cast<uint64_t>(kPow10[digits]);
    const int decimals = in.Next() % 6;
    const double v = static_cast<double>(q) / kPow10[decimals];
    return in.Next() % 2 ? -v : v;
}

// The edges of the conversions' fast paths and forms: the window of the
// plain form, the four-decimal road's limits and its blocks of four
// digits, halves, and the ends of the double range.
constexpr double kEdges[] = {
    0.0,
    1e-4,
    0.00009999999999999995,
    0.00015,
    0.5,
    0.9999,
    1.0,
    9999.9999,
    10000.0,
    99999999.9999,
    9999.99995,  // ten-thousandths that round up to the next whole
    1000.0001,
    100000000.0,
    99999999999.9999,
    99999999999.99995,
    1e11,
    123456789012.3456,
    999999999999999.0,
    999999999999999.5,
    1e15,
    9007199254740992.0,  // 2^53
    0.1 + 0.2,
    2.0 / 3.0,
    -4495.5712,
    std::numeric_limits<double>::denorm_min(),
    std::numeric_limits<double>::min(),
    std::numeric_limits<double>::max(),
    std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(),
};

// An edge moved `steps` doubles up or down.
double NearEdge(size_t edge, int steps) {
    double v = kEdges[edge % std::size(kEdges)];
    const double toward = steps < 0 ? -INFINITY : INFINITY;
    for (int k = 0; k < std::abs(steps); ++k) v = std::nextafter(v, toward);
    return v;
}

// A plain decimal as the bytes choose it: a sign or not, 1 to 18 digits,
// a point anywhere among them or none, and now and then one unit changed
// into another piece of a number's text (a second point, a letter, a
// space) or into a unit beyond ASCII: the lengths and point positions at
// the edges of the readers' roads, their overlaps and their refusals.
std::u16string PlainDecimal(Bytes& in) {
    std::u16string s;
    if (in.Next() % 2) s += u'-';
    const size_t digits = 1 + in.Next() % 18;
    const size_t point = in.Next() % (digits + 2);  // digits + 1: none
    for (size_t k = 0; k < digits; ++k) {
        if (k == point) s += u'.';
        s += static_cast<char16_t>(u'0' + in.Next() % 10);
    }
    if (point == digits) s += u'.';
    if (const uint8_t change = in.Next(); change % 4 == 0 && !s.empty()) {
        constexpr std::u16string_view kOthers =
            u".-+eE x/:\u00B7\u0130\uFF10\uFFFF";
        s[in.Next() % s.size()] = kOthers[change / 4 % kOthers.size()];
    }
    return s;
}

// The host's usual coordinate as the bytes choose it: a sign or not, up
// to five digits, a point, up to five decimals (four and four are the
// edges of the road that reads it a word at a time), now and then one
// unit changed as in PlainDecimal.
std::u16string ShortFixed(Bytes& in) {
    std::u16string s;
    if (in.Next() % 2) s += u'-';
    const size_t whole = in.Next() % 6;
    const size_t decimals = in.Next() % 6;
    for (size_t k = 0; k < whole + 1 + decimals; ++k)
        s += k == whole ? u'.' : static_cast<char16_t>(u'0' + in.Next() % 10);
    if (const uint8_t change = in.Next(); change % 4 == 0) {
        constexpr std::u16string_view kOthers = u".-/:\u0130\u8035\uFF10\uFFFF";
        s[in.Next() % s.size()] = kOthers[change / 4 % kOthers.size()];
    }
    return s;
}

// Each byte as a piece of a number's text, so that most inputs are
// numbers or near misses: digits, point, signs, exponent, space.
std::u16string NumberLike(std::string_view bytes) {
    constexpr std::u16string_view kPieces = u"0123456789.-+eE 0123456789.-$x";
    std::u16string s;
    for (char c : bytes)
        s.push_back(kPieces[static_cast<unsigned char>(c) % kPieces.size()]);
    return s;
}

}  // namespace

// Every edge once with its neighbours, before the inputs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    for (size_t edge = 0; edge < std::size(kEdges); ++edge)
        for (int steps = -3; steps <= 3; ++steps)
            for (double v : {NearEdge(edge, steps), -NearEdge(edge, steps)})
                CheckWriting(v, edge + static_cast<size_t>(steps + 3));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);

    // Texts: each byte a code unit, the bytes as UTF-16 LE, the bytes as
    // a number's pieces, and each of those split at spaces as the reader
    // hands its tokens over.
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);
    for (const std::u16string& text :
         {fuzz::Widen(bytes), units, NumberLike(bytes)}) {
        CheckReading(text);
        std::u16string_view rest = text;
        while (!rest.empty()) {
            const size_t space = rest.find(u' ');
            CheckReading(rest.substr(0, space));
            rest.remove_prefix(space == rest.npos ? rest.size() : space + 1);
        }
    }

    // Plain decimals made from the bytes, several of them.
    Bytes plain(data, size);
    for (int k = 0; k < 4; ++k) CheckReading(PlainDecimal(plain));
    // Short coordinates, each alone in a block of its own size so that a
    // unit read past either end is caught.
    for (int k = 0; k < 4; ++k) {
        const std::u16string text = ShortFixed(plain);
        const std::vector<char16_t> alone(text.begin(), text.end());
        CheckReading(std::u16string_view(alone.data(), alone.size()));
    }

    // Doubles: the first bytes as one, the host's usual decimals and the
    // edges, each with both signs and both neighbours.
    Bytes in(data, size);
    const double raw = std::bit_cast<double>(in.Next64());
    const double usual = UsualDecimal(in);
    const uint8_t edge = in.Next();
    const int steps = in.Next() % 7 - 3;
    for (double v : {raw, usual, NearEdge(edge, steps)})
        for (double w : {v, -v}) {
            CheckWriting(w, size);
            CheckWriting(std::nextafter(w, INFINITY), size + 1);
            CheckWriting(std::nextafter(w, -INFINITY), size + 2);
        }
    return 0;
}
