// Writing the container back: which commands each kind sends with which
// overrides, the curve blocks of S_EntAllp, and abandoning with Esc.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "JwwGaibu/JwwGaibu.h"
#include "JwwGaibu/JwwInternal.h"
#include "MyFunc/MyFunc.h"
#include "MyFunc/PlatformInternal.h"
#include "MyFunc/Utf.h"

namespace {

using Lines = std::vector<std::string>;
using Overrides = std::array<int32_t, 8>;
// The eight entries are the arguments of S_EntAll and S_EntAllp in order: layer group, layer,
// colour, line type, width, text colour, text value and solid colour. In these cases -1 leaves the
// entity's own value in force.
constexpr Overrides kKeep = {-1, -1, -1, -1, -1, -1, -1, -1};

// Takes the first t_MemN entries, since that count and not the size of t_Mem says how long the
// answer is, and turns them into UTF-8 so that they compare with plain string literals.
Lines Answer(const TJGdata& g) {
    Lines out;
    for (int32_t i = 0; i < g.t_MemN; ++i)
        out.push_back(jww::Utf16ToUtf8(g.t_Mem[static_cast<size_t>(i)]));
    return out;
}

// Argument order follows the commands seen in the answers (lg, ly, lc, lt, lw), with the attribute
// bits last. Att(1, 2, 3, 4, 5, 1) on a line therefore reads back as lg1, ly2, lc3, lt4, lw5, z1.
TJwwEntAttr Att(int32_t lgrp, int32_t lay, int32_t col, int32_t ltp,
                int32_t wid, int32_t attr = 0) {
    return TJwwEntAttr{0, lgrp, lay, col, ltp, wid, attr};
}

// Appends through the library's own AppendEntity, which hands back the new record to be filled, so
// the index and the array of the kind grow together. The kind, the count and the array passed in
// must belong to the same kind.
template <class Rec>
void Put(TJGdata& g, int32_t kind, int32_t& count, std::vector<Rec>& array,
         const Rec& rec) {
    jww::AppendEntity(g, kind, count, array) = rec;
}

// The crv argument decides how S_EntAllp treats the line: above 0 it is held back for the block of
// that curve, while 0 or less is written as a plain line. The default attributes give the prefix
// lg0, ly0, lc1, lt1 found in many expected answers.
void PutLine(TJGdata& g, int32_t crv, double x1, double y1, double x2,
             double y2, TJwwEntAttr att = Att(0, 0, 1, 1, 0)) {
    Put(g, JwwKind::Line, g.EntLineN, g.EntLine,
        TJwwEntLine{att, crv, x1, y1, x2, y2});
}

void EntAll(TJGdata& g, const Overrides& a) {
    g.S_EntAll(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
}
void EntAllp(TJGdata& g, const Overrides& a) {
    g.S_EntAllp(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
}

// --- Substituted Esc key ----------------------------------------------------

int gPolls = 0;
int gPressAtPoll = 0;  // 1-based poll at which Esc is down; 0: never

// Counts first and compares afterwards, so the first poll is number 1 and a gPressAtPoll of 0
// can't match. Esc is down for one poll only; later polls report it up again, so a writer that
// went on after that poll would show up in gPolls or in the answer.
bool FakeEsc() { return ++gPolls == gPressAtPoll; }

// Puts the counting probe in place of the keyboard for the length of one test. Both counters are
// globals, so SetUp must clear them or the polls of an earlier test would shift the numbering.
class EscFixture : public ::testing::Test {
protected:
    void SetUp() override {
        gPolls = 0;
        gPressAtPoll = 0;
        plat::SetEscProbe(FakeEsc);
    }
    // Takes the fake probe out again so that tests running later in the same process don't count
    // polls or see a pressed key.
    void TearDown() override { plat::SetEscProbe(nullptr); }
};

// --- One entity of each kind, with and without overrides --------------------

struct KindCase {
    const char* name;
    // A function rather than a ready container, because each case is run twice, once per writing
    // method, and each run fills a fresh TJGdata.
    std::function<void(TJGdata&)> fill;
    Overrides a;
    // The complete answer in order, closing layer commands included. Those show up only where they
    // differ from what was last sent: an entity on lg1, ly2 is followed by lg0, ly0, one already
    // on lg0, ly0 by nothing.
    Lines expected;
};

TJwwEntText SampleText() {
    TJwwEntText t;
    t.att = Att(0, 0, 2, 1, 0);
    t.no = 1;
    t.cc = 1;
    // Kind 3 is sent as plain cn3, without the sizes or the colour of the record. The sizes 3, 3
    // and 0 become visible only when a text colour override turns the kind into 0, giving "cn0 3 3
    // 0 5" for colour 5.
    t.cn = 3;
    t.mw = 3;
    t.mh = 3;
    t.md = 0;
    t.x1 = 10;
    t.y1 = 20;
    t.x2 = 1;
    t.y2 = 0;
    t.fo = u"<ＭＳ 明朝>";
    t.st = u"文字 A";
    return t;
}

// The record, its line and its text each carry attributes that differ on purpose, so the expected
// answer shows which of them is used.
TJwwEntDim SampleDim() {
    TJwwEntDim d;
    d.att = Att(1, 2, 3, 4, 5, 2);
    // Group 9 and layer 9 must not turn up in an answer: the layers come from the dimension's own
    // record, here 1 and 2. Colour, line type and width are the same in both places.
    d.lin = TJwwEntLine{Att(9, 9, 3, 4, 5), 0, 0, 0, 100, 0};
    d.txt = SampleText();
    d.txt.no = 2;
    d.txt.cc = 0;
    d.txt.x1 = 50;
    d.txt.y1 = 5;
    d.txt.fo = u"ＭＳ ゴシック";
    // The text goes out as cs together with the dimension line, whereas a text entity of its own
    // is sent as cv.
    d.txt.st = u"100";
    return d;
}

void FillLine(TJGdata& g) { PutLine(g, 0, 0, 0, 10, 5, Att(1, 2, 3, 4, 5, 1)); }
void FillText(TJGdata& g) {
    Put(g, JwwKind::Text, g.EntTextN, g.EntText, SampleText());
}
void FillDim(TJGdata& g) {
    Put(g, JwwKind::Dim, g.EntDimN, g.EntDim, SampleDim());
}

// Builds a fill function for one solid kind from pointers to members, so the kinds differ only in
// their arguments. Kinds that share a record type, such as SldC and SldE, are told apart by the
// kind number and the array.
template <class Rec>
std::function<void(TJGdata&)> Solid(int32_t kind, int32_t TJGdata::*count,
                                    std::vector<Rec> TJGdata::*array, Rec rec) {
    // Captures by value, since the parameters are gone by the time a case is run. Only the
    // container comes in as a reference.
    return [=](TJGdata& g) { Put(g, kind, g.*count, g.*array, rec); };
}

const std::vector<KindCase>& KindCases() {
    // Built at the first call and kept from then on, so the returned reference stays valid for the
    // loop in the test.
    static const std::vector<KindCase> cases = {
        {"line keeps its own attributes", FillLine, kKeep,
         {"lg1", "ly2", "lc3", "lt4", "lw5", "z1", "0 0 10 5", "lg0", "ly0"}},
        {"line takes every override that concerns it", FillLine,
         {0, 0, 7, 2, 9, 5, 4, 255},
         {"lg0", "ly0", "lc7", "lt2", "lw9", "z1", "0 0 10 5"}},
        {"layer overrides outside 0..15 keep the own layers", FillLine,
         {16, -2, -1, -1, -1, -1, -1, -1},
         {"lg1", "ly2", "lc3", "lt4", "lw5", "z1", "0 0 10 5", "lg0", "ly0"}},
        {"colour 10 is sent as a plain colour to a line", FillLine,
         {-1, -1, 10, -1, -1, -1, -1, 255},
         {"lg1", "ly2", "lc10", "lt4", "lw5", "z1", "0 0 10 5", "lg0", "ly0"}},
        {"circle",
         [](TJGdata& g) {
             Put(g, JwwKind::Circle, g.EntCircN, g.EntCirc,
                 TJwwEntCircle{Att(0, 0, 3, 4, 5), 1, 2, 3});
         },
         kKeep, {"lg0", "ly0", "lc3", "lt4", "lw5", "ci 1 2 3"}},
        {"arc with a line type override",
         [](TJGdata& g) {
             // The override of 6 replaces the own line type 4, while colour 3 and width 5 stay
             // because their overrides are -1.
             Put(g, JwwKind::Arc, g.EntArcN, g.EntArc,
                 TJwwEntArc{Att(0, 0, 3, 4, 5), 1, 2, 3, 0, 90, 0.5, 10});
         },
         {-1, -1, -1, 6, -1, -1, -1, -1},
         {"lg0", "ly0", "lc3", "lt6", "lw5", "ci 1 2 3 0 90 0.5 10"}},
        {"point: colour override is its point colour, no line type",
         [](TJGdata& g) {
             // The own colour 4 gives way to 6 and is sent as pn6 instead of lc6. The line type
             // override of 2 leaves no trace, as a point sends no lt.
             Put(g, JwwKind::Pnt, g.EntPntN, g.EntPnt,
                 TJwwEntPnt{Att(0, 0, 4, 1, 2), 1.5, -2});
         },
         {-1, -1, 6, 2, -1, -1, -1, -1},
         {"lg0", "ly0", "pn6", "lw2", "pt 1.5 -2"}},
        {"point marker with a width override",
         [](TJGdata& g) {
             Put(g, JwwKind::Mark, g.EntMarkN, g.EntMark,
                 TJwwEntMark{Att(0, 0, 4, 1, 2), 1, 2, 0.5, 45, 3});
         },
         {-1, -1, -1, -1, 7, -1, -1, -1},
         {"lg0", "ly0", "pn4", "lw7", "pt 1 2 0.5 45 3"}},
        {"text of kind 3 ignores line overrides", FillText,
         {-1, -1, 7, 2, 9, -1, -1, -1},
         {"lg0", "ly0", "cn3", "cc1", "cn\"$<ＭＳ 明朝>",
          "cv 10 20 1 0 \"文字 A"}},
        {"text colour override makes it free kind 0 with its own sizes",
         FillText, {-1, -1, -1, -1, -1, 5, 4, -1},
         {"lg0", "ly0", "cn0 3 3 0 5", "cc4", "cn\"$<ＭＳ 明朝>",
          "cv 10 20 1 0 \"文字 A"}},
        {"text of free kind 0 keeps its sizes and colour",
         [](TJGdata& g) {
             TJwwEntText t = SampleText();
             // With the kind already 0, the record's own sizes and colour are written out, giving
             // "cn0 2.5 2.5 0.5 7" without an override.
             t.cn = 0;
             t.mw = 2.5;
             t.mh = 2.5;
             t.md = 0.5;
             t.att.Col = 7;
             Put(g, JwwKind::Text, g.EntTextN, g.EntText, t);
         },
         kKeep,
         {"lg0", "ly0", "cn0 2.5 2.5 0.5 7", "cc1", "cn\"$<ＭＳ 明朝>",
          "cv 10 20 1 0 \"文字 A"}},
        {"dimension: layers from its own record, line type override on its "
         "line",
         FillDim, {-1, -1, -1, 2, -1, -1, -1, -1},
         {"lg1", "ly2", "lc3", "lt2", "lw5", "cn3", "cc0",
          "cn\"$ＭＳ ゴシック", "z2", "msg", "0 0 100 0", "cs 50 5 1 0 \"100",
          "lg0", "ly0"}},
        {"dimension text colour and text value overrides", FillDim,
         {0, 0, -1, -1, -1, 5, 3, -1},
         {"lg0", "ly0", "lc3", "lt4", "lw5", "cn0 3 3 0 5", "cc3",
          "cn\"$ＭＳ ゴシック", "z2", "msg", "0 0 100 0",
          "cs 50 5 1 0 \"100"}},
        {"solid by two points with its own colour 10 and a width",
         Solid(JwwKind::Sld2, &TJGdata::EntSld2N, &TJGdata::EntSld2,
               TJwwEntSld2{Att(0, 0, 10, 1, 3), 255, 0, 0, 5, 5}),
         kKeep, {"lg0", "ly0", "lc10 255", "lw3", "sl 0 0 5 5"}},
        {"solid with a numbered colour sends that colour",
         Solid(JwwKind::Sld2, &TJGdata::EntSld2N, &TJGdata::EntSld2,
               TJwwEntSld2{Att(0, 0, 4, 1, 3), 255, 0, 0, 5, 5}),
         kKeep, {"lg0", "ly0", "lc4", "lw3", "sl 0 0 5 5"}},
        {"solid by three points: colour 10 selects the solid colour a8, no "
         "width",
         Solid(JwwKind::Sld3, &TJGdata::EntSld3N, &TJGdata::EntSld3,
               TJwwEntSld3{Att(0, 0, 4, 1, 3), 255, 0, 0, 1, 0, 1, 1}),
         {-1, -1, 10, -1, 9, -1, -1, 65280},
         {"lg0", "ly0", "lc10 65280", "sl 0 0 1 0 1 1"}},
        {"solid by four points with a numbered colour override",
         Solid(JwwKind::Sld4, &TJGdata::EntSld4N, &TJGdata::EntSld4,
               TJwwEntSld4{Att(0, 0, 10, 1, 3), 255, 0, 0, 1, 0, 1, 1, 0, 1}),
         {-1, -1, 6, -1, -1, -1, -1, 65280},
         {"lg0", "ly0", "lc6", "sl 0 0 1 0 1 1 0 1"}},
        {"solid sc takes no width",
         Solid(JwwKind::SldC, &TJGdata::EntSldCN, &TJGdata::EntSldC,
               TJwwEntSldC{Att(0, 0, 10, 1, 3), 16711680, 0, 0, 5, 1, 0, 0,
                           360, 100}),
         {-1, -1, -1, -1, 9, -1, -1, -1},
         {"lg0", "ly0", "lc10 16711680", "sc 0 0 5 1 0 0 360 100"}},
        {"solid se takes the width override",
         Solid(JwwKind::SldE, &TJGdata::EntSldEN, &TJGdata::EntSldE,
               TJwwEntSldC{Att(0, 0, 10, 1, 3), 255, 0, 0, 5, 1, 0, 0, 360,
                           0}),
         {-1, -1, -1, -1, 9, -1, -1, -1},
         {"lg0", "ly0", "lc10 255", "lw9", "se 0 0 5 1 0 0 360 0"}},
        {"solid so",
         Solid(JwwKind::SldO, &TJGdata::EntSldON, &TJGdata::EntSldO,
               TJwwEntSldD{Att(0, 0, 10, 1, 3), 255, 0, 0, 5, 1, 0, 0, 360,
                           2}),
         kKeep, {"lg0", "ly0", "lc10 255", "so 0 0 5 1 0 0 360 2"}},
        {"solid sg with colour 10 and a8 out of range",
         Solid(JwwKind::SldG, &TJGdata::EntSldGN, &TJGdata::EntSldG,
               TJwwEntSldD{Att(0, 0, 4, 1, 3), 255, 0, 0, 5, 1, 0, 0, 360,
                           2}),
         {-1, -1, 10, -1, -1, -1, -1, -5},
         {"lg0", "ly0", "lc10 0", "sg 0 0 5 1 0 0 360 2"}},
        {"a block is never written back",
         [](TJGdata& g) {
             // The block sits on group 5 and layer 5, so an answer of just lg0 and ly0 proves that
             // not even its layer commands were sent.
             Put(g, JwwKind::Blk, g.EntBlkN, g.EntBlk,
                 TJwwEntBlk{Att(5, 5, 3, 1, 0), 1, 2, u"B"});
         },
         kKeep, {"lg0", "ly0"}},
        {"unknown kinds and positions outside an array are skipped",
         [](TJGdata& g) {
             // These entries are set directly in the index, without a record behind them. Both a
             // kind that doesn't exist and a position past the end or below 0 have to be passed
             // over before an array is read.
             g.SetEntNo(0, 0);
             g.SetEntNo(99, 0);
             g.SetEntNo(JwwKind::Line, 5);
             g.SetEntNo(JwwKind::Text, -1);
         },
         kKeep, {"lg0", "ly0"}},
        {"a refused entity still leaves its attribute lines",
         [](TJGdata& g) { PutLine(g, 0, 1, 1, 1, 1, Att(0, 0, 3, 2, 0)); },
         kKeep, {"lg0", "ly0", "lc3", "lt2", "lw0"}},
    };
    return cases;
}

TEST(Reemit, EachKindSendsItsCommandsWithTheOverridesThatConcernIt) {
    for (const KindCase& c : KindCases()) {
        // None of these entities belongs to a curve, so both methods must give the same answer and
        // one expected list serves for both.
        for (bool curves : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (curves ? " (S_EntAllp)" : ""));
            TJGdata g;
            // Without this flag no lw command is written, and the width cases could not be told
            // apart.
            g.WidF = true;
            c.fill(g);
            g.S_Init();
            curves ? EntAllp(g, c.a) : EntAll(g, c.a);
            EXPECT_EQ(Answer(g), c.expected);
        }
    }
}

TEST(Reemit, WidthsAreLeftOutWhenTheHostSentNone) {
    TJGdata g;
    FillLine(g);
    g.S_Init();
    // The override of 9 doesn't bring the width back: WidF was left unset, so no lw appears,
    // neither for the own width 5 nor for the 9.
    EntAll(g, {-1, -1, -1, -1, 9, -1, -1, -1});
    EXPECT_EQ(Answer(g), (Lines{"lg1", "ly2", "lc3", "lt4", "z1", "0 0 10 5",
                                "lg0", "ly0"}));
}

TEST(Reemit, EmptyContainerGivesOnlyBzAndTheClosingLayers) {
    struct Case {
        bool zusun;
        int32_t lgrp, lay;
        Lines expected;
    };
    const Case cases[] = {
        {false, 0, 0, {"lg0", "ly0"}},
        {true, 0, 0, {"bz", "lg0", "ly0"}},
        {true, 3, 10, {"bz", "lg3", "lyA"}},
    };
    for (const Case& c : cases) {
        for (bool curves : {false, true}) {
            TJGdata g;
            // Zusun alone decides whether bz is written, and it is written even when there are no
            // entities.
            g.Zusun = c.zusun;
            g.CurLGrp = c.lgrp;
            // Layer 10 comes out as lyA, since the layer is sent as a single hexadecimal digit.
            g.CurLay = c.lay;
            g.S_Init();
            curves ? EntAllp(g, kKeep) : EntAll(g, kKeep);
            EXPECT_EQ(Answer(g), c.expected);
        }
    }
}

TEST(Reemit, BzComesBeforeEveryEntity) {
    TJGdata g;
    g.Zusun = true;
    PutLine(g, 0, 0, 0, 1, 0);
    g.S_Init();
    EntAll(g, kKeep);
    // The own layers equal the closing ones, so the commands for them stand once, after bz and
    // before the line, and nothing follows the coordinates.
    EXPECT_EQ(Answer(g), (Lines{"bz", "lg0", "ly0", "lc1", "lt1", "0 0 1 0"}));
}

// --- Curves
// -------------------------------------------------------------------

struct CurveCase {
    const char* name;
    std::function<void(TJGdata&)> fill;
    // The two answers hold the same drawing commands, but here curve lines move to the end and
    // stand between pl and #. The plain answer keeps index order and has neither mark.
    Lines withCurves;  // S_EntAllp
    Lines plain;       // S_EntAll
};

TEST(Reemit, CurveLinesAreGatheredIntoOneBlockPerCurve) {
    const CurveCase cases[] = {
        {"curve lines after everything else, in index order",
         [](TJGdata& g) {
             // This line comes first in the index yet is written after the circle and the plain
             // line, next to its partner from the same curve.
             PutLine(g, 1, 0, 0, 1, 0);
             Put(g, JwwKind::Circle, g.EntCircN, g.EntCirc,
                 TJwwEntCircle{Att(0, 0, 1, 1, 0), 0, 0, 5});
             PutLine(g, 1, 1, 0, 2, 0);
             PutLine(g, 0, 5, 5, 6, 6);
         },
         {"lg0", "ly0", "lc1", "lt1", "ci 0 0 5", "5 5 6 6", "pl", "0 0 1 0",
          "1 0 2 0", "#"},
         {"lg0", "ly0", "lc1", "lt1", "0 0 1 0", "ci 0 0 5", "1 0 2 0",
          "5 5 6 6"}},
        {"curves in increasing number, gaps write nothing",
         [](TJGdata& g) {
             // Curve 3 is entered before curve 1 and curve 2 doesn't exist. The answer still
             // starts with curve 1, and no empty pl and # pair stands for curve 2.
             PutLine(g, 3, 3, 0, 3, 1);
             PutLine(g, 1, 1, 0, 1, 1);
         },
         {"lg0", "ly0", "lc1", "lt1", "pl", "1 0 1 1", "#", "pl", "3 0 3 1",
          "#"},
         {"lg0", "ly0", "lc1", "lt1", "3 0 3 1", "1 0 1 1"}},
        {"interleaved curves are separated",
         [](TJGdata& g) {
             PutLine(g, 1, 0, 0, 1, 0);
             PutLine(g, 2, 0, 1, 1, 1);
             PutLine(g, 1, 1, 0, 2, 0);
             PutLine(g, 2, 1, 1, 2, 1);
         },
         {"lg0", "ly0", "lc1", "lt1", "pl", "0 0 1 0", "1 0 2 0", "#", "pl",
          "0 1 1 1", "1 1 2 1", "#"},
         {"lg0", "ly0", "lc1", "lt1", "0 0 1 0", "0 1 1 1", "1 0 2 0",
          "1 1 2 1"}},
        {"attribute lines of a curve: the first before pl, later ones inside",
         [](TJGdata& g) {
             PutLine(g, 1, 0, 0, 1, 0, Att(2, 3, 1, 1, 0, 1));
             // Only what changed is sent for the second line: lc5 falls between pl and #, while
             // group, layer and line type are not repeated. Attribute 4 is written as z3, as the
             // number names the bit and not its value.
             PutLine(g, 1, 1, 0, 2, 0, Att(2, 3, 5, 1, 0, 4));
         },
         {"lg2", "ly3", "lc1", "lt1", "pl", "z1", "0 0 1 0", "lc5", "z3",
          "1 0 2 0", "#", "lg0", "ly0"},
         {"lg2", "ly3", "lc1", "lt1", "z1", "0 0 1 0", "lc5", "z3", "1 0 2 0",
          "lg0", "ly0"}},
        {"a negative curve number is a plain line",
         [](TJGdata& g) { PutLine(g, -1, 0, 0, 1, 0); },
         {"lg0", "ly0", "lc1", "lt1", "0 0 1 0"},
         {"lg0", "ly0", "lc1", "lt1", "0 0 1 0"}},
        {"a curve of refused lines still gets pl and #",
         [](TJGdata& g) { PutLine(g, 1, 2, 2, 2, 2); },
         {"lg0", "ly0", "lc1", "lt1", "pl", "#"},
         {"lg0", "ly0", "lc1", "lt1"}},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata g;
        c.fill(g);
        g.S_Init();
        EntAllp(g, kKeep);
        EXPECT_EQ(Answer(g), c.withCurves);
        // A second container is filled from scratch, so the plain answer can't be affected by what
        // the first run wrote or remembered.
        TJGdata h;
        c.fill(h);
        h.S_Init();
        EntAll(h, kKeep);
        EXPECT_EQ(Answer(h), c.plain);
    }
}

// The curve pass as the host's reference describes it: the whole index
// scanned once per curve number, each line with the look-ahead position
// just before the next line of its curve. Lines only, so that it can be
// written with the public commands.
void ReferenceEntAllp(TJGdata& g, const Overrides& a) {
    // Only -1 means no override here, whereas a layer override counts only from 0 to 15. With an
    // own layer of 2, an override of 16 or -2 gives 2.
    auto pick = [](int32_t o, int32_t own) { return o == -1 ? own : o; };
    auto layer = [](int32_t o, int32_t own) {
        return o >= 0 && o <= 15 ? o : own;
    };
    // Uses the position from the index without looking at the kind, so the container may hold
    // nothing but lines.
    auto lineAt = [&](int32_t pos) -> const TJwwEntLine& {
        return g
            .EntLine[static_cast<size_t>(g.EntNo[static_cast<size_t>(pos)].no)];
    };
    // Writes one line and decides whether its block stays open. The position p is where the
    // look-ahead starts, and k holds the number of the open curve, or 0 when none is open; the
    // caller keeps k from one line to the next.
    auto emit = [&](int32_t pos, int32_t p, int32_t& k) {
        const TJwwEntLine& r = lineAt(pos);
        g.S_LGrp(layer(a[0], r.att.LGrp));
        g.S_Lay(layer(a[1], r.att.Lay));
        g.S_Col(pick(a[2], r.att.Col), 0);
        g.S_Ltp(pick(a[3], r.att.Ltp), 0);
        g.S_Wid(pick(a[4], r.att.Wid));
        // The start mark comes after layer, colour, line type and width but before the attribute,
        // which is why the first z command of a curve stands inside its block.
        if (r.CrvNo > 0 && r.CrvNo != k) {
            g.S_PLineStart();
            k = r.CrvNo;
        }
        g.S_Attr(r.att.Attr);
        g.S_Line(r.x1, r.y1, r.x2, r.y2);
        // The range test has to come first, as lineAt would otherwise read past the index. If the
        // entry after p belongs to the open curve, the function returns with k unchanged and the
        // block goes on.
        if (p + 1 <= g.EntN - 1 && k > 0 && lineAt(p + 1).CrvNo == k) return;
        if (k > 0) g.S_PLineEnd();
        k = 0;
    };
    // Stays 0 when there are no curve lines, and then the loop over curve numbers below doesn't
    // run at all.
    int32_t maxCrv = 0;
    for (int32_t i = 0; i < g.EntN; ++i) {
        if (lineAt(i).CrvNo > 0) {
            maxCrv = std::max(maxCrv, lineAt(i).CrvNo);
            continue;
        }
        // A plain line starts with no open curve and has no positive number, so neither pl nor #
        // is written for it.
        int32_t k = 0;
        emit(i, i, k);
    }
    for (int32_t c = 1; c <= maxCrv; ++c) {
        int32_t k = 0;
        for (int32_t i = 0; i < g.EntN; ++i) {
            if (lineAt(i).CrvNo != c) continue;
            // Finds the next line of the same curve. With four entries and curve 2 at positions 1
            // and 3, the line at 1 gets j = 3.
            int32_t j = i + 1;
            while (j < g.EntN && lineAt(j).CrvNo != c) ++j;
            // In that example the line at 1 passes p = 2, so entry 3 is checked and the block
            // stays open. The line at 3 finds no successor and passes EntN + 1 = 5; 6 is beyond
            // the last index, so # is written.
            emit(i, j < g.EntN ? j - 1 : g.EntN + 1, k);
        }
    }
    // The current group and layer are restored last, as in the library's answer; the commands
    // write nothing if these are already in force.
    g.S_LGrp(g.CurLGrp);
    g.S_Lay(g.CurLay);
}

// Compares the library with the plain scan above on random input. The scan walks the index once
// per curve number, which is affordable here with at most 60 lines and curve numbers up to 8.
TEST(Reemit, CurvePassGivesTheSameAnswerAsTheScanPerCurveNumber) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) {
            // The engine's sequence is fixed by the standard, but the distribution's is not, so a
            // seed may give other lines with another standard library. The comparison still holds,
            // because both containers get the same lines.
            return std::uniform_int_distribution<int>(lo, hi)(rng);
        };
        TJGdata g, ref;
        const Overrides a =
            seed % 3 == 0 ? Overrides{-1, 2, -1, 5, -1, -1, -1, -1} : kKeep;
        // Even seeds write widths and odd seeds leave them out; both containers need the same
        // setting or their answers would differ for that reason alone.
        for (TJGdata* x : {&g, &ref}) x->WidF = seed % 2 == 0;
        // Can be 0, so the empty container is among the possible inputs.
        const int n = pick(0, 60);
        for (int i = 0; i < n; ++i) {
            // Curve numbers with gaps, some negative; a few refused lines;
            // attributes that sometimes change inside a curve.
            const int crv = pick(0, 3) == 0 ? 0 : pick(-1, 8);
            const double x = pick(0, 4);
            // When this is 0 the line starts and ends at the same point and is refused, which may
            // leave a curve with fewer drawn lines or none.
            const double y2 = pick(0, 5) == 0 ? 0 : 1;
            // Worked out once and then given to both containers. Drawing the values separately for
            // each would advance the generator and make the two inputs differ.
            const TJwwEntAttr att =
                Att(pick(0, 1), pick(0, 1), pick(1, 2), 1, pick(0, 1),
                    pick(0, 3) == 0 ? pick(1, 31) : 0);
            for (TJGdata* c : {&g, &ref}) PutLine(*c, crv, x, 0, x, y2, att);
        }
        g.S_Init();
        ref.S_Init();
        EntAllp(g, a);
        ReferenceEntAllp(ref, a);
        ASSERT_EQ(Answer(g), Answer(ref));
    }
}

