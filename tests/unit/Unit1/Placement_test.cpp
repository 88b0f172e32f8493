// The placement run over small containers, and the fast duplicate test
// against a literal scan.
#include "Unit1/Placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "JwwGaibu/JwwGaibu.h"
#include "JwwGaibu/JwwInternal.h"
#include "MyFunc/MyFunc.h"
#include "MyFunc/Utf.h"
#include "Unit1/BasePointSet.h"

namespace {

struct Pt {
    double x, y;
};

void AddText(TJGdata& g, Pt p) {
    TJwwEntText t;
    t.x1 = p.x;
    t.y1 = p.y;
    t.x2 = p.x + 10;  // the text's own vector plays no part
    g.EntText.push_back(t);
    ++g.EntTextN;
}

void AddDim(TJGdata& g, Pt p) {
    TJwwEntDim d;
    d.lin.x1 = -100;  // nor does the dimension's line
    d.lin.x2 = 100;
    d.txt.no = 2;
    d.txt.x1 = p.x;
    d.txt.y1 = p.y;
    g.EntDim.push_back(d);
    ++g.EntDimN;
}

std::vector<std::string> Lines(const TJGdata& g) {
    std::vector<std::string> lines;
    for (int32_t i = 0; i < g.t_MemN; ++i)
        lines.push_back(jww::Utf16ToUtf8(g.t_Mem[i]));
    return lines;
}

// The answer's lines after the attribute lines of a fresh container
// (layer group 0, layer 0, current colour 1, no widths).
std::vector<std::string> PointLines(const TJGdata& g) {
    std::vector<std::string> lines = Lines(g);
    const std::vector<std::string> head = {"lg0", "ly0", "lc1", "pn1", "lt1"};
    EXPECT_GE(lines.size(), head.size());
    EXPECT_EQ(
        std::vector<std::string>(lines.begin(), lines.begin() + head.size()),
        head);
    lines.erase(lines.begin(), lines.begin() + head.size());
    return lines;
}

TProgressLabel NoProgress() {
    return TProgressLabel([](const std::u16string&) {},
                          [] { return std::chrono::steady_clock::now(); });
}

// The run on g; returns the number of points it reports.
int32_t PlaceAll(TJGdata& g, const TPlaceChoice& choice) {
    TProgressLabel progress = NoProgress();
    g.S_Init();
    return RunPlacement(g, choice, progress);
}

// Texts at the points: the records a set of served points reads.
std::vector<TJwwEntText> Records(const std::vector<Pt>& points) {
    std::vector<TJwwEntText> records(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        records[i].x1 = points[i].x;
        records[i].y1 = points[i].y;
    }
    return records;
}

// What a literal scan over every point served before decides for each
// point in turn: true where the point is served.
std::vector<bool> ScanDecisions(const std::vector<Pt>& points) {
    std::vector<Pt> served;
    std::vector<bool> decisions;
    for (const Pt& p : points) {
        bool found = false;
        for (const Pt& q : served) {
            if (std::fabs(q.x - p.x) <= 1E-10 &&
                std::fabs(q.y - p.y) <= 1E-10) {
                found = true;
                break;
            }
        }
        if (!found) served.push_back(p);
        decisions.push_back(!found);
    }
    return decisions;
}

// The set's decisions for the same points, served as texts in order.
std::vector<bool> SetDecisions(const std::vector<Pt>& points,
                               size_t reserved = 0) {
    const std::vector<TJwwEntText> records = Records(points);
    TBasePointSet set(records, {});
    set.Reserve(reserved);
    std::vector<bool> decisions;
    for (size_t k = 0; k < points.size(); ++k)
        decisions.push_back(set.Serve(static_cast<int32_t>(k)));
    EXPECT_EQ(set.Served(),
              std::count(decisions.begin(), decisions.end(), true));
    return decisions;
}

// The index of the first decision that differs, or -1.
ptrdiff_t FirstDifference(const std::vector<bool>& a,
                          const std::vector<bool>& b) {
    EXPECT_EQ(a.size(), b.size());
    const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return at.first == a.end() ? -1 : at.first - a.begin();
}

// Reserving room changes no decision.
TEST(BasePointSet, ReservingKeepsDecisions) {
    std::mt19937_64 rng(8);
    std::vector<Pt> points;
    for (int i = 0; i < 5000; ++i) {
        points.push_back({static_cast<double>(rng() % 300) * 0.25 +
                              static_cast<double>(rng() % 5) * 0.6E-10,
                          static_cast<double>(rng() % 7)});
    }
    EXPECT_EQ(FirstDifference(SetDecisions(points, 5000), SetDecisions(points)),
              -1);
}

}  // namespace

