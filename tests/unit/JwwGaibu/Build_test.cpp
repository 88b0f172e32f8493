// Building entities in memory: the attribute setters and the appenders
// with their refusals, corrections and explicit attributes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "JwwGaibu/JwwGaibu.h"
#include "TJGdataProbe.h"

namespace {

using P = TJGdataProbe;

// --- Setters
// -------------------------------------------------------------------

TEST(BuildSetters, ClampAndMapAsTheCommandsDo) {
    // One row is one setter call and one field read back. Setters that change two fields, such as
    // A_Col with w_Col and aCol, take two rows.
    struct Case {
        const char* name;
        std::function<void(TJGdata&)> call;
        std::function<int32_t(TJGdata&)> field;
        int32_t expected;
    };
    // The w_ fields are reached through the probe; aCol and aSCol further down are read straight
    // from g.
    auto wLGrp = [](TJGdata& g) { return P::w_LGrp(g); };
    auto wLay = [](TJGdata& g) { return P::w_Lay(g); };
    auto wCol = [](TJGdata& g) { return P::w_Col(g); };
    auto wLtp = [](TJGdata& g) { return P::w_Ltp(g); };
    auto wWid = [](TJGdata& g) { return P::w_Wid(g); };
    auto wMbs = [](TJGdata& g) { return P::w_Mbs(g); };
    auto wPtCol = [](TJGdata& g) { return P::w_PtCol(g); };
    auto wSlCol = [](TJGdata& g) { return P::w_SlCol(g); };
    auto wAttr = [](TJGdata& g) { return P::w_Attr(g); };
    // A_Col, A_PCol and A_Mjs share aCol, so it shows the colour set by the last of them.
    auto aCol = [](TJGdata& g) { return g.aCol; };
    auto aSCol = [](TJGdata& g) { return g.aSCol; };
    // The last argument of A_Col, A_Ltp and A_PCol selects the numbering: 1 maps a tool number, so
    // colour 12 becomes 12 - 9 + 100 = 103, while 0 stores the number as it is. Solid colours pack
    // red lowest: 1 + 2 * 256 + 3 * 65536 = 197121, with a component outside 0..255 counted as 0.
    // A_Attr keeps five bits and drops 8 when 16 is set, so -1 gives 31 - 8 = 23.
    const Case cases[] = {
        {"A_LGrp stores without a range check",
         [](TJGdata& g) { g.A_LGrp(20); }, wLGrp, 20},
        {"A_Lay stores without a range check", [](TJGdata& g) { g.A_Lay(-3); },
         wLay, -3},
        {"A_Col tool number 12", [](TJGdata& g) { g.A_Col(12, 1); }, wCol, 103},
        {"A_Col display colour of 103", [](TJGdata& g) { g.A_Col(12, 1); },
         aCol, 255 * 256},
        {"A_Col tool number 0 is the current colour",
         [](TJGdata& g) {
             // Differs from the default answer, so the 7 expected can come from CurCol alone.
             g.CurCol = 7;
             g.A_Col(0, 1);
         },
         wCol, 7},
        {"A_Col host number", [](TJGdata& g) { g.A_Col(12, 0); }, wCol, 12},
        {"A_Col host number 12 has no display colour",
         [](TJGdata& g) { g.A_Col(12, 0); }, aCol, 0},
        {"A_Ltp tool number 10", [](TJGdata& g) { g.A_Ltp(10, 1); }, wLtp, 11},
        {"A_Ltp tool number 19", [](TJGdata& g) { g.A_Ltp(19, 1); }, wLtp, 31},
        {"A_Ltp host number", [](TJGdata& g) { g.A_Ltp(19, 0); }, wLtp, 19},
        {"A_Wid -1 is the current width",
         [](TJGdata& g) {
             g.CurWid = 7;
             g.A_Wid(-1);
         },
         wWid, 7},
        {"A_Wid -1 with a current width out of range",
         [](TJGdata& g) {
             // The current width passes the same limit of 30000 as a given one, so 40000 ends as 0
             // rather than being taken over.
             g.CurWid = 40000;
             g.A_Wid(-1);
         },
         wWid, 0},
        {"A_Wid 30000", [](TJGdata& g) { g.A_Wid(30000); }, wWid, 30000},
        {"A_Wid 30001", [](TJGdata& g) { g.A_Wid(30001); }, wWid, 0},
        {"A_Wid -5", [](TJGdata& g) { g.A_Wid(-5); }, wWid, 0},
        {"A_Mbs 8", [](TJGdata& g) { g.A_Mbs(8); }, wMbs, 8},
        {"A_Mbs 9", [](TJGdata& g) { g.A_Mbs(9); }, wMbs, 0},
        {"A_Mbs -1", [](TJGdata& g) { g.A_Mbs(-1); }, wMbs, 0},
        {"A_PCol tool number 5", [](TJGdata& g) { g.A_PCol(5, 1); }, wPtCol, 5},
        {"A_PCol display colour of 5", [](TJGdata& g) { g.A_PCol(5, 0); }, aCol,
         192 + 192 * 65536},
        {"A_PCol tool number 10", [](TJGdata& g) { g.A_PCol(10, 1); }, wPtCol,
         101},
        {"A_SCol 65280", [](TJGdata& g) { g.A_SCol(65280); }, wSlCol, 65280},
        {"A_SCol 65280 for display", [](TJGdata& g) { g.A_SCol(65280); }, aSCol,
         65280},
        {"A_SCol -1", [](TJGdata& g) { g.A_SCol(-1); }, wSlCol, 0},
        {"A_SCol -1 for display",
         [](TJGdata& g) {
             // Sets a nonzero colour first; otherwise the 0 expected after -1 could be a value
             // left from the start.
             g.A_SCol(5);
             g.A_SCol(-1);
         },
         aSCol, 0},
        {"A_SCol above FFFFFF", [](TJGdata& g) { g.A_SCol(16777216); }, wSlCol,
         0},
        {"A_SColRGB 1 2 3", [](TJGdata& g) { g.A_SColRGB(1, 2, 3); }, wSlCol,
         197121},
        {"A_SColRGB 300 0 0", [](TJGdata& g) { g.A_SColRGB(300, 0, 0); },
         wSlCol, 0},
        {"A_SColRGB 0 -1 255", [](TJGdata& g) { g.A_SColRGB(0, -1, 255); },
         aSCol, 255 * 65536},
        {"A_Attr 24: z5 wins over z4", [](TJGdata& g) { g.A_Attr(24); }, wAttr,
         16},
        {"A_Attr 9", [](TJGdata& g) { g.A_Attr(9); }, wAttr, 9},
        {"A_Attr drops the higher bits", [](TJGdata& g) { g.A_Attr(-1); },
         wAttr, 23},
        {"A_Attr 0x107", [](TJGdata& g) { g.A_Attr(0x107); }, wAttr, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each row, since setters leave their values behind and a later row would
        // see them.
        TJGdata g;
        g.S_Init();
        c.call(g);
        EXPECT_EQ(c.field(g), c.expected);
    }
}

// Only an empty name or exactly "<>" asks for the current font. "x<>" contains the mark but is
// stored as given.
TEST(BuildSetters, FontFallsBackOnTheCurrentFont) {
    struct Case {
        std::u16string given, expected;
    };
    const Case cases[] = {
        {u"<>", u"ＭＳ 明朝"}, {u"", u"ＭＳ 明朝"}, {u"x<>", u"x<>"}};
    for (const Case& c : cases) {
        TJGdata g;
        g.CurFont = u"ＭＳ 明朝";
        g.A_Font(c.given);
        EXPECT_EQ(P::w_Font(g), c.expected);
    }
}

// A kind above 10 takes over the current kind, and what happens to size and colour then depends on
// it: kind 0 brings the current free size and colour along, while a numbered kind leaves the given
// ones in place.
TEST(BuildSetters, TextKindOutsideTheRangeTakesTheCurrentSetting) {
    struct Case {
        const char* name;
        int32_t curMjs, mjs, col, mode;
        int32_t wantMjs;
        double wantW;
        int32_t wantC;
    };
    const Case cases[] = {
        {"kind 11 with current kind 0: the current free size", 0, 11, 5, 0, 0,
         6.5, 4},
        {"kind 11 with current kind 3: the given size stays", 3, 11, 5, 0, 3,
         1.5, 5},
        {"kind 0 as given, colour mapped", 3, 0, 12, 1, 0, 1.5, 103},
        {"kind 7 stores the sizes too", 0, 7, 5, 0, 7, 1.5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata g;
        g.CurMjs = c.curMjs;
        // The current values differ from the given 1.5 and 5, so each expected number shows which
        // source A_Mjs used.
        g.CurMjsW = 6.5;
        g.CurMjsH = 6.5;
        g.CurMjsD = 0.25;
        g.CurMjsC = 4;
        g.A_Mjs(c.mjs, 1.5, 1.5, 0, c.col, c.mode);
        EXPECT_EQ(P::w_Mjs(g), c.wantMjs);
        EXPECT_EQ(P::w_MjsW(g), c.wantW);
        EXPECT_EQ(P::w_MjsC(g), c.wantC);
        // The display colour follows the colour finally chosen, not the argument: colour 4 in the
        // first case, though 5 was passed.
        EXPECT_EQ(g.aCol, TJGdata::GetColorDisp(c.wantC));
    }
}

// The A_ setters change what the writer holds without writing a line, and the S_ calls write when
// the value differs or their force flag is on. Calling A_Lay with the flag off therefore makes the
// next S_Lay of that value silent.
TEST(BuildSetters, LeaveTheForceFlagsAloneAndCountAsSent) {
    TJGdata g;
    g.S_Init();
    g.A_LGrp(3);
    g.A_Col(5, 0);
    EXPECT_TRUE(P::w_FlgLGrp(g));
    EXPECT_TRUE(P::w_FlgCol(g));
    g.S_LGrp(3);  // forced: written although the value is "sent"
    // Layer 0 is written as well, because S_Init turned its flag on. Together with the group this
    // makes the two lines counted next.
    g.S_Lay(0);
    EXPECT_EQ(g.t_MemN, 2);
    // Stores 5 as if it had been sent, so the S_Lay that follows sees no change.
    g.A_Lay(5);
    g.S_Lay(5);  // the flag is off now: nothing to send
    EXPECT_EQ(g.t_MemN, 2);
    EXPECT_FALSE(P::w_FlgLay(g));
}

// --- Appenders
// -----------------------------------------------------------------

// Every appended entity has exactly one index entry naming its position.
void ExpectLastEntry(const TJGdata& g, int32_t kind, int32_t count) {
    // Stops before the index EntN - 1 turns into -1 and, cast to size_t, into a huge number. The
    // ASSERT leaves this helper, not the calling test.
    ASSERT_GT(g.EntN, 0);
    EXPECT_EQ(g.EntNo[static_cast<size_t>(g.EntN) - 1],
              (TJwwEntNo{kind, count - 1}));
}

// A row for a call that may be refused; the same table holds near misses that must be accepted, so
// each limit is pinned from both sides.
struct RefusalCase {
    const char* name;
    std::function<void(TJGdata&)> call;
    int32_t kind;  // the kind that grows, 0: nothing is appended
    // A pointer to a member, so that one loop can read a different counter for each row through
    // g.*c.count.
    int32_t TJGdata::*count;
};

// The limits differ by kind: a line of exactly 1e-10 is kept, while a circle of radius 1e-10 is
// refused and one of 2e-10 is kept. The two must not be merged into one comparison.
TEST(BuildAppenders, RefuseWhatTheirCommandWouldDrop) {
    // The four-point solid with 1 = 2 and 3 = 4 is first reduced to the triangle 1 3 4, which then
    // has two equal corners and is refused; that is why its row watches EntSld3N and not EntSld4N.
    // A ring needs an inner radius other than 0 and below the outer one, so 5 - 2e-9 passes with
    // radius 5 and 5 itself does not.
    const RefusalCase cases[] = {
        {"line of zero length", [](TJGdata& g) { g.A_Line(0, 0, 0, 0); }, 0,
         &TJGdata::EntLineN},
        {"line just below 1e-10", [](TJGdata& g) { g.A_Line(0, 0, 5e-11, 0); },
         0, &TJGdata::EntLineN},
        {"line of exactly 1e-10", [](TJGdata& g) { g.A_Line(0, 0, 1e-10, 0); },
         JwwKind::Line, &TJGdata::EntLineN},
        {"circle of negative radius", [](TJGdata& g) { g.A_Circle(5, 5, -2); },
         0, &TJGdata::EntCircN},
        {"circle of radius 1e-10", [](TJGdata& g) { g.A_Circle(5, 5, 1e-10); },
         0, &TJGdata::EntCircN},
        {"circle of radius 2e-10", [](TJGdata& g) { g.A_Circle(5, 5, 2e-10); },
         JwwKind::Circle, &TJGdata::EntCircN},
        {"arc of radius 0", [](TJGdata& g) { g.A_Arc(0, 0, 0, 0, 90, 1, 0); },
         0, &TJGdata::EntArcN},
        {"text with a zero vector",
         [](TJGdata& g) { g.A_Text(0, 1, 1, 0, 0, u"A"); }, 0,
         &TJGdata::EntTextN},
        {"text with a vector of 2e-10",
         [](TJGdata& g) { g.A_Text(0, 1, 1, 0, 2e-10, u"A"); }, JwwKind::Text,
         &TJGdata::EntTextN},
        {"text of spaces, ideographic spaces and controls",
         [](TJGdata& g) { g.A_Text(0, 1, 1, 1, 0, u" \u3000\t\r"); }, 0,
         &TJGdata::EntTextN},
        {"dimension with a line of zero length",
         [](TJGdata& g) { g.A_Dim(1, 1, 1, 1, 0, 0, 1, 0, u"x"); }, 0,
         &TJGdata::EntDimN},
        {"dimension with a zero text vector",
         [](TJGdata& g) { g.A_Dim(0, 0, 1, 1, 0, 0, 0, 1e-10, u"x"); }, 0,
         &TJGdata::EntDimN},
        {"solid by two equal points",
         [](TJGdata& g) { g.A_Solid2(1, 1, 1, 1); }, 0, &TJGdata::EntSld2N},
        {"solid by three points, 3 = 1",
         [](TJGdata& g) { g.A_Solid3(0, 0, 1, 0, 0, 0); }, 0,
         &TJGdata::EntSld3N},
        {"solid by four points, 3 = 1",
         [](TJGdata& g) { g.A_Solid4(0, 0, 1, 0, 0, 0, 0, 1); }, 0,
         &TJGdata::EntSld4N},
        {"solid by four points, 4 = 2",
         [](TJGdata& g) { g.A_Solid4(0, 0, 1, 0, 1, 1, 1, 0); }, 0,
         &TJGdata::EntSld4N},
        {"solid by four points, 1 = 2 and 3 = 4",
         [](TJGdata& g) { g.A_Solid4(0, 0, 0, 0, 1, 1, 1, 1); }, 0,
         &TJGdata::EntSld3N},
        {"sc with code 5",
         [](TJGdata& g) { g.A_SolidC(0, 0, 5, 1, 0, 0, 360, 5); },
         JwwKind::SldC, &TJGdata::EntSldCN},
        {"sc with code -1",
         [](TJGdata& g) { g.A_SolidC(0, 0, 5, 1, 0, 0, 360, -1); },
         JwwKind::SldC, &TJGdata::EntSldCN},
        {"sc with code 1",
         [](TJGdata& g) { g.A_SolidC(0, 0, 5, 1, 0, 0, 360, 1); }, 0,
         &TJGdata::EntSldCN},
        {"sc with flatness 0",
         [](TJGdata& g) { g.A_SolidC(0, 0, 5, 0, 0, 0, 360, 0); }, 0,
         &TJGdata::EntSldCN},
        {"se with code 5",
         [](TJGdata& g) { g.A_SolidD(0, 0, 5, 1, 0, 0, 360, 5); }, 0,
         &TJGdata::EntSldEN},
        {"se with code 100",
         [](TJGdata& g) { g.A_SolidD(0, 0, 5, 1, 0, 0, 360, 100); },
         JwwKind::SldE, &TJGdata::EntSldEN},
        {"so with inner radius equal to the radius",
         [](TJGdata& g) { g.A_SolidO(0, 0, 5, 1, 0, 0, 360, 5); }, 0,
         &TJGdata::EntSldON},
        {"so with inner radius 0",
         [](TJGdata& g) { g.A_SolidO(0, 0, 5, 1, 0, 0, 360, 0); }, 0,
         &TJGdata::EntSldON},
        {"so with inner radius 2e-9 below the radius",
         [](TJGdata& g) { g.A_SolidO(0, 0, 5, 1, 0, 0, 360, 5 - 2e-9); },
         JwwKind::SldO, &TJGdata::EntSldON},
        {"sg with flatness 0",
         [](TJGdata& g) { g.A_SolidG(0, 0, 5, 0, 0, 0, 360, 2); }, 0,
         &TJGdata::EntSldGN},
        {"sg", [](TJGdata& g) { g.A_SolidG(0, 0, 5, -1, 0, 0, 360, 2); },
         JwwKind::SldG, &TJGdata::EntSldGN},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts below are absolute, 0 or 1, so each row needs an empty object.
        TJGdata g;
        c.call(g);
        // A refusal must leave both the shared index and the kind's own counter untouched; an
        // entry in just one of them would break the link between the two.
        if (c.kind == 0) {
            EXPECT_EQ(g.EntN, 0);
            EXPECT_EQ(g.*c.count, 0);
        } else {
            EXPECT_EQ(g.*c.count, 1);
            ExpectLastEntry(g, c.kind, 1);
        }
    }
}

// When two neighbouring corners coincide, A_Solid4 drops one of them and appends a triangle
// instead. Equal corners that lie opposite each other are refused, as the table of refusals shows.
TEST(BuildAppenders, SolidByFourPointsIsReducedLikeItsCommand) {
    struct Case {
        const char* name;
        double p[8];
        int32_t kind;
        // Holds the corners alone; attributes and colour are filled in by the loop before
        // comparing.
        TJwwEntSld3 tri;  // the triangle, when reduced
    };
    // The inputs are chosen so that each reduction leaves the same corners in the same order: 0 0,
    // 1 0, 1 1. With 2 = 3, for example, corners 1 2 4 are 0 0, 1 0 and 1 1. A wrong choice of
    // corners would give a repeated point or another order.
    const Case cases[] = {
        {"1 = 2: triangle 1 3 4",
         {0, 0, 0, 0, 1, 0, 1, 1},
         JwwKind::Sld3,
         {{}, 0, 0, 0, 1, 0, 1, 1}},
        {"1 = 4: triangle 1 2 3",
         {0, 0, 1, 0, 1, 1, 0, 0},
         JwwKind::Sld3,
         {{}, 0, 0, 0, 1, 0, 1, 1}},
        {"2 = 3: triangle 1 2 4",
         {0, 0, 1, 0, 1, 0, 1, 1},
         JwwKind::Sld3,
         {{}, 0, 0, 0, 1, 0, 1, 1}},
        {"3 = 4: triangle 1 2 3",
         {0, 0, 1, 0, 1, 1, 1, 1},
         JwwKind::Sld3,
         {{}, 0, 0, 0, 1, 0, 1, 1}},
        {"four distinct points", {0, 0, 1, 0, 1, 1, 0, 1}, JwwKind::Sld4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata g;
        // A nonzero colour shows that the solid colour also reaches the reduced triangle.
        g.A_SCol(255);
        const double* p = c.p;
        g.A_Solid4(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
        ASSERT_EQ(g.EntN, 1);
        EXPECT_EQ(g.EntNo[0].yn, c.kind);
        if (c.kind == JwwKind::Sld3) {
            TJwwEntSld3 want = c.tri;
            // Copied from the result, which takes the attributes out of this comparison; corners
            // and colour are what is compared here.
            want.att = g.EntSld3[0].att;
            want.Color = 255;
            EXPECT_EQ(g.EntSld3[0], want);
        } else {
            EXPECT_EQ(g.EntSld4[0], (TJwwEntSld4{g.EntSld4[0].att, 255, 0, 0, 1,
                                                 0, 1, 1, 0, 1}));
        }
    }
}

// The setters are called once at the top, and the appenders that follow copy those values into
// their records. Where an argument is out of range, the record holds a replacement instead of the
// entity being refused.
TEST(BuildAppenders, TakeTheWritersAttributesAndCorrectTheirInput) {
    TJGdata g;
    // Set through the probe; the other six attribute fields come from the setters below.
    P::w_IPNo(g) = 9;
    g.A_LGrp(2);
    g.A_Lay(3);
    g.A_Col(4, 0);
    g.A_Ltp(5, 0);
    g.A_Wid(6);
    g.A_Attr(1);
    g.A_PCol(7, 0);
    g.A_SCol(65280);
    // Seven different values, so a record with two fields swapped cannot compare equal.
    const TJwwEntAttr writer{9, 2, 3, 4, 5, 6, 1};
    TJwwEntAttr point = writer;
    // Points and marks take the colour of A_PCol, 7, in place of the line colour 4; the other six
    // fields stay the same.
    point.Col = 7;

    g.A_Line(0, 0, 1, 1);
    EXPECT_EQ(g.EntLine[0], (TJwwEntLine{writer, 0, 0, 0, 1, 1}));
    g.A_Ten(1, 2);
    EXPECT_EQ(g.EntPnt[0], (TJwwEntPnt{point, 1, 2}));
    // Two corrections at once: scale 0 becomes 1, and marker code 12 becomes -3. The calls after
    // it show that 1e-9, -7 and 11 are still accepted unchanged.
    g.A_Mark(1, 2, 0, 30, 12);
    EXPECT_EQ(g.EntMark[0], (TJwwEntMark{point, 1, 2, 1.0, 30, -3}));
    g.A_Mark(1, 2, 1e-9, 30, -7);
    EXPECT_EQ(g.EntMark[1], (TJwwEntMark{point, 1, 2, 1e-9, 30, -7}));
    g.A_Mark(1, 2, -2, 30, 11);
    EXPECT_EQ(g.EntMark[2].cod, 11);
    g.A_Circle(1, 2, 3);
    EXPECT_EQ(g.EntCirc[0], (TJwwEntCircle{writer, 1, 2, 3}));
    // Flatness 0 is stored as 1 for an arc, whereas the solids sc, se and sg with flatness 0 are
    // refused. A negative flatness is kept, as the next arc shows.
    g.A_Arc(1, 2, 3, 0, 90, 0, 45);
    EXPECT_EQ(g.EntArc[0], (TJwwEntArc{writer, 1, 2, 3, 0, 90, 1.0, 45}));
    g.A_Arc(1, 2, 3, 0, 90, -0.5, 45);
    EXPECT_EQ(g.EntArc[1].he, -0.5);
    g.A_Solid2(0, 0, 1, 1);
    EXPECT_EQ(g.EntSld2[0], (TJwwEntSld2{writer, 65280, 0, 0, 1, 1}));
    g.A_Solid3(0, 0, 1, 0, 1, 1);
    EXPECT_EQ(g.EntSld3[0], (TJwwEntSld3{writer, 65280, 0, 0, 1, 0, 1, 1}));
    g.A_SolidC(1, 2, 3, 0.5, 10, 20, 30, 100);
    EXPECT_EQ(g.EntSldC[0],
              (TJwwEntSldC{writer, 65280, 1, 2, 3, 0.5, 10, 20, 30, 100}));
    // The letters do not line up here: A_SolidD fills EntSldE, whose elements have the type
    // TJwwEntSldC.
    g.A_SolidD(1, 2, 3, 0.5, 10, 20, 30, 0);
    EXPECT_EQ(g.EntSldE[0],
              (TJwwEntSldC{writer, 65280, 1, 2, 3, 0.5, 10, 20, 30, 0}));
    // EntSldO and EntSldG share the record type TJwwEntSldD, so the array and the index entry tell
    // the two kinds apart, not the type.
    g.A_SolidO(1, 2, 3, 0.5, 10, 20, 30, 2);
    EXPECT_EQ(g.EntSldO[0],
              (TJwwEntSldD{writer, 65280, 1, 2, 3, 0.5, 10, 20, 30, 2}));
    g.A_SolidG(1, 2, 3, 0.5, 10, 20, 30, 2);
    EXPECT_EQ(g.EntSldG[0],
              (TJwwEntSldD{writer, 65280, 1, 2, 3, 0.5, 10, 20, 30, 2}));

    // The index names every entity in the order appended.
    const std::vector<TJwwEntNo> order = {
        {1, 0}, {5, 0}, {6, 0},  {6, 1},  {6, 2},  {2, 0},  {3, 0},
        {3, 1}, {9, 0}, {10, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0}};
    // Must hold before the ranges are compared. EntNo grows in blocks and is longer than EntN, so
    // the comparison takes its first EntN elements rather than the whole vector.
    ASSERT_EQ(g.EntN, static_cast<int32_t>(order.size()));
    EXPECT_EQ(std::vector<TJwwEntNo>(g.EntNo.begin(), g.EntNo.begin() + g.EntN),
              order);
}

// The text kind decides where size and colour come from: a numbered kind reads the Mojisyu table,
// kind 0 uses the values given to A_Mjs, and kind 11 with current kind 0 uses the current free
// values. The dimension's text follows the same rule as a plain text.
TEST(BuildAppenders, TextsTakeTheirStyleFromTheTextKind) {
    struct Case {
        const char* name;
        std::function<void(TJGdata&)> style;
        int32_t cn;
        double mw, mh, md;
        int32_t col;
    };
    const Case cases[] = {
        {"kind 3: the drawing's text kind 3, not the given sizes",
         [](TJGdata& g) { g.A_Mjs(3, 1, 1, 0, 5, 0); }, 3, 4, 5, 0.5, 7},
        {"kind 0: the given sizes and colour",
         [](TJGdata& g) { g.A_Mjs(0, 4, 4, 1, 5, 0); }, 0, 4, 4, 1, 5},
        {"kind 11 with current kind 0: the current free size",
         [](TJGdata& g) {
             // Set before A_Mjs, which takes the current values over at the time of the call;
             // changes made afterwards would not reach the text.
             g.CurMjs = 0;
             g.CurMjsW = 2.5;
             g.CurMjsH = 3.5;
             g.CurMjsD = 0.5;
             g.CurMjsC = 6;
             g.A_Mjs(11, 1, 1, 0, 5, 0);
         },
         0, 2.5, 3.5, 0.5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata g;
        // Different from the sizes 1, 1, 0 and colour 5 passed with kind 3, so the table is seen
        // to win over the arguments.
        g.Mojisyu[3] = TJwwMojisyu{4, 5, 0.5, 7};
        g.A_Col(9, 0);  // a line colour that texts must not take
        g.A_Mbs(4);
        g.A_Font(u"ＭＳ 明朝");
        c.style(g);

        g.A_Text(12, 10, 20, 1, 0, u" 文字 ");
        ASSERT_EQ(g.EntTextN, 1);
        const TJwwEntText& t = g.EntText[0];
        EXPECT_EQ(t.no, 0);  // outside 0..9
        EXPECT_EQ(t.cc, 4);
        EXPECT_EQ(t.cn, c.cn);
        EXPECT_EQ(t.mw, c.mw);
        EXPECT_EQ(t.mh, c.mh);
        EXPECT_EQ(t.md, c.md);
        EXPECT_EQ(t.att.Col, c.col);
        EXPECT_EQ(t.fo, u"ＭＳ 明朝");
        EXPECT_EQ(t.st, u" 文字 ");  // not stripped

        // An empty text asks for the measured length: the line from 0 0 to 3 4 has length sqrt(9 +
        // 16) = 5.
        g.A_Dim(0, 0, 3, 4, 5, 6, 1, 0, u"");
        ASSERT_EQ(g.EntDimN, 1);
        const TJwwEntDim& d = g.EntDim[0];
        // The dimension and its line keep the line colour 9, while its text takes the colour of
        // the text style, so the three records can differ in Col.
        EXPECT_EQ(d.att.Col, 9);
        EXPECT_EQ(d.lin.att.Col, 9);
        EXPECT_EQ(d.lin, (TJwwEntLine{d.lin.att, 0, 0, 0, 3, 4}));
        // A_Dim has no argument for this field and stores 2.
        EXPECT_EQ(d.txt.no, 2);
        EXPECT_EQ(d.txt.cn, c.cn);
        EXPECT_EQ(d.txt.mw, c.mw);
        EXPECT_EQ(d.txt.att.Col, c.col);
        EXPECT_EQ(d.txt.x1, 5);
        // x2 and y2 hold the text's direction vector, here 1 0, and not an end point, which would
        // give y2 = 6.
        EXPECT_EQ(d.txt.y2, 0);
        EXPECT_EQ(d.txt.st, u"5");  // the measured length
    }
}

// Ideographic spaces count as blank too, so the first text is replaced by sqrt(2) rounded to ten
// decimals. The second keeps its outer spaces, as blanks are looked at but not stripped.
TEST(BuildAppenders, DimensionTextDefaultsToTheMeasuredLengthOnlyWhenBlank) {
    TJGdata g;
    g.A_Dim(0, 0, 1, 1, 0, 0, 1, 0, u"\u3000 ");
    g.A_Dim(0, 0, 1, 1, 0, 0, 1, 0, u" 12 ");
    ASSERT_EQ(g.EntDimN, 2);
    EXPECT_EQ(g.EntDim[0].txt.st, u"1.4142135624");  // to 1e-10
    EXPECT_EQ(g.EntDim[1].txt.st, u" 12 ");
}

// The overloads with a leading attribute put it in the record in place of the writer's. The
// dimension is treated last because its text can still depart from it.
TEST(BuildAppenders, ExplicitAttributeReplacesAllSevenFields) {
    const TJwwEntAttr at{3, 4, 5, 6, 7, 8, 16};
    TJGdata g;
    g.Mojisyu[3] = TJwwMojisyu{4, 5, 0.5, 7};
    // Text kind 3 has colour 7 and the attribute has colour 6, so the checks below can tell which
    // of the two a record took.
    g.A_Mjs(3, 1, 1, 0, 5, 0);
    g.A_Line(at, 0, 0, 1, 0);
    g.A_Ten(at, 1, 1);
    g.A_Mark(at, 1, 1, 1, 0, 1);
    g.A_Circle(at, 1, 1, 1);
    g.A_Arc(at, 1, 1, 1, 0, 90, 1, 0);
    g.A_Text(at, 0, 1, 1, 1, 0, u"A");
    g.A_Solid2(at, 0, 0, 1, 0);
    g.A_Solid3(at, 0, 0, 1, 0, 1, 1);
    g.A_Solid4(at, 0, 0, 1, 0, 1, 1, 0, 1);
    g.A_SolidC(at, 0, 0, 1, 1, 0, 0, 360, 0);
    g.A_SolidD(at, 0, 0, 1, 1, 0, 0, 360, 0);
    g.A_SolidO(at, 0, 0, 2, 1, 0, 0, 360, 1);
    g.A_SolidG(at, 0, 0, 2, 1, 0, 0, 360, 1);
    EXPECT_EQ(g.EntLine[0].att, at);
    EXPECT_EQ(g.EntPnt[0].att, at);  // not the point colour
    EXPECT_EQ(g.EntMark[0].att, at);
    EXPECT_EQ(g.EntCirc[0].att, at);
    EXPECT_EQ(g.EntArc[0].att, at);
    EXPECT_EQ(g.EntText[0].att, at);  // whatever the text kind
    EXPECT_EQ(g.EntSld2[0].att, at);
    EXPECT_EQ(g.EntSld3[0].att, at);
    EXPECT_EQ(g.EntSld4[0].att, at);
    EXPECT_EQ(g.EntSldC[0].att, at);
    EXPECT_EQ(g.EntSldE[0].att, at);
    EXPECT_EQ(g.EntSldO[0].att, at);
    EXPECT_EQ(g.EntSldG[0].att, at);
    // One entity from each of the thirteen calls; this also rules out that one was refused and its
    // check read a spare element.
    EXPECT_EQ(g.EntN, 13);

    // A dimension takes it in all three records, but a numbered text kind
    // keeps its colour; the free kind takes the explicit one.
    g.A_Dim(at, 0, 0, 1, 0, 0, 0, 1, 0, u"d");
    TJwwEntAttr kindColour = at;
    // The one field that departs from the given attribute: colour 7 of text kind 3 instead of 6.
    kindColour.Col = 7;
    EXPECT_EQ(g.EntDim[0].att, at);
    EXPECT_EQ(g.EntDim[0].lin.att, at);
    EXPECT_EQ(g.EntDim[0].txt.att, kindColour);
    // Kind 0 is given colour 5, yet the text of the next dimension takes colour 6 from the
    // attribute.
    g.A_Mjs(0, 1, 1, 0, 5, 0);
    g.A_Dim(at, 0, 0, 1, 0, 0, 0, 1, 0, u"d");
    EXPECT_EQ(g.EntDim[1].txt.att, at);
}

// The attribute may be written only after an entity of the requested kind was really appended.
// After a refusal, the last record of that kind is an older one or does not exist.
TEST(BuildAppenders, ExplicitAttributeIsNotAppliedToARefusalOrAReduction) {
    const TJwwEntAttr at{3, 4, 5, 6, 7, 8, 16};
    TJGdata g;
    // Makes the writer's colour 2, unlike the 6 of the explicit attribute, so the final comparison
    // can tell them apart.
    g.A_Col(2, 0);
    g.A_Line(at, 1, 1, 1, 1);
    g.A_Circle(at, 1, 1, 0);
    EXPECT_EQ(g.EntN, 0);
    // The quadrilateral reduced to a triangle keeps the writer's attributes.
    g.A_Solid4(at, 0, 0, 1, 0, 1, 1, 1, 1);
    // Corners 3 and 4 coincide, so the result lands in EntSld3 and the four-point array stays
    // empty.
    ASSERT_EQ(g.EntSld3N, 1);
    EXPECT_EQ(g.EntSld4N, 0);
    TJwwEntAttr writer;
    // Fills the record with the attributes the writer holds now, which is what the triangle must
    // carry.
    g.SetEntAttr(writer);
    EXPECT_EQ(g.EntSld3[0].att, writer);
}

// EntLine.size() is the capacity and EntLineN the number in use, so code that walks the array must
// stop at the counter. The first 1000 appends fill one block exactly, and the next one makes it
// grow.
TEST(BuildAppenders, ArraysGrowInStepsOfAThousand) {
    TJGdata g;
    // i + 1 keeps the lines from having zero length; the first would otherwise be refused and the
    // block left one short.
    for (int i = 0; i < 1000; ++i) g.A_Line(0, 0, i + 1, 0);
    EXPECT_EQ(g.EntLine.size(), 1000u);
    EXPECT_EQ(g.EntNo.size(), 1000u);
    // The explicit attribute and the text may be elements of the arrays that
    // are about to grow.
    g.EntLine[999].att.Col = 42;
    // The argument refers to an element of EntLine, which this call enlarges. Growing a vector can
    // move its elements, so A_Line must have copied the attribute before that; colour 42 in the
    // new record shows that it did.
    g.A_Line(g.EntLine[999].att, 0, 0, 5, 5);
    EXPECT_EQ(g.EntLineN, 1001);
    EXPECT_EQ(g.EntLine.size(), 2000u);
    EXPECT_EQ(g.EntNo.size(), 2000u);
    EXPECT_EQ(g.EntLine[1000].att.Col, 42);
    ExpectLastEntry(g, JwwKind::Line, 1001);

    // Fills EntText to its first block as well, so the next A_Text must enlarge it.
    for (int i = 0; i < 1000; ++i) g.A_Text(0, 0, 0, 1, 0, u"t");
    g.EntText[999].st = u"長い文字列 that does not fit a short buffer";
    // Attribute and string both refer to element 999 of the array being enlarged, so both have to
    // outlive the move. A string that owns heap memory makes a stale reference more likely to
    // show.
    g.A_Text(g.EntText[999].att, 0, 0, 0, 1, 0, g.EntText[999].st);
    ASSERT_EQ(g.EntTextN, 1001);
    EXPECT_EQ(g.EntText[1000].st, g.EntText[999].st);
    // Here the source lies in EntText and the target in EntDim, so the text crosses from one array
    // to another.
    g.A_Dim(0, 0, 1, 0, 0, 0, 1, 0, g.EntText[1000].st);
    EXPECT_EQ(g.EntDim[0].txt.st, g.EntText[999].st);
}

TEST(BuildAppenders, LinesAppendedAfterReadCurvesArePlainLines) {
    TJGdata g;
    g.A_Line(0, 0, 1, 0);
    // A_Line takes no curve number; 0 marks a line that belongs to no curve.
    EXPECT_EQ(g.EntLine[0].CrvNo, 0);
}

}  // namespace
