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

// The keys of the cells of v - kReach and v + kReach. Mostly they are one
// cell, which a comparison shows without a second floor: (v + kReach) is
// at least (v - kReach), so below lo + 1 its key is lo. (Where lo + 1 is
// not exact, the doubles there are integers at least 2 apart, and the
// comparison still holds only for lo itself.)
void KeysAround(double v, double& lo, double& hi) {
    lo = CellKey(v - kReach);
    hi = (v + kReach) * kCellScale < lo + 1 ? lo : CellKey(v + kReach);
}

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

// The hash's lower half places it, the upper half is its tag.
uint32_t Tag(uint64_t hash) { return static_cast<uint32_t>(hash >> 32); }

bool Finite(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

constexpr size_t kLeastSlots = 1024;

// Slots for n points at most half full: a power of two.
size_t SlotsFor(size_t n) {
    return n <= kLeastSlots / 2 ? kLeastSlots : std::bit_ceil(2 * n);
}

}  // namespace

TBasePointSet::TBasePointSet(std::span<const TJwwEntText> texts,
                             std::span<const TJwwEntDim> dims)
    : texts_(texts), dims_(dims) {}

TBasePointSet::Look TBasePointSet::LookAt(int32_t k, double x, double y) {
    Look look;
    look.k = k;
    KeysAround(x, look.x0, look.x1);
    KeysAround(y, look.y0, look.y1);
    look.hash = CellHash(look.x0, look.y0);
    return look;
}

// A cell's points lie in the run of used slots that begins at its home;
// `end` is the free slot that ends the run.
bool TBasePointSet::Probe(uint64_t hash, double x, double y,
                          size_t& end) const {
    const uint32_t tag = Tag(hash);
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.point < 0) {
            end = i;
            return false;
        }
        if (s.tag != tag) continue;
        const TJwwEntText& p = Point(s.point);
        if (std::fabs(p.x1 - x) <= kBasePointTolerance &&
            std::fabs(p.y1 - y) <= kBasePointTolerance)
            return true;  // any served point within reach will do
    }
}

// Whether a served point of the look's cells lies within reach of (x, y);
// `end` as Probe gives it for the first cell.
bool TBasePointSet::Near(const Look& l, double x, double y, size_t& end) const {
    if (Probe(l.hash, x, y, end)) return true;
    size_t other = 0;
    return (l.y1 != l.y0 && Probe(CellHash(l.x0, l.y1), x, y, other)) ||
           (l.x1 != l.x0 && Probe(CellHash(l.x1, l.y0), x, y, other)) ||
           (l.x1 != l.x0 && l.y1 != l.y0 &&
            Probe(CellHash(l.x1, l.y1), x, y, other));
}

bool TBasePointSet::Contains(double x, double y) const {
    // NaN or an infinity is never within the tolerance of anything.
    if (used_ == 0 || !Finite(x, y)) return false;
    size_t end = 0;
    return Near(LookAt(-1, x, y), x, y, end);
}

// Puts point k into the first free slot of its run.
void TBasePointSet::Index(int32_t k, uint64_t hash) {
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    while (slots_[i].point >= 0) i = (i + 1) & mask;
    slots_[i] = Slot{k, Tag(hash)};
}

// Rebuilds the table with the given number of slots.
void TBasePointSet::Grow(size_t slots) {
    std::vector<Slot> old = std::move(slots_);
    slots_.reserve(slots);  // the advice must come before the first touch
    plat::AdviseLargePages(slots_.data(), slots * sizeof(Slot));
    slots_.assign(slots, Slot{});
    for (const Slot& s : old) {
        if (s.point < 0) continue;
        const TJwwEntText& p = Point(s.point);
        Index(s.point, CellHash(CellKey(p.x1), CellKey(p.y1)));
    }
}

void TBasePointSet::Prefetch(int32_t k) {
    const TJwwEntText& p = Point(k);
    if (!Finite(p.x1, p.y1)) return;
    Look& look = ahead_[static_cast<size_t>(k) % ahead_.size()];
    look = LookAt(k, p.x1, p.y1);
#if defined(__GNUC__)
    if (!slots_.empty())
        __builtin_prefetch(&slots_[look.hash & (slots_.size() - 1)]);
#endif
}

void TBasePointSet::Reserve(size_t n) {
    if (SlotsFor(n) > slots_.size()) Grow(SlotsFor(n));
}

bool TBasePointSet::Serve(int32_t k) {
    const TJwwEntText& p = Point(k);
    const double x = p.x1, y = p.y1;
    // NaN or an infinity is never within the tolerance of anything: such
    // a point is served, but not indexed.
    if (!Finite(x, y)) {
        ++served_;
        return true;
    }
    if (2 * (used_ + 1) > slots_.size())
        Grow(slots_.empty() ? kLeastSlots : slots_.size() * 2);
    const Look& ahead = ahead_[static_cast<size_t>(k) % ahead_.size()];
    const Look look = ahead.k == k ? ahead : LookAt(k, x, y);
    size_t end = 0;
    if (Near(look, x, y, end)) return false;
    ++served_;
    ++used_;
    if (look.x0 == look.x1 && look.y0 == look.y1) {
        // The first cell is the point's own: it goes where its run ended.
        slots_[end] = Slot{k, Tag(look.hash)};
    } else {
        Index(k, CellHash(CellKey(x), CellKey(y)));
    }
    return true;
}

// Releases the memory too: with a million points the table holds 16 MiB,
// which the answer's encoding can use.
void TBasePointSet::Clear() {
    std::vector<Slot>().swap(slots_);
    used_ = 0;
    served_ = 0;
    ahead_ = {};
}