struct DuplicateCase {
    const char* name;
    std::vector<Pt> texts;
    std::vector<Pt> dims;
    std::vector<std::string> expected;
};

TEST(PlacementRun, ServesEachDistinctBasePointOnce) {
    const std::vector<DuplicateCase> cases = {
        {"identical points", {{10, 20}, {10, 20}}, {}, {"pt 10 20"}},
        {"0.5E-10 apart in x", {{1, 2}, {1 + 0.5E-10, 2}}, {}, {"pt 1 2"}},
        {"2E-10 apart in x",
         {{0, 0}, {2E-10, 0}},
         {},
         {"pt 0 0", "pt 2E-10 0"}},
        {"2E-10 apart in y",
         {{0, 0}, {0, 2E-10}},
         {},
         {"pt 0 0", "pt 0 2E-10"}},
        {"exactly 1E-10 apart: the bound is included",
         {{0, 0}, {1E-10, -1E-10}},
         {},
         {"pt 0 0"}},
        {"not transitive: a, b near a, c near b only",
         {{0, 0}, {0.8E-10, 0}, {1.6E-10, 0}},
         {},
         {"pt 0 0", "pt 1.6E-10 0"}},
        {"compared with every point, not only the last",
         {{1, 1}, {5, 5}, {1, 1}},
         {},
         {"pt 1 1", "pt 5 5"}},
        {"the first of coinciding points is written",
         {{3 + 0.9E-10, 4}, {3, 4}},
         {},
         {"pt 3.00000000009 4"}},
        {"texts before dimensions; shared list",
         {{7, 8}},
         {{1, 1}, {7, 8}, {1, 1}},
         {"pt 7 8", "pt 1 1"}},
        {"zero and minus zero", {{0, 0}, {-0.0, -0.0}}, {}, {"pt 0 0"}},
        {"minus zero first", {{-0.0, -0.0}, {0, 0}}, {}, {"pt 0 0"}},
        {"empty container", {}, {}, {}},
    };
    for (const DuplicateCase& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata g;
        for (Pt p : c.texts) AddText(g, p);
        for (Pt p : c.dims) AddDim(g, p);
        EXPECT_EQ(PlaceAll(g, {}), std::ssize(c.expected));
        EXPECT_EQ(PointLines(g), c.expected);
    }
}

TEST(PlacementRun, MarkerLinesFollowTheChoice) {
    struct Case {
        TPlaceChoice choice;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{0, 4, 3.5, 0}, "pt 10 20"},  // points: shape and scale unused
        {{1, 0, 1, 0}, "pt 10 20 1 0 -1"},
        {{1, 1, 1, 0}, "pt 10 20 1 0 -2"},
        {{1, 6, 2.5, 0}, "pt 10 20 2.5 0 -7"},
        {{1, -1, 1, 0}, "pt 10 20 1 0 0"},  // no shape selected
        {{2, 3, 1, 0}, "pt 10 20 1 0 -4"},  // any stp but 0 draws markers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        TJGdata g;
        AddText(g, {10, 20});
        PlaceAll(g, c.choice);
        EXPECT_EQ(PointLines(g), std::vector<std::string>{c.expected});
    }
}

