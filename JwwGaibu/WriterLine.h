// Building blocks of the command writer: the shape of a command line, and
// the way a line is written straight into the command buffer.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "JwwGaibu/JwwGaibu.h"
#include "JwwGaibu/JwwInternal.h"
#include "MyFunc/MyFunc.h"

namespace jww {

// Writes the word (may be empty), then each number after one space, at the
// end of a text: a command line for TJGdata::SendWritten.
template <size_t N>
struct NumberWords {
    std::u16string_view word;
    std::array<double, N> values;

    void operator()(std::u16string& out) const {
        // The numbers are made in one buffer and appended at once.
        std::array<char16_t, N*(kFloatTextMax + 1)> text;
        char16_t* p = text.data();
        for (const double v : values) {
            if (p != text.data() || !word.empty()) *p++ = u' ';
            p = jww::WriteFloatText(p, v);
        }
        out += word;
        out.append(text.data(), static_cast<size_t>(p - text.data()));
    }
};

template <class... Values>
NumberWords<sizeof...(Values)> Numbers(std::u16string_view word,
                                       Values... values) {
    return {word, {static_cast<double>(values)...}};
}

}  // namespace jww

// The line is written at its place in the buffer and only then looked at:
// the buffer holds its text exactly once.
template <class Write>
void TJGdata::SendWritten(Write&& write) {
    const auto count = static_cast<size_t>(t_MemN) + 1;
    // Never writes past a buffer that someone released behind our back.
    if (count > t_Mem.length()) t_Mem.set_length(jww::GrowthStep(count));
    t_Mem.set_written(count - 1, write);
    if (w_ReadNoInit) WatchReadNoInit(t_Mem[count - 1]);
    ++t_MemN;
}
