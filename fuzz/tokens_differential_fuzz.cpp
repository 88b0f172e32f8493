// The reader's line splitting against its frozen reference
// (fuzz/reference/LineSplitReference.h) on any text: every line of it read
// in order by one splitter, with the SSE2 scan and with the portable one,
// and each line again by a splitter of its own, must give the reference's
// tokens, their places in the line and the line's end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "JwwGaibu/LineSplit.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/reference/LineSplitReference.h"

namespace {

// The code units a byte below E0 stands for: the stops, units that hold a
// stop's value in one of their bytes (a scan that looks at bytes must not
// take them for stops), surrogates, Japanese text and number characters.
constexpr char16_t kUnits[] = {
    u' ',   u'"',   u'=',   u'\r',  u'\n',  u'\0',  u'\t',   u'a',
    u'1',   u'-',   u'.',   u'c',   u'h',   u'$',   u'\x7F', u'\xA0',
    0x3042, 0xFF21, 0xD800, 0xDC00, 0x0120, 0x0122, 0x013D,  0x010A,
    0x010D, 0x0100, 0x2000, 0x2200, 0x3D00, 0x0A00, 0xFF20,  0xFF0D};

// Bytes E0-FF take the next two bytes as one code unit of their own.
std::u16string TextOf(const uint8_t* data, size_t size) {
    std::u16string text;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = data[i];
        if (b < 0xE0) {
            text.push_back(kUnits[b % std::size(kUnits)]);
        } else if (i + 2 < size) {
            text.push_back(
                static_cast<char16_t>(data[i + 1] | data[i + 2] << 8));
            i += 2;
        }
    }
    return text;
}

// One line's split as plain values: the tokens' texts and places.
struct Split {
    jww::LineSplit at;
    std::vector<std::u16string> tokens;
    std::vector<size_t> offsets;  // where each token begins in the line
};

template <class SplitFn>
Split Record(std::u16string_view text, size_t pos, SplitFn split) {
    std::vector<jww::TokenSpan> spans(jww::kMaxTokens);
    std::u16string joined;
    Split r;
    r.at = split(text, pos, spans.data(), joined);
    for (int k = 0; k < r.at.count; ++k) {
        const jww::TokenSpan t = spans[k];
        r.tokens.emplace_back(t.p, t.n);
        r.offsets.push_back(
            t.p == joined.data()
                ? r.at.joinedAt
                : static_cast<size_t>(t.p - (text.data() + pos)));
    }
    return r;
}

void ExpectSame(const Split& a, const Split& b) {
    FUZZ_CHECK(a.at.count == b.at.count);
    FUZZ_CHECK(a.at.end == b.at.end);
    FUZZ_CHECK(a.tokens == b.tokens);
    FUZZ_CHECK(a.offsets == b.offsets);
}

template <jww::ScanWith W>
void CompareLines(std::u16string_view text) {
    jww::BasicLineSplitter<W> inOrder(text);
    size_t pos = 0;
    while (pos < text.size()) {
        const Split expected = Record(text, pos, reference::SplitLine);
        ExpectSame(
            Record(text, pos,
                   [&](std::u16string_view, size_t p, jww::TokenSpan* t,
                       std::u16string& j) { return inOrder.Split(p, t, j); }),
            expected);
        ExpectSame(Record(text, pos,
                          [](std::u16string_view s, size_t p, jww::TokenSpan* t,
                             std::u16string& j) {
                              return jww::BasicLineSplitter<W>(s).Split(p, t,
                                                                        j);
                          }),
                   expected);
        // On as the reader goes: after CR LF, CR or LF; a NUL ends the text.
        const size_t end = expected.at.end;
        if (end >= text.size() || text[end] == u'\0') break;
        pos = end + 1;
        if (text[end] == u'\r' && pos < text.size() && text[pos] == u'\n')
            ++pos;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string text = TextOf(data, size);
    CompareLines<jww::ScanWith::Portable>(text);
    if constexpr (jww::kBestScan != jww::ScanWith::Portable)
        CompareLines<jww::kBestScan>(text);
    // A split at the text's end: one empty token.
    ExpectSame(Record(text, text.size(), jww::SplitLine),
               Record(text, text.size(), reference::SplitLine));
    return 0;
}