TEST(PlacementRun, AttributeLinesComeFirstAndBzLeads) {
    TJGdata g;
    g.Zusun = true;
    g.CurLGrp = 10;
    g.CurLay = 3;
    g.CurCol = 5;
    g.WidF = true;
    g.CurWid = 7;
    AddDim(g, {1, 2});
    PlaceAll(g, {0, 0, 1, 12});
    EXPECT_EQ(Lines(g),
              (std::vector<std::string>{"bz", "lgA", "ly3", "lc103", "pn103",
                                        "lt1", "lw0", "pt 1 2"}));

    TJGdata current;  // colour -1 (no selection) is the current colour
    current.CurCol = 5;
    PlaceAll(current, {0, 0, 1, -1});
    EXPECT_EQ(Lines(current),
              (std::vector<std::string>{"lg0", "ly0", "lc5", "pn5", "lt1"}));
}

TEST(PlacementRun, ManyPointsKeepArrayOrderTextsFirst) {
    TJGdata g;
    std::vector<std::string> expected;
    for (int i = 0; i < 200; ++i) {
        AddText(g, {double(i), 0});
        expected.push_back("pt " + std::to_string(i) + " 0");
    }
    for (int i = 0; i < 50; ++i) {
        AddDim(g, {0, double(i + 1)});
        expected.push_back("pt 0 " + std::to_string(i + 1));
    }
    PlaceAll(g, {});
    EXPECT_EQ(PointLines(g), expected);
}

TEST(PlacementRun, ProgressCaptionsEndEachPhase) {
    TJGdata g;
    for (int i = 0; i < 12; ++i) AddText(g, {double(i), 0});
    AddDim(g, {0, 1});
    AddDim(g, {0, 2});
    std::vector<std::u16string> shown;
    // A clock that stands still: only the first and last of a phase show.
    const auto t0 = std::chrono::steady_clock::now();
    TProgressLabel progress(
        [&](const std::u16string& c) { shown.push_back(c); },
        [t0] { return t0; });
    g.S_Init();
    RunPlacement(g, {}, progress);
    EXPECT_EQ(shown,
              (std::vector<std::u16string>{
                  u"文字データ検索中(1／12)", u"文字データ検索中(12／12)",
                  u"寸法図形データ検索中(1／2)", u"寸法図形データ検索中(2／2)",
                  u"ファイル生成中です"}));

    shown.clear();
    TJGdata empty;
    PlaceAll(empty, {});
    TProgressLabel direct([&](const std::u16string& c) { shown.push_back(c); },
                          [t0] { return t0; });
    RunPlacement(empty, {}, direct);
    EXPECT_EQ(shown, std::vector<std::u16string>{u"ファイル生成中です"});
}

TEST(ProgressLabel, RepaintsAtMostEvery50MillisecondsReadingTheClockRarely) {
    constexpr int32_t k = TProgressLabel::kClockSteps;
    constexpr int32_t n = 10 * k;
    // Every entity takes 30 ms / k: between two readings of the clock
    // (every k-th entity) about 30 ms pass.
    const auto perStep =
        std::chrono::nanoseconds(std::chrono::milliseconds(30)) / k;
    auto now = std::chrono::steady_clock::time_point{};
    int32_t reads = 0;
    std::vector<std::u16string> shown;
    TProgressLabel progress(
        [&](const std::u16string& c) { shown.push_back(c); },
        [&] {
            ++reads;
            return now;
        });
    for (int32_t i = 1; i <= n; ++i) {
        progress.Step(u"p", i, n);
        now += perStep;
    }
    const auto caption = [](int32_t i) {
        return u"p(" + IntToText(i) + u"／" + IntToText(n) + u")";
    };
    // The first, then every second reading (60 ms apart), and the last.
    EXPECT_EQ(shown, (std::vector<std::u16string>{
                         caption(1), caption(2 * k), caption(4 * k),
                         caption(6 * k), caption(8 * k), caption(n)}));
    EXPECT_EQ(reads, 1 + n / k);  // the first entity and every k-th
}

