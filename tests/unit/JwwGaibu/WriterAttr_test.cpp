/*
 * Checks the attribute lines TJGdata adds to its answer for the host: layers, colours, line types,
 * widths, text kinds, spacing, fonts and entity flags. A case pairs a run of setter calls with the
 * exact lines they must leave, so a call that should stay silent is proved by its missing line.
 * Apart from S_Attr, the setters compare the value, once mapped, with the last one sent, and
 * S_Init makes them write again even when nothing changed. Tests that build their own TJGdata fill
 * in the host's current values, then call S_Init, then the setters.
 */
#include <gtest/gtest.h>

#include "JwwGaibu/JwwGaibu.h"
#include "TJGdataProbe.h"
#include "WriterTestLines.h"

using P = TJGdataProbe;

TEST(WriterAttr, LayerGroupAndLayer) {
    RunWriterCases({
        {"first call writes, a repeat does not",
         [](TJGdata& g) {
             // Group and layer 0 must still be written here: the first call after a reset is sent
             // without regard to the remembered value.
             g.S_LGrp(0);
             g.S_Lay(0);
             g.S_LGrp(0);
             g.S_Lay(0);
         },
         {u"lg0", u"ly0"}},
        {"an unchanged group does not force the layer",
         [](TJGdata& g) {
             g.S_LGrp(3);
             g.S_Lay(5);
             g.S_LGrp(3);
             g.S_Lay(5);
         },
         {u"lg3", u"ly5"}},
        {"a new group forces the same layer again",
         [](TJGdata& g) {
             g.S_LGrp(10);
             g.S_Lay(2);
             // The layer number only has meaning within its group, so moving from group 10 to 11
             // makes layer 2 go out a second time.
             g.S_LGrp(11);
             g.S_Lay(2);
         },
         {u"lgA", u"ly2", u"lgB", u"ly2"}},
        {"upper-case hexadecimal of the unsigned 32-bit value",
         [](TJGdata& g) {
             g.S_LGrp(15);
             g.S_Lay(255);
             // Negative numbers are printed by their bit pattern: -1 gives FFFFFFFF and the
             // smallest int gives 80000000.
             g.S_LGrp(-1);
             g.S_Lay(-2147483647 - 1);
         },
         {u"lgF", u"lyFF", u"lgFFFFFFFF", u"ly80000000"}},
    });
}

TEST(WriterAttr, ColourLineTypeWidthAndCharacterFlags) {
    // Host values that the setters fall back on when the tool passes 0 or a negative colour, line
    // type 0 or width -1.
    const auto current = [](TJGdata& g) {
        g.CurCol = 5;
        g.CurLtp = 2;
        g.CurWid = 7;
    };
    RunWriterCases(
        {
            {"tool colours map to host colours",
             [](TJGdata& g) {
                 // With a second argument of 1, 0 means the current colour, 1 to 9 stay as they
                 // are and 10 upwards gain 91, so 12 becomes 103. With 0 the number goes out
                 // unmapped, which is why 12 then appears as lc12.
                 g.S_Col(0, 1);
                 g.S_Col(9, 1);
                 g.S_Col(10, 1);
                 g.S_Col(12, 1);
                 g.S_Col(12, 0);
                 g.S_Col(12, 0);
             },
             {u"lc5", u"lc9", u"lc101", u"lc103", u"lc12"}},
            {"the largest tool numbers wrap as 32-bit integers do",
             [](TJGdata& g) {
                 // The offsets are 91 for colours and 12 for high line types: 2147483647 + 91
                 // wraps to -2147483558, and 2147483647 + 12 to -2147483637.
                 g.S_Col(INT32_MAX, 1);
                 g.S_Ltp(INT32_MAX, 1);
             },
             {u"lc-2147483558", u"lt-2147483637"}},
            {"a negative tool colour is the current one",
             [](TJGdata& g) { g.S_Col(-3, 1); },
             {u"lc5"}},
            {"tool line types map to host line types",
             [](TJGdata& g) {
                 // Two offsets apply: 10 to 18 gain 1 (18 gives 19), while 19 and above gain 12
                 // (19 gives 31).
                 g.S_Ltp(0, 1);
                 g.S_Ltp(9, 1);
                 g.S_Ltp(10, 1);
                 g.S_Ltp(18, 1);
                 g.S_Ltp(19, 1);
                 g.S_Ltp(20, 1);
                 g.S_Ltp(20, 0);
                 g.S_Ltp(20, 0);
             },
             {u"lt2", u"lt9", u"lt11", u"lt19", u"lt31", u"lt32", u"lt20"}},
            {"point colours map like line colours",
             [](TJGdata& g) {
                 g.S_PCol(0, 1);
                 g.S_PCol(10, 1);
                 g.S_PCol(10, 1);
                 // Silent because the comparison uses the mapped number: tool colour 10 was
                 // already sent as 101.
                 g.S_PCol(101, 0);
                 g.S_PCol(7, 0);
             },
             {u"pn5", u"pn101", u"pn7"}},
            {"no widths when the host's file had none",
             [](TJGdata& g) {
                 g.S_Wid(3);
                 g.S_Wid(-1);
             },
             {}},
            {"widths: -1 is the current one, out of range is 0",
             [](TJGdata& g) {
                 // Without WidF no width line is written at all, as the case before shows.
                 g.WidF = true;
                 g.S_Wid(-1);
                 g.S_Wid(30001);
                 // -5 is out of range and becomes 0, which 30001 has just sent, so no line
                 // follows.
                 g.S_Wid(-5);
                 g.S_Wid(30000);
                 g.S_Wid(0);
             },
             {u"lw7", u"lw0", u"lw30000", u"lw0"}},
            {"character spacing kinds 0-8, others are 0",
             [](TJGdata& g) {
                 g.S_Mbs(9);
                 g.S_Mbs(-1);
                 g.S_Mbs(8);
                 g.S_Mbs(8);
             },
             {u"cc0", u"cc8"}},
        },
        current);
}

