#include "Unit1/BasePointSet.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <new>
#include <utility>

#include "MyFunc/PlatformInternal.h"

namespace {

// Cells are 2^-24 (about 6E-8) wide, their borders half-way between
// multiples of that, so that coordinates on a coarser binary grid (100.5,
// 0.25) sit in the middle of theirs. A point matches only within kReach
// (2^-33, above the tolerance: a difference that rounds to at most 1E-10
// is below 2^-33 exactly), a 512th of a cell on either side, so that the
// box around a point crosses a border for about one point in 128.
//
// A coordinate's cell is trunc(v * 2^24 + 1/2); the box around v touches
// the cells of v * 2^24 + 1/2 -+ 1/512. Rounding and truncation are
// monotonic, so every match lies in a cell between those two, which are at
// most one apart. Far out (|v| >= 2^34, where the spacing of doubles is
// far above the tolerance and a point matches only its equal) and for NaN
// or an infinity, the cell is the coordinate's bits instead.
constexpr double kCellScale = 16777216.0;  // 2^24
constexpr double kIntegerCells = 17179869184.0 * kCellScale;  // |v| < 2^34
constexpr double kMiddle = 0.5;
constexpr double kBelow = 0.5 - 0.001953125;  // kReach * kCellScale below
constexpr double kAbove = 0.5 + 0.001953125;

// The keys of the cells of v's box, lo <= hi; true when they are one cell
// of the integer keys (false far out and for NaN or an infinity, which
// take the path of points of several cells).
bool CellsAround(double v, int64_t& lo, int64_t& hi) {
    const double t = v * kCellScale;
    if (std::fabs(t) < kIntegerCells) [[likely]] {
        lo = static_cast<int64_t>(t + kBelow);
        hi = static_cast<int64_t>(t + kAbove);
        return lo == hi;
    }
    lo = hi = std::bit_cast<int64_t>(v);
    return false;
}

// The key of v's own cell.
int64_t CellOf(double v) {
    const double t = v * kCellScale;
    return std::fabs(t) < kIntegerCells ? static_cast<int64_t>(t + kMiddle)
                                        : std::bit_cast<int64_t>(v);
}

// The cell's hash: its upper bits place it, its lower half is its tag.
// The fold before the second multiply brings the keys' upper bits into
// the lower half, where coordinates on a binary grid have none of their
// own.
uint64_t CellHash(int64_t kx, int64_t ky) {
    uint64_t h = static_cast<uint64_t>(kx) * 0x9E3779B97F4A7C15ull ^
                 static_cast<uint64_t>(ky);
    h ^= h >> 32;
    return h * 0xD6E8FEB86659FD93ull;
}

// The hash of the one cell of the point's box, when it touches only one
// (nearly always; never far out, nor for NaN or an infinity).
bool OneCell(const TJwwEntText& p, uint64_t& hash) {
    int64_t x0, x1, y0, y1;
    if (!CellsAround(p.x1, x0, x1) || !CellsAround(p.y1, y0, y1)) return false;
    hash = CellHash(x0, y0);
    return true;
}

uint32_t Tag(uint64_t hash) { return static_cast<uint32_t>(hash); }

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

// A cell's points lie in the run of used slots that begins at its home;
// `end` is the free slot that ends the run.
inline bool TBasePointSet::Probe(uint64_t hash, double x, double y,
                          size_t& end) const {
    const uint32_t tag = Tag(hash);
    for (size_t i = Home(hash);; i = (i + 1) & mask_) {
        const Slot s = slots_[i];
        if (s.entry == 0) {
            end = i;
            return false;
        }
        if (s.tag != tag) continue;
        const TJwwEntText& p = Point(static_cast<int32_t>(s.entry - 1));
        if (std::fabs(p.x1 - x) <= kBasePointTolerance &&
            std::fabs(p.y1 - y) <= kBasePointTolerance)
            return true;  // any served point within reach will do
    }
}

// Whether a served point of the cells lies within reach of (x, y); `end`
// as Probe gives it for the first cell.
bool TBasePointSet::Near(const Cells& c, double x, double y,
                         size_t& end) const {
    if (Probe(CellHash(c.x0, c.y0), x, y, end)) return true;
    size_t other = 0;
    return (c.y1 != c.y0 && Probe(CellHash(c.x0, c.y1), x, y, other)) ||
           (c.x1 != c.x0 && Probe(CellHash(c.x1, c.y0), x, y, other)) ||
           (c.x1 != c.x0 && c.y1 != c.y0 &&
            Probe(CellHash(c.x1, c.y1), x, y, other));
}

bool TBasePointSet::Contains(double x, double y) const {
    // NaN or an infinity is never within the tolerance of anything.
    if (used_ == 0 || !Finite(x, y)) return false;
    Cells c;
    CellsAround(x, c.x0, c.x1);
    CellsAround(y, c.y0, c.y1);
    size_t end = 0;
    return Near(c, x, y, end);
}

// The slot that serves point k.
TBasePointSet::Slot TBasePointSet::SlotOf(int32_t k, uint64_t hash) {
    return {static_cast<uint32_t>(k) + 1, Tag(hash)};
}

// Puts point k into the first free slot of its run.
void TBasePointSet::Index(int32_t k, uint64_t hash) {
    size_t i = Home(hash);
    while (slots_[i].entry != 0) i = (i + 1) & mask_;
    slots_[i] = SlotOf(k, hash);
}

void TBasePointSet::FreeSlots::operator()(Slot* slots) const {
    plat::FreeZeroed(slots, count * sizeof(Slot));
}

// Rebuilds the table with the given number of slots.
void TBasePointSet::Grow(size_t slots) {
    std::unique_ptr<Slot[], FreeSlots> fresh(
        static_cast<Slot*>(plat::AllocateZeroed(slots * sizeof(Slot))),
        FreeSlots{slots});
    if (!fresh) throw std::bad_alloc();
    const auto old = std::exchange(slots_, std::move(fresh));
    const size_t oldSlots = slotCount_;
    slotCount_ = slots;
    mask_ = slots - 1;
    shift_ = 64 - std::countr_zero(slots);
    for (size_t i = 0; i < oldSlots; ++i) {
        if (old[i].entry == 0) continue;
        const auto k = static_cast<int32_t>(old[i].entry - 1);
        const TJwwEntText& p = Point(k);
        Index(k, CellHash(CellOf(p.x1), CellOf(p.y1)));
    }
}

void TBasePointSet::Reserve(size_t n) {
    if (SlotsFor(n) > slotCount_) Grow(SlotsFor(n));
}

// Serve for point k, of record p, whose box touches one cell, with room
// for one more point: it goes where the run of its cell ends.
[[gnu::always_inline]] inline bool TBasePointSet::ServeOneCell(
    int32_t k, const TJwwEntText& p, uint64_t hash) {
    size_t end = 0;
    if (Probe(hash, p.x1, p.y1, end)) return false;
    slots_[end] = SlotOf(k, hash);
    ++used_;
    ++served_;
    return true;
}

bool TBasePointSet::Serve(int32_t k) {
    if (2 * (used_ + 1) > slotCount_) Grow(slots_ ? slotCount_ * 2 : kLeastSlots);
    uint64_t hash = 0;
    const TJwwEntText& p = Point(k);
    return OneCell(p, hash) ? ServeOneCell(k, p, hash) : ServeAnyCells(k);
}

int32_t TBasePointSet::ServeRun(int32_t first, int32_t n,
                                const TJwwEntText** fresh) {
    Reserve(used_ + static_cast<size_t>(std::max(n, 0)));
    std::array<uint64_t, kRun> hashes;
    std::array<bool, kRun> one;
    std::array<const TJwwEntText*, kRun> records;  // each looked up once
    int32_t count = 0;
    for (int32_t start = first; start < first + n; start += kRun) {
        const int32_t m = std::min(kRun, first + n - start);
        for (int32_t j = 0; j < m; ++j) {
            const auto i = static_cast<size_t>(j);
            records[i] = &Point(start + j);
            one[i] = OneCell(*records[i], hashes[i]);
#if defined(__GNUC__)
            if (one[i]) __builtin_prefetch(&slots_[Home(hashes[i])]);
#endif
        }
        for (int32_t j = 0; j < m; ++j) {
            const auto i = static_cast<size_t>(j);
            const int32_t k = start + j;
            if (one[i] ? ServeOneCell(k, *records[i], hashes[i])
                       : ServeAnyCells(k))
                fresh[count++] = records[i];
        }
    }
    return count;
}

bool TBasePointSet::ServeAnyCells(int32_t k) {
    const TJwwEntText& p = Point(k);
    const double x = p.x1, y = p.y1;
    // NaN or an infinity is never within the tolerance of anything: such
    // a point is served, but not indexed.
    if (!Finite(x, y)) {
        ++served_;
        return true;
    }
    Cells c;
    // Both axes' cells are needed, whichever touches one cell only.
    const bool oneX = CellsAround(x, c.x0, c.x1);
    const bool oneY = CellsAround(y, c.y0, c.y1);
    const bool one = oneX && oneY;
    size_t end = 0;
    if (Near(c, x, y, end)) return false;
    ++served_;
    ++used_;
    if (one) {
        // The first cell is the point's own: it goes where its run ended.
        slots_[end] = SlotOf(k, CellHash(c.x0, c.y0));
    } else {
        Index(k, CellHash(CellOf(x), CellOf(y)));
    }
    return true;
}

// Releases the memory too: with a million points the table holds 16 MiB,
// which the answer's encoding can use.
void TBasePointSet::Clear() {
    slots_.reset();
    slotCount_ = 0;
    mask_ = 0;
    shift_ = 64;
    used_ = 0;
    served_ = 0;
}
