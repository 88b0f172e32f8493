// A line into tokens, with the scan 16 code units at a time (SSE2) and with
// the portable one: the places where a scan in blocks can go wrong (a block
// or window boundary, the text's end without a line end, units that hold a
// stop's value in one of their bytes, one splitter reading many lines).
#include "JwwGaibu/LineSplit.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "MyFunc/Utf.h"

namespace {

struct Split {
    std::vector<std::u16string> tokens;
    size_t end;
};

template <jww::ScanWith W>
Split SplitAt(jww::BasicLineSplitter<W>& splitter, size_t pos) {
    std::vector<jww::TokenSpan> spans(jww::kMaxTokens);
    std::u16string joined;
    const jww::LineSplit r = splitter.Split(pos, spans.data(), joined);
    Split s{{}, r.end};
    for (int k = 0; k < r.count; ++k)
        s.tokens.emplace_back(spans[k].p, spans[k].n);
    return s;
}

template <jww::ScanWith W>
Split SplitOne(std::u16string_view text) {
    jww::BasicLineSplitter<W> splitter(text);
    return SplitAt(splitter, 0);
}

template <class T>
class LineSplit : public testing::Test {};
struct Portable
    : std::integral_constant<jww::ScanWith, jww::ScanWith::Portable> {};
struct Best : std::integral_constant<jww::ScanWith, jww::kBestScan> {};
using Scans = testing::Types<Portable, Best>;
TYPED_TEST_SUITE(LineSplit, Scans);

TYPED_TEST(LineSplit, TokensOfOneLine) {
    const std::u16string a40(40, u'a');
    struct Case {
        const char* what;
        std::u16string text;
        std::vector<std::u16string> tokens;
        size_t end;
    };
    const Case cases[] = {
        {"empty", u"", {u""}, 0},
        {"spaces around", u"  ch  1 2 ", {u"ch", u"1", u"2", u""}, 10},
        {"the text's end without a line end",
         u"ci 0 0 5",
         {u"ci", u"0", u"0", u"5"},
         8},
        {"CR ends", u"a b\rc", {u"a", u"b"}, 3},
        {"NUL ends", std::u16string(u"a\0b", 3), {u"a"}, 1},
        {"quote: the rest, spaces and equals kept",
         u"ch 1 \"x = y \"z\r\n",
         {u"ch", u"1", u"x = y \"z"},
         14},
        {"quote cuts a token: joined",
         u"cn\"$ＭＳ ゴシック\n",
         {u"cn$ＭＳ ゴシック"},
         11},
        {"equals: kept, the rest quoted",
         u"file=C:\\a b.jww",
         {u"file=C:\\a b.jww"},
         15},
        {"tab and other control units belong to a token",
         u"a\tb\x01 c",
         {u"a\tb\x01", u"c"},
         6},
        {"units whose bytes look like stops",
         u"\u0120\u2000\u0122\u013D\u010A\u0D00 \uFF20\u3D00",
         {u"\u0120\u2000\u0122\u013D\u010A\u0D00", u"\uFF20\u3D00"},
         9},
        {"a surrogate pair stays whole",
         u"\U0001F600 x",
         {u"\U0001F600", u"x"},
         4},
        // 40 + 1 + 40 units: tokens across the 16-unit blocks and the
        // 64-unit window; the line end beyond the first window.
        {"tokens across blocks and windows",
         a40 + u" " + a40 + u" \"" + a40 + u"\r\n",
         {a40, a40, a40},
         123},
        {"spaces in runs: no empty token between tokens",
         u"a  b   c",
         {u"a", u"b", u"c"},
         8},
        // 63 + 2 spaces: the run of spaces crosses from one window into
        // the next.
        {"a run of spaces across two windows",
         std::u16string(63, u'a') + u"  b",
         {std::u16string(63, u'a'), u"b"},
         66},
        // The first unit of the second window is a space that ends the
        // token of the first.
        {"a space that begins a window",
         std::u16string(64, u'a') + u" b  c",
         {std::u16string(64, u'a'), u"b", u"c"},
         69},
        {"control units up to CR after a quote belong to it",
         u"x \"a\tb\x0B\x0C\x01"
         u"c d\rnext",
         {u"x",
          u"a\tb\x0B\x0C\x01"
          u"c d"},
         12},
        {"a quote beyond the first window",
         a40 + a40 + u"\"q r\n",
         {a40 + a40 + u"q r"},
         84},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Split s = SplitOne<TypeParam::value>(c.text);
        EXPECT_EQ(s.tokens, c.tokens);
        EXPECT_EQ(s.end, c.end);
    }
}

// A line keeps its first 400 tokens; its end is still found, after
// single spaces or runs of them, and a 400th token cut by a double quote
// mark is joined as any other.
TYPED_TEST(LineSplit, FourHundredTokensAtMost) {
    struct Case {
        const char* what;
        std::u16string token;  // repeated
        int times;
        std::u16string tail;
        std::u16string last;
    };
    const Case cases[] = {
        {"single spaces", u"t ", 450, u"\"q\r\nnext", u"t"},
        {"runs of spaces", u"t  ", 450, u"\"q\r\nnext", u"t"},
        {"the last token quoted", u"t ", 399, u"u\"q r\r\nnext", u"uq r"},
        {"the line's end right after the last", u"t ", 399, u"u\rnext", u"u"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::u16string line;
        for (int k = 0; k < c.times; ++k) line += c.token;
        line += c.tail;
        const Split s = SplitOne<TypeParam::value>(line);
        ASSERT_EQ(s.tokens.size(), size_t{jww::kMaxTokens});
        EXPECT_EQ(s.tokens.back(), c.last);
        EXPECT_EQ(s.end, line.find(u'\r'));
    }
}

// One splitter reads the lines of a text in order, and a line again out of
// order, as a splitter of its own would.
TYPED_TEST(LineSplit, OneSplitterManyLines) {
    std::u16string text;
    std::vector<size_t> starts;
    for (int k = 0; k < 30; ++k) {
        starts.push_back(text.size());
        text += std::u16string(static_cast<size_t>(k), u'x') +
                u" 1.5\t -2 \"文字\x01 " +
                std::u16string(1, static_cast<char16_t>(u'a' + k)) + u"\r\n";
    }
    jww::BasicLineSplitter<TypeParam::value> splitter(text);
    const auto alone = [&](size_t pos) {
        jww::BasicLineSplitter<TypeParam::value> own(text);
        return SplitAt(own, pos);
    };
    for (const size_t pos : starts) {
        const Split inOrder = SplitAt(splitter, pos);
        const Split expected = alone(pos);
        EXPECT_EQ(inOrder.tokens, expected.tokens) << pos;
        EXPECT_EQ(inOrder.end, expected.end) << pos;
        EXPECT_EQ(inOrder.tokens.size(), pos == 0 ? 3u : 4u) << pos;
    }
    EXPECT_EQ(SplitAt(splitter, starts[3]).tokens, alone(starts[3]).tokens);
}

}  // namespace