// --- Esc
// ------------------------------------------------------------------------

using ReemitEsc = EscFixture;

TEST_F(ReemitEsc, NeverPressedPollsEveryHundredthEntryAndOncePerCurve) {
    TJGdata g;
    for (int i = 0; i < 250; ++i) PutLine(g, 0, i, 0, i + 1, 0);
    g.S_Init();
    EntAll(g, kKeep);
    EXPECT_EQ(gPolls, 3);  // entries 0, 100, 200
    // The four extra entries are lg0, ly0, lc1 and lt1, sent once before the first line. The
    // closing layers add nothing because they are already in force.
    EXPECT_EQ(g.t_MemN, 4 + 250);

    gPolls = 0;
    PutLine(g, 1, 0, 1, 1, 1);
    PutLine(g, 4, 0, 2, 1, 2);
    PutLine(g, 1, 0, 3, 1, 3);
    g.S_Init();
    // Empties the answer of the first run, so the second starts with an empty buffer; the entities
    // remain and now number 253.
    g.StopJwwGaibu();
    EntAllp(g, kKeep);
    // Three entries of the first pass, then one poll per curve that has
    // lines: 1 and 4.
    EXPECT_EQ(gPolls, 3 + 2);
}

TEST_F(ReemitEsc, PressedAtTheFirstPollDropsEverythingCollected) {
    for (bool curves : {false, true}) {
        gPolls = 0;
        gPressAtPoll = 1;
        TJGdata g;
        g.Zusun = true;
        PutLine(g, 0, 0, 0, 1, 0);
        PutLine(g, 1, 0, 1, 1, 1);
        g.S_Init();
        // Puts something in the buffer before the writer runs, to show that stopping drops earlier
        // output too and not just the entities.
        g.S_Comment(u"before");
        curves ? EntAllp(g, kKeep) : EntAll(g, kKeep);
        // The poll comes before the first entity's layer commands, so no layer has been sent yet
        // and the closing commands are written in full after the buffer was emptied.
        EXPECT_EQ(Answer(g), (Lines{"lg0", "ly0"}));
    }
}

