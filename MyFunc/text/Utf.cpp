// UTF-8 and UTF-16, byte-order marks and line blocks; the same everywhere.
#include "MyFunc/Utf.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

#if defined(__SSE2__) || defined(_M_X64)
// Narrowing a piece of 16, 8 or 4 units: packed to bytes (ASCII packs to
// itself) and stored whole; returned is a bit for each unit, from the
// lowest, set where the unit is not ASCII.
// Each unit with its top bit set where the unit is not ASCII: 0x7F80 added
// with saturation carries every unit from 0x80 up past 0x7FFF. Packed with
// signed saturation, those units give bytes with the top bit set.
__m128i OtherUnitsHigh(__m128i units) {
    return _mm_adds_epu16(units, _mm_set1_epi16(0x7F80));
}

unsigned NarrowSixteen(const char16_t* units, char* out) {
    const auto* p = reinterpret_cast<const __m128i*>(units);
    const __m128i a = _mm_loadu_si128(p);
    const __m128i b = _mm_loadu_si128(p + 1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(a, b));
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_packs_epi16(OtherUnitsHigh(a), OtherUnitsHigh(b))));
}

unsigned NarrowEight(const char16_t* units, char* out) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(a, a));
    const __m128i others = OtherUnitsHigh(a);
    return static_cast<unsigned>(
               _mm_movemask_epi8(_mm_packs_epi16(others, others))) &
           0xFFu;
}

unsigned NarrowFour(const char16_t* units, char* out) {
    const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(units));
    const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(a, a));
    std::memcpy(out, &bytes, 4);
    const __m128i others = OtherUnitsHigh(a);
    return static_cast<unsigned>(
               _mm_movemask_epi8(_mm_packs_epi16(others, others))) &
           0xFu;
}
#endif

// Decodes one UTF-8 sequence at s[i]. Returns its length and sets cp, or
// returns 0 when the bytes there are not a valid sequence (overlong forms,
// encoded surrogates, values above U+10FFFF, truncation).
size_t DecodeOne(std::string_view s, size_t i, char32_t& cp) {
    const auto byte = [&](size_t k) {
        return static_cast<unsigned char>(s[k]);
    };
    const unsigned b0 = byte(i);
    size_t len = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() - i < len) return 0;
    for (size_t k = 1; k < len; ++k) {
        const unsigned b = byte(i + k);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

void AppendCodePoint(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Whether the 8 bytes at p are all ASCII.
bool AsciiWord(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return (w & 0x8080808080808080ull) == 0;
}

// Widens the ASCII run of s that begins at i onto out in one step (the
// host's files are mostly ASCII); returns where the run ends.
size_t WidenAsciiRun(std::string_view s, size_t i, std::u16string& out) {
    size_t end = i;
    while (end + 8 <= s.size() && AsciiWord(s.data() + end)) end += 8;
    while (end < s.size() && static_cast<unsigned char>(s[end]) < 0x80) ++end;
    const size_t at = out.size();
    out.resize(at + (end - i));
    char16_t* p = out.data() + at;
    for (size_t k = i; k < end; ++k) *p++ = static_cast<char16_t>(s[k]);
    return end;
}

// Decodes s into out; a bad byte becomes U+FFFD (lenient) or stops the
// decoding with false (strict).
bool DecodeUtf8(std::string_view s, std::u16string& out, bool strict) {
    out.reserve(out.size() + s.size());
    size_t i = 0;
    while (i < s.size()) {
        i = WidenAsciiRun(s, i, out);
        if (i >= s.size()) break;
        char32_t cp = 0;
        const size_t len = DecodeOne(s, i, cp);
        if (len == 0) {
            if (strict) return false;
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        AppendCodePoint(out, cp);
        i += len;
    }
    return true;
}

}  // namespace

namespace jww {

size_t FindInvalidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        while (i + 8 <= s.size() && AsciiWord(s.data() + i)) i += 8;
        if (i >= s.size()) break;
        char32_t cp = 0;
        const size_t len = DecodeOne(s, i, cp);
        if (len == 0) return i;
        i += len;
    }
    return std::string_view::npos;
}

bool IsValidUtf8(std::string_view s) {
    return FindInvalidUtf8(s) == std::string_view::npos;
}

size_t FindLoneSurrogate(std::u16string_view s, size_t from) {
    for (size_t i = from; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c < 0xD800 || c > 0xDFFF) continue;
        if (c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF) {
            ++i;  // a pair
            continue;
        }
        return i;
    }
    return std::u16string_view::npos;
}

