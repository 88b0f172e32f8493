// What must hold of a container after reading any input whatever.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "JwwGaibu/JwwGaibu.h"
#include "fuzz/FuzzCheck.h"

namespace fuzz {

// A count within its array, and the array grown in whole blocks of 1000
// (released while empty).
template <class T>
void CheckBlock(int32_t count, const std::vector<T>& array) {
    FUZZ_CHECK(count >= 0);
    const size_t n = static_cast<size_t>(count);
    FUZZ_CHECK(array.size() == (n + 999) / 1000 * 1000);
}

inline bool InLayerRange(int32_t v) { return v >= 0 && v <= 15; }

// Texts come from one line: no line break and no NUL inside.
inline bool OneLine(const std::u16string& s) {
    return s.find_first_of(std::u16string_view(u"\r\n\0", 3)) ==
           std::u16string::npos;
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
    const auto each = [&f](int32_t count, const auto& array) {
        for (int32_t i = 0; i < count; ++i)
            f(array[static_cast<size_t>(i)].att);
    };
    each(g.EntLineN, g.EntLine);
    each(g.EntCircN, g.EntCirc);
    each(g.EntArcN, g.EntArc);
    each(g.EntTextN, g.EntText);
    each(g.EntPntN, g.EntPnt);
    each(g.EntMarkN, g.EntMark);
    each(g.EntDimN, g.EntDim);
    each(g.EntBlkN, g.EntBlk);
    each(g.EntSld2N, g.EntSld2);
    each(g.EntSld3N, g.EntSld3);
    each(g.EntSld4N, g.EntSld4);
    each(g.EntSldCN, g.EntSldC);
    each(g.EntSldEN, g.EntSldE);
    each(g.EntSldON, g.EntSldO);
    each(g.EntSldGN, g.EntSldG);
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
    CheckBlock(g.EntLineN, g.EntLine);
    CheckBlock(g.EntCircN, g.EntCirc);
    CheckBlock(g.EntArcN, g.EntArc);
    CheckBlock(g.EntTextN, g.EntText);
    CheckBlock(g.EntPntN, g.EntPnt);
    CheckBlock(g.EntMarkN, g.EntMark);
    CheckBlock(g.EntDimN, g.EntDim);
    CheckBlock(g.EntBlkN, g.EntBlk);
    CheckBlock(g.EntSld2N, g.EntSld2);
    CheckBlock(g.EntSld3N, g.EntSld3);
    CheckBlock(g.EntSld4N, g.EntSld4);
    CheckBlock(g.EntSldCN, g.EntSldC);
    CheckBlock(g.EntSldEN, g.EntSldE);
    CheckBlock(g.EntSldON, g.EntSldO);
    CheckBlock(g.EntSldGN, g.EntSldG);
    const int32_t counts[16] = {0,          g.EntLineN, g.EntCircN, g.EntArcN,
                                g.EntTextN, g.EntPntN,  g.EntMarkN, g.EntDimN,
                                g.EntBlkN,  g.EntSld2N, g.EntSld3N, g.EntSld4N,
                                g.EntSldCN, g.EntSldEN, g.EntSldON, g.EntSldGN};
    int32_t seen[16] = {};
    for (int32_t i = 0; i < g.EntN; ++i) {
        const TJwwEntNo e = g.EntNo[static_cast<size_t>(i)];
        FUZZ_CHECK(e.yn >= 1 && e.yn <= 15);
        // Each kind's entries name its elements in order: 0, 1, 2, ...
        FUZZ_CHECK(e.no == seen[e.yn]);
        ++seen[e.yn];
    }
    for (int k = 1; k <= 15; ++k) FUZZ_CHECK(seen[k] == counts[k]);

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
    return a.EntN == b.EntN && a.EntNo == b.EntNo &&
           CurvesRenumbered(a) == CurvesRenumbered(b) &&
           a.EntCirc == b.EntCirc && a.EntArc == b.EntArc &&
           a.EntText == b.EntText && a.EntPnt == b.EntPnt &&
           a.EntMark == b.EntMark && a.EntDim == b.EntDim &&
           a.EntBlk == b.EntBlk && a.EntSld2 == b.EntSld2 &&
           a.EntSld3 == b.EntSld3 && a.EntSld4 == b.EntSld4 &&
           a.EntSldC == b.EntSldC && a.EntSldE == b.EntSldE &&
           a.EntSldO == b.EntSldO && a.EntSldG == b.EntSldG;
}

}  // namespace fuzz