TEST(WriterAttr, TextKind) {
    RunWriterCases({
        {"a preset kind ignores sizes",
         [](TJGdata& g) {
             g.S_Mjs(3, 1, 1, 0, 1, 0);
             // Different sizes and colour are passed, yet nothing is written, since a preset kind
             // is compared by its number alone.
             g.S_Mjs(3, 5, 5, 1, 2, 0);
         },
         {u"cn3"}},
        {"free size is sent again when a size changes",
         [](TJGdata& g) {
             g.S_Mjs(0, 2, 2, 0, 1, 0);
             g.S_Mjs(0, 2, 2, 0, 1, 0);
             g.S_Mjs(0, 2.5, 2, 0, 1, 0);
             g.S_Mjs(0, 2.5, 2, 0.25, 1, 0);
             g.S_Mjs(0, 2.5, 2, 0.25, 4, 0);
         },
         {u"cn0 2 2 0 1", u"cn0 2.5 2 0 1", u"cn0 2.5 2 0.25 1",
          u"cn0 2.5 2 0.25 4"}},
        {"free-size colour in tool numbering",
         [](TJGdata& g) { g.S_Mjs(0, 3, 4, 0.5, 12, 1); },
         {u"cn0 3 4 0.5 103"}},
        {"switching kinds both ways",
         [](TJGdata& g) {
             g.S_Mjs(0, 2, 2, 0, 1, 0);
             g.S_Mjs(10, 2, 2, 0, 1, 0);
             // The free sizes match those sent before the preset, but the change of kind alone is
             // enough to send them again.
             g.S_Mjs(0, 2, 2, 0, 1, 0);
         },
         {u"cn0 2 2 0 1", u"cn10", u"cn0 2 2 0 1"}},
    });

    TJGdata g;
    g.CurMjs = 3;
    g.S_Init();
    g.S_Mjs(11, 9, 9, 9, 9, 0);
    // -1 also resolves to the current kind 3, which the call before has sent.
    g.S_Mjs(-1, 9, 9, 9, 9, 0);
    EXPECT_EQ(SentLines(g), Lines{u"cn3"}) << "out of range is the current";

    TJGdata f;
    f.CurMjs = 0;
    f.CurMjsW = 4;
    f.CurMjsH = 5;
    f.CurMjsD = 0.5;
    f.CurMjsC = 6;
    f.S_Init();
    // Kind 11 resolves to the current kind 0, so the size, spacing and colour come from the CurMjs
    // fields. The 12 passed is dropped and does not appear as 103.
    f.S_Mjs(11, 9, 9, 9, 12, 1);
    EXPECT_EQ(SentLines(f), Lines{u"cn0 4 5 0.5 6"})
        << "the current free size replaces the sizes passed";
    EXPECT_EQ(P::w_MjsC(f), 6);
    EXPECT_EQ(P::w_MjsW(f), 4.0);

    TJGdata h;
    h.CurMjs = 12;  // the host named a kind outside 1-10
    h.S_Init();
    h.S_Mjs(-1, 2, 2, 0, 1, 0);
    // 12 is itself out of range and resolves to the current kind, also 12, so it counts as a
    // repeat. The host's own number is passed on without a range check.
    h.S_Mjs(12, 2, 2, 0, 1, 0);
    EXPECT_EQ(SentLines(h), Lines{u"cn12"});
}

