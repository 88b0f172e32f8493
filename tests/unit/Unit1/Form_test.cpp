// The dialog logic behind a fake view: what the dialog shows on start, and
// what OK and closing write.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FakeFormView.h"
#include "MyFunc/PlatformInternal.h"

namespace {

// Five texts and two dimensions (one sharing a text's base point).
const std::string kFiveTextsTwoDims =
    "lg2\r\nly5\r\n"
    "ch 10 20 30 0 a\r\nch 10 20 30 0 b\r\ncv 0 0 0 5 c\r\n"
    "ch 1.5 -2 3 0 d\r\nch 7 8 9 0 e\r\n"
    "msg\r\n0 0 100 0\r\ncs 50 5 60 5 100\r\n"
    "msg\r\n0 0 0 40\r\ncs 7 8 7 18 40\r\n";

}  // namespace

// The folder holds an exchange file but no k327.dat, so the position, radio, combo and edit values
// checked here are the form's own defaults.
TEST(Form, FirstStartShowsDefaultsCountsAndTheColourList) {
    ToolFolder folder;
    folder.Write("JWC_TEMP.TXT", kFiveTextsTwoDims);
    ToolRun run(folder);
    run.form.FormShow();
    const FakeFormView& v = run.view;
    EXPECT_EQ(v.left, 50);
    EXPECT_EQ(v.top, 50);
    EXPECT_EQ(v.checkedRadio, 1);
    EXPECT_EQ(v.combo1, 0);
    EXPECT_EQ(v.edit1, u"1");
    EXPECT_EQ(v.combo2, 0);
    // 266 entries are 1 for the current colour, 9 line colours and 256 SXF colours. SXF-n
    // therefore sits at index 9 + n: SXF-1 at 10 and SXF-256 at 265. The marker test below relies
    // on this order.
    ASSERT_EQ(v.combo2Items.size(), 266u);
    EXPECT_EQ(v.combo2Items[0], u"現在線色");
    EXPECT_EQ(v.combo2Items[1], u"線色1");
    EXPECT_EQ(v.combo2Items[9], u"線色9");
    EXPECT_EQ(v.combo2Items[10], u"SXF-1");
    EXPECT_EQ(v.combo2Items[265], u"SXF-256");
    // The caption counts entities, not distinct points: texts a and b share the base point (10,
    // 20) and still count as two.
    EXPECT_EQ(v.caption, u"文字：5寸法図形：2");
    EXPECT_EQ(v.repainted, std::vector<std::u16string>{u"文字：5寸法図形：2"});
    EXPECT_FALSE(TForm1Probe::OKflag(run.form));
    EXPECT_EQ(TForm1Probe::DatFile(run.form), folder.Exe() + u".dat");
    EXPECT_EQ(ExeDir, folder.Path("").u16string());
    EXPECT_FALSE(folder.Exists("k327.dat"));  // showing writes nothing
}

// Without an exchange file the form works on an empty drawing. OK then still creates the answer,
// with the attribute lines for group 0, layer 0 and colour 1 but no pt line.
TEST(Form, MissingExchangeFileShowsZeroAndAnswersAttributesOnly) {
    ToolFolder folder;
    ToolRun run(folder);
    run.form.FormShow();
    EXPECT_EQ(run.view.caption, u"文字：0寸法図形：0");
    run.form.Button1Click();
    EXPECT_EQ(folder.Read("JWC_TEMP.TXT"),
              "lg0\r\nly0\r\nlc1\r\npn1\r\nlt1\r\n");
    EXPECT_EQ(run.view.repainted.back(), u"ファイル生成中です");
}

TEST(Form, OkAnswersThePointsInTheCurrentLayer) {
    ToolFolder folder;
    folder.Write("JWC_TEMP.TXT", kFiveTextsTwoDims);
    ToolRun run(folder);
    run.form.FormShow();
    run.form.Button1Click();
    EXPECT_EQ(run.view.closes, 1);
    // The form's container is gone after OK, so anything a test needs from JG has to be read
    // before Button1Click.
    EXPECT_EQ(run.form.JG, nullptr);
    // Seven entities give five points. Text b repeats a at (10, 20), and the second dimension
    // repeats text e at (7, 8), so neither adds a line. Texts come before dimensions, which puts
    // (50, 5) last. The lg2 and ly5 lines carry over the host's current group and layer.
    EXPECT_EQ(folder.Read("JWC_TEMP.TXT"),
              "lg2\r\nly5\r\nlc1\r\npn1\r\nlt1\r\n"
              "pt 10 20\r\npt 0 0\r\npt 1.5 -2\r\npt 7 8\r\npt 50 5\r\n");
    // Progress: first and last of each phase, then the closing message.
    EXPECT_EQ(run.view.repainted,
              (std::vector<std::u16string>{
                  u"文字：5寸法図形：2", u"文字データ検索中(1／5)",
                  u"文字データ検索中(5／5)", u"寸法図形データ検索中(1／2)",
                  u"寸法図形データ検索中(2／2)", u"ファイル生成中です"}));
}

