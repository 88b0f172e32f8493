// The dialog logic behind a fake view: what the dialog shows on start, and
// what OK and closing write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeFormView.h"

namespace {

// Five texts and two dimensions (one sharing a text's base point).
const std::string kFiveTextsTwoDims =
    "lg2\r\nly5\r\n"
    "ch 10 20 30 0 a\r\nch 10 20 30 0 b\r\ncv 0 0 0 5 c\r\n"
    "ch 1.5 -2 3 0 d\r\nch 7 8 9 0 e\r\n"
    "msg\r\n0 0 100 0\r\ncs 50 5 60 5 100\r\n"
    "msg\r\n0 0 0 40\r\ncs 7 8 7 18 40\r\n";

}  // namespace

// With no k327.dat in the folder, FormShow fills the controls with defaults. The caption's counts
// come from the exchange file, which must therefore be written before the form is shown.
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
    // 1 current colour + 9 line colours + 256 SXF colours = 266; the ASSERT guards the indexing
    // below.
    ASSERT_EQ(v.combo2Items.size(), 266u);
    EXPECT_EQ(v.combo2Items[0], u"現在線色");
    EXPECT_EQ(v.combo2Items[1], u"線色1");
    EXPECT_EQ(v.combo2Items[9], u"線色9");
    EXPECT_EQ(v.combo2Items[10], u"SXF-1");
    EXPECT_EQ(v.combo2Items[265], u"SXF-256");
    EXPECT_EQ(v.caption, u"文字：5寸法図形：2");
    EXPECT_EQ(v.repainted, std::vector<std::u16string>{u"文字：5寸法図形：2"});
    EXPECT_FALSE(TForm1Probe::OKflag(run.form));
    EXPECT_EQ(TForm1Probe::DatFile(run.form), folder.Exe() + u".dat");
    // Path("") appends an empty component, so the expected ExeDir ends in a separator.
    EXPECT_EQ(ExeDir, folder.Path("").u16string());
    EXPECT_FALSE(folder.Exists("k327.dat"));  // showing writes nothing
}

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

// Seven entities give five points: the second text repeats 10 20, and the second dimension falls
// on 7 8, already served by a text. A dimension is placed at the first pair of its cs line, 50 5,
// not at its line's start 0 0.
TEST(Form, OkAnswersThePointsInTheCurrentLayer) {
    ToolFolder folder;
    folder.Write("JWC_TEMP.TXT", kFiveTextsTwoDims);
    ToolRun run(folder);
    run.form.FormShow();
    run.form.Button1Click();
    EXPECT_EQ(run.view.closes, 1);
    // The fake view runs FormClose inside CloseWindow, so the form has already closed when
    // Button1Click returns.
    EXPECT_EQ(run.form.JG, nullptr);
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
    // The marker code is minus (list index + 1): 1 gives -2, 6 gives -7, and no selection, -1,
    // gives 0. Colour index 12 is SXF-3, written as 103; index -1 falls back to colour 1. A scale
    // of -3 is replaced by 1.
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
        // Set after FormShow, which would overwrite these choices with its defaults.
        run.view.checkedRadio = 2;
        run.view.combo1 = c.shape;
        run.view.edit1 = c.scale;
        run.view.combo2 = c.colour;
        run.form.Button1Click();
        EXPECT_EQ(folder.Read("JWC_TEMP.TXT"), "lg0\r\nly0\r\n" + c.expected);
    }
}

// The byte order mark and the bz line come back ahead of the attributes, and the unclosed quote
// still makes a text whose point is answered.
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

// Neither closing nor running the placement may create a file when FormShow has not been called.
TEST(Form, CloseWithoutShowWritesNothing) {
    ToolFolder folder;
    ToolRun run(folder);
    run.form.FormClose();
    run.form.RunGaibuProc();
    EXPECT_FALSE(folder.Exists("JWC_TEMP.TXT"));
    EXPECT_FALSE(folder.Exists("k327.dat"));
}
