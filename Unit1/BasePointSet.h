// The served base points of one placement run, with a fast duplicate test.
#pragma once

#include <cstdint>
#include <vector>

#include "MyFunc/MyFunc.h"

// Two base points are the same when both coordinates differ by at most
// this much (the bound included).
inline constexpr double kBasePointTolerance = 1E-10;

// Holds the points in the order they were served (pnt/pnn, growing by 100
// elements) and answers "is any served point within the tolerance?" with
// the result of a scan over all of them, in expected constant time: a hash
// grid of cells far wider than the tolerance, so that a query nearly
// always looks into one cell, and never into more than four.
class TBasePointSet {
public:
    std::vector<T1pField> pnt;
    int32_t pnn = 0;

    // True when a served point lies within the tolerance of (x, y).
    bool Contains(double x, double y) const;
    // Serves (x, y): appends it to pnt and indexes it.
    void Add(double x, double y);
    // Contains, else Add; true when the point was new.
    bool Serve(double x, double y);
    // Forgets every point and releases the memory.
    void Clear();

private:
    struct Cell {
        double kx, ky;
    };
    // One slot of the open-addressing table: a cell's hash and the newest
    // point in it (-1: empty). Cells whose hashes collide share a chain,
    // which costs time, never correctness: every candidate is tested.
    struct Slot {
        uint32_t hash;
        int32_t head;
    };

    static Cell CellOf(double x, double y);
    static uint32_t HashOf(Cell c);
    static bool Near(const T1pField& p, double x, double y);
    // The slot of the cell with this hash, or the empty slot it would take.
    size_t SlotOf(uint32_t hash) const;
    bool CellHolds(Cell c, double x, double y) const;
    void Grow();

    std::vector<Slot> slots_;  // size a power of two, at most half full
    size_t used_ = 0;
    std::vector<int32_t> next_;  // next older point in the same chain
};
