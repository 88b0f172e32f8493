// Building blocks of the command writer: the shape of a command line and
// the append to the command buffer.
#pragma once

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/MyFunc.h"

namespace jww {

// Appends a line to the command buffer, moving it in. The buffer grows in
// blocks of 1000 lines, only when a block is full.
void SendLine(TJGdata& g, std::u16string&& line);

// The word (may be empty), then each number after one space. Built in a
// reused buffer and returned at its exact size: the command buffer may
// hold millions of lines, and spare capacity in each adds up.
inline std::u16string NumberLine(std::u16string_view word,
                                 std::initializer_list<double> values) {
    thread_local std::u16string scratch;
    scratch.assign(word);
    for (double v : values) {
        if (!scratch.empty()) scratch += u' ';
        AppendFloatText(scratch, v);
    }
    return scratch;  // a copy, allocated at the line's size
}

// Two points coincide when both coordinate differences are strictly
// below 1e-10.
inline bool Coincide(double x1, double y1, double x2, double y2) {
    return std::fabs(x1 - x2) < 1e-10 && std::fabs(y1 - y2) < 1e-10;
}

// A text's second pair is a direction; at most 1e-10 on both axes is none.
inline bool NoDirection(double x2, double y2) {
    return std::fabs(x2) <= 1e-10 && std::fabs(y2) <= 1e-10;
}

}  // namespace jww