TEST(WriterAttr, Font) {
    const std::u16string gothic = u"<ＭＳ ゴシック>";
    RunWriterCases({
        {"forced after reset even when it is the default",
         [&](TJGdata& g) {
             g.S_Font(gothic);
             g.S_Font(gothic);
         },
         {u"cn\"$" + gothic}},
        {"<> and empty are the current font, itself empty",
         [](TJGdata& g) {
             g.S_Font(u"<>");
             g.S_Font(u"");
         },
         {u"cn\"$"}},
        {"names compare case-sensitively",
         [](TJGdata& g) {
             g.S_Font(u"Arial");
             g.S_Font(u"arial");
             g.S_Font(u"arial");
         },
         {u"cn\"$Arial", u"cn\"$arial"}},
    });

    TJGdata g;
    g.CurFont = u"ＭＳ 明朝";
    g.S_Init();
    g.S_Font(u"<>");
    // "<>" is resolved before it is remembered, so naming the same font outright is no change.
    g.S_Font(u"ＭＳ 明朝");
    EXPECT_EQ(SentLines(g), Lines{u"cn\"$ＭＳ 明朝"});
}

TEST(WriterAttr, SolidColourSharesTheLineColourState) {
    RunWriterCases({
        {"out of range values are 0",
         [](TJGdata& g) {
             // All three calls come down to 0, so only the first is written. 0x1000000 is one
             // above the largest 24-bit colour.
             g.S_SCol(-1);
             g.S_SCol(0x1000000);
             g.S_SColRGB(300, 0, 0);
         },
         {u"lc10 0"}},
        {"components pack as r + g*256 + b*65536",
         [](TJGdata& g) {
             g.S_SColRGB(255, 0, 0);
             // 1 + 2*256 + 3*65536 = 197121.
             g.S_SColRGB(1, 2, 3);
             // Only the bad component becomes 0; blue survives as 255*65536 = 16711680.
             g.S_SColRGB(0, -1, 255);
             g.S_SCol(0xFFFFFF);
         },
         {u"lc10 255", u"lc10 197121", u"lc10 16711680", u"lc10 16777215"}},
        {"an unchanged solid colour is not repeated",
         [](TJGdata& g) {
             g.S_SCol(255);
             g.S_SCol(255);
         },
         {u"lc10 255"}},
        {"a line colour in between forces the solid colour",
         [](TJGdata& g) {
             g.S_SCol(255);
             g.S_Col(5, 0);
             g.S_SCol(255);
             g.S_Col(5, 0);
         },
         {u"lc10 255", u"lc5", u"lc10 255", u"lc5"}},
        {"after a solid colour, line colour 10 counts as sent",
         [](TJGdata& g) {
             g.S_SCol(255);
             // A solid colour is sent as line colour 10 plus a value, so the shared state already
             // holds 10 and this call is silent.
             g.S_Col(10, 0);
             g.S_Col(1, 0);
         },
         {u"lc10 255", u"lc1"}},
        {"a bare line colour 10 leaves the last solid value as sent",
         [](TJGdata& g) {
             g.S_Col(10, 0);
             g.S_SCol(0);
             g.S_SCol(7);
         },
         {u"lc10", u"lc10 7"}},
    });
}

