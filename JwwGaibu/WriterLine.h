// Building blocks of the command writer: the shape of a command line.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/MyFunc.h"

namespace jww {

// The word (may be empty), then each number after one space. Built in a
// reused buffer, which is returned: the line is copied into the command
// buffer, so no allocation is made for it. Valid until the next call.
inline const std::u16string& NumberLine(std::u16string_view word,
                                        std::initializer_list<double> values) {
    thread_local std::u16string scratch;
    scratch.assign(word);
    for (double v : values) {
        if (!scratch.empty()) scratch += u' ';
        jww::AppendFloatText(scratch, v);
    }
    return scratch;
}

}  // namespace jww
