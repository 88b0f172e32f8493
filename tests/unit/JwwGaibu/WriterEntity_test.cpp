/*
 * Checks the exact answer lines that the entity methods of TJGdata send. Most tests pass
 * RunWriterCases a table whose rows hold a name, a callback that makes the calls and the lines
 * expected from them. Degenerate entities, judged by a tolerance of about 1e-10, leave no line, so
 * a callback often makes more calls than its row has lines. The polyline test also looks at the
 * buffer fields directly, and the rounding of a dimension's length is tested through
 * jww::DimLengthText without an answer.
 */
#include <gtest/gtest.h>

#include <limits>

#include "JwwGaibu/JwwGaibu.h"
#include "JwwGaibu/JwwInternal.h"
#include "WriterTestLines.h"

TEST(WriterEntity, PointsAndMarkers) {
    RunWriterCases({
        {"point", [](TJGdata& g) { g.S_Ten(12.5, -3); }, {u"pt 12.5 -3"}},
        {"negative zero is 0",
         [](TJGdata& g) { g.S_Ten(-0.0, 1e20); },
         {u"pt 0 1E20"}},
        {"repeated points are not suppressed",
         [](TJGdata& g) {
             g.S_Ten(1, 2);
             g.S_Ten(1, 2);
         },
         {u"pt 1 2", u"pt 1 2"}},
        {"marker",
         [](TJGdata& g) { g.S_Mark(100, 200, 1, 0, -1); },
         {u"pt 100 200 1 0 -1"}},
        {"codes outside -7..11 become -3",
         [](TJGdata& g) {
             // The codes sit on both sides of each limit: -8 and 12 are replaced, while -7 and 11
             // are sent as given, as is 0 between them.
             g.S_Mark(0, 0, 1, 0, -8);
             g.S_Mark(0, 0, 1, 0, 12);
             g.S_Mark(0, 0, 1, 0, -7);
             g.S_Mark(0, 0, 1, 0, 0);
             g.S_Mark(0, 0, 1, 0, 11);
         },
         {u"pt 0 0 1 0 -3", u"pt 0 0 1 0 -3", u"pt 0 0 1 0 -7", u"pt 0 0 1 0 0",
          u"pt 0 0 1 0 11"}},
        {"a scale of at most 1e-10 becomes 1, the angle passes through",
         [](TJGdata& g) {
             // The angle 370 is sent as it is, not reduced to 10.
             g.S_Mark(0, 0, 0, 370, -2);
             g.S_Mark(0, 0, 1e-11, -45, -2);
             // The limit applies to the absolute value: -1e-10 becomes 1, while -2 further down
             // keeps its sign.
             g.S_Mark(0, 0, -1e-10, 0, -2);
             g.S_Mark(0, 0, 1e-9, 0, -2);
             g.S_Mark(0, 0, -2, 0, -2);
         },
         {u"pt 0 0 1 370 -2", u"pt 0 0 1 -45 -2", u"pt 0 0 1 0 -2",
          u"pt 0 0 1E-9 0 -2", u"pt 0 0 -2 0 -2"}},
    });
}

