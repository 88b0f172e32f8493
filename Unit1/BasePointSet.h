// The served base points of one placement run, with a fast duplicate test.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "MyFunc/MyFunc.h"

// Two base points are the same when both coordinates differ by at most
// this much (the bound included).
inline constexpr double kBasePointTolerance = 1E-10;

// Holds the points in the order they were served (pnt/pnn, growing by 100
// elements) and answers "is any served point within the tolerance?" with
// the result of a scan over all of them, in expected constant time: a hash
// grid whose cells are a little wider than the tolerance, so that a match
// can only lie in the point's own cell or one of its eight neighbours.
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
    struct Cell {
        double kx, ky;
        bool operator==(const Cell&) const = default;
    };
    struct CellHash {
        size_t operator()(const Cell& c) const noexcept;
    };

    static Cell CellOf(double x, double y);
    static bool Near(const T1pField& p, double x, double y);

    // Head of each cell's chain of point indexes; next_ links the chain.
    std::unordered_map<Cell, int32_t, CellHash> heads_;
    std::vector<int32_t> next_;
};