// Serving runs decides as serving point by point: empty runs, runs
// shorter and longer than the part whose cells are worked out at once,
// runs that outgrow the table, and single serves between them, over near
// repeats, border straddlers and NaN.
TEST(BasePointSet, ServingRunsDecidesAsPointByPoint) {
    std::vector<Pt> points;
    for (int i = 0; i < 4000; ++i) {
        const double x = (i % 37) * 0.25 + (i % 5 - 2) * 0.6E-10;
        const double y = (i % 41) * 0.5 - std::ldexp(1.0, -25) +
                         (i % 3 - 1) * 0.6E-10;  // on a cell border
        points.push_back({i % 501 == 7 ? std::nan("") : x, y});
    }
    const std::vector<TJwwEntText> records = Records(points);
    TBasePointSet set(records, {});
    std::vector<bool> decisions(points.size(), false);
    const int32_t lengths[] = {0, 1, 2, 15, 16, 17, 255, 256, 600};
    std::vector<const TJwwEntText*> fresh(points.size());
    int32_t k = 0;
    for (size_t r = 0; k < std::ssize(points); ++r) {
        if (r % 3 == 2) {
            decisions[static_cast<size_t>(k)] = set.Serve(k);
            ++k;
            continue;
        }
        const int32_t n = std::min(lengths[r % std::size(lengths)],
                                   static_cast<int32_t>(points.size()) - k);
        const int32_t count = set.ServeRun(k, n, fresh.data());
        for (int32_t j = 0; j < count; ++j) {
            const ptrdiff_t at = fresh[j] - records.data();
            ASSERT_GE(at, k);
            ASSERT_LT(at, k + n);
            if (j > 0) {
                ASSERT_GT(fresh[j], fresh[j - 1]);
            }
            decisions[static_cast<size_t>(at)] = true;
        }
        k += n;
    }
    const std::vector<bool> scanned = ScanDecisions(points);
    EXPECT_EQ(FirstDifference(decisions, scanned), -1);
    EXPECT_EQ(set.Served(), std::count(scanned.begin(), scanned.end(), true));
}

// Points of one cell share their hash, tag included: the set must look
// past a slot whose tag matches but whose point does not, also after the
// table has grown and its slots were placed again.
TEST(BasePointSet, SameCellPointsAndGrowthPastTheLoadLimit) {
    // Five distinct points in the cell at the origin (cells are many
    // tolerances wide), their near repeats, then points of other cells far
    // past the smallest table's half (512 slots), then the repeats again.
    std::vector<Pt> points;
    const double inCell[] = {1E-11, 2.2E-10, 4.4E-10, 6.6E-10, 8.8E-10};
    for (double x : inCell) points.push_back({x, 1E-11});
    for (double x : inCell) points.push_back({x + 0.9E-10, 1E-11});
    for (int i = 0; i < 3000; ++i) points.push_back({1 + i * 0.5, -1.0 * i});
    for (double x : inCell) points.push_back({x - 0.9E-10, 1E-11});
    for (int i = 0; i < 3000; ++i) points.push_back({1 + i * 0.5, -1.0 * i});

    const std::vector<bool> decisions = SetDecisions(points);
    EXPECT_EQ(FirstDifference(decisions, ScanDecisions(points)), -1);
    EXPECT_EQ(std::count(decisions.begin(), decisions.end(), true), 5 + 3000);

    // Cleared, nothing is served any more, and serving starts afresh.
    const std::vector<TJwwEntText> records = Records(points);
    TBasePointSet set(records, {});
    for (int32_t k = 0; k < 10; ++k) set.Serve(k);
    EXPECT_TRUE(set.Contains(inCell[0], 1E-11));
    set.Clear();
    EXPECT_EQ(set.Served(), 0);
    EXPECT_FALSE(set.Contains(inCell[0], 1E-11));
    EXPECT_TRUE(set.Serve(0));
}

