// A seeded generator of exchange files as the host writes them: header,
// layer table and current settings, then N entities of a chosen mix.
// The same options give the same bytes on every platform.
#pragma once

#include <cstdint>
#include <string>

namespace jwgen {

enum class Mix {
    Texts,  // only "ch"-family text lines
    Mixed,  // lines, curves, texts, dimensions, circles, arcs, points,
            // markers, solids and blocks
};

enum class Encoding {
    Cp932,    // no byte-order mark, Japanese in the legacy code page
    Utf8Bom,  // EF BB BF, then UTF-8
};

struct Options {
    uint64_t seed = 1;
    int64_t entities = 1000;
    Mix mix = Mix::Texts;
    Encoding encoding = Encoding::Cp932;
    // Base points of texts and dimension texts. With `distinct` > 0 only
    // that many distinct points exist: the first `distinct` base points are
    // fresh, every later one repeats one of them exactly. With `distinct`
    // 0, each base point is fresh unless it falls in the shares below.
    int64_t distinct = 0;
    double dupShare = 0.0;   // exact repeats of an earlier fresh point
    double nearShare = 0.0;  // within 4e-11 per coordinate of one
    bool zusun = true;       // the "bz" header line
    bool operator==(const Options&) const = default;
};

// What the file holds, counted as the reader will count it.
struct Stats {
    int64_t lines = 0;  // straight lines, curve lines included
    int64_t curves = 0;
    int64_t texts = 0;
    int64_t dims = 0;
    int64_t circles = 0;
    int64_t arcs = 0;
    int64_t points = 0;
    int64_t marks = 0;
    int64_t solids = 0;
    int64_t blocks = 0;
    // Base points the placement run serves: fresh points lie at least
    // 1e-3 apart, repeats within 1e-10 of their fresh point.
    int64_t distinctBasePoints = 0;
    int64_t entities() const {
        return lines + texts + dims + circles + arcs + points + marks + solids +
               blocks;
    }
};

// Appends the file's bytes to out.
Stats Generate(const Options& options, std::string& out);

}  // namespace jwgen
