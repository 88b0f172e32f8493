// The reader's line splitting as it was before the stops were looked for
// sixteen code units at a time: one unit after the other. Kept unchanged
// as the reference that the differential fuzz target holds today's
// splitting to; do not "improve" it.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "JwwGaibu/LineSplit.h"

namespace reference {

// The code units below '@' that stop the scan of a token: the line's end
// (CR, LF, NUL), the space, the double quote mark and the equals sign.
constexpr std::array<bool, 64> kStops = [] {
    std::array<bool, 64> stops{};
    for (char16_t c : {u'\0', u'\n', u'\r', u' ', u'"', u'='}) stops[c] = true;
    return stops;
}();

inline bool EndsLine(char16_t c) {
    return c == u'\r' || c == u'\n' || c == u'\0';
}

// Only the ASCII space splits, and only before the line is quoted; a
// double quote mark (dropped) or an equals sign (kept) quotes the rest of
// the line into the current token. Every other code unit, control
// characters included, belongs to the token; a surrogate pair therefore
// always stays together.
inline jww::LineSplit SplitLine(std::u16string_view text, size_t pos,
                                jww::TokenSpan* tok, std::u16string& joined) {
    const char16_t* const s = text.data();
    const size_t n = text.size();
    const auto lineEnd = [&](size_t i) {
        while (i < n && !EndsLine(s[i])) ++i;
        return i;
    };
    jww::LineSplit r;
    int cur = 0;
    size_t i = pos;
    for (;;) {
        while (i < n && s[i] == u' ') ++i;  // no empty tokens from spaces
        const size_t start = i;
        while (i < n && (s[i] >= 64 || !kStops[s[i]])) ++i;
        const char16_t c = i < n ? s[i] : u'\0';
        if (c == u'"') {
            // The rest of the line joins the token, the mark itself not.
            r.end = lineEnd(i + 1);
            if (i == start) {
                tok[cur] = {s + i + 1, r.end - i - 1};
            } else {
                r.joinedAt = start - pos;
                joined.assign(s + start, i - start);
                joined.append(s + i + 1, r.end - i - 1);
                tok[cur] = {joined.data(), joined.size()};
            }
            break;
        }
        if (c == u'=') {
            r.end = lineEnd(i + 1);
            tok[cur] = {s + start, r.end - start};
            break;
        }
        tok[cur] = {s + start, i - start};
        if (c != u' ') {  // the line's end
            r.end = i;
            break;
        }
        // A space after a token: the next token, unless only spaces and
        // the line's end follow (a last empty token still counts).
        if (cur + 1 == jww::kMaxTokens) {
            r.end = lineEnd(i);
            break;
        }
        ++cur;
        ++i;
    }
    r.count = cur + 1;
    return r;
}

}  // namespace reference
