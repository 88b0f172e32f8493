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
        : s_(text.data()), n_(text.size()), base_(text.size()) {}

    LineSplit Split(std::size_t pos, TokenSpan* tokens, std::u16string& joined);

private:
    enum Stop : uint8_t { kNoStop, kLineEnd, kQuote, kEquals };
    // What an end stop's unit (below 64) does.
    static constexpr std::array<Stop, 64> kStopOf = [] {
        std::array<Stop, 64> of{};
        of[u'\0'] = of[u'\n'] = of[u'\r'] = kLineEnd;
        of[u'"'] = kQuote;
        of[u'='] = kEquals;
        return of;
    }();

    // Makes the window hold the stops of unit i (i <= n).
    void Cover(std::size_t i) {
        if (i - base_ >= 64) {  // also when i < base_
            base_ = i;
            stops_ = ScanStops<W>(s_, n_, i);
        }
    }
    // The end stop at i: what it does; a unit that only looked like one is
    // taken out of the window.
    Stop StopAt(std::size_t i) {
        const Stop stop = i < n_ ? kStopOf[s_[i] & 63] : kLineEnd;
        if (stop == kNoStop) stops_.ends &= ~(uint64_t{1} << (i - base_));
        return stop;
    }
    // The first CR, LF or NUL at or after i (i <= n), or n.
    std::size_t LineEnd(std::size_t i);

    const char16_t* s_;
    std::size_t n_;
    // The window: the stops of the 64 units from base_.
    std::size_t base_;
    StopWindow stops_{~uint64_t{0}, ~uint64_t{0}};
};

using LineSplitter = BasicLineSplitter<kBestScan>;

template <ScanWith W>
std::size_t BasicLineSplitter<W>::LineEnd(std::size_t i) {
    for (;;) {
        Cover(i);
        const uint64_t ahead = stops_.ends >> (i - base_);
        if (ahead == 0) {
            i = base_ + 64;
            continue;
        }
        i += static_cast<std::size_t>(std::countr_zero(ahead));
        if (i >= n_) return n_;
        if (StopAt(i) == kLineEnd) return i;
        ++i;
    }
}

// Every other code unit, control characters included, belongs to the
// token; a surrogate pair therefore always stays together. The spaces of
// a window before its first end stop are taken in one pass, a token for
// each space that follows one.
template <ScanWith W>
inline LineSplit BasicLineSplitter<W>::Split(std::size_t pos,
                                             TokenSpan* tokens,
                                             std::u16string& joined) {
    const char16_t* const s = s_;
    LineSplit r;
    TokenSpan* tok = tokens;  // the current token
    TokenSpan* const last = tokens + (kMaxTokens - 1);
    std::size_t start = pos;  // where the current token begins
    std::size_t i = pos;      // the stops before i are taken
    std::size_t e;            // the end stop that ends the tokens
    Stop stop;
    for (;;) {
        Cover(i);
        const uint64_t ends = stops_.ends >> (i - base_);
        // The spaces before the first end stop (all, when the window
        // holds none).
        uint64_t spaces = (stops_.spaces >> (i - base_)) & (ends ^ (ends - 1));
        for (; spaces != 0; spaces &= spaces - 1) {
            const std::size_t at =
                i + static_cast<std::size_t>(std::countr_zero(spaces));
            // A space right after a space or the line's start makes no
            // token: the slot is written and used again.
            *tok = {s + start, at - start};
            tok += at != start;
            start = at + 1;
            if (tok > last) {  // the last token: the rest is dropped
                r.count = kMaxTokens;
                r.end = LineEnd(at);
                return r;
            }
        }
        if (ends == 0) {
            i = base_ + 64;
            continue;
        }
        e = i + static_cast<std::size_t>(std::countr_zero(ends));
        stop = StopAt(e);
        if (stop != kNoStop) break;
        i = e + 1;
    }
    switch (stop) {
        case kQuote:
            // The rest of the line joins the token, the mark itself not.
            r.end = LineEnd(e + 1);
            if (e == start) {
                *tok = {s + e + 1, r.end - e - 1};
            } else {
                r.joinedAt = start - pos;
                joined.assign(s + start, e - start);
                joined.append(s + e + 1, r.end - e - 1);
                *tok = {joined.data(), joined.size()};
            }
            break;
        case kEquals:
            r.end = LineEnd(e + 1);
            *tok = {s + start, r.end - start};
            break;
        default:  // the line's end
            r.end = e;
            *tok = {s + start, e - start};
            break;
    }
    r.count = static_cast<int>(tok - tokens) + 1;
    return r;
}

// One line alone.
inline LineSplit SplitLine(std::u16string_view text, std::size_t pos,
                           TokenSpan* tokens, std::u16string& joined) {
    return LineSplitter(text).Split(pos, tokens, joined);
}

}  // namespace jww
