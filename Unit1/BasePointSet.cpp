#include "Unit1/BasePointSet.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// Cell width 2^-20 (about 9.5E-7): a power of two, so that scaling is
// exact, and some ten thousand tolerances wide, so that the square of
// twice the tolerance around a point rarely straddles a cell border.
constexpr double kCellScale = 1048576.0;  // 2^20

// The search square's half width: the tolerance with room for the
// rounding of a subtraction, so that a match can never lie outside it.
constexpr double kReach = 2 * kBasePointTolerance;

}  // namespace

// Keys stay doubles: for coordinates so large that x * 2^20 has no integer
// neighbours, x +- kReach rounds to x itself, and such points only ever
// match an equal coordinate, which lands in the same cell.
TBasePointSet::Cell TBasePointSet::CellOf(double x, double y) {
    // "+ 0.0" folds -0 into +0, so that both zeros share a key.
    return {std::floor(x * kCellScale) + 0.0, std::floor(y * kCellScale) + 0.0};
}

uint32_t TBasePointSet::HashOf(Cell c) {
    uint64_t h = std::bit_cast<uint64_t>(c.kx) * 0x9E3779B97F4A7C15ull;
    h ^= std::bit_cast<uint64_t>(c.ky) + 0x7F4A7C159E3779B9ull + (h >> 29);
    h *= 0xBF58476D1CE4E5B9ull;
    return static_cast<uint32_t>(h >> 32);
}

bool TBasePointSet::Near(const T1pField& p, double x, double y) {
    return std::fabs(p.x - x) <= kBasePointTolerance &&
           std::fabs(p.y - y) <= kBasePointTolerance;
}

size_t TBasePointSet::SlotOf(uint32_t hash) const {
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    while (slots_[i].head >= 0 && slots_[i].hash != hash) i = (i + 1) & mask;
    return i;
}

bool TBasePointSet::CellHolds(Cell c, double x, double y) const {
    for (int32_t i = slots_[SlotOf(HashOf(c))].head; i >= 0; i = next_[i]) {
        if (Near(pnt[i], x, y)) return true;
    }
    return false;
}

bool TBasePointSet::Contains(double x, double y) const {
    // NaN or an infinity is never within the tolerance of anything.
    if (!std::isfinite(x) || !std::isfinite(y) || slots_.empty()) return false;
    // Every cell that meets the square of half width kReach around (x, y):
    // one, or two along an axis whose border the square crosses.
    const Cell lo = CellOf(x - kReach, y - kReach);
    const Cell hi = CellOf(x + kReach, y + kReach);
    if (CellHolds(lo, x, y)) return true;
    if (hi.kx != lo.kx && CellHolds({hi.kx, lo.ky}, x, y)) return true;
    if (hi.ky != lo.ky && CellHolds({lo.kx, hi.ky}, x, y)) return true;
    return hi.kx != lo.kx && hi.ky != lo.ky && CellHolds(hi, x, y);
}

void TBasePointSet::Add(double x, double y) {
    ++pnn;
    if (pnn % 100 == 1) pnt.resize(static_cast<size_t>(pnn) + 99);
    const int32_t index = pnn - 1;
    pnt[index].x = x;
    pnt[index].y = y;
    next_.push_back(-1);
    if (!std::isfinite(x) || !std::isfinite(y)) return;  // never matched
    if (2 * (used_ + 1) > slots_.size()) Grow();
    const uint32_t hash = HashOf(CellOf(x, y));
    Slot& slot = slots_[SlotOf(hash)];
    if (slot.head < 0) {
        slot.hash = hash;
        ++used_;
    }
    next_[index] = slot.head;
    slot.head = index;
}

void TBasePointSet::Grow() {
    std::vector<Slot> old(std::max<size_t>(slots_.size() * 2, 1024),
                          Slot{0, -1});
    old.swap(slots_);
    for (const Slot& s : old) {
        if (s.head >= 0) slots_[SlotOf(s.hash)] = s;
    }
}

bool TBasePointSet::Serve(double x, double y) {
    if (Contains(x, y)) return false;
    Add(x, y);
    return true;
}

void TBasePointSet::Clear() {
    std::vector<T1pField>().swap(pnt);
    pnn = 0;
    std::vector<Slot>().swap(slots_);
    used_ = 0;
    std::vector<int32_t>().swap(next_);
}
