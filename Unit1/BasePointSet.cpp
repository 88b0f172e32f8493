#include "Unit1/BasePointSet.h"

#include <bit>
#include <cmath>
#include <functional>

namespace {

// Cell width 2^-33 (about 1.16E-10): a power of two, so scaling is exact,
// and wider than the tolerance even after the rounding of a subtraction.
constexpr double kCellScale = 8589934592.0;  // 2^33

}  // namespace

size_t TBasePointSet::CellHash::operator()(const Cell& c) const noexcept {
    const uint64_t hx = std::bit_cast<uint64_t>(c.kx);
    const uint64_t hy = std::bit_cast<uint64_t>(c.ky);
    return std::hash<uint64_t>{}(hx * 0x9E3779B97F4A7C15ull ^ hy);
}

// Cell keys stay doubles: coordinates so large that the key has no integer
// neighbours (|x| >= 2^20) have a spacing wider than the tolerance, so such
// points only ever match an equal coordinate, which lands in the same cell.
TBasePointSet::Cell TBasePointSet::CellOf(double x, double y) {
    // "+ 0.0" folds -0 into +0, so that both zeros share a key.
    return {std::floor(x * kCellScale) + 0.0, std::floor(y * kCellScale) + 0.0};
}

bool TBasePointSet::Near(const T1pField& p, double x, double y) {
    return std::fabs(p.x - x) <= kBasePointTolerance &&
           std::fabs(p.y - y) <= kBasePointTolerance;
}

bool TBasePointSet::Contains(double x, double y) const {
    // NaN or an infinity is never within the tolerance of anything.
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    const Cell c = CellOf(x, y);
    for (double dx : {-1.0, 0.0, 1.0}) {
        for (double dy : {-1.0, 0.0, 1.0}) {
            const auto it = heads_.find({c.kx + dx + 0.0, c.ky + dy + 0.0});
            if (it == heads_.end()) continue;
            for (int32_t i = it->second; i >= 0; i = next_[i]) {
                if (Near(pnt[i], x, y)) return true;
            }
        }
    }
    return false;
}

void TBasePointSet::Add(double x, double y) {
    ++pnn;
    if (pnn % 100 == 1) pnt.resize(static_cast<size_t>(pnn) + 99);
    const int32_t index = pnn - 1;
    pnt[index].x = x;
    pnt[index].y = y;
    next_.push_back(-1);
    if (!std::isfinite(x) || !std::isfinite(y)) return;  // never matched
    int32_t& head = heads_.try_emplace(CellOf(x, y), -1).first->second;
    next_[index] = head;
    head = index;
}

bool TBasePointSet::Serve(double x, double y) {
    if (Contains(x, y)) return false;
    Add(x, y);
    return true;
}

void TBasePointSet::Clear() {
    pnt.clear();
    pnn = 0;
    heads_.clear();
    next_.clear();
}
