// The command buffer's store: one buffer for all lines, read like an array
// of texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "JwwGaibu/JwwLines.h"

namespace {

std::vector<std::u16string> All(const TJwwLines& lines) {
    return {lines.begin(), lines.end()};
}

}  // namespace

TEST(Lines, ReadsLikeAnArrayOfTheLinesWritten) {
    TJwwLines lines;
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(lines.begin(), lines.end());
    lines.set_length(4);
    EXPECT_TRUE(lines.empty());  // spare lines only
    lines.set(0, u"lg0");
    lines.set(1, u"");
    lines.set(2, u"ch 1 2 3 4 \"文字 𠮷");
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines.length(), 4u);
    EXPECT_EQ(All(lines), (std::vector<std::u16string>{
                              u"lg0", u"", u"ch 1 2 3 4 \"文字 𠮷"}));
    EXPECT_EQ(lines.end() - lines.begin(), 3);
    EXPECT_EQ(lines.begin()[2], lines[2]);
    EXPECT_EQ(*(lines.end() - 3), u"lg0");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), u""), 1);
    EXPECT_EQ(lines[3], u"");  // the spare line indexes as empty
}

TEST(Lines, SetPastTheHeldLinesKeepsTheGapEmpty) {
    TJwwLines lines;
    lines.set_length(1000);
    lines.set(0, u"a");
    lines.set(3, u"d");
    EXPECT_EQ(lines[1], u"");
    EXPECT_EQ(lines[2], u"");
    EXPECT_EQ(lines[3], u"d");
    EXPECT_EQ(lines[999], u"");
    lines.set(1000, u"beyond the length");  // ignored, like the spare lines
    EXPECT_EQ(lines.length(), 1000u);
    EXPECT_EQ(lines.size(), 4u);  // the gap is written, empty
}

TEST(Lines, RewritingALineDropsTheLinesAfterIt) {
    TJwwLines lines;
    lines.set_length(3);
    for (size_t i = 0; i < 3; ++i) lines.set(i, u"old");
    lines.set(1, u"new");
    EXPECT_EQ(All(lines), (std::vector<std::u16string>{u"old", u"new"}));
}

TEST(Lines, ShrinkingDropsAndClearReleases) {
    TJwwLines lines;
    lines.set_length(3);
    for (size_t i = 0; i < 3; ++i) lines.set(i, u"x");
    lines.set_length(1);
    lines.set_length(3);
    EXPECT_EQ(All(lines), (std::vector<std::u16string>{u"x"}));
    EXPECT_EQ(lines[2], u"");
    lines.reserve(100000, 1000000);
    EXPECT_EQ(lines.length(), 3u);  // a reservation changes no line
    EXPECT_EQ(lines.size(), 1u);
    lines.clear();
    EXPECT_TRUE(lines.empty());
}

// Lines of every length, some longer than the store's first room, stay
// whole while the store grows under them; a copy holds the same lines and
// stays apart from the original; a store moved from is empty and usable.
TEST(Lines, GrowsCopiesAndMovesWithTheLinesWhole) {
    TJwwLines lines;
    lines.set_length(300);
    std::vector<std::u16string> expected;
    for (size_t i = 0; i < 300; ++i) {
        expected.push_back(std::u16string(i * i % 7000, static_cast<char16_t>(u'a' + i % 26)));
        lines.set(i, expected.back());
    }
    EXPECT_EQ(All(lines), expected);

    TJwwLines copy = lines;
    copy.set(1, u"changed");
    EXPECT_EQ(All(lines), expected);
    EXPECT_EQ(All(copy), (std::vector<std::u16string>{expected[0], u"changed"}));
    copy = lines;
    EXPECT_EQ(All(copy), expected);
    EXPECT_EQ(copy.length(), 300u);

    TJwwLines moved = std::move(copy);
    EXPECT_EQ(All(moved), expected);
    EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from store is empty
    EXPECT_EQ(copy.length(), 0u);
    copy.set_length(1);
    copy.set(0, u"again");
    EXPECT_EQ(All(copy), std::vector<std::u16string>{u"again"});
    moved = std::move(copy);
    EXPECT_EQ(All(moved), std::vector<std::u16string>{u"again"});
}
