// The settings file: its name, reading every odd form of it into the
// dialog, writing it, and what happens when it cannot be written.
#include "Unit1/Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeFormView.h"
#include "MyFunc/Utf.h"

namespace {

// The UTF-8 byte-order mark. Expected file contents start with it, and the scale test below cuts
// its three bytes off before splitting the lines.
const std::string kBom = "\xEF\xBB\xBF";

}  // namespace

// ChangeExtension looks for the last dot in the file name only: the dot in the folder a.b is left
// alone, k.327.bin loses just .bin, and .k327 counts as a name without an extension, so .dat is
// appended. FolderOf keeps the trailing separator, so a file name can be joined on directly.
TEST(SettingsFile, NameAndFolderFollowTheExecutable) {
    struct Case {
        std::u16string exe, dat, dir;
    };
    const std::vector<Case> cases = {
        {u"/opt/k327/k327", u"/opt/k327/k327.dat", u"/opt/k327/"},
        {u"/opt/k327/k327.exe", u"/opt/k327/k327.dat", u"/opt/k327/"},
        {u"/opt/a.b/k327", u"/opt/a.b/k327.dat", u"/opt/a.b/"},
        {u"/opt/x/k.327.bin", u"/opt/x/k.327.dat", u"/opt/x/"},
        {u"/opt/x/.k327", u"/opt/x/.k327.dat", u"/opt/x/"},
#ifdef _WIN32
        {u"C:\\Jw\\k327.exe", u"C:\\Jw\\k327.dat", u"C:\\Jw\\"},
#endif
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChangeExtension(c.exe, u".dat"), c.dat);
        EXPECT_EQ(FolderOf(c.exe), c.dir);
    }
}

// A line end closes a line rather than opening a new one, so text ending in CR LF has no extra
// empty line after it.
TEST(SettingsFile, LinesEndAtCrLfCrOrLf) {
    EXPECT_EQ(SplitLines(u"a\r\nb\rc\nd"),
              (std::vector<std::u16string>{u"a", u"b", u"c", u"d"}));
    EXPECT_EQ(SplitLines(u"a\n\nb\r\n"),
              (std::vector<std::u16string>{u"a", u"", u"b"}));
    // The first CR ends one empty line, then CR LF counts as a single end: two lines, not three.
    EXPECT_EQ(SplitLines(u"\r\r\n"), (std::vector<std::u16string>{u"", u""}));
    EXPECT_TRUE(SplitLines(u"").empty());
}

