#include "Unit1/BasePointSet.h"

#include <bit>
#include <cmath>

namespace {

// Cells are 2^-30 (about 9.3E-10) wide; powers of two keep the scaling
// exact. A point matches only within kReach (2^-33, just above the
// tolerance even after the rounding of the subtraction), and since
// rounding is monotonic every match lies in a cell between those of
// x - kReach and x + kReach, which are at most one apart.
constexpr double kCellScale = 1073741824.0;    // 2^30
constexpr double kReach = 1.0 / 8589934592.0;  // 2^-33

// Cell keys stay doubles: where a coordinate is so large that its key has
// no integer neighbours, its spacing exceeds the tolerance, so it only
// matches an equal coordinate, which lands in the same cell. "+ 0.0"
// folds -0 into +0.
double CellKey(double v) { return std::floor(v * kCellScale) + 0.0; }

uint64_t Mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}

uint64_t CellHash(double kx, double ky) {
    return Mix(std::bit_cast<uint64_t>(kx) * 0x9E3779B97F4A7C15ull ^
               std::bit_cast<uint64_t>(ky));
}

}  // namespace

size_t TBasePointSet::FindSlot(double kx, double ky) const {
    const size_t mask = slots_.size() - 1;
    size_t i = CellHash(kx, ky) & mask;
    while (slots_[i].head >= 0 && !(slots_[i].kx == kx && slots_[i].ky == ky))
        i = (i + 1) & mask;
    return i;
}

bool TBasePointSet::CellContains(double kx, double ky, double x,
                                 double y) const {
    const Slot& slot = slots_[FindSlot(kx, ky)];
    for (int32_t i = slot.head; i >= 0; i = next_[i]) {
        if (std::fabs(pnt[i].x - x) <= kBasePointTolerance &&
            std::fabs(pnt[i].y - y) <= kBasePointTolerance)
            return true;
    }
    return false;
}

bool TBasePointSet::Contains(double x, double y) const {
    // NaN or an infinity is never within the tolerance of anything.
    if (used_ == 0 || !std::isfinite(x) || !std::isfinite(y)) return false;
    const double x0 = CellKey(x - kReach), x1 = CellKey(x + kReach);
    const double y0 = CellKey(y - kReach), y1 = CellKey(y + kReach);
    return CellContains(x0, y0, x, y) ||
           (y1 != y0 && CellContains(x0, y1, x, y)) ||
           (x1 != x0 && CellContains(x1, y0, x, y)) ||
           (x1 != x0 && y1 != y0 && CellContains(x1, y1, x, y));
}

void TBasePointSet::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
    for (const Slot& s : old) {
        if (s.head >= 0) slots_[FindSlot(s.kx, s.ky)] = s;
    }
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
    Slot& slot = slots_[FindSlot(CellKey(x), CellKey(y))];
    if (slot.head < 0) {
        slot.kx = CellKey(x);
        slot.ky = CellKey(y);
        ++used_;
    }
    next_[index] = slot.head;
    slot.head = index;
}

bool TBasePointSet::Serve(double x, double y) {
    if (Contains(x, y)) return false;
    Add(x, y);
    return true;
}

// Releases the memory too: the run clears the set before the answer is
// written, and with a million points the set holds some 80 MB.
void TBasePointSet::Clear() {
    std::vector<T1pField>().swap(pnt);
    pnn = 0;
    std::vector<Slot>().swap(slots_);
    used_ = 0;
    std::vector<int32_t>().swap(next_);
}
