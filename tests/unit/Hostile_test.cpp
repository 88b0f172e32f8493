// Exchange files that no host writes: huge lines and tokens, broken
// UTF-16, unreadable numbers, line breaks inside quoted texts. Each is read
// whole and answered without a crash, with the result the rules give.
// (NULs, invalid UTF-8, the 400-token limit and random junk lines: the
// ReaderFile, ReaderTokens and ReaderRobustness tests. The 10^7-line and
// 200 MB files: tests/faults/hostile_big.sh.)
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/MyFunc.h"
#include "MyFunc/TextFile.h"
#include "ReaderTestFiles.h"
#include "Unit1/Placement.h"

namespace {

using namespace std::string_literals;
using reader_test::Utf16Bytes;

// Put in front of a file's bytes, it makes the reader take them as UTF-8.
const std::string kUtf8Mark = "\xEF\xBB\xBF";
constexpr size_t kMegabyte = 1 << 20;

// EntCircN sets how many radii count, not the size of EntCirc, as entity arrays may hold spare
// elements.
std::vector<double> Radii(const TJGdata& g) {
    std::vector<double> r;
    for (int32_t k = 0; k < g.EntCircN; ++k) r.push_back(g.EntCirc[k].cr);
    return r;
}

std::string Repeat(std::string_view s, size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (size_t k = 0; k < n; ++k) out += s;
    return out;
}

// The answer k327's OK gives for the file (points, default choices).
std::vector<std::u16string> PlacementAnswer(TJGdata& g) {
    // The file must already be read into g. RunPlacement leaves its lines in t_Mem, where just the
    // first t_MemN are in use, hence the cut on return.
    g.S_Init();
    // A fresh set at each call, so no base point counts as served by an earlier answer.
    TBasePointSet served;
    TProgressLabel progress([](const std::u16string&) {},
                            [] { return std::chrono::steady_clock::now(); });
    RunPlacement(g, TPlaceChoice{}, served, progress);
    return {g.t_Mem.begin(), g.t_Mem.begin() + g.t_MemN};
}

// A case fails alone: an ASSERT inside a check returns from that lambda, and the loop goes on with
// a new TJGdata.
TEST(HostileInput, FilesReadWithTheResultTheRulesGive) {
    struct Case {
        const char* what;
        std::string bytes;
        std::function<void(TJGdata&)> check;
    };
    // The character takes three UTF-8 bytes but one UTF-16 unit, so 349,525 repeats make just
    // under 1 MB of file and a text of 349,525 units.
    const std::string longText = Repeat("\xE3\x81\x82", kMegabyte / 3);  // あ…
    const Case cases[] = {
        {"a text of 1 MB, then a line",
         kUtf8Mark + "ch 1 2 3 0 \"" + longText + "\r\nci 0 0 5\r\n",
         [](TJGdata& g) {
             ASSERT_EQ(g.EntTextN, 1);
             EXPECT_EQ(g.EntText[0].st, std::u16string(kMegabyte / 3, u'あ'));
             EXPECT_EQ(Radii(g), std::vector<double>{5});
         }},
        {"a line of 1 MB of spaces",
         std::string(kMegabyte, ' ') + "\nci 0 0 5\n",
         [](TJGdata& g) { EXPECT_EQ(Radii(g), std::vector<double>{5}); }},
        {"a token of 1 MB: a layer group name",
         "lgn" + std::string(kMegabyte, 'N') + "\n",
         [](TJGdata& g) {
             EXPECT_EQ(g.LGrpName[0], std::u16string(kMegabyte, u'N'));
         }},
        {"a number of 1 MB of digits", "ci 0 0 " + std::string(kMegabyte, '9'),
         [](TJGdata& g) {
             // Beyond the range of a double: unreadable, 0.
             EXPECT_EQ(Radii(g), std::vector<double>{0});
         }},
        {"100,000 tokens: an arc, the colour table, a name",
         "ci 0 0 5 0 6.28318 1 0" + Repeat(" 7", 100'000) + "\n" + "hrgb" +
             Repeat(" 255", 100'000) + "\n" + "lgnX" + Repeat(" y", 100'000),
         [](TJGdata& g) {
             // Surplus tokens are ignored: the 100,000 sevens still leave one arc, and the colour
             // table keeps its 357 entries.
             EXPECT_EQ(g.EntArcN, 1);
             EXPECT_EQ(g.RGB.size(), 357u);
             EXPECT_EQ(g.RGB[356], 255);
             // The name stops at 400 tokens: X from the first, then 399 times " y", gives 1 + 399
             // * 2 = 799 units.
             EXPECT_EQ(g.LGrpName[0].size(), 1u + 399u * 2u);
         }},
        {"UTF-16 LE of odd length",
         Utf16Bytes(u"ci 0 0 5\nci 0 0 6\n", false) + "\x41",
         [](TJGdata& g) {
             // The odd last byte forms no code unit and is dropped; both circles before it
             // survive.
             EXPECT_EQ(Radii(g), (std::vector<double>{5, 6}));
         }},
        {"UTF-16 BE of odd length", Utf16Bytes(u"ci 0 0 5\n", true) + "\x41",
         [](TJGdata& g) { EXPECT_EQ(Radii(g), std::vector<double>{5}); }},
        {"a NUL code unit in UTF-16 ends the text",
         Utf16Bytes(u"ci 0 0 1\nci 0 0 2"s + u'\0' + u"\nci 0 0 3", false),
         [](TJGdata& g) {
             // The line cut off by the NUL is kept; the third circle, behind it, is not read.
             EXPECT_EQ(Radii(g), (std::vector<double>{1, 2}));
         }},
        {"lone surrogates in a UTF-16 text stay",
         Utf16Bytes(u"ch 1 2 3 0 \"a\xD800"s + u"b\xDC00\xDC00", false),
         [](TJGdata& g) {
             ASSERT_EQ(g.EntTextN, 1);
             // The literal is split after \xD800 because a \x escape takes in the hex digits that
             // follow it, and b is one.
             EXPECT_EQ(g.EntText[0].st, u"a\xD800"s + u"b\xDC00\xDC00");
         }},
        {"a CR inside a quoted text ends the line",
         "ch 1 2 3 0 \"ab\rcd\" x\r\nch 4 5 3 0 \"e\"\"f\rci 0 0 5\r\n",
         [](TJGdata& g) {
             ASSERT_EQ(g.EntTextN, 2);
             // The CR wins over the open quote, so the text ends at ab and the rest, cd" x, is a
             // line that adds no entity.
             EXPECT_EQ(g.EntText[0].st, u"ab");
             EXPECT_EQ(g.EntText[1].st, u"e\"\"f");
             EXPECT_EQ(Radii(g), std::vector<double>{5});
         }},
        {"unreadable and extreme numbers read as 0 or their value",
         "ch 1e400 -0 3 0 \"a\nch -0 0x 3 0 \"b\nch $ 1E-400 3 0 \"c\n"
         "ch 0 -1e400 3 0 \"d\nch 1.7976931348623157e308 -4.9e-324 3 0 \"e\n",
         [](TJGdata& g) {
             ASSERT_EQ(g.EntTextN, 5);
             // The first four texts read as 0 0 and share one pt line; the fifth keeps its
             // extremes, written with 15 digits.
             EXPECT_EQ(PlacementAnswer(g),
                       (std::vector<std::u16string>{
                           u"lg0", u"ly0", u"lc1", u"pn1", u"lt1", u"pt 0 0",
                           u"pt 1.79769313486232E308 -4.94065645841247E-324"}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TJGdata g;
        g.OpenTempFile(reader_test::WriteFile(c.bytes).u16string());
        c.check(g);
    }
}

TEST(HostileInput, BrokenTextIsWrittenBackAsValidBytes) {
    // Lone surrogates are no characters: both encodings write "?", and the
    // answer stays valid in its encoding.
    for (const bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "legacy");
        TJGdata g;
        // No file is read here, so the encoding of the answer is set by hand.
        g.MojiCode = utf8;
        g.S_Text(0, 0, 0, 1, 0, u"a\xD800"s + u"b\xDC00");
        const auto path = reader_test::NewFilePath();
        g.SaveTempFile(path.u16string());
        const plat::TextFileContent back = plat::ReadTextFile(path.u16string());
        ASSERT_TRUE(back.ok);
        // Each surrogate gives its own "?", since the b between them keeps them from forming a
        // pair.
        EXPECT_EQ(back.text, u"ch 0 0 1 0 \"a?b?\r\n");
    }
}

}  // namespace