// What the dialog shows after FormShow with a given settings file.
struct Shown {
    int32_t left, top;
    int radio;
    // List index; -1 means that nothing is selected, as for colour.
    int32_t shape;
    std::u16string scale;
    int32_t colour;
    bool operator==(const Shown&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Shown. Without it a failure would not show the fields in readable form.
void PrintTo(const Shown& s, std::ostream* os) {
    *os << "{" << s.left << ", " << s.top << ", radio " << s.radio << ", shape "
        << s.shape << ", scale " << jww::Utf16ToUtf8(s.scale) << ", colour "
        << s.colour << "}";
}

TEST(SettingsFile, EveryFormOfTheFileReadsIntoTheDialog) {
    struct Case {
        const char* name;
        const char* bytes;  // nullptr: no settings file
        size_t size;
        Shown shown;
    };
// Takes the length from the literal because strlen would stop at the zero bytes of the UTF-16
// case. The literals there are split so that a digit after \0 or \xFE is not swallowed by the
// escape.
#define K327_BYTES(s) s, sizeof(s) - 1
    // Lines absent from the file keep the defaults 50, 50, 0, 0, 1, 0, while a line that is
    // present but unreadable counts as 0: "abc" as the first line gives left 0, not 50. The scale
    // goes through a number, so 1.5E1 is shown as 15. Colour 265 is still selected and 300 is not.
    const std::vector<Case> cases = {
        {"first start without a file", nullptr, 0, {50, 50, 1, 0, u"1", 0}},
        {"as the program writes it",
         K327_BYTES("\xEF\xBB\xBF"
                    "60\r\n70\r\n1\r\n3\r\n2.5\r\n12\r\n"),
         {60, 70, 2, 3, u"2.5", 12}},
        {"LF only, no byte-order mark",
         K327_BYTES("60\n70\n1\n3\n2.5\n12\n"),
         {60, 70, 2, 3, u"2.5", 12}},
        {"CR only, last line unterminated",
         K327_BYTES("60\r70\r1\r3\r2.5\r12"),
         {60, 70, 2, 3, u"2.5", 12}},
        {"UTF-16 little-endian with its mark",
         K327_BYTES("\xFF\xFE"
                    "6\0"
                    "0\0\n\0"
                    "7\0\n\0"
                    "1\0\n\0"),
         {60, 7, 2, 0, u"1", 0}},
        {"first line abc", K327_BYTES("abc\r\n70\r\n"), {0, 70, 1, 0, u"1", 0}},
        {"three lines",
         K327_BYTES("10\r\n20\r\n1\r\n"),
         {10, 20, 2, 0, u"1", 0}},
        {"drawing type 2 keeps the point",
         K327_BYTES("50\r\n50\r\n2\r\n0\r\n1\r\n0\r\n"),
         {50, 50, 1, 0, u"1", 0}},
        {"shape 9 leaves no selection",
         K327_BYTES("50\r\n50\r\n1\r\n9\r\n1\r\n0\r\n"),
         {50, 50, 2, -1, u"1", 0}},
        {"colour 300 leaves no selection",
         K327_BYTES("50\r\n50\r\n0\r\n0\r\n1\r\n300\r\n"),
         {50, 50, 1, 0, u"1", -1}},
        {"unreadable scale shows 0, nothing range-checked",
         K327_BYTES("-5000\r\n99999\r\n0\r\n-1\r\nabc\r\n-1\r\n"),
         {-5000, 99999, 1, -1, u"0", -1}},
        {"lines after the sixth are ignored",
         K327_BYTES("1\r\n2\r\n0\r\n6\r\n1.5E1\r\n265\r\n7\r\n8\r\n"),
         {1, 2, 1, 6, u"15", 265}},
        {"empty file", K327_BYTES(""), {50, 50, 1, 0, u"1", 0}},
    };
#undef K327_BYTES
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolFolder folder;
        // A null pointer leaves the file out altogether; the empty-file case has a non-null
        // pointer and size 0, so a file of no bytes is written.
        if (c.bytes != nullptr)
            folder.Write("k327.dat", std::string(c.bytes, c.size));
        ToolRun run(folder);
        run.form.FormShow();
        const FakeFormView& v = run.view;
        // The position as read (where the window goes is the placement's
        // business: an off-screen one is centred).
        EXPECT_EQ((Shown{TForm1Probe::Fmx(run.form), TForm1Probe::Fmy(run.form),
                         v.checkedRadio, v.combo1, v.edit1, v.combo2}),
                  c.shown);
    }
}

TEST(SettingsFile, OkWritesUtf8WithMarkAndCrLf) {
    ToolFolder folder;
    ToolRun run(folder);
    run.form.FormShow();
    run.form.Button1Click();
    EXPECT_EQ(folder.Read("k327.dat"),
              kBom + "50\r\n50\r\n0\r\n0\r\n1\r\n0\r\n");
}

// The saved position is where the window stands at OK, not the 60 and 70 read from the file, and a
// negative top is kept. Radio 2 is stored as 1, the lists as their indexes.
TEST(SettingsFile, OkRemembersChoicesAndTheMovedWindow) {
    ToolFolder folder;
    folder.Write("k327.dat", "60\n70\n0\n0\n1\n0\n");
    ToolRun run(folder);
    run.form.FormShow();
    run.view.left = 312;  // the user moved the window
    run.view.top = -8;
    run.view.checkedRadio = 2;
    run.view.combo1 = 5;
    run.view.SetEdit1Text(u"0.25");
    run.view.combo2 = 265;
    run.form.Button1Click();
    EXPECT_EQ(folder.Read("k327.dat"),
              kBom + "312\r\n-8\r\n1\r\n5\r\n0.25\r\n265\r\n");
}

TEST(SettingsFile, CancelLeavesBothFilesByteForByte) {
    // LF ends, no mark, an unreadable scale and no final line end: rewriting the file in the
    // program's own form would change the bytes even with the same values.
    const std::string settings = "10\n20\n1\n3\nabc\n7";  // odd on purpose
    const std::string exchange = "lg0\r\nly0\r\nch 1 2 3 0 abc\r\n";
    // Cancel, Esc and the close button all come down to a close without OK.
    for (bool viaCancel : {true, false}) {
        ToolFolder folder;
        folder.Write("k327.dat", settings);
        folder.Write("JWC_TEMP.TXT", exchange);
        ToolRun run(folder);
        run.form.FormShow();
        run.view.left = 400;
        run.view.checkedRadio = 1;
        run.view.SetEdit1Text(u"9");
        if (viaCancel) {
            run.form.Button2Click();
        } else {
            run.view.CloseWindow();
        }
        // Exactly one close either way: Button2Click must close the window itself, and closing
        // must not trigger a second close.
        EXPECT_EQ(run.view.closes, 1);
        EXPECT_EQ(run.form.JG, nullptr);  // freed in every case
        EXPECT_EQ(folder.Read("k327.dat"), settings);
        EXPECT_EQ(folder.Read("JWC_TEMP.TXT"), exchange);
    }
}

// The text must be readable as a number and strictly above zero. A leading space is accepted, a
// trailing one makes the text unreadable, and even 1E-300 is kept.
TEST(SettingsFile, ScaleTextBecomesOneWhenNotAboveZero) {
    struct Case {
        std::u16string text;
        double tm2;
    };
    const std::vector<Case> cases = {
        {u"0", 1},      {u"-2", 1},    {u"abc", 1},
        {u"2 ", 1},     {u"", 1},      {u" 2", 2},
        {u"1.5E1", 15}, {u"0.5", 0.5}, {u"1E-300", 1E-300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(jww::Utf16ToUtf8(c.text));
        ToolFolder folder;
        ToolRun run(folder);
        run.form.FormShow();
        run.view.edit1 = c.text;
        run.form.Button1Click();
        EXPECT_EQ(TForm1Probe::tm2(run.form), c.tm2);
        // The fifth line holds the corrected number, not the typed text: "abc" is saved as 1.
        EXPECT_EQ(
            SplitLines(jww::Utf8ToUtf16(folder.Read("k327.dat").substr(3)))
                .at(4),
            FloatToText(c.tm2));
    }
}

TEST(SettingsFile, WrittenInPlaceWhereNoNewFileFitsBeside) {
    // A settings file whose name has the longest length a folder entry
    // may have: it exists, but no temporary file can be made beside it.
    // The choices are written into the file itself.
    const std::string exe(251, 'k');
    ToolFolder folder;
    folder.Write(exe + ".dat", "1\r\n2\r\n");
    ToolRun run(folder, exe);
    run.form.FormShow();
    // Shows that the long-named file was really read, since the default would be 50.
    EXPECT_EQ(run.view.left, 1);
    run.view.left = 30;
    run.form.Button1Click();
    // Only left was changed; top is still the 2 from the file, and the four choices are the
    // defaults for its missing lines.
    EXPECT_EQ(folder.Read(exe + ".dat"), SettingsBytes({30, 2, {0, 0, 1, 0}}));
    EXPECT_TRUE(folder.Exists("JWC_TEMP.TXT"));
}

TEST(SettingsFile, WriteIntoMissingFolderFailsQuietly) {
    ToolFolder folder;
    const std::u16string dat = folder.Path("no/such/k327.dat").u16string();
    // Failure is reported by the return value, and the missing folders are not created on the way.
    EXPECT_FALSE(WriteSettings(dat, {}));
    EXPECT_FALSE(folder.Exists("no"));
    EXPECT_EQ(SettingsBytes({}), kBom + "50\r\n50\r\n0\r\n0\r\n1\r\n0\r\n");
}
