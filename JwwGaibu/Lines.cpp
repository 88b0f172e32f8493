// The command buffer's store.
#include <algorithm>
#include <exception>

#include "JwwGaibu/JwwLines.h"
#include "MyFunc/Platform.h"

namespace {

// Drops the held lines from `keep` on.
void KeepLines(std::u16string& units, std::vector<size_t>& ends, size_t keep) {
    if (keep >= ends.size()) return;
    ends.resize(keep);
    units.resize(keep == 0 ? 0 : ends.back());
}

// Large buffers ask for large pages each time they move: most of a big
// run's cost is the first touch of fresh memory.
template <class Buffer>
void AdviseIfMoved(Buffer& buffer, const void* before) {
    if (buffer.data() != before)
        plat::AdviseLargePages(buffer.data(),
                               buffer.capacity() * sizeof(buffer[0]));
}

}  // namespace

void TJwwLines::set_length(size_t n) {
    KeepLines(units_, ends_, n);
    length_ = n;
}

void TJwwLines::set(size_t i, std::u16string_view line) {
    set_written(i, [line](std::u16string& units) { units.append(line); });
}

TJwwLines::Moved TJwwLines::open(size_t i) {
    KeepLines(units_, ends_, i);
    // Units past the last line's end are a line that was never ended (its
    // writing failed): they are not part of the next one.
    units_.resize(ends_.empty() ? 0 : ends_.back());
    const Moved before{ends_.data(), units_.data()};
    // Spare lines before `i` become held empty lines.
    ends_.resize(i, units_.size());
    return before;
}

void TJwwLines::moved(Moved before) {
    AdviseIfMoved(ends_, before.ends);
    AdviseIfMoved(units_, before.units);
}

void TJwwLines::reserve(size_t lines, size_t units) {
    try {
        if (lines > ends_.capacity()) {
            ends_.reserve(lines);
            plat::AdviseLargePages(ends_.data(),
                                   ends_.capacity() * sizeof(size_t));
        }
        if (units > units_.capacity()) {
            units_.reserve(units);
            plat::AdviseLargePages(units_.data(),
                                   units_.capacity() * sizeof(char16_t));
        }
    } catch (const std::exception&) {
        // std::bad_alloc or std::length_error: no room reserved
    }
}

void TJwwLines::clear() {
    units_ = {};
    ends_ = {};
    length_ = 0;
}
