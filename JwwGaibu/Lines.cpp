// The command buffer's store.
#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <utility>

#include "JwwGaibu/JwwLines.h"
#include "MyFunc/Platform.h"

namespace {

// Most of a big run's cost is the first touch of fresh memory: large
// buffers ask for large pages before they are filled.
template <class T>
void AdviseLarge(T* data, size_t count) {
    plat::AdviseLargePages(data, count * sizeof(T));
}

// The fewest units a buffer is made with: small answers reallocate little.
constexpr size_t kLeastUnits = 4096;

// The units' buffer, allocated and freed as plain sized blocks: the heap
// sees the same kind of call at both ends.
char16_t* NewUnits(size_t n) {
    return n == 0 ? nullptr : std::allocator<char16_t>().allocate(n);
}

void FreeUnits(char16_t* units, size_t n) {
    if (units != nullptr) std::allocator<char16_t>().deallocate(units, n);
}

}  // namespace

TJwwLines::TJwwLines(const TJwwLines& other)
    : ends_(other.ends_), length_(other.length_) {
    units_ = NewUnits(other.used_);
    used_ = capacity_ = other.used_;
    if (used_ != 0) std::memcpy(units_, other.units_, used_ * sizeof(char16_t));
}

TJwwLines::TJwwLines(TJwwLines&& other) noexcept
    : units_(std::exchange(other.units_, nullptr)),
      used_(std::exchange(other.used_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      ends_(std::exchange(other.ends_, {})),
      length_(std::exchange(other.length_, 0)) {}

TJwwLines& TJwwLines::operator=(const TJwwLines& other) {
    if (this != &other) *this = TJwwLines(other);
    return *this;
}

TJwwLines& TJwwLines::operator=(TJwwLines&& other) noexcept {
    if (this == &other) return *this;
    FreeUnits(units_, capacity_);
    units_ = std::exchange(other.units_, nullptr);
    used_ = std::exchange(other.used_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    ends_ = std::exchange(other.ends_, {});
    length_ = std::exchange(other.length_, 0);
    return *this;
}

TJwwLines::~TJwwLines() { FreeUnits(units_, capacity_); }

void TJwwLines::keep_lines(size_t keep) {
    if (keep >= ends_.size()) return;
    ends_.resize(keep);
    used_ = keep == 0 ? 0 : ends_.back();
}

void TJwwLines::reallocate(size_t units) {
    char16_t* const fresh = NewUnits(units);
    AdviseLarge(fresh, units);
    if (used_ != 0) std::memcpy(fresh, units_, used_ * sizeof(char16_t));
    FreeUnits(units_, capacity_);
    units_ = fresh;
    capacity_ = units;
}

void TJwwLines::set_length(size_t n) {
    keep_lines(n);
    length_ = n;
}

void TJwwLines::set(size_t i, std::u16string_view line) {
    if (i >= length_) return;
    char16_t* const at = room(i, line.size());
    used_ = static_cast<size_t>(std::copy(line.begin(), line.end(), at) -
                                units_);
    ends_.push_back(used_);
}

char16_t* TJwwLines::room(size_t i, size_t most) {
    keep_lines(i);
    // Spare lines before `i` become held empty lines, and there is room
    // for the end of line `i`.
    if (i + 1 > ends_.capacity()) {
        ends_.reserve(std::max(i + 1, 2 * ends_.capacity()));
        AdviseLarge(ends_.data(), ends_.capacity());
    }
    ends_.resize(i, used_);
    if (most > capacity_ - used_)
        reallocate(std::max({used_ + most, 2 * capacity_, kLeastUnits}));
    return units_ + used_;
}

void TJwwLines::reserve(size_t lines, size_t units) {
    try {
        if (lines > ends_.capacity()) {
            ends_.reserve(lines);
            AdviseLarge(ends_.data(), ends_.capacity());
        }
        if (units > capacity_) reallocate(units);
    } catch (const std::exception&) {
        // std::bad_alloc or std::length_error: no room reserved
    }
}

void TJwwLines::clear() {
    FreeUnits(units_, capacity_);
    units_ = nullptr;
    used_ = 0;
    capacity_ = 0;
    ends_ = {};
    length_ = 0;
}
