#include "Unit1/BasePointSet.h"

#include <bit>
#include <cmath>

#include "MyFunc/Platform.h"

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

size_t TBasePointSet::FindSlot(double kx, double ky, uint64_t hash) const {
    const size_t mask = slots_.size() - 1;
    const auto tag = static_cast<uint32_t>(hash >> 32);
    size_t i = hash & mask;
    for (;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.head < 0) return i;
        if (s.tag != tag) continue;
        const T1pField& p = pnt[static_cast<size_t>(s.head)];
        if (CellKey(p.x) == kx && CellKey(p.y) == ky) return i;
    }
}

bool TBasePointSet::CellContains(double kx, double ky, double x,
                                 double y) const {
    const Slot& slot = slots_[FindSlot(kx, ky, CellHash(kx, ky))];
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

// Rebuilds the table with the given number of slots (a power of two).
void TBasePointSet::Grow(size_t slots) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(slots, Slot{});
    plat::AdviseLargePages(slots_.data(), slots_.size() * sizeof(Slot));
    for (const Slot& s : old) {
        if (s.head < 0) continue;
        const T1pField& p = pnt[static_cast<size_t>(s.head)];
        const double kx = CellKey(p.x), ky = CellKey(p.y);
        slots_[FindSlot(kx, ky, CellHash(kx, ky))] = s;
    }
}

void TBasePointSet::Reserve(size_t n) {
    size_t slots = 1024;
    while (slots < 2 * n) slots *= 2;
    if (slots > slots_.size()) Grow(slots);
    pnt.reserve((n + 99) / 100 * 100);
    plat::AdviseLargePages(pnt.data(), pnt.capacity() * sizeof(T1pField));
    next_.reserve(n);
}

void TBasePointSet::Add(double x, double y) {
    ++pnn;
    if (pnn % 100 == 1) pnt.resize(static_cast<size_t>(pnn) + 99);
    const int32_t index = pnn - 1;
    pnt[index].x = x;
    pnt[index].y = y;
    next_.push_back(-1);
    if (!std::isfinite(x) || !std::isfinite(y)) return;  // never matched
    if (2 * (used_ + 1) > slots_.size())
        Grow(slots_.empty() ? 1024 : slots_.size() * 2);
    const double kx = CellKey(x), ky = CellKey(y);
    const uint64_t hash = CellHash(kx, ky);
    Slot& slot = slots_[FindSlot(kx, ky, hash)];
    if (slot.head < 0) {
        slot.tag = static_cast<uint32_t>(hash >> 32);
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
// written, and with a million points the set holds some 45 MB.
void TBasePointSet::Clear() {
    std::vector<T1pField>().swap(pnt);
    pnn = 0;
    std::vector<Slot>().swap(slots_);
    used_ = 0;
    std::vector<int32_t>().swap(next_);
}
