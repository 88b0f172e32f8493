// The listener of long calls (TJGdata::SetProgress): reading is told in
// bytes, re-emission in entities, always forward and up to the total, and
// the container and the answer are those of a call without a listener.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "JwwGaibu/JwwGaibu.h"
#include "ReaderTestFiles.h"

namespace {

struct Told {
    TJwwStage stage;
    int64_t done;
    int64_t total;
};

struct Recorder final : TJwwProgress {
    std::vector<Told> steps;
    void Step(TJwwStage stage, int64_t done, int64_t total) override {
        steps.push_back({stage, done, total});
    }
};

// Every step of one stage and total, none going back, the last at the end.
void ExpectSteady(const Recorder& r, TJwwStage stage, int64_t total) {
    ASSERT_FALSE(r.steps.empty());
    int64_t last = 0;
    for (const Told& s : r.steps) {
        EXPECT_EQ(s.stage, stage);
        EXPECT_EQ(s.total, total);
        EXPECT_GE(s.done, last);
        last = s.done;
    }
    EXPECT_EQ(r.steps.back().done, total);
}

std::vector<std::u16string> Answer(const TJGdata& g) {
    return {g.t_Mem.begin(), g.t_Mem.begin() + g.t_MemN};
}

TEST(Progress, ReadingIsToldInBytesBlockByBlock) {
    // Three blocks of a megabyte or so, in the code page and in UTF-8.
    for (const bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "code page");
        std::string bytes = reader_test::TextLines(90'000, utf8, "\r\n");
        if (utf8) bytes = reader_test::WithMark(bytes);
        TJGdata told, quiet;
        Recorder r;
        told.SetProgress(&r);
        told.ReadTempBytes(bytes);
        quiet.ReadTempBytes(bytes);
        ExpectSteady(r, TJwwStage::Reading, static_cast<int64_t>(bytes.size()));
        EXPECT_GE(r.steps.size(), 3u);
        EXPECT_LT(r.steps.front().done, r.steps.back().done);
        ASSERT_EQ(told.EntTextN, 90'000);
        told.S_Init();
        quiet.S_Init();
        told.SetProgress(nullptr);
        told.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
        quiet.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
        EXPECT_EQ(Answer(told), Answer(quiet));
    }
}

TEST(Progress, ReemissionIsToldInEntitiesInBothOrders) {
    // Lines, every third one of a curve, and a few texts between them.
    std::u16string text;
    for (int i = 0; i < 350; ++i) {
        if (i % 3 == 0) text += u"pl\r\n";
        text += u"0 " + std::u16string(i % 7 == 0 ? u"1" : u"2") + u" 3 4\r\n";
        if (i % 3 == 0) text += u"#\r\n";
        if (i % 50 == 0) text += u"ch 1 2 3 0 \"t\r\n";
    }
    for (const bool curves : {false, true}) {
        SCOPED_TRACE(curves ? "S_EntAllp" : "S_EntAll");
        TJGdata told, quiet;
        reader_test::ReadText(told, text);
        reader_test::ReadText(quiet, text);
        Recorder r;
        told.SetProgress(&r);
        for (TJGdata* g : {&told, &quiet}) {
            g->S_Init();
            if (curves)
                g->S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
            else
                g->S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
        }
        ExpectSteady(r, TJwwStage::Reemitting, told.EntN);
        EXPECT_GE(r.steps.size(), 4u);  // every hundred of over 350
        EXPECT_EQ(Answer(told), Answer(quiet));
    }
}

}  // namespace