void AppendUtf8(std::u16string_view s, char32_t lone, std::string& out) {
    out.reserve(out.size() + s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
            continue;
        }
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() &&
            s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = lone;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
}

void AppendUtf16FromUtf8(std::string_view s, std::u16string& out) {
    DecodeUtf8(s, out, false);
}

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    DecodeUtf8(s, out, false);
    return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
    std::string out;
    AppendUtf8(s, kReplacement, out);
    return out;
}

void AppendUtf16Bytes(std::string_view bytes, bool littleEndian,
                      std::u16string& out) {
    out.reserve(out.size() + bytes.size() / 2 + 1);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto lo =
            static_cast<unsigned char>(bytes[i + (littleEndian ? 0 : 1)]);
        const auto hi =
            static_cast<unsigned char>(bytes[i + (littleEndian ? 1 : 0)]);
        out.push_back(static_cast<char16_t>(lo | (hi << 8)));
    }
    if (bytes.size() % 2 != 0) out.push_back(kReplacement);
}

size_t LineBlockLength(std::string_view rest, size_t about) {
    if (rest.size() <= about) return rest.size();
    const size_t lf = rest.rfind('\n', about - 1);
    const size_t next =
        lf != std::string_view::npos ? lf : rest.find('\n', about);
    return next != std::string_view::npos ? next + 1 : rest.size();
}

ByteOrderMark DetectByteOrderMark(std::string_view bytes) {
    const auto starts = [&](std::string_view mark) {
        return bytes.substr(0, mark.size()) == mark;
    };
    if (starts("\xEF\xBB\xBF")) return {plat::TextEncoding::Utf8, 3};
    if (starts("\xFF\xFE")) return {plat::TextEncoding::Utf16LE, 2};
    if (starts("\xFE\xFF")) return {plat::TextEncoding::Utf16BE, 2};
    return {};
}

std::size_t NarrowAscii(const char16_t* units, std::size_t n, char* out) {
    std::size_t i = 0;
#if defined(__SSE2__) || defined(_M_X64)
    // Sixteen units at a time, then the rest as one piece of 16, 8 or 4
    // units that ends at n and overlaps units already copied (so nothing
    // is read or written outside the units and bytes given); below 4
    // units, one by one.
    const auto last = [n](std::size_t at, unsigned others) {
        return others != 0
                   ? at + static_cast<std::size_t>(std::countr_zero(others))
                   : n;
    };
    while (n - i >= 16) {
        if (const unsigned others = NarrowSixteen(units + i, out + i))
            return i + static_cast<std::size_t>(std::countr_zero(others));
        i += 16;
    }
    if (i == n) return n;
    if (n >= 16)
        return last(n - 16, NarrowSixteen(units + n - 16, out + n - 16));
    if (n >= 8) {
        if (const unsigned others = NarrowEight(units, out))
            return static_cast<std::size_t>(std::countr_zero(others));
        return last(n - 8, NarrowEight(units + n - 8, out + n - 8));
    }
    if (n >= 4) {
        if (const unsigned others = NarrowFour(units, out))
            return static_cast<std::size_t>(std::countr_zero(others));
        return last(n - 4, NarrowFour(units + n - 4, out + n - 4));
    }
#endif
    for (; i < n && units[i] < 0x80; ++i) out[i] = static_cast<char>(units[i]);
    return i;
}

}  // namespace jww

namespace plat {

bool DecodeUtf8Strict(std::string_view bytes, std::u16string& out) {
    out.clear();
    if (DecodeUtf8(bytes, out, true)) return true;
    out.clear();
    return false;
}

}  // namespace plat