TEST_F(ReemitEsc, PressedLaterStillDropsTheWholeAnswer) {
    // Entities 0..99 are written, then the second poll stops: the buffer is
    // emptied and the closing layer lines find nothing changed.
    TJGdata g;
    for (int i = 0; i < 150; ++i) PutLine(g, 0, i, 0, i + 1, 0);
    g.S_Init();
    gPressAtPoll = 2;
    EntAll(g, kKeep);
    EXPECT_EQ(gPolls, 2);
    EXPECT_EQ(g.t_MemN, 0);
}

TEST_F(ReemitEsc, PressedInTheCurvePassDropsTheAnswer) {
    TJGdata g;
    // Differs from the lines' group 0, so the closing commands have something to write after the
    // stop.
    g.CurLGrp = 1;
    PutLine(g, 0, 0, 0, 1, 0);
    PutLine(g, 2, 0, 1, 1, 1);
    PutLine(g, 1, 0, 2, 1, 2);
    g.S_Init();
    gPressAtPoll = 3;  // first pass polls once; then curve 1, curve 2
    EntAllp(g, kKeep);
    EXPECT_EQ(gPolls, 3);
    // The lines had already sent lg0 and ly0. The closing group 1 is a change and is sent, and ly0
    // follows although the layer number is the same, because a change of group makes the layer be
    // sent again.
    EXPECT_EQ(Answer(g), (Lines{"lg1", "ly0"}));
}

