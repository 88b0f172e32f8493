// Checked mode: each mistake a program can make with the commands is
// reported once, and the answer stays exactly as it is without the check.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "JwwGaibu/JwwGaibu.h"
#include "WriterTestLines.h"

namespace {

// Holds its own copies of a note's strings, so the records can still be compared after the
// commands have run. The cases fill it by position, so the order of the fields matters.
struct Seen {
    TJwwWriteMistake mistake;
    std::u16string command;
    int32_t value;
    std::u16string text;
    int32_t line;
    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup. Command and text are not printed, so two
// records that differ only there look alike in a failure message.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << "mistake " << static_cast<int>(s.mistake) << " value " << s.value
        << " line " << s.line;
}

class Recorder : public TJwwWriteObserver {
public:
    std::vector<Seen> seen;
    void Mistake(const TJwwWriteNote& n) override {
        seen.push_back({n.mistake, std::u16string(n.command), n.value,
                        std::u16string(n.text), n.line});
    }
};

using M = TJwwWriteMistake;

// A host's file whose last attributes are layer group 3, layer 5.
constexpr std::string_view kSelection = "lg3\r\nly5\r\nci 1 2 3\r\n";

// One program run: read, init and calls take effect in that order. The expected records must match
// in number and order, and an empty list demands silence.
struct CheckedCase {
    const char* name;
    std::string_view read;  // the host's file, read first; empty: none
    bool init;              // S_Init after reading
    std::function<void(TJGdata&)> calls;
    std::vector<Seen> expected;
};

const std::vector<CheckedCase>& Cases() {
    static const std::vector<CheckedCase> cases = {
        {"entity right after reading, twice",
         kSelection,
         false,
         [](TJGdata& g) { g.S_Circle(0, 0, 1), g.S_Circle(0, 0, 2); },
         {{M::EntityWithoutInit, u"", 0, u"ci 0 0 1", 1}}},
        {"entity after bz, before any attribute",
         kSelection,
         false,
         [](TJGdata& g) { g.SendMem(u"bz"), g.S_Ten(1, 2); },
         {{M::EntityWithoutInit, u"", 0, u"pt 1 2", 2}}},
        {"an attribute sent first",
         kSelection,
         false,
         [](TJGdata& g) { g.S_LGrp(0), g.S_Lay(0), g.S_Circle(0, 0, 1); },
         {}},
        {"S_Init after reading",
         kSelection,
         true,
         [](TJGdata& g) { g.S_Circle(0, 0, 1); },
         {}},
        {"layer group 16",
         "",
         true,
         [](TJGdata& g) { g.S_LGrp(16); },
         {{M::LayerOutOfRange, u"S_LGrp", 16, u"", 1}}},
        {"layer -1",
         "",
         true,
         [](TJGdata& g) { g.S_Lay(-1); },
         {{M::LayerOutOfRange, u"S_Lay", -1, u"", 1}}},
        {"layers 0 and 15",
         "",
         true,
         [](TJGdata& g) { g.S_LGrp(15), g.S_Lay(0); },
         {}},
        {"a line break in a text",
         "",
         true,
         [](TJGdata& g) { g.S_Text(0, 0, 0, 1, 0, u"上\n下"); },
         {{M::BreakInText, u"S_Text", 0, u"上\n下", 1}}},
        {"a carriage return in a dimension",
         "",
         true,
         [](TJGdata& g) { g.S_Dim(0, 0, 10, 0, 5, 1, 1, 0, u"10\r"); },
         {{M::BreakInText, u"S_Dim", 0, u"10\r", 1}}},
        {"a NUL in a command line",
         "",
         true,
         [](TJGdata& g) { g.SendMem(std::u16string_view(u"h#a\0b", 5)); },
         {{M::BreakInText, u"SendMem", 0, std::u16string(u"h#a\0b", 5), 1}}},
        {"two lines in a comment",
         "",
         true,
         [](TJGdata& g) { g.S_Comment(u"一\r\n二"); },
         {{M::BreakInText, u"S_Comment", 0, u"一\r\n二", 1}}},
        {"empty font without a current one",
         "",
         true,
         [](TJGdata& g) { g.S_Font(u""); },
         {{M::EmptyFont, u"S_Font", 0, u"", 1}}},
        {"<> without a current one",
         "",
         true,
         [](TJGdata& g) { g.S_Font(u"<>"); },
         {{M::EmptyFont, u"S_Font", 0, u"<>", 1}}},
        // Re-emission skips an attribute command that would send nothing,
        // but never one that reports: each entity is reported.
        {"re-emitted entities on layer group 16, twice",
         "ci 1 2 3\r\nci 4 5 6\r\n",
         true,
         [](TJGdata& g) {
             for (TJwwEntCircle& c : g.EntCirc) c.att.LGrp = 16;
             g.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
         },
         {{M::LayerOutOfRange, u"S_LGrp", 16, u"", 1},
          {M::LayerOutOfRange, u"S_LGrp", 16, u"", 6}}},
        {"re-emitted texts in <> without a current one, twice",
         "ch 0 0 1 0 a\r\nch 0 0 1 0 b\r\n",
         true,
         [](TJGdata& g) {
             for (TJwwEntText& t : g.EntText) t.fo = u"<>";
             g.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
         },
         {{M::EmptyFont, u"S_Font", 0, u"<>", 5},
          {M::EmptyFont, u"S_Font", 0, u"<>", 7}}},
        {"empty font, the host's current one",
         "cn\"$<ＭＳ 明朝>\r\n",
         true,
         [](TJGdata& g) { g.S_Font(u""); },
         {}},
    };
    return cases;
}

// Each run gets a fresh TJGdata, so no attribute or report carries over. The recorder is handed
// over even when the check is off, so an empty list then proves that the switch itself silences
// the reports.
Lines RunCase(const CheckedCase& c, bool checked, Recorder* recorder) {
    TJGdata g;
    g.SetCheckedMode(checked, recorder);
    if (!c.read.empty()) g.ReadTempBytes(c.read);
    // Without this call the program draws straight after reading, which is what the
    // EntityWithoutInit cases need.
    if (c.init) g.S_Init();
    c.calls(g);
    return SentLines(g);
}

}  // namespace