TEST(WriterEntity, LinesAndPolylines) {
    RunWriterCases({
        {"coinciding ends are strictly below 1e-10 apart",
         [](TJGdata& g) {
             g.S_Line(0, 0, 1e-11, 0);
             g.S_Line(0, 0, 0, -5e-11);
             g.S_Line(0, 0, 2e-10, 0);
             // Equal x alone does not make the ends coincide; both coordinates have to be close.
             g.S_Line(0, 0, 0, 5);
         },
         {u"0 0 2E-10 0", u"0 0 0 5"}},
        {"one segment is a bare line",
         [](TJGdata& g) {
             g.S_PLineSet(0, 0, 1, 1);
             g.S_PLine();
         },
         {u"0 0 1 1"}},
        {"several segments are bracketed; sending twice repeats them",
         [](TJGdata& g) {
             g.S_PLineSet(0, 0, 1, 0);
             g.S_PLineSet(1, 0, 1, 1);
             // This segment does not start where the last one ended. The buffer takes it as it is,
             // without joining or checking the chain.
             g.S_PLineSet(5, 5, 6, 6);
             g.S_PLine();
             g.S_PLine();
         },
         {u"pl", u"0 0 1 0", u"1 0 1 1", u"5 5 6 6", u"#", u"pl", u"0 0 1 0",
          u"1 0 1 1", u"5 5 6 6", u"#"}},
        {"degenerate segments leave the brackets",
         [](TJGdata& g) {
             // The brackets depend on how many segments are stored, not on how many survive: two
             // are buffered, so pl and # go out although both segments are dropped as points.
             g.S_PLineSet(1, 1, 1, 1);
             g.S_PLineSet(2, 2, 2, 2);
             g.S_PLine();
         },
         {u"pl", u"#"}},
        {"an empty buffer sends nothing; reset empties it",
         [](TJGdata& g) {
             g.S_PLine();
             g.S_PLineSet(0, 0, 1, 0);
             g.S_PLineReset();
             g.S_PLine();
             // The only lines expected in this case come from this pair, which writes its brackets
             // whatever the buffer holds.
             g.S_PLineStart();
             g.S_PLineEnd();
         },
         {u"pl", u"#"}},
    });

    // Uses its own object because the buffer's fields, not the answer, are examined here. The
    // count t_PLineN has to agree with the size of t_PLine, after sending as well as after a
    // reset.
    TJGdata g;
    g.S_PLineSet(0, 0, 1, 0);
    g.S_PLineSet(1, 0, 1, 1);
    g.S_PLine();
    EXPECT_EQ(g.t_PLineN, 2) << "sending leaves the buffer to the caller";
    EXPECT_EQ(g.t_PLine.size(), 2u);
    EXPECT_EQ(g.t_PLine[1], (TJwwPLine{1, 0, 1, 1}));
    g.S_PLineReset();
    EXPECT_EQ(g.t_PLineN, 0);
    EXPECT_TRUE(g.t_PLine.empty());
}

TEST(WriterEntity, CirclesAndArcs) {
    RunWriterCases({
        {"radius above 1e-10 only",
         [](TJGdata& g) {
             g.S_Circle(0, 0, 5e-11);
             g.S_Circle(0, 0, 1e-10);
             // A negative radius is dropped however large it is; unlike the marker scale, no
             // absolute value is taken.
             g.S_Circle(0, 0, -5);
             g.S_Circle(1, 2, 2e-10);
         },
         {u"ci 1 2 2E-10"}},
        {"arcs need a radius and a flattening",
         [](TJGdata& g) {
             g.S_Arc(0, 0, 5, 0, 90, 0, 0);
             g.S_Arc(0, 0, 5, 0, 90, 1e-10, 0);
             g.S_Arc(0, 0, 1e-10, 0, 90, 1, 0);
             // A flattening may be negative, since only its distance from zero counts. The end
             // angle 370 is again sent unreduced.
             g.S_Arc(1, 2, 5, 10, 370, -0.5, 30);
         },
         {u"ci 1 2 5 10 370 -0.5 30"}},
    });
}

TEST(WriterEntity, StraightSolids) {
    RunWriterCases({
        {"two points",
         [](TJGdata& g) {
             g.S_Solid2(1, 1, 1 + 5e-11, 1);
             g.S_Solid2(0, 0, 3, 4);
         },
         {u"sl 0 0 3 4"}},
        {"three points, any pair coinciding drops it",
         [](TJGdata& g) {
             g.S_Solid3(0, 0, 0, 0, 1, 1);
             g.S_Solid3(0, 0, 1, 1, 1, 1);
             g.S_Solid3(0, 0, 1, 1, 0, 0);
             g.S_Solid3(0, 0, 1, 0, 0, 1);
         },
         {u"sl 0 0 1 0 0 1"}},
        {"four points reduce in a fixed order",
         [](TJGdata& g) {
             // Neighbouring points that coincide leave a triangle, but coinciding opposite corners
             // (1 = 3 or 2 = 4) enclose no area and send nothing. In the last call 1 = 2 would
             // leave points 1, 3 and 4, that is (0,0), (2,2), (2,2), which is no triangle either.
             g.S_Solid4(0, 0, 2, 0, 2, 2, 0, 2);  // a square
             g.S_Solid4(0, 0, 0, 0, 2, 2, 0, 2);  // 1 = 2: 1, 3, 4
             g.S_Solid4(0, 0, 2, 0, 0, 0, 0, 2);  // 1 = 3: nothing
             g.S_Solid4(0, 0, 2, 0, 2, 2, 0, 0);  // 1 = 4: 1, 2, 3
             g.S_Solid4(0, 0, 2, 0, 2, 0, 0, 2);  // 2 = 3: 1, 2, 4
             g.S_Solid4(0, 0, 2, 0, 2, 2, 2, 0);  // 2 = 4: nothing
             g.S_Solid4(0, 0, 2, 0, 2, 2, 2, 2);  // 3 = 4: 1, 2, 3
             g.S_Solid4(0, 0, 0, 0, 2, 2, 2, 2);  // 1 = 2, 3 = 4: nothing
         },
         {u"sl 0 0 2 0 2 2 0 2", u"sl 0 0 2 2 0 2", u"sl 0 0 2 0 2 2",
          u"sl 0 0 2 0 0 2", u"sl 0 0 2 0 2 2"}},
    });
}