// Texts first, then the dimensions' texts, as one list of points; the
// coordinates are read from the records themselves.
TEST(BasePointSet, NumbersTextsThenDimensions) {
    const std::vector<TJwwEntText> texts = Records({{1, 2}, {3, 4}});
    std::vector<TJwwEntDim> dims(2);
    dims[0].lin.x1 = 3;  // the dimension's own line is not its point
    dims[0].lin.y1 = 4;
    dims[0].txt.x1 = 5;
    dims[1].txt.x1 = 3;
    dims[1].txt.y1 = 4;
    TBasePointSet set(texts, dims);
    EXPECT_EQ(&set.Point(1), &texts[1]);
    EXPECT_EQ(&set.Point(3), &dims[1].txt);
    EXPECT_TRUE(set.Serve(0));
    EXPECT_TRUE(set.Serve(2));   // (5, 0)
    EXPECT_TRUE(set.Serve(1));   // (3, 4)
    EXPECT_FALSE(set.Serve(3));  // (3, 4) again, from a dimension
    EXPECT_EQ(set.Served(), 3);
}

// The served/not-served decision of a literal scan over all served points.
TEST(BasePointSet, AgreesWithLiteralScanOnRandomNearDuplicates) {
    std::mt19937_64 rng(327);
    std::uniform_int_distribution<int> centre(0, 399);
    std::uniform_int_distribution<int> jitter(-3, 3);
    std::uniform_int_distribution<int> kind(0, 999);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    std::vector<Pt> points;
    for (int i = 0; i < 100000; ++i) {
        const int c = centre(rng);
        // Centres on a coarse grid, some far out where the spacing of
        // doubles exceeds the tolerance, some straddling zero.
        double x = (c % 50) * 0.37 - 9.0;
        double y = (c / 50) * 0.41 - 8.0;
        if (c % 97 == 0) x = 3.0E7 + c;
        if (c % 89 == 0) x = 0.0;
        // Offsets of multiples of 0.5E-10: matches, misses, chains, bounds.
        x += jitter(rng) * 0.5E-10;
        y += jitter(rng) * 0.5E-10;
        const int k = kind(rng);
        if (c % 89 == 0 && k % 2 == 1) x = -x;  // minus zero among them
        if (k == 0) x = nan;
        if (k == 1) y = -inf;
        points.push_back({x, y});
    }

    const std::vector<bool> scanned = ScanDecisions(points);
    EXPECT_EQ(FirstDifference(SetDecisions(points), scanned), -1);
    // Near-duplicates really occurred, and so did several points per centre.
    const auto served = std::count(scanned.begin(), scanned.end(), true);
    EXPECT_LT(served, std::ssize(points) / 2);
    EXPECT_GT(served, 2000);
}

// Matches across the borders of the set's cells, whatever their width: the
// points sit around multiples of 2^-m for many m, a fraction of the
// tolerance to either side on both axes, and the set must decide as a
// literal scan does.
TEST(BasePointSet, AgreesWithLiteralScanAcrossCellBorders) {
    const double offsets[] = {-1.1E-10, -1E-10,  -0.6E-10, -0.3E-10, 0.0,
                              0.3E-10,  0.6E-10, 1E-10,    1.1E-10};
    std::vector<Pt> points;
    for (int m = 8; m <= 34; ++m) {
        const double corner = std::ldexp(3.0, -m);  // a border at every m
        for (double dx : offsets) {
            for (double dy : offsets) {
                points.push_back({corner + dx, -corner + dy});
            }
        }
    }
    std::mt19937_64 rng(2026);
    std::shuffle(points.begin(), points.end(), rng);
    EXPECT_EQ(FirstDifference(SetDecisions(points), ScanDecisions(points)), -1);
}

