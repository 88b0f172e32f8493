// One line of the exchange file split into tokens: the reader's first step
// on every line it reads.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace jww {

// The token list of one line holds 400 tokens; further tokens are dropped
// (no rule reads beyond them: "hrgb" needs 357 at most).
inline constexpr int kMaxTokens = 400;

// A token: a view into the text, or into the joined buffer.
struct TokenSpan {
    const char16_t* p;
    std::size_t n;
};

// Where one split ended.
struct LineSplit {
    int count = 0;        // tokens set, 1 to kMaxTokens
    std::size_t end = 0;  // the line's CR, LF or NUL in the text, or its end
    std::size_t joinedAt = 0;  // where a joined token begins in the line
};

// How the stops are looked for: 16 code units at a time with SSE2 where
// the machine has it (every x86-64), or one unit at a time anywhere.
enum class ScanWith { Portable, Sse2 };

#if defined(__SSE2__) || defined(_M_X64)
inline constexpr ScanWith kBestScan = ScanWith::Sse2;
#else
inline constexpr ScanWith kBestScan = ScanWith::Portable;
#endif

// The stops of 64 units of a text, one bit each, the first unit lowest.
struct StopWindow {
    uint64_t spaces;  // the ASCII space
    // The line's end (CR, LF, NUL), the double quote mark, the equals sign
    // and every place at or beyond the text's end; the SSE2 scan also sets
    // the other control units up to CR, which the splitter then clears.
    uint64_t ends;
};

// The stops of the 64 units of s from `at` (at <= n).
template <ScanWith W>
StopWindow ScanStops(const char16_t* s, std::size_t n, std::size_t at);

// Splits the lines of one text into tokens, one line at a time in any
// order; lines read in order share the work of finding the stops. A line
// begins at `pos` of the text and ends before the next CR, LF or NUL, or
// at the text's end. Only the ASCII space splits, and only before the
// line is quoted; a double quote mark (dropped) or an equals sign (kept)
// quotes the rest of the line into the current token. A token that a
// double quote mark cuts in two (cn"$<font>) is joined into `joined` and
// points there; every other token is a view into the text. `tokens` holds
// kMaxTokens spans.
template <ScanWith W>
class BasicLineSplitter {
public:
    explicit BasicLineSplitter(std::u16string_view text)
        : s_(text.data()),
          n_(text.size()),
          window_{text.size(), {~uint64_t{0}, ~uint64_t{0}}} {}

    LineSplit Split(std::size_t pos, TokenSpan* tokens, std::u16string& joined);

private:
    // What ends the tokens of a line; kDropped: the last token is full.
    enum Stop : uint8_t { kNoStop, kLineEnd, kQuote, kEquals, kDropped };
    // What an end stop's unit (below 64) does.
    static constexpr std::array<Stop, 64> kStopOf = [] {
        std::array<Stop, 64> of{};
        of[u'\0'] = of[u'\n'] = of[u'\r'] = kLineEnd;
        of[u'"'] = kQuote;
        of[u'='] = kEquals;
        return of;
    }();

    struct Window {
        std::size_t base;  // the stops of the 64 units from here
        StopWindow stops;
    };

    const char16_t* s_;
    std::size_t n_;
    Window window_;
};

using LineSplitter = BasicLineSplitter<kBestScan>;

