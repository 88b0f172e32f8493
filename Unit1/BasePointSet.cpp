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

// The first slot of a hash in a table of `size` slots: the low half of
// the hash scaled to the size (any size, not only powers of two).
size_t Home(uint64_t hash, size_t size) {
    return static_cast<size_t>(((hash & 0xFFFFFFFFu) * size) >> 32);
}

uint32_t Tag(uint64_t hash) { return static_cast<uint32_t>(hash >> 32); }

// Slots for n points at three quarters full, at least 1024.
size_t SlotsFor(size_t n) { return n < 768 ? 1024 : n / 3 * 4 + 4; }

}  // namespace

// A cell's points lie in the run of used slots that begins at its home.
bool TBasePointSet::CellContains(double kx, double ky, double x,
                                 double y) const {
    const uint64_t hash = CellHash(kx, ky);
    const uint32_t tag = Tag(hash);
    const size_t size = slots_.size();
    for (size_t i = Home(hash, size);; i = i + 1 == size ? 0 : i + 1) {
        const Slot& s = slots_[i];
        if (s.point < 0) return false;
        if (s.tag != tag) continue;
        const T1pField& p = pnt[static_cast<size_t>(s.point)];
        if (std::fabs(p.x - x) <= kBasePointTolerance &&
            std::fabs(p.y - y) <= kBasePointTolerance)
            return true;  // any served point within reach will do
    }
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

// Rebuilds the table with the given number of slots.
void TBasePointSet::Grow(size_t slots) {
    std::vector<Slot> old = std::move(slots_);
    slots_.reserve(slots);  // the advice must come before the first touch
    plat::AdviseLargePages(slots_.data(), slots * sizeof(Slot));
    slots_.assign(slots, Slot{});
    for (const Slot& s : old) {
        if (s.point < 0) continue;
        const T1pField& p = pnt[static_cast<size_t>(s.point)];
        size_t i = Home(CellHash(CellKey(p.x), CellKey(p.y)), slots);
        while (slots_[i].point >= 0) i = i + 1 == slots ? 0 : i + 1;
        slots_[i] = s;
    }
}

void TBasePointSet::Prefetch(double x, double y) const {
#if defined(__GNUC__)
    if (slots_.empty() || !std::isfinite(x) || !std::isfinite(y)) return;
    const uint64_t hash = CellHash(CellKey(x - kReach), CellKey(y - kReach));
    __builtin_prefetch(&slots_[Home(hash, slots_.size())]);
#else
    (void)x;
    (void)y;
#endif
}

void TBasePointSet::Reserve(size_t n) {
    if (SlotsFor(n) > slots_.size()) Grow(SlotsFor(n));
    pnt.reserve((n + 99) / 100 * 100);
    plat::AdviseLargePages(pnt.data(), pnt.capacity() * sizeof(T1pField));
}

void TBasePointSet::Add(double x, double y) {
    ++pnn;
    if (pnn % 100 == 1) pnt.resize(static_cast<size_t>(pnn) + 99);
    const int32_t index = pnn - 1;
    pnt[index].x = x;
    pnt[index].y = y;
    if (!std::isfinite(x) || !std::isfinite(y)) return;  // never matched
    if (4 * (used_ + 1) > 3 * slots_.size())
        Grow(slots_.empty() ? 1024 : slots_.size() * 2);
    const uint64_t hash = CellHash(CellKey(x), CellKey(y));
    const size_t size = slots_.size();
    size_t i = Home(hash, size);
    while (slots_[i].point >= 0) i = i + 1 == size ? 0 : i + 1;
    slots_[i] = Slot{index, Tag(hash)};
    ++used_;
}

bool TBasePointSet::Serve(double x, double y) {
    if (Contains(x, y)) return false;
    Add(x, y);
    return true;
}

// Releases the memory too: the run clears the set before the answer is
// written, and with a million points the set holds some 35 MB.
void TBasePointSet::Clear() {
    std::vector<T1pField>().swap(pnt);
    pnn = 0;
    std::vector<Slot>().swap(slots_);
    used_ = 0;
}
