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

private:
    struct Slot {
        double kx = 0, ky = 0;  // the cell
        int32_t head = -1;      // its newest point; -1: slot unused
    };

    bool CellContains(double kx, double ky, double x, double y) const;
    size_t FindSlot(double kx, double ky) const;
    void Grow();

    std::vector<Slot> slots_;  // open addressing, power-of-two size
    size_t used_ = 0;
    std::vector<int32_t> next_;  // per point: the next older in its cell
};
