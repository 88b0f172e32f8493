// The command buffer's store: every line's text in one growing UTF-16
// buffer with the end of each line beside it, instead of one heap block
// per line. It reads like an array of texts: index, size, iteration, each
// line a std::u16string_view.
#pragma once

#include <compare>
#include <cstddef>
#include <memory>
#include <string>  // also the iterator tags: <iterator> would cost a
                   // sixth of every program's preprocessed lines
#include <string_view>
#include <vector>

/// An array of text lines held in one buffer. A line is written with set()
/// and read as a view that stays valid until the next change. size() and
/// iteration cover the lines written (for the command buffer, the
/// TJGdata::t_MemN lines sent); the array's length() counts the empty
/// spare lines after them too, which index as empty texts.
class TJwwLines {
public:
    /// An empty array.
    TJwwLines() = default;
    /// A copy of the lines and the length.
    TJwwLines(const TJwwLines& other);
    /// Takes the lines and the length; `other` is left empty.
    TJwwLines(TJwwLines&& other) noexcept;
    /// Becomes a copy of `other`'s lines and length.
    TJwwLines& operator=(const TJwwLines& other);
    /// Takes `other`'s lines and length; `other` is left empty.
    TJwwLines& operator=(TJwwLines&& other) noexcept;
    ~TJwwLines();

    /// Random-access iterator over the lines, each read as a view.
    class iterator {
    public:
        /// Iterator category for the standard algorithms.
        using iterator_concept = std::random_access_iterator_tag;
        /// Iterator category for the standard algorithms.
        using iterator_category = std::random_access_iterator_tag;
        /// A line, as a view into the store.
        using value_type = std::u16string_view;
        /// Distance between two positions.
        using difference_type = std::ptrdiff_t;
        /// Lines are read by value.
        using reference = std::u16string_view;
        /// Lines are read by value; no pointer to one exists.
        using pointer = void;

        /// An iterator that points nowhere.
        iterator() = default;
        /// The line at this position.
        std::u16string_view operator*() const { return (*lines_)[at_]; }
        /// The line `n` positions further.
        std::u16string_view operator[](difference_type n) const {
            return (*lines_)[Moved(n)];
        }
        /// One line further.
        iterator& operator++() {
            ++at_;
            return *this;
        }
        /// One line further, returning the old position.
        iterator operator++(int) {
            iterator old = *this;
            ++at_;
            return old;
        }
        /// One line back.
        iterator& operator--() {
            --at_;
            return *this;
        }
        /// One line back, returning the old position.
        iterator operator--(int) {
            iterator old = *this;
            --at_;
            return old;
        }
        /// `n` lines further.
        iterator& operator+=(difference_type n) {
            at_ = Moved(n);
            return *this;
        }
        /// `n` lines back.
        iterator& operator-=(difference_type n) {
            at_ = Moved(-n);
            return *this;
        }
        /// `n` lines further.
        friend iterator operator+(iterator i, difference_type n) {
            return i += n;
        }
        /// `n` lines further.
        friend iterator operator+(difference_type n, iterator i) {
            return i += n;
        }
        /// `n` lines back.
        friend iterator operator-(iterator i, difference_type n) {
            return i -= n;
        }
        /// Lines between two positions of the same store.
        friend difference_type operator-(const iterator& a, const iterator& b) {
            return static_cast<difference_type>(a.at_) -
                   static_cast<difference_type>(b.at_);
        }
        /// Same position.
        friend bool operator==(const iterator& a, const iterator& b) {
            return a.at_ == b.at_;
        }
        /// Order of positions in the same store.
        friend auto operator<=>(const iterator& a, const iterator& b) {
            return a.at_ <=> b.at_;
        }

    private:
        friend class TJwwLines;
        iterator(const TJwwLines* lines, size_t at) : lines_(lines), at_(at) {}
        size_t Moved(difference_type n) const {
            return static_cast<size_t>(static_cast<difference_type>(at_) + n);
        }
        const TJwwLines* lines_ = nullptr;
        size_t at_ = 0;
    };
    /// Lines cannot be changed through an iterator.
    using const_iterator = iterator;
    /// A line, as a view into the store.
    using value_type = std::u16string_view;
    /// A count of lines.
    using size_type = size_t;

    /// Line `i` (0-based); a spare line, or any position past the lines
    /// written, is empty.
    std::u16string_view operator[](size_t i) const {
        if (i >= ends_.size()) return {};
        const size_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::u16string_view(units_ + begin, ends_[i] - begin);
    }
    /// The number of lines written.
    size_t size() const { return ends_.size(); }
    /// Whether no line is written.
    bool empty() const { return ends_.empty(); }
    /// The first line.
    iterator begin() const { return iterator(this, 0); }
    /// Past the last line written (at size()).
    iterator end() const { return iterator(this, ends_.size()); }
    /// The array's length: the lines written and the spare lines after
    /// them.
    size_t length() const { return length_; }

    /// Sets the length to `n`: new lines are empty spare lines, lines at
    /// `n` and above are dropped.
    void set_length(size_t n);
    /// Makes line `i` hold `line`; a position at or past length() is
    /// ignored. Spare lines before it become written empty lines.
    /// The lines are kept in order of position, so lines held after `i` are
    /// dropped: written front to back, as the command writer does, nothing
    /// is lost.
    void set(size_t i, std::u16string_view line);
    /// Room for `lines` lines of `units` UTF-16 units in all, reserved at
    /// once. Only a hint: where the system refuses that much, the store
    /// grows as it is filled.
    void reserve(size_t lines, size_t units);
    /// Drops every line and releases the memory; the length becomes 0.
    void clear();

private:
    friend class TJGdata;
    // The command writer's way in: line `i` (below length()) is written
    // by `write`, which puts at most `most` units at the place it is given
    // and returns the end of what it put there, so the text is made in
    // place rather than built elsewhere and copied in. Defined with the
    // writer's building blocks (WriterLine.h).
    template <class Write>
    void set_written(size_t i, size_t most, Write&& write);
    // Drops the lines from `i` on, makes spare lines before it written
    // empty lines and makes room for a line of `most` units after them
    // and for its end; returns where the line begins.
    char16_t* room(size_t i, size_t most);
    // Drops the lines from `keep` on.
    void keep_lines(size_t keep);
    // Moves the units held into a buffer of `units` units.
    void reallocate(size_t units);

    // The texts of the lines held, one after another, then room: filled
    // only as lines are written, never zeroed ahead. Owned: capacity_
    // units from std::allocator<char16_t>, or none.
    char16_t* units_ = nullptr;
    size_t used_ = 0;      // units of the lines held: where the next begins
    size_t capacity_ = 0;  // units of units_
    std::vector<size_t> ends_;  // where each held line ends in units_
    size_t length_ = 0;         // ends_.size() lines held, the rest spare
};