TEST(WriterChecked, EachMistakeOnceAndTheSameAnswer) {
    for (const CheckedCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Recorder on, off;
        const Lines checked = RunCase(c, true, &on);
        const Lines unchecked = RunCase(c, false, &off);
        // Compares whole lists, so a second report of the same mistake fails as surely as a
        // missing one.
        EXPECT_EQ(on.seen, c.expected);
        EXPECT_TRUE(off.seen.empty());
        // The check may only observe: even the out-of-range layers must go out in the same lines
        // in both runs.
        EXPECT_EQ(checked, unchecked);
    }
}

// Without an observer the report goes to standard error, one line each.
TEST(WriterChecked, ReportsOnStandardErrorWithoutAnObserver) {
    TJGdata g;
    g.SetCheckedMode(true);
    EXPECT_TRUE(g.CheckedMode());
    // Capturing starts before S_Init, so the exact comparison below also shows that S_Init reports
    // nothing.
    testing::internal::CaptureStderr();
    g.S_Init();
    g.S_Lay(16);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "JwwGaibu checked mode: answer line 1: S_Lay: a layer group or "
              "layer outside 0-15: the host reads another layer\n");
    EXPECT_EQ(SentLines(g), (Lines{u"ly10"}));
}

// On in a debug build, off in a release build; DataInit keeps the choice.
TEST(WriterChecked, OnInDebugBuildsAndKeptByDataInit) {
#ifdef NDEBUG
    // The expectation follows NDEBUG as it is set when this test is compiled.
    EXPECT_FALSE(TJGdata().CheckedMode());
#else
    EXPECT_TRUE(TJGdata().CheckedMode());
#endif
    TJGdata g;
    Recorder r;
    // Switched on explicitly, so that the test means the same in a release build.
    g.SetCheckedMode(true, &r);
    g.DataInit();
    g.S_LGrp(-1);
    // One report shows that both the mode and the observer outlast DataInit.
    EXPECT_EQ(r.seen.size(), 1u);
}
