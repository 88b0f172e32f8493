// Splitting a line into tokens. The scan looks for the few code units
// that matter (the line's end, the space, the double quote mark, the
// equals sign) sixteen units at a time, and the splitting works from
// those stops alone.
#include "JwwGaibu/LineSplit.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define JWW_HAVE_SSE2 1
#endif

namespace jww {
namespace {

// The code units below '@' that stop the scan of a token: the line's end
// (CR, LF, NUL), the space, the double quote mark and the equals sign.
constexpr std::array<bool, 64> kStops = [] {
    std::array<bool, 64> stops{};
    for (char16_t c : {u'\0', u'\n', u'\r', u' ', u'"', u'='}) stops[c] = true;
    return stops;
}();

bool IsStop(char16_t c) { return c < 64 && kStops[c]; }
bool EndsLine(char16_t c) { return c == u'\r' || c == u'\n' || c == u'\0'; }

constexpr std::size_t kBlock = 16;   // units looked at in one step
constexpr std::size_t kWindow = 64;  // units whose stops are held at once

// The stops among the 16 units at p, one bit each, the first unit lowest.
template <ScanWith W>
uint32_t StopBits(const char16_t* p);

template <>
[[maybe_unused]] uint32_t StopBits<ScanWith::Portable>(const char16_t* p) {
    uint32_t bits = 0;
    for (std::size_t k = 0; k < kBlock; ++k)
        bits |= uint32_t{IsStop(p[k])} << k;
    return bits;
}

#ifdef JWW_HAVE_SSE2
template <>
uint32_t StopBits<ScanWith::Sse2>(const char16_t* p) {
    // Units above FF become FF, which is no stop, so that the 16 units
    // fit in one register as bytes.
    const __m128i ff = _mm_set1_epi16(0xFF);
    const auto byteOrFF = [&ff](const char16_t* q) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        return _mm_sub_epi16(v, _mm_subs_epu16(v, ff));
    };
    const __m128i b = _mm_packus_epi16(byteOrFF(p), byteOrFF(p + 8));
    const auto is = [&b](char c) {
        return _mm_cmpeq_epi8(b, _mm_set1_epi8(c));
    };
    // The space (20) and the double quote mark (22) differ in one bit.
    const __m128i spaceOrQuote =
        _mm_cmpeq_epi8(_mm_or_si128(b, _mm_set1_epi8(2)), _mm_set1_epi8('"'));
    const __m128i stops =
        _mm_or_si128(_mm_or_si128(_mm_or_si128(is('\0'), is('\n')),
                                  _mm_or_si128(is('\r'), is('='))),
                     spaceOrQuote);
    return static_cast<uint32_t>(_mm_movemask_epi8(stops));
}
#endif

// The stops of the 64 units of text from `at` (at <= n), the first unit
// lowest; the units beyond the text count as stops, so that a scan always
// ends inside a window. Not inlined: its constants would cost every token.
template <ScanWith W>
[[gnu::noinline]] uint64_t StopWindow(const char16_t* s, std::size_t n,
                                      std::size_t at) {
    const std::size_t left = n - at;
    uint64_t bits = 0;
    if (left >= kWindow) {
        for (std::size_t k = 0; k < kWindow; k += kBlock)
            bits |= uint64_t{StopBits<W>(s + at + k)} << k;
        return bits;
    }
    bits = ~uint64_t{0} << left;
    for (std::size_t k = 0; k < left; ++k)
        bits |= uint64_t{IsStop(s[at + k])} << k;
    return bits;
}

}  // namespace

// Every other code unit, control characters included, belongs to the
// token; a surrogate pair therefore always stays together.
template <ScanWith W>
LineSplit BasicLineSplitter<W>::Split(std::size_t pos, TokenSpan* tokens,
                                      std::u16string& joined) {
    const char16_t* const s = s_;
    const std::size_t n = n_;
    // The window in locals: the tokens written cannot alias them.
    std::size_t base = base_;
    uint64_t bits = bits_;
    // The first stop at or after i (i <= n), or n.
    const auto next = [&](std::size_t i) {
        for (;;) {
            const std::size_t offset = i - base;  // huge when i < base
            if (offset < kWindow) {
                const uint64_t ahead = bits >> offset;
                if (ahead != 0)
                    return i +
                           static_cast<std::size_t>(std::countr_zero(ahead));
                i = base + kWindow;
            }
            base = i;
            bits = StopWindow<W>(s, n, i);
        }
    };
    // The first CR, LF or NUL at or after i, or n.
    const auto lineEnd = [&](std::size_t i) {
        for (;; ++i) {
            i = next(i);
            if (i >= n || EndsLine(s[i])) return i;
        }
    };
    LineSplit r;
    TokenSpan* tok = tokens;  // the current token
    TokenSpan* const last = tokens + (kMaxTokens - 1);
    std::size_t i = pos;
    for (;;) {
        while (i < n && s[i] == u' ') ++i;  // no empty tokens from spaces
        const std::size_t start = i;
        i = next(i);
        const char16_t c = i < n ? s[i] : u'\0';
        if (c == u' ') {
            *tok = {s + start, i - start};
            // A space after a token: the next token, unless only spaces
            // and the line's end follow (a last empty token still counts).
            if (tok == last) {
                r.end = lineEnd(i);
                break;
            }
            ++tok;
            ++i;
            continue;
        }
        if (c == u'"') {
            // The rest of the line joins the token, the mark itself not.
            r.end = lineEnd(i + 1);
            if (i == start) {
                *tok = {s + i + 1, r.end - i - 1};
            } else {
                r.joinedAt = start - pos;
                joined.assign(s + start, i - start);
                joined.append(s + i + 1, r.end - i - 1);
                *tok = {joined.data(), joined.size()};
            }
            break;
        }
        if (c == u'=') {
            r.end = lineEnd(i + 1);
            *tok = {s + start, r.end - start};
            break;
        }
        *tok = {s + start, i - start};  // the line's end
        r.end = i;
        break;
    }
    r.count = static_cast<int>(tok - tokens) + 1;
    base_ = base;
    bits_ = bits;
    return r;
}

template class BasicLineSplitter<ScanWith::Portable>;
#ifdef JWW_HAVE_SSE2
template class BasicLineSplitter<ScanWith::Sse2>;
#endif

}  // namespace jww
