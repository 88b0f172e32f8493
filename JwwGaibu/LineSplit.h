// One line of the exchange file split into tokens: the reader's first step
// on every line it reads.
#pragma once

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
    const char16_t* s_;
    std::size_t n_;
    // The window of stops: bit k stands for the unit at base_ + k, set for
    // a stop and for every place at or beyond the text's end.
    std::size_t base_;
    uint64_t bits_ = ~uint64_t{0};
};

using LineSplitter = BasicLineSplitter<kBestScan>;

// One line alone.
inline LineSplit SplitLine(std::u16string_view text, std::size_t pos,
                           TokenSpan* tokens, std::u16string& joined) {
    return LineSplitter(text).Split(pos, tokens, joined);
}

}  // namespace jww
