// The served base points of one placement run, with a fast duplicate test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "JwwGaibu/JwwGaibu.h"

// Two base points are the same when both coordinates differ by at most
// this much (the bound included).
inline constexpr double kBasePointTolerance = 1E-10;

// The base points of a run are those of its texts, then of its dimensions'
// texts: point k is texts[k]'s start (x1, y1) below texts.size(), else that
// of dims[k - texts.size()].txt. The set serves points by that number and
// answers "is any served point within the tolerance?" with exactly the
// result of a scan over all of them, in expected constant time: a hash grid
// whose cells are hundreds of tolerances wide, so that the box around a
// point touches at most two cells per axis, nearly always one. It holds no
// copy of the points: their coordinates are read from the records when
// compared.
class TBasePointSet {
public:
    TBasePointSet(std::span<const TJwwEntText> texts,
                  std::span<const TJwwEntDim> dims);

    // True when a served point lies within the tolerance of (x, y).
    bool Contains(double x, double y) const;
    // Serves point k unless a point within the tolerance was served
    // before; true when it was new (and is now served).
    bool Serve(int32_t k);
    // Serves points first .. first + n - 1 in their order, as Serve does
    // each, and writes the records of those that were new to fresh (room
    // for n), in that order; returns how many were. Room for the run is
    // made at once, and the cells of kRun points are worked out and their
    // slots fetched before the first of them is served, so that serving
    // need not wait for memory.
    int32_t ServeRun(int32_t first, int32_t n, const TJwwEntText** fresh);
    // The number of points served.
    int32_t Served() const { return served_; }
    // Room for n served points without growing.
    void Reserve(size_t n);
    // How many points of a run have their cells worked out at once.
    static constexpr int32_t kRun = 256;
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
    // use); the tag (the hash's lower half) spares most looks at the
    // records of points of other cells.
    struct Slot {
        uint32_t entry;  // 1 + k of the point; 0: slot unused
        uint32_t tag;
    };
    // The table comes zeroed from the system: fresh memory needs no
    // filling.
    struct FreeSlots {
        FreeSlots() : count(0) {}
        explicit FreeSlots(size_t n) : count(n) {}
        void operator()(Slot* slots) const;
        size_t count;  // the table's slots
    };
    // The cells that the box of reach around a point touches: x0 == x1
    // and y0 == y1, the usual case, is one cell, the point's own.
    struct Cells {
        int64_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    };

    static Slot SlotOf(int32_t k, uint64_t hash);
    bool Probe(uint64_t hash, double x, double y, size_t& end) const;
    bool Near(const Cells& cells, double x, double y, size_t& end) const;
    bool ServeOneCell(int32_t k, const TJwwEntText& p, uint64_t hash);
    bool ServeAnyCells(int32_t k);
    void Index(int32_t k, uint64_t hash);
    void Grow(size_t slots);
    size_t Home(uint64_t hash) const { return hash >> shift_; }

    std::span<const TJwwEntText> texts_;
    std::span<const TJwwEntDim> dims_;
    std::unique_ptr<Slot[], FreeSlots> slots_;
    size_t slotCount_ = 0;  // a power of two, or 0 before the first Grow
    size_t mask_ = 0;       // slotCount_ - 1
    int shift_ = 64;      // a hash's home slot is its top bits
    size_t used_ = 0;     // slots in use
    int32_t served_ = 0;  // points served, those never indexed included
};
