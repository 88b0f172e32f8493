// The served base points of one placement run, with a fast duplicate test.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "JwwGaibu/JwwGaibu.h"

// Two base points are the same when both coordinates differ by at most
// this much (the bound included).
inline constexpr double kBasePointTolerance = 1E-10;

// The base points of a run are those of its texts, then of its dimensions'
// texts: point k is texts[k]'s start (x1, y1) below texts.size(), else that
// of dims[k - texts.size()].txt. The set serves points by that number and
// answers "is any served point within the tolerance?" with exactly the
// result of a scan over all of them, in expected constant time: a hash grid
// whose cells are several tolerances wide, so that the box around a point
// touches at most two cells per axis, mostly one. It holds no copy of the
// points: their coordinates are read from the records when compared.
class TBasePointSet {
public:
    TBasePointSet(std::span<const TJwwEntText> texts,
                  std::span<const TJwwEntDim> dims);

    // True when a served point lies within the tolerance of (x, y).
    bool Contains(double x, double y) const;
    // Serves point k unless a point within the tolerance was served
    // before; true when it was new (and is now served).
    bool Serve(int32_t k);
    // The number of points served.
    int32_t Served() const { return served_; }
    // Room for n served points without growing.
    void Reserve(size_t n);
    // How many points ahead of the one served Prefetch is best called.
    static constexpr int32_t kAhead = 16;
    // Starts loading the slots of point k into the cache, so that a later
    // Serve of it need not wait for memory; what it works out on the way
    // is kept for that Serve.
    void Prefetch(int32_t k);
    // Forgets the served points and releases the table.
    void Clear();
    // The record whose start (x1, y1) is point k.
    const TJwwEntText& Point(int32_t k) const {
        const auto i = static_cast<size_t>(k);
        return i < texts_.size() ? texts_[i] : dims_[i - texts_.size()].txt;
    }

private:
    // One slot per indexed point, placed by its cell's hash (open
    // addressing, linear probing, a power of two of them, at most half in
    // use); the tag (the hash's upper half) spares most looks at the
    // records of points of other cells.
    struct Slot {
        int32_t point = -1;  // k of the point; -1: slot unused
        uint32_t tag = 0;
    };
    // Where to look for point k: the cells that the box of reach around it
    // touches (x0 == x1 and y0 == y1, the usual case, is one cell, the
    // point's own) and the first cell's hash.
    struct Look {
        int32_t k = -1;
        double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        uint64_t hash = 0;
    };

    static Look LookAt(int32_t k, double x, double y);
    bool Probe(uint64_t hash, double x, double y, size_t& end) const;
    bool Near(const Look& look, double x, double y, size_t& end) const;
    void Index(int32_t k, uint64_t hash);
    void Grow(size_t slots);

    std::span<const TJwwEntText> texts_;
    std::span<const TJwwEntDim> dims_;
    std::vector<Slot> slots_;
    size_t used_ = 0;     // slots in use
    int32_t served_ = 0;  // points served, those never indexed included
    // Prefetch's looks by k modulo their number, room for those of the
    // points up to kAhead ahead of the one served and of that one.
    std::array<Look, 2 * kAhead> ahead_;
};