// Every other code unit, control characters included, belongs to the
// token; a surrogate pair therefore always stays together. The spaces of
// a window before its first end stop are taken in one pass, a token for
// each space that follows a token. Inlined, so that the reader's loop
// keeps the window in registers.
template <ScanWith W>
[[gnu::always_inline]] inline LineSplit BasicLineSplitter<W>::Split(
    std::size_t pos, TokenSpan* tokens, std::u16string& joined) {
    const char16_t* const s = s_;
    const std::size_t n = n_;
    // The window in locals: the tokens written cannot alias them.
    Window w = window_;
    // Makes the window hold the stops of unit i (i <= n).
    const auto cover = [&](std::size_t i) {
        if (i - w.base >= 64) {  // also when i < w.base
            w.base = i;
            w.stops = ScanStops<W>(s, n, i);
        }
    };
    // What the end stop at e does; a unit that only looked like one is
    // taken out of the window.
    const auto stopAt = [&](std::size_t e) {
        const Stop stop = e < n ? kStopOf[s[e] & 63] : kLineEnd;
        if (stop == kNoStop) w.stops.ends &= ~(uint64_t{1} << (e - w.base));
        return stop;
    };
    LineSplit r;
    TokenSpan* tok = tokens;  // the current token
    TokenSpan* const last = tokens + (kMaxTokens - 1);
    TokenSpan* const roomy = last - 64;  // room for a window's tokens
    std::size_t start = pos;             // where the current token begins
    std::size_t i = pos;                 // the stops before i are taken
    std::size_t e;                       // the end stop that ends the tokens
    Stop stop;
    for (;;) {
        cover(i);
        const uint64_t ends = w.stops.ends >> (i - w.base);
        // The spaces before the first end stop (all, when the window
        // holds none).
        uint64_t spaces =
            (w.stops.spaces >> (i - w.base)) & ((ends & (0 - ends)) - 1);
        // No space at i or after a space: then every space follows a token
        // (a space at i that ends a token of the window before takes the
        // slower path, which knows).
        if ((spaces & ((spaces << 1) | 1)) == 0 && tok <= roomy) {
            // No token is empty and none is dropped.
            for (; spaces != 0; spaces &= spaces - 1) {
                const std::size_t at =
                    i + static_cast<unsigned>(std::countr_zero(spaces));
                *tok++ = {s + start, at - start};
                start = at + 1;
            }
        } else {
            for (; spaces != 0; spaces &= spaces - 1) {
                const std::size_t at =
                    i + static_cast<unsigned>(std::countr_zero(spaces));
                // A space after a space or at the line's start makes no
                // token: the slot is written and used again.
                *tok = {s + start, at - start};
                tok += at != start;
                start = at + 1;
                if (tok > last) break;
            }
            if (tok > last) {  // the last token: the rest is dropped
                tok = last;
                stop = kDropped;
                e = start - 1;  // the space after it
                break;
            }
        }
        if (ends == 0) {
            i = w.base + 64;
            continue;
        }
        e = i + static_cast<unsigned>(std::countr_zero(ends));
        stop = stopAt(e);
        if (stop != kNoStop) break;
        i = e + 1;
    }
    r.end = e;
    if (stop == kLineEnd) {
        *tok = {s + start, e - start};
    } else {
        // Quoted or dropped: the line ends at the next CR, LF or NUL, the
        // first of the end stops after e that is one.
        std::size_t o = e;
        uint64_t rest = (w.stops.ends >> (e - w.base)) & ~uint64_t{1};
        for (;;) {
            if (rest == 0) {  // none in this window: the next one
                o = w.base + 64;
                cover(o);
                rest = w.stops.ends;
                continue;
            }
            r.end = o + static_cast<unsigned>(std::countr_zero(rest));
            // A CR first: the host ends its lines with CR LF.
            if (r.end >= n || s[r.end] == u'\r' ||
                kStopOf[s[r.end] & 63] == kLineEnd)
                break;
            rest &= rest - 1;
        }
        if (stop == kQuote) {
            // The rest of the line joins the token, the mark itself not.
            if (e == start) {
                *tok = {s + e + 1, r.end - e - 1};
            } else {
                r.joinedAt = start - pos;
                joined.assign(s + start, e - start);
                joined.append(s + e + 1, r.end - e - 1);
                *tok = {joined.data(), joined.size()};
            }
        } else if (stop == kEquals) {
            *tok = {s + start, r.end - start};
        }  // dropped: the last token is full
    }
    r.count = static_cast<int>(tok - tokens) + 1;
    window_ = w;
    return r;
}

// One line alone.
inline LineSplit SplitLine(std::u16string_view text, std::size_t pos,
                           TokenSpan* tokens, std::u16string& joined) {
    return LineSplitter(text).Split(pos, tokens, joined);
}

}  // namespace jww