// Far out, where doubles are spaced wider than the tolerance, the set keys
// its cells differently: points there match only their equals, and points
// at the border of that range still match their neighbours within it.
// Served in any order, the set decides as a literal scan over the same
// order does.
TEST(BasePointSet, AgreesWithLiteralScanFarOutAndInAnyOrder) {
    const double border = std::ldexp(1.0, 34);
    const double centres[] = {border, -border, std::nextafter(border, 0.0),
                              1E15, -1E300, 12.5, 0.0};
    std::vector<Pt> points;
    for (double c : centres) {
        const double near[] = {c, std::nextafter(c, HUGE_VAL),
                               std::nextafter(c, -HUGE_VAL), c + 0.9E-10,
                               c - 1.1E-10};
        for (double x : near) {
            for (double y : near) {
                points.push_back({x, y});
                points.push_back({y, -x});
            }
        }
    }
    points.insert(points.end(), points.begin(), points.end());  // repeats
    std::mt19937_64 rng(34);
    for (int round = 0; round < 3; ++round) {
        std::vector<int32_t> order(points.size());
        for (size_t k = 0; k < order.size(); ++k)
            order[k] = static_cast<int32_t>(k);
        if (round > 0) std::shuffle(order.begin(), order.end(), rng);
        const std::vector<TJwwEntText> records = Records(points);
        TBasePointSet set(records, {});
        std::vector<Pt> inOrder;
        std::vector<bool> decisions;
        for (const int32_t k : order) {
            inOrder.push_back(points[static_cast<size_t>(k)]);
            decisions.push_back(set.Serve(k));
        }
        EXPECT_EQ(FirstDifference(decisions, ScanDecisions(inOrder)), -1)
            << "round " << round;
    }
}

namespace {

// A drawing of n texts, every seventh on the base point of the one before.
void AddManyTexts(TJGdata& g, int n) {
    for (int i = 0; i < n; ++i) {
        const int k = i % 7 == 6 ? i - 1 : i;
        AddText(g, {k * 0.25 - 500, 1000.5 - k * 0.125});
    }
}

// The answer's bytes as a producer writes them, each block as it comes;
// a sink that takes `blocks` blocks and refuses the next.
std::string Produce(const plat::ByteProducer& producer, bool& whole,
                    size_t blocks = SIZE_MAX) {
    std::string out;
    whole = producer([&](std::string_view block) {
        if (blocks-- == 0) return false;
        out.append(block);
        return true;
    });
    return out;
}

}  // namespace

TEST(PlacementAnswer, StreamsTheBytesOfTheWholeAnswerAndRunsAnewEachCall) {
    // Many drains and three blocks of the encoder (about 20 bytes a
    // point): exactly the bytes of the run whose whole answer is encoded
    // at the end, on every call.
    constexpr int kTexts = 10 * kDrainLines + 5 * 7 + 3;
    for (const bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "code page");
        TJGdata whole;
        whole.MojiCode = utf8;
        whole.Zusun = true;
        AddManyTexts(whole, kTexts);
        const int32_t expectedPlaced = PlaceAll(whole, {});
        std::string expected;
        ASSERT_TRUE(jww::WriteAnswer(whole, [&](std::string_view block) {
            expected.append(block);
            return true;
        }));

        TJGdata g;
        g.MojiCode = utf8;
        g.Zusun = true;
        AddManyTexts(g, kTexts);
        TProgressLabel progress = NoProgress();
        int32_t placed = -1;
        const plat::ByteProducer answer =
            PlacementAnswer(g, {}, progress, placed);
        for (int call = 0; call < 2; ++call) {
            bool ok = false;
            EXPECT_EQ(Produce(answer, ok), expected) << "call " << call;
            EXPECT_TRUE(ok);
            EXPECT_EQ(placed, expectedPlaced);
        }
        EXPECT_EQ(expectedPlaced, kTexts - kTexts / 7);
    }
}

TEST(PlacementAnswer, ARefusedBlockStopsTheRun) {
    TJGdata g;
    AddManyTexts(g, 40 * kDrainLines);
    TProgressLabel progress = NoProgress();
    int32_t placed = -1;
    bool ok = true;
    const std::string out =
        Produce(PlacementAnswer(g, {}, progress, placed), ok, 1);
    EXPECT_FALSE(ok);
    // The run ended at the drain whose lines filled the refused block.
    EXPECT_GT(placed, 0);
    EXPECT_LT(placed, 10 * kDrainLines);
    EXPECT_EQ(out.substr(0, 5), "lg0\r\n");
}