TEST(WriterAttr, EntityFlagsAreNotTracked) {
    RunWriterCases({
        {"bits",
         [](TJGdata& g) {
             // Bits 1, 2, 4, 8 and 16 stand for z1 to z5 in that order.
             g.S_Attr(1);
             g.S_Attr(2);
             g.S_Attr(4);
         },
         {u"z1", u"z2", u"z3"}},
        {"flag 5 wins over flag 4",
         [](TJGdata& g) {
             // 24 is 8 + 16, and the higher bit suppresses z4.
             g.S_Attr(24);
             g.S_Attr(8);
         },
         {u"z5", u"z4"}},
        {"nothing set, and bits above 16 ignored",
         [](TJGdata& g) {
             g.S_Attr(0);
             g.S_Attr(32 | 64 | 1024);
         },
         {}},
        {"all at once, repeated",
         [](TJGdata& g) {
             g.S_Attr(31);
             // -1 has all bits set, so it gives the same four lines as 31, and they are written
             // again because flags are not remembered.
             g.S_Attr(-1);
         },
         {u"z1", u"z2", u"z3", u"z5", u"z1", u"z2", u"z3", u"z5"}},
        {"boolean form",
         [](TJGdata& g) {
             g.S_Attr(true, false, true, true, false);
             g.S_Attr(false, false, false, true, true);
         },
         {u"z1", u"z3", u"z4", u"z5"}},
        {"integer form: any non-zero is on",
         [](TJGdata& g) {
             g.S_Attr(2, 0, -1, 0, 0);
             g.S_Attr(0, 7, 0, 1, 0);
         },
         {u"z1", u"z3", u"z2", u"z4"}},
    });
}

TEST(WriterAttr, DisplayColours) {
    // Packed as 0xBBGGRR.
    const std::vector<std::pair<int32_t, int32_t>> table = {
        {1, 0xC0C000},   {2, 0x000000},   {3, 0x00C000},   {4, 0x00C0C0},
        {5, 0xC000C0},   {6, 0xFF0000},   {7, 0x808000},   {8, 0x8000FF},
        {9, 0xFF80FF},   {101, 0x000000}, {102, 0x0000FF}, {103, 0x00FF00},
        {104, 0xFF0000}, {105, 0x00FFFF}, {106, 0xFF00FF}, {107, 0xFFFF00},
        {108, 0x000000}, {109, 0x8000C0}, {110, 0x4080C0}, {111, 0x0080FF},
        {112, 0x80C080}, {113, 0xFF8000}, {114, 0xFF4080}, {115, 0xC0C0C0},
        {116, 0x808080}, {0, 0},          {10, 0},         {100, 0},
        {117, 0},        {-1, 0},         {1000, 0},
    };
    for (const auto& [col, rgb] : table) {
        EXPECT_EQ(TJGdata::GetColorDisp(col), rgb) << "colour " << col;
    }
}

TEST(WriterAttr, SentOnlyOnChangeUntilReset) {
    TJGdata g;
    // Needed for the lw0 line expected below.
    g.WidF = true;
    g.S_Init();
    const auto placeTwoPoints = [&] {
        for (int i = 0; i < 2; ++i) {
            g.S_LGrp(0);
            g.S_Lay(3);
            g.S_Col(2, 1);
            // Line and point colours are remembered apart, so the same number 2 yields both lc2
            // and pn2.
            g.S_PCol(2, 1);
            g.S_Ltp(1, 0);
            g.S_Wid(0);
            g.S_Mjs(1, 2, 2, 0, 1, 0);
            g.S_Mbs(0);
            g.S_Font(u"");
            // Points are entities, not attributes, so this line appears in both passes while the
            // setters above stay silent in the second.
            g.S_Ten(i, 0);
        }
    };
    const Lines firstRun = {u"lg0",   u"ly3",    u"lc2",   u"pn2",
                            u"lt1",   u"lw0",    u"cn1",   u"cc0",
                            u"cn\"$", u"pt 0 0", u"pt 1 0"};
    placeTwoPoints();
    EXPECT_EQ(SentLines(g), firstRun);

    g.S_Init();  // forces every attribute again; the buffer keeps its lines
    placeTwoPoints();
    Lines both = firstRun;
    both.insert(both.end(), firstRun.begin(), firstRun.end());
    EXPECT_EQ(SentLines(g), both);
}