TEST(WriterEntity, RoundSolids) {
    RunWriterCases({
        {"sc codes -1, 0, 5, 100",
         [](TJGdata& g) {
             // Codes 1 and 101 are in the list to be dropped, so six calls give four lines.
             for (int cod : {-1, 0, 1, 5, 100, 101}) {
                 g.S_SolidC(1, 2, 3, 0.5, 10, 20, 30, cod);
             }
         },
         {u"sc 1 2 3 0.5 10 20 30 -1", u"sc 1 2 3 0.5 10 20 30 0",
          u"sc 1 2 3 0.5 10 20 30 5", u"sc 1 2 3 0.5 10 20 30 100"}},
        {"se codes 0 and 100",
         [](TJGdata& g) {
             // se takes fewer codes than sc: -1 and 5, both valid there, are dropped here.
             for (int cod : {-1, 0, 5, 100}) {
                 g.S_SolidD(1, 2, 3, -1, 0, 0, 360, cod);
             }
         },
         {u"se 1 2 3 -1 0 0 360 0", u"se 1 2 3 -1 0 0 360 100"}},
        {"sc and se need a radius and a flattening",
         [](TJGdata& g) {
             g.S_SolidC(0, 0, 1e-10, 1, 0, 0, 0, 0);
             // The flattening is compared by absolute value, so -1e-10 lies exactly on the limit
             // and is dropped.
             g.S_SolidC(0, 0, 1, -1e-10, 0, 0, 0, 0);
             g.S_SolidD(0, 0, -1, 1, 0, 0, 0, 0);
             g.S_SolidD(0, 0, 1, 0, 0, 0, 0, 0);
         },
         {}},
        {"rings need 1e-10 < ri < r - 1e-10",
         [](TJGdata& g) {
             // The last argument is the inner radius. Here it equals the outer one, so the ring
             // has no width; the next calls try 0, then 6 against 5, then a flattening of 0.
             g.S_SolidO(0, 0, 5, 1, 0, 0, 90, 5);
             g.S_SolidO(0, 0, 5, 1, 0, 0, 90, 0);
             g.S_SolidO(0, 0, 5, 1, 0, 0, 90, 6);
             g.S_SolidO(0, 0, 5, 0, 0, 0, 90, 2);
             g.S_SolidO(0, 0, 5, -1, 15, 0, 90, 2);
             g.S_SolidG(0, 0, 5, 1, 0, 0, 90, 5);
             // Both radii are tiny: 0.5e-10 is not above 1e-10, so the ring is dropped although
             // the inner radius is smaller than the outer.
             g.S_SolidG(0, 0, 1e-10, 1, 0, 0, 90, 0.5e-10);
             g.S_SolidG(0, 0, 5, 1, 0, -90, 90, 4.5);
         },
         {u"so 0 0 5 -1 15 0 90 2", u"sg 0 0 5 1 0 -90 90 4.5"}},
    });
}

