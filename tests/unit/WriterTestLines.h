// What the command writer has sent so far, for comparing with expected
// lines.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "JwwGaibu/JwwGaibu.h"

using Lines = std::vector<std::u16string>;

// The lines held in the command buffer, in order.
inline Lines SentLines(const TJGdata& g) {
    return Lines(g.t_Mem.begin(), g.t_Mem.begin() + g.t_MemN);
}

// One case of a table: a name, the calls, the lines they must send.
struct WriterCase {
    const char* name;
    std::function<void(TJGdata&)> calls;
    Lines expected;
};

// Runs every case on a fresh container whose writer state was reset.
inline void RunWriterCases(const std::vector<WriterCase>& cases,
                           const std::function<void(TJGdata&)>& setup = {}) {
    for (const auto& c : cases) {
        TJGdata g;
        if (setup) setup(g);
        g.S_Init();
        c.calls(g);
        EXPECT_EQ(SentLines(g), c.expected) << c.name;
    }
}