// Stopping empties the buffer but doesn't forget which layers were sent. That is why an abandoned
// answer may end up without any layer command.
TEST(Reemit, StopKeepsTheWriterState) {
    TJGdata g;
    g.S_Init();
    g.S_LGrp(4);
    g.S_Lay(2);
    g.StopJwwGaibu();
    EXPECT_EQ(g.t_MemN, 0);
    EXPECT_TRUE(g.t_Mem.empty());
    g.S_LGrp(4);
    g.S_Lay(2);
    EXPECT_EQ(g.t_MemN, 0);  // still remembered as sent
}

// --- The fixture of the jwg tests --------------------------------------------

std::string ReadBytes(const std::string& path) {
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            bytes.append(buf, n);
        std::fclose(f);
    }
    return bytes;
}

// The jwg end-to-end tests compare the program's answer with these files;
// here the library's own answer for the same calls is compared with them.
TEST(Reemit, FixtureAnswersMatchTheStoredOnes) {
    // The macro must expand to a string literal, as it is joined with the path that follows at
    // compile time.
    const std::string dir = K327_TEST_DATA_DIR "/../jwg/";
    struct Case {
        bool curves;
        Overrides a;
        const char* expected;
    };
    const Case cases[] = {
        {false, kKeep, "fixture.entall.txt"},
        {true, kKeep, "fixture.entallp.txt"},
        {true, {0, 3, 10, 2, -1, 5, 4, 255}, "fixture.overrides.txt"},
    };
    const std::string out = testing::TempDir() + "k327_reemit_fixture.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        TJGdata g;
        g.OpenTempFile(jww::Utf8ToUtf16(dir + "fixture.txt"));
        // Stops here if the fixture gave no entities, since comparing answers of an empty
        // container would say nothing about the commands.
        ASSERT_GT(g.EntN, 0);
        g.S_Init();
        c.curves ? EntAllp(g, c.a) : EntAll(g, c.a);
        // The same temporary file is written again for each case, so it has to be read back before
        // the next round.
        g.SaveTempFile(jww::Utf8ToUtf16(out));
        EXPECT_EQ(ReadBytes(out), ReadBytes(dir + c.expected));
    }
    std::remove(out.c_str());
}

}  // namespace