TEST(WriterEntity, Texts) {
    RunWriterCases({
        {"code words by number, others are ch",
         [](TJGdata& g) {
             // Numbers 1 to 9 each have a word of their own, from cv to c2; -1, 0, 10 and 12 fall
             // back to ch.
             for (int no : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}) {
                 g.S_Text(no, 0, 0, 1, 0, u"A");
             }
         },
         {u"ch 0 0 1 0 \"A", u"ch 0 0 1 0 \"A", u"cv 0 0 1 0 \"A",
          u"cs 0 0 1 0 \"A", u"cr 0 0 1 0 \"A", u"co 0 0 1 0 \"A",
          u"cp 0 0 1 0 \"A", u"ct 0 0 1 0 \"A", u"ck 0 0 1 0 \"A",
          u"cz 0 0 1 0 \"A", u"c2 0 0 1 0 \"A", u"ch 0 0 1 0 \"A",
          u"ch 0 0 1 0 \"A"}},
        {"the text follows unchanged, spaces and quotes included",
         [](TJGdata& g) {
             g.S_Text(2, 10, 20, 1, 0, u"ABC");
             g.S_Text(0, 0, 0, 0, 1, u" A ");
             // The opening quote has no closing partner and inner quotes are not escaped: the text
             // runs to the end of the line, which is why trailing spaces count.
             g.S_Text(0, 0, 0, 0, 1, u"say \"hi\"");
             g.S_Text(0, 0, 0, 0, 1, u"寸法　１");
         },
         {u"cs 10 20 1 0 \"ABC", u"ch 0 0 0 1 \" A ",
          u"ch 0 0 0 1 \"say \"hi\"", u"ch 0 0 0 1 \"寸法　１"}},
        {"blank texts are dropped",
         [](TJGdata& g) {
             g.S_Text(0, 0, 0, 1, 0, u"");
             // Full-width spaces count as blank too.
             g.S_Text(0, 0, 0, 1, 0, u"　　");
             g.S_Text(0, 0, 0, 1, 0, u" \t\r ");
         },
         {}},
        {"the second pair must not be (near) zero",
         [](TJGdata& g) {
             g.S_Text(0, 0, 0, 0, 1e-11, u"A");
             // Each component is tested by itself: this pair is about 1.4e-10 long but is dropped,
             // because neither part exceeds 1e-10. In the next call one part of 2e-10 is enough.
             g.S_Text(0, 0, 0, -1e-10, 1e-10, u"A");
             g.S_Text(0, 0, 0, 0, 2e-10, u"A");
         },
         {u"ch 0 0 0 2E-10 \"A"}},
    });
}

TEST(WriterEntity, Dimensions) {
    RunWriterCases({
        {"a blank text is the measured length",
         [](TJGdata& g) { g.S_Dim(0, 0, 3, 4, 1, 2, 1, 0, u" "); },
         {u"msg", u"0 0 3 4", u"cs 1 2 1 0 \"5"}},
        {"a given text is sent unchanged, always as cs",
         [](TJGdata& g) { g.S_Dim(0, 0, 3, 4, 1, 2, 0, 1, u" 5.0 "); },
         {u"msg", u"0 0 3 4", u"cs 1 2 0 1 \" 5.0 "}},
        {"a line of zero length or a text without direction: nothing",
         [](TJGdata& g) {
             g.S_Dim(1, 1, 1 + 5e-11, 1, 0, 0, 1, 0, u"A");
             // The line is valid here, but the direction 1e-10, 0 is not, so the whole dimension
             // is dropped rather than sent without its text.
             g.S_Dim(0, 0, 3, 4, 0, 0, 1e-10, 0, u"A");
         },
         {}},
    });
}

TEST(WriterEntity, DimensionLengthIsRoundedToATenthOfANanounit) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        // The first point is the origin, so 3, 4 measures 5, and with ly2 at 0 the length is
        // simply lx2. Rounding goes to the nearest step: 1.23456789012345e-4 is 1234567.89 steps
        // of 1e-10 and becomes 1234568 of them, 0.6 of a step becomes one and 0.4 none.
        double lx2, ly2;
        const char16_t* text;
    } cases[] = {
        {3, 4, u"5"},
        {1.23456789012345e-4, 0, u"0.0001234568"},  // to a multiple of 1e-10
        {0.6e-10, 0, u"1E-10"},
        {0.4e-10, 0, u"0"},
        // The extended constant matters: a double 1e-10 widened gives
        // ...6639 here.
        {89105.914975663953, 0, u"89105.914975664"},
        {17581.15638893345, 0, u"17581.1563889335"},
        {1e150, 0, u"1E150"},
        {inf, 0, u"INF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jww::DimLengthText(0, 0, c.lx2, c.ly2), c.text)
            << "length " << c.lx2;
    }
}
