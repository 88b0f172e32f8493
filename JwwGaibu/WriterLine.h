// Building blocks of the command writer: the shape of a command line, and
// the way a line is written straight into the command buffer.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "JwwGaibu/JwwGaibu.h"
#include "JwwGaibu/JwwInternal.h"
#include "MyFunc/MyFunc.h"

namespace jww {

// A line writer for TJGdata::SendWritten: `write` puts at most `most`
// units at the place it is given and returns their end.
template <class Write>
struct LineWriter {
    size_t most;
    Write write;
    char16_t* operator()(char16_t* p) const { return write(p); }
};

template <class Write>
LineWriter<Write> Line(size_t most, Write write) {
    return {most, write};
}

// Puts the text at p and returns its end.
inline char16_t* Put(char16_t* p, std::u16string_view text) {
    if (!text.empty()) std::memcpy(p, text.data(), text.size() * sizeof(char16_t));
    return p + text.size();
}

// The first word of a command line, at most four units: put as one block
// of four (the room counts them), its own units first.
struct Word {
    static constexpr size_t kMost = 4;
    std::array<char16_t, kMost> units{};
    size_t size = 0;

    template <size_t N>
    constexpr Word(const char16_t (&word)[N]) : size(N - 1) {
        static_assert(N - 1 <= kMost, "a command word has at most four units");
        for (size_t i = 0; i + 1 < N; ++i) units[i] = word[i];
    }
    constexpr Word() = default;
    // A word chosen while running: the caller makes sure of its size.
    constexpr explicit Word(std::u16string_view word) : size(word.size()) {
        for (size_t i = 0; i < std::min(size, kMost); ++i) units[i] = word[i];
    }
    char16_t* Put(char16_t* p) const {
        std::memcpy(p, units.data(), sizeof units);
        return p + size;
    }
};

// The most units of an int's text, a space before it included.
inline constexpr size_t kSpacedIntMost = 1 + kIntTextMax;

// Puts a space and IntToText(v) at p, and returns their end.
inline char16_t* PutSpacedInt(char16_t* p, int32_t v) {
    *p++ = u' ';
    return WriteIntText(p, v);
}

// The word, then IntToText(v) right after it: a command line for
// TJGdata::SendWritten.
inline auto WordAndInt(std::u16string_view word, int32_t v) {
    return Line(word.size() + kIntTextMax, [word, v](char16_t* p) {
        return WriteIntText(Put(p, word), v);
    });
}

// The word (may be empty), then each number after one space: a command
// line for TJGdata::SendWritten.
template <size_t N>
struct NumberWords {
    Word word;
    std::array<double, N> values;

    static constexpr size_t most = Word::kMost + N * (kFloatTextMax + 1);
    char16_t* operator()(char16_t* p) const {
        p = word.Put(p);
        for (size_t i = 0; i < N; ++i) {
            if (i != 0 || word.size != 0) *p++ = u' ';
            p = WriteFloatText(p, values[i]);
        }
        return p;
    }
};

template <class... Values>
NumberWords<sizeof...(Values)> Numbers(Word word, Values... values) {
    return {word, {static_cast<double>(values)...}};
}

}  // namespace jww

template <class Write>
void TJwwLines::set_written(size_t i, size_t most, Write&& write) {
    if (i >= length_) return;
    // The usual case, the next line after the last one with room for it,
    // is kept short.
    const size_t* const next = ends_.data() + ends_.size();
    char16_t* const at = ends_.data() + i == next &&
                                 most <= capacity_ - used_ &&
                                 next != ends_.data() + ends_.capacity()
                             ? units_ + used_
                             : room(i, most);
    used_ = static_cast<size_t>(write(at) - units_);
    ends_.push_back(used_);
}

// The line is written at its place in the buffer and only then looked at:
// the buffer holds its text exactly once.
template <class Write>
void TJGdata::SendWritten(Write&& write) {
    // Line t_MemN, within the length: the length tested once.
    const auto i = static_cast<size_t>(t_MemN);
    // Never writes past a buffer that someone released behind our back.
    if (i >= t_Mem.length()) [[unlikely]] {
        const size_t count = i + 1;  // 0 for a t_MemN of -1
        if (count > t_Mem.length()) t_Mem.set_length(jww::GrowthStep(count));
    }
    t_Mem.set_written(i, write.most, write);
    if (w_ReadNoInit) WatchReadNoInit(t_Mem[i]);
    ++t_MemN;
}