TEST(Form, OkWithMarkersUsesShapeScaleAndColour) {
    struct Case {
        int32_t shape;
        std::u16string scale;
        int32_t colour;
        std::string expected;
    };
    // The last number of a pt line is -(shape + 1): shape 1 gives -2, 6 gives -7, and -1 (nothing
    // selected) gives 0. Colour index 12 is SXF-3 and is written as 103, while 0 and -1 both keep
    // the current colour 1. The scale 2.5 is taken as typed, but -3 falls back to 1.
    const std::vector<Case> cases = {
        {1, u"1", 0, "lc1\r\npn1\r\nlt1\r\npt 10 20 1 0 -2\r\n"},
        {6, u"2.5", 12, "lc103\r\npn103\r\nlt1\r\npt 10 20 2.5 0 -7\r\n"},
        {-1, u"-3", -1, "lc1\r\npn1\r\nlt1\r\npt 10 20 1 0 0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ToolFolder folder;
        folder.Write("JWC_TEMP.TXT", "ch 10 20 1 0 x\r\n");
        ToolRun run(folder);
        run.form.FormShow();
        // The choices are set after FormShow because it fills these same controls with their start
        // values.
        run.view.checkedRadio = 2;
        run.view.combo1 = c.shape;
        run.view.edit1 = c.scale;
        run.view.combo2 = c.colour;
        run.form.Button1Click();
        EXPECT_EQ(folder.Read("JWC_TEMP.TXT"), "lg0\r\nly0\r\n" + c.expected);
    }
}

// The host's file starts with a byte-order mark and a bz line, and the answer has to repeat both
// ahead of the attribute lines. The mark is what makes the answer UTF-8; the other tests' files
// have none, and neither do their answers.
TEST(Form, AnswerKeepsTheEncodingOfTheHostsFile) {
    ToolFolder folder;
    folder.Write("JWC_TEMP.TXT",
                 "\xEF\xBB\xBF"
                 "bz\r\nch 1 2 3 0 \"文字\r\n");
    ToolRun run(folder);
    run.form.FormShow();
    run.form.Button1Click();
    EXPECT_EQ(folder.Read("JWC_TEMP.TXT"),
              "\xEF\xBB\xBF"
              "bz\r\nlg0\r\nly0\r\nlc1\r\npn1\r\nlt1\r\n"
              "pt 1 2\r\n");
}

// FormShow is what loads the drawing, so closing or running without it must leave the folder
// without an answer or settings.
TEST(Form, CloseWithoutShowWritesNothing) {
    ToolFolder folder;
    ToolRun run(folder);
    run.form.FormClose();
    run.form.RunGaibuProc();
    EXPECT_FALSE(folder.Exists("JWC_TEMP.TXT"));
    EXPECT_FALSE(folder.Exists("k327.dat"));
}

TEST(Form, WindowOpensWhereItsTitleBarCanBeGrabbed) {
    // Window 477 x 235 with a title bar of 29 px. A grabbable part of the
    // bar is 50 x 20 px on one monitor's work area.
    // Full HD with a task bar below (work area 1920 x 1040): a centred
    // window has its top left at (721, 402).
    const TScreenRect fullHd{0, 0, 1920, 1040};
    // Edges are left, top, right, bottom, so this monitor spans x from -1280 to 0. A window at
    // -1000 ends at -523 and lies wholly on it.
    const TScreenRect leftOfIt{-1280, 0, 0, 1024};
    // 1024 x 768 without a task bar: centred at (273, 266).
    const TScreenRect xga{0, 0, 1024, 768};
    // The rows pair the last accepted position with the first refused one on each side. At the
    // left, -427 + 477 leaves 50 px, and -428 leaves 49. At the top, -9 + 29 leaves 20 px, and -10
    // leaves 19. Refused positions are replaced by the centred one, with halves dropped: (1920 -
    // 477) / 2 = 721.5 becomes 721.
    const struct {
        const char* name;
        int32_t left, top;
        std::vector<TScreenRect> workAreas;
        int32_t expectLeft, expectTop;
    } cases[] = {
        {"default position", 50, 50, {fullHd}, 50, 50},
        {"saved while minimised", -32000, -32000, {fullHd}, 721, 402},
        {"on a monitor since removed", 2500, 300, {fullHd}, 721, 402},
        {"on that monitor, present",
         -1000,
         300,
         {fullHd, leftOfIt},
         -1000,
         300},
        {"4 px of the bar left at the right", 1020, 100, {xga}, 273, 266},
        {"7 x 8 px left at the lower left", -470, 760, {xga}, 273, 266},
        {"50 px left at the right", 974, 100, {xga}, 974, 100},
        {"49 px left at the right", 975, 100, {xga}, 273, 266},
        {"50 px left at the left", -427, 100, {xga}, -427, 100},
        {"49 px left at the left", -428, 100, {xga}, 273, 266},
        {"20 px of the bar above the bottom", 100, 748, {xga}, 100, 748},
        {"19 px above the bottom", 100, 749, {xga}, 273, 266},
        {"20 px below the top", 100, -9, {xga}, 100, -9},
        {"19 px below the top", 100, -10, {xga}, 273, 266},
        {"bar behind the task bar", 100, 1030, {fullHd}, 721, 402},
        {"far beyond any number", 2147483000, 2147483000, {fullHd}, 721, 402},
        {"no monitor reported", 50, 50, {}, 721, 402},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToolFolder folder;
        // Only the first two settings lines, left and top, are written; the file ends there.
        folder.Write("k327.dat", std::to_string(c.left) + "\r\n" +
                                     std::to_string(c.top) + "\r\n");
        ToolRun run(folder);
        run.view.screen.workAreas = c.workAreas;
        // The first work area of a row also serves as the primary one, so fullHd must stay first
        // in the two-monitor row. The empty row keeps the fake's own primary area, since front()
        // on an empty vector is undefined.
        if (!c.workAreas.empty())
            run.view.screen.primaryWorkArea = c.workAreas.front();
        run.form.FormShow();
        EXPECT_EQ(run.view.left, c.expectLeft);
        EXPECT_EQ(run.view.top, c.expectTop);
    }
}

namespace {

// These replace the platform's answer about the executable's path; neither result contains a
// folder.
std::u16string NoExecutablePath() { return u""; }
std::u16string BareExecutableName() { return u"k327"; }

}  // namespace

TEST(Form, WithoutItsOwnFolderReadsAndWritesNothing) {
    // The current folder holds what the tool must never touch there: an
    // exchange file, settings under the names an empty or bare executable
    // name would give, and nothing else.
    namespace fs = std::filesystem;
    // The current folder belongs to the whole process, so it is remembered here and put back after
    // each round.
    const fs::path before = fs::current_path();
    for (auto probe : {NoExecutablePath, BareExecutableName}) {
        ToolFolder cwd;
        cwd.Write("JWC_TEMP.TXT", kFiveTextsTwoDims);
        // Each decoy is the probe's result plus ".dat": "k327" gives k327.dat and the empty path
        // gives .dat. Had either been read, the window would open at left 7 instead of 50.
        cwd.Write("k327.dat", "7\r\n9\r\n1\r\n");
        cwd.Write(".dat", "7\r\n9\r\n1\r\n");
        fs::current_path(cwd.Path(""));
        plat::SetExecutablePathProbe(probe);
        {
            ToolRun run(cwd, "");
            run.form.SetExecutablePath(u"");  // ask the platform
            run.form.FormShow();
            EXPECT_EQ(run.view.caption, u"文字：0寸法図形：0");
            EXPECT_EQ(run.view.left, 50);  // defaults, not k327.dat's 7
            EXPECT_EQ(run.view.checkedRadio, 1);
            run.form.Button1Click();
            EXPECT_EQ(run.view.closes, 1);
        }
        // The probe and the current folder would otherwise carry over into later tests. The checks
        // above use EXPECT, which does not leave the test on failure, so both are reset even then.
        plat::SetExecutablePathProbe(nullptr);
        fs::current_path(before);
        EXPECT_EQ(cwd.Read("JWC_TEMP.TXT"), kFiveTextsTwoDims);
        EXPECT_EQ(cwd.Read("k327.dat"), "7\r\n9\r\n1\r\n");
        EXPECT_EQ(cwd.Read(".dat"), "7\r\n9\r\n1\r\n");
        // Comparing contents would miss a file under a new name, so the entries are counted too:
        // the three written above and no more.
        size_t files = 0;
        for (const auto& e : fs::directory_iterator(cwd.Path(""))) {
            (void)e;
            ++files;
        }
        EXPECT_EQ(files, 3u) << "a file was made in the current folder";
    }
}
