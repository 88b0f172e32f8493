// The stops of a line's units, looked for sixteen units at a time: the
// splitting (LineSplit.h) works from them alone.
#include "JwwGaibu/LineSplit.h"

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define JWW_HAVE_SSE2 1
#endif

namespace jww {
namespace {

constexpr std::size_t kBlock = 16;   // units looked at in one step
constexpr std::size_t kWindow = 64;  // units whose stops are held at once

bool IsSpace(char16_t c) { return c == u' '; }
bool IsEnd(char16_t c) {
    return c == u'\0' || c == u'\n' || c == u'\r' || c == u'"' || c == u'=';
}

struct BlockStops {
    uint32_t spaces, ends;
};

// The stops among the 16 units at p, the first unit lowest.
template <ScanWith W>
BlockStops StopsOfBlock(const char16_t* p);

template <>
[[maybe_unused]] BlockStops StopsOfBlock<ScanWith::Portable>(
    const char16_t* p) {
    BlockStops b{0, 0};
    for (std::size_t k = 0; k < kBlock; ++k) {
        b.spaces |= uint32_t{IsSpace(p[k])} << k;
        b.ends |= uint32_t{IsEnd(p[k])} << k;
    }
    return b;
}

#ifdef JWW_HAVE_SSE2
template <>
BlockStops StopsOfBlock<ScanWith::Sse2>(const char16_t* p) {
    // Packed with signed saturation, a unit above 7F becomes 7F or 80,
    // neither of them a stop, so that the 16 units fit in one register.
    const __m128i u = _mm_packs_epi16(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)));
    const auto is = [&u](char c) {
        return _mm_cmpeq_epi8(u, _mm_set1_epi8(c));
    };
    // Every unit up to CR in one test: NUL, LF and CR, and the other
    // control units, which the splitter finds to be none.
    const __m128i upToCr =
        _mm_cmpeq_epi8(_mm_min_epu8(u, _mm_set1_epi8('\r')), u);
    const __m128i ends = _mm_or_si128(upToCr, _mm_or_si128(is('"'), is('=')));
    return {static_cast<uint32_t>(_mm_movemask_epi8(is(' '))),
            static_cast<uint32_t>(_mm_movemask_epi8(ends))};
}
#endif

}  // namespace

// The units beyond the text count as end stops, so that a scan always
// ends inside a window. Not inlined: its constants would cost every line.
template <ScanWith W>
[[gnu::noinline]] StopWindow ScanStops(const char16_t* s, std::size_t n,
                                       std::size_t at) {
    const std::size_t left = n - at;
    StopWindow w{0, 0};
    if (left >= kWindow) {
        for (std::size_t k = 0; k < kWindow; k += kBlock) {
            const BlockStops b = StopsOfBlock<W>(s + at + k);
            w.spaces |= uint64_t{b.spaces} << k;
            w.ends |= uint64_t{b.ends} << k;
        }
        return w;
    }
    w.ends = ~uint64_t{0} << left;
    for (std::size_t k = 0; k < left; ++k) {
        w.spaces |= uint64_t{IsSpace(s[at + k])} << k;
        w.ends |= uint64_t{IsEnd(s[at + k])} << k;
    }
    return w;
}

template StopWindow ScanStops<ScanWith::Portable>(const char16_t*, std::size_t,
                                                  std::size_t);
#ifdef JWW_HAVE_SSE2
template StopWindow ScanStops<ScanWith::Sse2>(const char16_t*, std::size_t,
                                              std::size_t);
#endif

}  // namespace jww
