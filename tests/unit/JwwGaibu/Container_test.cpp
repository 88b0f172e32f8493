// The drawing container: defaults, growth of the arrays, attributes.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>

#include "JwwGaibu/EntityKinds.h"
#include "JwwGaibu/JwwGaibu.h"
#include "JwwGaibu/JwwInternal.h"
#include "TJGdataProbe.h"

namespace {

using P = TJGdataProbe;

// Checks the state the constructor leaves behind. The arrays numbered from 1 carry an extra
// element 0, so their sizes are one more than the highest number, and the 1-10 loop leaves that
// element unchecked.
TEST(Container, NewContainerHasItsDefaults) {
    TJGdata g;
    EXPECT_FALSE(g.MojiCode);
    EXPECT_EQ(g.Jikukaku, 0.0);
    EXPECT_TRUE(g.ZumenFile.empty());
    EXPECT_EQ(g.LGrpScale, std::vector<double>(16, 1.0));
    EXPECT_EQ(g.ZumenXsize, 1189.0);
    EXPECT_EQ(g.ZumenYsize, 841.0);
    ASSERT_EQ(g.Mojisyu.size(), 11u);  // numbered 1-10
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(g.Mojisyu[k], (TJwwMojisyu{3.0, 3.0, 0.0, 2})) << k;
    ASSERT_EQ(g.RGB.size(), 357u);  // numbered 1-356
    EXPECT_EQ(g.RGB, std::vector<int32_t>(357, 0));
    EXPECT_FALSE(g.Zusun);
    EXPECT_EQ(g.AreaX1, 0.0);
    EXPECT_EQ(g.AreaY2, 0.0);

    EXPECT_EQ(g.CurLGrp, 0);
    EXPECT_EQ(g.CurLay, 0);
    EXPECT_EQ(g.CurCol, 1);
    EXPECT_EQ(g.CurLtp, 1);
    EXPECT_EQ(g.CurWid, 0);
    EXPECT_EQ(g.CurMjs, 1);
    EXPECT_EQ(g.CurMjsW, 2.0);
    EXPECT_EQ(g.CurMjsH, 2.0);
    EXPECT_EQ(g.CurMjsD, 0.0);
    EXPECT_EQ(g.CurMjsC, 1);
    EXPECT_TRUE(g.CurFont.empty());

    EXPECT_EQ(g.LGrpStat, std::vector<int32_t>(16, 0));
    EXPECT_EQ(g.LGrpName, std::vector<std::u16string>(16));
    // Layers of all groups lie in one flat array of 16 * 16 = 256, indexed by group * 16 + layer.
    EXPECT_EQ(g.LayStat, std::vector<int32_t>(256, 0));
    EXPECT_EQ(g.LayName, std::vector<std::u16string>(256));
    EXPECT_EQ(g.IPoints, std::vector<TJwwIndPoint>(100));
    EXPECT_EQ(g.IPointN, 0);
    EXPECT_FALSE(g.WidF);

    const int32_t counts[] = {g.EntN, g.t_MemN, g.t_PLineN, g.aCol, g.aSCol};
    for (int32_t n : counts) EXPECT_EQ(n, 0);
    EXPECT_TRUE(g.EntNo.empty());
    // Each table entry holds member pointers to a kind's count and array, so a kind added to the
    // table is covered here without a change.
    jww::ForEachKind([&](const auto& kind) {
        EXPECT_EQ(g.*kind.count, 0) << kind.name;
        EXPECT_TRUE((g.*kind.array).empty()) << kind.name;
    });
    EXPECT_TRUE(g.t_Mem.empty());
    EXPECT_TRUE(g.t_PLine.empty());

    // The inner braces are the attributes, in the order SetEntAttr fills them: only the fields
    // taken from w_Col and w_Ltp start at 1, the rest at 0.
    const TJwwEntLine sun{{0, 0, 0, 1, 1, 0, 0}, 0, 0.0, 0.0, 1.0, 0.0};
    EXPECT_EQ(g.EntSunLine, sun);
}

TEST(Container, WriterStateDefaults) {
    // What the writer takes the host to have in force before its first
    // command; the font: ASCII angle brackets, full-width letters, an ASCII
    // space.
    const jww::WriterDefaults host{
        0,   0,   1,   1, 0, 1,
        2.0, 2.0, 0.0, 1, 0, u"<\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF>",
        1,   0};
    // Pins the constant to literal values first; otherwise the comparison with a new container
    // below would pass even if both were wrong together.
    EXPECT_EQ(jww::kWriterDefaults, host);

    TJGdata g;
    EXPECT_EQ(P::WriterState(g), jww::kWriterDefaults);
    EXPECT_TRUE(P::AllForced(g));
    EXPECT_EQ(P::w_IPNo(g), 0);
    EXPECT_EQ(P::w_Attr(g), 0);
    EXPECT_EQ(P::w_CrvNo(g), 0);
    EXPECT_FALSE(P::w_CrvFl(g));
    EXPECT_FALSE(P::w_DimFl(g));
}

// SetEntNo stores a pair at position EntN and then raises EntN. The array grows in blocks of 1000,
// so its size is capacity and EntN alone tells how many entries are real.
TEST(Container, SetEntNoGrowsTheIndexInSteps) {
    TJGdata g;
    g.SetEntNo(1, 0);
    g.SetEntNo(4, 0);
    g.SetEntNo(1, 1);
    EXPECT_EQ(g.EntN, 3);
    ASSERT_EQ(g.EntNo.size(), 1000u);
    EXPECT_EQ(g.EntNo[0], (TJwwEntNo{1, 0}));
    EXPECT_EQ(g.EntNo[1], (TJwwEntNo{4, 0}));
    EXPECT_EQ(g.EntNo[2], (TJwwEntNo{1, 1}));
    EXPECT_EQ(g.EntNo[3], TJwwEntNo{});  // spare elements are zero

    struct Step {
        int32_t entries;
        size_t length;
    };
    // Both sides of each block boundary: 1000 entries still fit in 1000 elements, and the 1001st
    // brings the length to 2000. The steps build on each other, so they must stay in ascending
    // order.
    for (const Step s : {Step{1000, 1000}, Step{1001, 2000}, Step{2000, 2000},
                         Step{2001, 3000}}) {
        while (g.EntN < s.entries) g.SetEntNo(-5, 99999);  // any pair
        EXPECT_EQ(g.EntNo.size(), s.length) << s.entries;
    }
    // With 2001 entries the last one sits at position 2000, and 2001 is the first spare.
    EXPECT_EQ(g.EntNo[2000], (TJwwEntNo{-5, 99999}));
    EXPECT_EQ(g.EntNo[2001], TJwwEntNo{});
}

// AppendEntity takes a kind's own count and array, returns a reference to the new element and also
// records the kind and position in the shared index EntNo.
TEST(Container, AppendGrowsEachKindInStepsOfAThousand) {
    TJGdata g;
    struct Step {
        int32_t appends;
        size_t length;
    };
    int32_t appended = 0;
    for (const Step s : {Step{1, 1000}, Step{1000, 1000}, Step{1001, 2000},
                         Step{2000, 2000}}) {
        while (appended < s.appends) {
            // The reference is used before the next append, since growing the array may move its
            // elements and leave the reference dangling.
            TJwwEntText& t =
                jww::AppendEntity(g, JwwKind::Text, g.EntTextN, g.EntText);
            t.st = u"t" + std::u16string(1, char16_t(u'0' + appended % 10));
            ++appended;
        }
        EXPECT_EQ(g.EntTextN, s.appends);
        EXPECT_EQ(g.EntText.size(), s.length) << s.appends;
        // Only texts have been appended so far, so the index and the text array grow in step.
        EXPECT_EQ(g.EntNo.size(), s.length) << s.appends;
    }
    // The index names each text by its position; spares stay empty.
    EXPECT_EQ(g.EntN, 2000);
    EXPECT_EQ(g.EntNo[1500], (TJwwEntNo{JwwKind::Text, 1500}));
    // Position 1500 was written when appended was 1500, and 1500 % 10 = 0 gives "t0".
    EXPECT_EQ(g.EntText[1500].st, u"t0");
    EXPECT_EQ(g.EntLineN, 0);
    EXPECT_TRUE(g.EntLine.empty());

    // A second kind continues the one index.
    TJwwEntLine& l = jww::AppendEntity(g, JwwKind::Line, g.EntLineN, g.EntLine);
    l.x2 = 5.0;
    EXPECT_EQ(g.EntN, 2001);
    // The index goes on at 2000 while the position within the kind starts from 0, so drawing order
    // is kept across kinds.
    EXPECT_EQ(g.EntNo[2000], (TJwwEntNo{JwwKind::Line, 0}));
    EXPECT_EQ(g.EntLine.size(), 1000u);
    EXPECT_EQ(g.EntLine[1], TJwwEntLine{});
}

TEST(Container, SetEntAttrCopiesTheWriterState) {
    TJGdata g;
    P::w_LGrp(g) = 3;
    P::w_Lay(g) = 5;
    P::w_Col(g) = 2;
    P::w_Ltp(g) = 4;
    P::w_Wid(g) = 7;
    P::w_IPNo(g) = 9;
    P::w_Attr(g) = 1 | 16;
    // No expected value is -1, so a field that SetEntAttr skipped would show.
    TJwwEntAttr at{-1, -1, -1, -1, -1, -1, -1};
    g.SetEntAttr(at);
    // The values all differ, so two swapped fields would fail; the last is 1 | 16 = 17, taken over
    // whole.
    EXPECT_EQ(at, (TJwwEntAttr{9, 3, 5, 2, 4, 7, 17}));
    // The waiting "hhp" number and attribute bits are the reader's to clear.
    EXPECT_EQ(P::w_IPNo(g), 9);
    EXPECT_EQ(P::w_Attr(g), 17);
}

TEST(Container, CopyEntAttrCopiesAllSevenFields) {
    TJwwEntAttr a1;
    TJGdata::CopyEntAttr(a1, TJwwEntAttr{1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(a1, (TJwwEntAttr{1, 2, 3, 4, 5, 6, 7}));
}

TEST(Container, DataInitEmptiesAFilledContainerButKeepsRGB) {
    TJGdata g;
    g.RGB[1] = 0x123456;
    g.RGB[356] = 7;
    g.Zusun = true;
    g.MojiCode = true;
    g.ZumenFile = u"図面.jww";
    g.Mojisyu[10].mh = 9.0;
    // Group 3, layer 5 is element 53.
    g.LayName[3 * 16 + 5] = u"壁";
    g.LGrpStat[15] = 2;
    g.IPoints[99] = TJwwIndPoint{true, 1.0, 2.0, 3};
    g.IPointN = 1;
    g.CurFont = u"ＭＳ 明朝";
    g.EntSunLine = TJwwEntLine{{1, 2, 3, 4, 5, 6, 7}, 8, 9, 10, 11, 12};
    P::w_Font(g) = u"x";
    P::w_FlgCol(g) = false;
    P::w_CrvFl(g) = true;
    // One more than a block, so the array reaches 2000 elements and a later length of 1000 proves
    // that growth began anew.
    for (int k = 0; k < 1001; ++k)
        jww::AppendEntity(g, JwwKind::Pnt, g.EntPntN, g.EntPnt);
    jww::AppendEntity(g, JwwKind::SldG, g.EntSldGN, g.EntSldG);
    g.SendMem(u"pt 0 0");
    g.t_PLine.resize(2);
    g.t_PLineN = 2;
    g.aCol = 5;

    g.DataInit();

    // The colours set before the call survive it, unlike everything checked below.
    EXPECT_EQ(g.RGB[1], 0x123456);
    EXPECT_EQ(g.RGB[356], 7);
    EXPECT_FALSE(g.Zusun);
    EXPECT_FALSE(g.MojiCode);
    EXPECT_TRUE(g.ZumenFile.empty());
    EXPECT_EQ(g.Mojisyu[10], (TJwwMojisyu{3.0, 3.0, 0.0, 2}));
    EXPECT_EQ(g.LayName, std::vector<std::u16string>(256));
    EXPECT_EQ(g.LGrpStat, std::vector<int32_t>(16, 0));
    EXPECT_EQ(g.IPoints, std::vector<TJwwIndPoint>(100));
    EXPECT_EQ(g.IPointN, 0);
    EXPECT_TRUE(g.CurFont.empty());
    EXPECT_EQ(g.EntSunLine,
              (TJwwEntLine{{0, 0, 0, 1, 1, 0, 0}, 0, 0.0, 0.0, 1.0, 0.0}));
    EXPECT_EQ(P::WriterState(g), jww::kWriterDefaults);
    EXPECT_TRUE(P::AllForced(g));
    EXPECT_FALSE(P::w_CrvFl(g));
    EXPECT_EQ(g.EntN, 0);
    EXPECT_EQ(g.EntPntN, 0);
    EXPECT_EQ(g.EntSldGN, 0);
    EXPECT_TRUE(g.EntNo.empty());
    EXPECT_TRUE(g.EntPnt.empty());
    EXPECT_TRUE(g.EntSldG.empty());
    EXPECT_EQ(g.t_MemN, 0);
    EXPECT_TRUE(g.t_Mem.empty());
    EXPECT_EQ(g.t_PLineN, 0);
    EXPECT_TRUE(g.t_PLine.empty());
    EXPECT_EQ(g.aCol, 0);

    // Appending starts over at position 0.
    jww::AppendEntity(g, JwwKind::Pnt, g.EntPntN, g.EntPnt);
    EXPECT_EQ(g.EntNo[0], (TJwwEntNo{JwwKind::Pnt, 0}));
    EXPECT_EQ(g.EntPnt.size(), 1000u);
}

// After DataFree the counts exceed the array sizes, so looping up to a count would read out of
// range until DataInit has run.
TEST(Container, DataFreeReleasesArraysAndKeepsCounts) {
    TJGdata g;
    jww::AppendEntity(g, JwwKind::Circle, g.EntCircN, g.EntCirc);
    g.SendMem(u"hq");
    g.DataFree();
    EXPECT_EQ(g.EntN, 1);
    EXPECT_EQ(g.EntCircN, 1);
    EXPECT_EQ(g.t_MemN, 1);
    EXPECT_TRUE(g.EntNo.empty());
    EXPECT_TRUE(g.EntCirc.empty());
    EXPECT_TRUE(g.t_Mem.empty());
    // The fixed-size tables are released too, not just the entity arrays, so even a layer lookup
    // needs DataInit first.
    EXPECT_TRUE(g.LayName.empty());
    EXPECT_TRUE(g.LGrpStat.empty());
    EXPECT_TRUE(g.IPoints.empty());
    // DataInit brings the container back into use.
    g.DataInit();
    EXPECT_EQ(g.EntN, 0);
    EXPECT_EQ(g.LayName.size(), 256u);
    EXPECT_EQ(g.IPoints.size(), 100u);
    jww::AppendEntity(g, JwwKind::Circle, g.EntCircN, g.EntCirc);
    EXPECT_EQ(g.EntCircN, 1);
}

// A function makes a container and hands it back: the receiver holds
// the drawing, the writer's memory and the buffer; what it was moved from
// takes DataInit and is an empty container again.
TJGdata ReadAndSend() {
    TJGdata g;
    g.ReadTempBytes("lg3\r\nly5\r\nci 1 2 3\r\n");
    g.S_Init();
    // The group read from "lg3" is sent on as a command, which leaves one line in t_Mem and the
    // writer remembering group 3.
    g.S_LGrp(g.CurLGrp);
    return g;
}

TEST(Container, MovesWhole) {
    // With copying ruled out, a whole drawing can only be handed over by a move; the non-throwing
    // moves let a std::vector of containers relocate them as it grows.
    static_assert(!std::is_copy_constructible_v<TJGdata>);
    static_assert(std::is_nothrow_move_constructible_v<TJGdata>);
    static_assert(std::is_nothrow_move_assignable_v<TJGdata>);
    static_assert(!std::has_virtual_destructor_v<TJGdata>);
    TJGdata g = ReadAndSend();
    EXPECT_EQ(g.CurLGrp, 3);
    ASSERT_EQ(g.EntCircN, 1);
    EXPECT_EQ(g.EntCirc[0].cr, 3);
    EXPECT_EQ(g.t_MemN, 1);
    EXPECT_EQ(g.t_Mem[0], u"lg3");
    // Sending the same group again adds no line, so the remembered state arrived together with the
    // buffer.
    g.S_LGrp(3);  // the writer remembers what it sent
    EXPECT_EQ(g.t_MemN, 1);

    TJGdata other;
    other = std::move(g);
    EXPECT_EQ(other.EntCircN, 1);
    EXPECT_EQ(other.t_Mem[0], u"lg3");
    // A moved-from container must pass through DataInit before it is used again, as here before
    // A_Circle.
    g.DataInit();
    EXPECT_EQ(g.EntCircN, 0);
    EXPECT_EQ(g.t_MemN, 0);
    g.A_Circle(0, 0, 1);
    EXPECT_EQ(g.EntCircN, 1);
}

TEST(Container, AppendingAfterDataFreeDoesNotWritePastTheArrays) {
    // Only DataInit may follow DataFree; a caller that appends anyway
    // must not corrupt memory.
    TJGdata g;
    for (int k = 0; k < 3; ++k)
        jww::AppendEntity(g, JwwKind::Line, g.EntLineN, g.EntLine);
    g.DataFree();
    // EntN is still 3 while EntNo is empty, so the entry belongs at position 3 and the array has
    // to grow far enough to hold it.
    g.SetEntNo(JwwKind::Line, 3);
    EXPECT_EQ(g.EntN, 4);
    ASSERT_GE(g.EntNo.size(), 4u);
    EXPECT_EQ(g.EntNo[3], (TJwwEntNo{JwwKind::Line, 3}));
    // SetEntNo left EntLineN at 3, so this line also lands at position 3, in an array that was
    // emptied.
    TJwwEntLine& l = jww::AppendEntity(g, JwwKind::Line, g.EntLineN, g.EntLine);
    l.x1 = 1.0;
    EXPECT_EQ(g.EntLineN, 4);
    // Only the minimum length matters here: position 3 must exist, whatever size the growth picks.
    ASSERT_GE(g.EntLine.size(), 4u);
    EXPECT_EQ(g.EntLine[3].x1, 1.0);
}

}  // namespace
