// A generated file is what the host writes: the reader takes every entity
// the generator counted, in both encodings, and the base points fall into
// as many served points as the generator promised.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Generator.h"
#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/MyFunc.h"
#include "MyFunc/Utf.h"

namespace {

// The generator's own counts beside the container read from the same bytes, so that a test can
// compare the two.
struct Read {
    jwgen::Stats stats;
    TJGdata g;
};

// Generates into memory, goes through a real file because the reader opens a path, and fills the
// caller's `r` in place.
void ReadGenerated(const jwgen::Options& o, Read& r) {
    std::string bytes;
    r.stats = jwgen::Generate(o, bytes);
    // The hash of the contents in the name keeps files generated from different options apart.
    const auto path =
        std::filesystem::temp_directory_path() /
        ("k327-jwgen-test-" + std::to_string(std::hash<std::string>{}(bytes)) +
         ".txt");
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // reader opens the file. Binary mode keeps the CR LF pairs as generated.
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    r.g.OpenTempFile(jww::Utf8ToUtf16(path.string()));
    std::filesystem::remove(path);
}

// The served-point rule, literally: a scan over every point served before.
int64_t ServedPoints(const TJGdata& g) {
    // Holds only the first point of each group; a point that matches one is dropped, so later
    // points are compared with the first, not with its repeats.
    std::vector<std::pair<double, double>> served;
    auto serve = [&](double x, double y) {
        for (const auto& [sx, sy] : served) {
            if (std::fabs(sx - x) <= 1E-10 && std::fabs(sy - y) <= 1E-10) {
                return;
            }
        }
        served.emplace_back(x, y);
    };
    for (int32_t i = 0; i < g.EntTextN; ++i) {
        serve(g.EntText[i].x1, g.EntText[i].y1);
    }
    // Dimensions come after all texts here, although the file mixes them. The count does not
    // depend on that order, as two repeats of one point differ by at most 8e-11 per coordinate.
    for (int32_t i = 0; i < g.EntDimN; ++i) {
        serve(g.EntDim[i].txt.x1, g.EntDim[i].txt.y1);
    }
    return std::ssize(served);
}

TEST(GeneratedFile, ReaderTakesEveryEntityTheGeneratorCounted) {
    for (const auto encoding :
         {jwgen::Encoding::Cp932, jwgen::Encoding::Utf8Bom}) {
        jwgen::Options o;
        o.entities = 3000;
        o.mix = jwgen::Mix::Mixed;
        o.encoding = encoding;
        Read r;
        ReadGenerated(o, r);
        const jwgen::Stats& s = r.stats;
        const TJGdata& g = r.g;
        EXPECT_EQ(g.MojiCode, encoding == jwgen::Encoding::Utf8Bom);
        EXPECT_EQ(g.EntN, s.entities());
        EXPECT_EQ(g.EntLineN, s.lines);
        EXPECT_EQ(g.EntTextN, s.texts);
        EXPECT_EQ(g.EntDimN, s.dims);
        EXPECT_EQ(g.EntCircN, s.circles);
        EXPECT_EQ(g.EntArcN, s.arcs);
        EXPECT_EQ(g.EntPntN, s.points);
        EXPECT_EQ(g.EntMarkN, s.marks);
        EXPECT_EQ(g.EntBlkN, s.blocks);
        // The generator counts all solids together, while the reader keeps seven separate counts.
        EXPECT_EQ(g.EntSld2N + g.EntSld3N + g.EntSld4N + g.EntSldCN +
                      g.EntSldEN + g.EntSldON + g.EntSldGN,
                  s.solids);
        int32_t curves = 0;
        // The highest curve number on a line is taken as the number of curves, which holds when
        // curves are numbered from 1 without gaps.
        for (int32_t i = 0; i < g.EntLineN; ++i) {
            curves = std::max(curves, g.EntLine[i].CrvNo);
        }
        EXPECT_EQ(curves, s.curves);
        // The header's current settings and a Japanese text came through.
        EXPECT_EQ(g.CurLGrp, 2);
        // The entities' own ly lines follow later in the file and must not replace the setting
        // from the header.
        EXPECT_EQ(g.CurLay, 5);
        EXPECT_EQ(g.CurFont, u"ＭＳ ゴシック");
        EXPECT_TRUE(g.Zusun);
        // About 1900 picks make up 3000 entities, a quarter of them texts, and this word is one of
        // twenty, so it turns up many times.
        bool japanese = false;
        for (int32_t i = 0; i < g.EntTextN; ++i) {
            japanese = japanese || g.EntText[i].st == u"天井高 ＣＨ＝２５００";
        }
        EXPECT_TRUE(japanese);
    }
}

TEST(GeneratedFile, BasePointsServeAsManyPointsAsPromised) {
    struct Case {
        jwgen::Mix mix;
        int64_t distinct;
        double dup, near;
    };
    // In order: all points fresh, 40 points repeated exactly, exact and near repeats mixed, and
    // repeats shared between texts and dimensions.
    const Case cases[] = {
        {jwgen::Mix::Texts, 0, 0.0, 0.0},
        {jwgen::Mix::Texts, 40, 0.0, 0.0},
        {jwgen::Mix::Texts, 0, 0.2, 0.4},
        {jwgen::Mix::Mixed, 0, 0.1, 0.4},
    };
    for (const Case& c : cases) {
        jwgen::Options o;
        o.entities = 2000;
        o.mix = c.mix;
        o.distinct = c.distinct;
        o.dupShare = c.dup;
        o.nearShare = c.near;
        Read r;
        ReadGenerated(o, r);
        SCOPED_TRACE(testing::Message()
                     << "distinct " << c.distinct << " near " << c.near);
        EXPECT_EQ(ServedPoints(r.g), r.stats.distinctBasePoints);
    }
}

}  // namespace
