// What must hold of a container after reading any input whatever.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "JwwGaibu/EntityKinds.h"
#include "JwwGaibu/JwwGaibu.h"
#include "JwwGaibu/JwwInternal.h"
#include "fuzz/FuzzCheck.h"

namespace fuzz {

// A count within its array, and the array grown in whole blocks of 1000
// (released while empty).
template <class T>
void CheckBlock(int32_t count, const std::vector<T>& array) {
    FUZZ_CHECK(count >= 0);
    const size_t n = static_cast<size_t>(count);
    FUZZ_CHECK(array.size() == jww::GrowthStep(n));
}

inline bool InLayerRange(int32_t v) { return v >= 0 && v <= 15; }

// Texts come from one line: no line break and no NUL inside.
inline bool OneLine(std::u16string_view s) {
    return s.find_first_of(std::u16string_view(u"\r\n\0", 3)) ==
           std::u16string_view::npos;
}

inline void CheckAttr(const TJwwEntAttr& a) {
    FUZZ_CHECK(InLayerRange(a.LGrp));
    FUZZ_CHECK(InLayerRange(a.Lay));
    FUZZ_CHECK(a.Attr >= 0 && a.Attr <= 31);  // the bits of z1 ... z5
}

inline void CheckText(const TJwwEntText& t) {
    FUZZ_CHECK(t.no >= 0 && t.no <= 9);
    FUZZ_CHECK(t.cc >= 0 && t.cc <= 8);
    FUZZ_CHECK(OneLine(t.st));
    FUZZ_CHECK(OneLine(t.fo));
}

// Calls f with the own attributes of every entity held.
template <class F>
void ForEachAttr(const TJGdata& g, F&& f) {
    jww::ForEachKind([&](const auto& kind) {
        const auto& array = g.*kind.array;
        for (int32_t i = 0; i < g.*kind.count; ++i)
            f(array[static_cast<size_t>(i)].att);
    });
}

// The invariants of a container that the reader filled.
inline void CheckReadContainer(const TJGdata& g) {
    // Fixed tables keep their lengths.
    FUZZ_CHECK(g.LGrpScale.size() == 16);
    FUZZ_CHECK(g.Mojisyu.size() == 11);
    FUZZ_CHECK(g.RGB.size() == 357);
    FUZZ_CHECK(g.IPoints.size() == 100);
    FUZZ_CHECK(g.LGrpStat.size() == 16 && g.LGrpName.size() == 16);
    FUZZ_CHECK(g.LayStat.size() == 256 && g.LayName.size() == 256);
    FUZZ_CHECK(!g.IPoints[0].flg);
    FUZZ_CHECK(g.IPointN >= 0);
    FUZZ_CHECK(InLayerRange(g.CurLGrp) && InLayerRange(g.CurLay));
    FUZZ_CHECK(OneLine(g.ZumenFile) && OneLine(g.CurFont));

    // Every kind grows in blocks; the index counts every entity once.
    CheckBlock(g.EntN, g.EntNo);
    int32_t counts[jww::kKindCount + 1] = {};  // by kind code
    jww::ForEachKind([&](const auto& kind) {
        CheckBlock(g.*kind.count, g.*kind.array);
        counts[kind.code] = g.*kind.count;
    });
    int32_t seen[jww::kKindCount + 1] = {};
    for (int32_t i = 0; i < g.EntN; ++i) {
        const TJwwEntNo e = g.EntNo[static_cast<size_t>(i)];
        FUZZ_CHECK(e.yn >= 1 && e.yn <= jww::kKindCount);
        // Each kind's entries name its elements in order: 0, 1, 2, ...
        FUZZ_CHECK(e.no == seen[e.yn]);
        ++seen[e.yn];
    }
    for (int k = 1; k <= jww::kKindCount; ++k) FUZZ_CHECK(seen[k] == counts[k]);

    // The writer sent nothing while reading.
    FUZZ_CHECK(g.t_MemN == 0 && g.t_Mem.empty());

    ForEachAttr(g, CheckAttr);
    for (int32_t i = 0; i < g.EntLineN; ++i)
        FUZZ_CHECK(g.EntLine[static_cast<size_t>(i)].CrvNo >= 0);
    for (int32_t i = 0; i < g.EntTextN; ++i)
        CheckText(g.EntText[static_cast<size_t>(i)]);
    for (int32_t i = 0; i < g.EntDimN; ++i) {
        const TJwwEntDim& d = g.EntDim[static_cast<size_t>(i)];
        FUZZ_CHECK(d.lin.CrvNo == 0 && d.txt.no == 2);
        CheckAttr(d.lin.att);
        CheckAttr(d.txt.att);
        CheckText(d.txt);
    }
    for (int32_t i = 0; i < g.EntBlkN; ++i)
        FUZZ_CHECK(OneLine(g.EntBlk[static_cast<size_t>(i)].nam));
}

// The lines with their curves numbered 1, 2, ... in the order in which
// they first occur: a curve number only tells which lines belong together.
inline std::vector<TJwwEntLine> CurvesRenumbered(const TJGdata& g) {
    std::vector<TJwwEntLine> lines(g.EntLine.begin(),
                                   g.EntLine.begin() + g.EntLineN);
    std::vector<std::pair<int32_t, int32_t>> seen;  // (old, new)
    for (TJwwEntLine& l : lines) {
        if (l.CrvNo <= 0) continue;
        int32_t renumbered = 0;
        for (const auto& [from, to] : seen)
            if (from == l.CrvNo) renumbered = to;
        if (renumbered == 0) {
            renumbered = static_cast<int32_t>(seen.size()) + 1;
            seen.emplace_back(l.CrvNo, renumbered);
        }
        l.CrvNo = renumbered;
    }
    return lines;
}

// Whether two containers hold the same entities, attributes included, and
// the same lines in the same curves.
inline bool SameEntities(const TJGdata& a, const TJGdata& b) {
    if (a.EntN != b.EntN || a.EntNo != b.EntNo ||
        CurvesRenumbered(a) != CurvesRenumbered(b))
        return false;
    bool same = true;
    jww::ForEachKind([&](const auto& kind) {
        if (kind.code != JwwKind::Line)  // compared above, curves renumbered
            same = same && a.*kind.array == b.*kind.array;
    });
    return same;
}

}  // namespace fuzz
