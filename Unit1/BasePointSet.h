// The served base points of one placement run, with a fast duplicate test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "MyFunc/MyFunc.h"

// Two base points are the same when both coordinates differ by at most
// this much (the bound included).
inline constexpr double kBasePointTolerance = 1E-10;

// Holds the points in the order they were served (pnt/pnn, growing by 100
// elements) and answers "is any served point within the tolerance?" with
// exactly the result of a scan over all of them, in expected constant time:
// a hash grid whose cells are several tolerances wide, so that the box
// around a point touches at most two cells per axis, mostly one.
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
    void Clear();
    // Room for n points without growing (the length of pnt still grows
    // in steps of 100).
    void Reserve(size_t n);
    // Starts loading the table's slots for (x, y) into the cache, so that
    // a later Serve of that point need not wait for memory.
    void Prefetch(double x, double y) const;

private:
    // One slot per indexed point, placed by its cell's hash (open
    // addressing, linear probing); the tag (other bits of the hash)
    // spares most looks at points of other cells.
    struct Slot {
        int32_t point = -1;  // index into pnt; -1: slot unused
        uint32_t tag = 0;
    };

    bool CellContains(double kx, double ky, double x, double y) const;
    void Grow(size_t slots);

    std::vector<Slot> slots_;  // at most three quarters in use
    size_t used_ = 0;
};
