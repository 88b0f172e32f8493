// Building blocks of the command writer: the shape of a command line and
// the append to the command buffer.
#pragma once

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

}  // namespace jww
