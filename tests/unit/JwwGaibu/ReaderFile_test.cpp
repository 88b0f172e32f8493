// Whole exchange files: encodings, line ends, broken and missing files, and
// a file in the host's style.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <random>

#ifdef _WIN32
#include <windows.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "JwwGaibu/JwwGaibu.h"
#include "JwwGaibu/JwwInternal.h"
#include "MyFunc/Platform.h"
#include "ReaderTestFiles.h"
#include "TJGdataProbe.h"
#include "Unit1/Placement.h"

namespace {

using namespace std::string_literals;
using P = TJGdataProbe;
using reader_test::ReadFile;
using reader_test::Utf16Bytes;
using reader_test::WriteFile;

// The mark alone decides the decoding: with it the bytes are read as UTF-8 and MojiCode becomes
// true, without it they go through the legacy code page. Tests put it in front so that their
// result does not depend on the machine's code page.
const std::string kUtf8Mark = "\xEF\xBB\xBF";

// Circles serve as markers: each "ci 0 0 r" line shows by its radius whether it was read and in
// which order. The loop goes by EntCircN and not by the array's size, because the entity arrays
// grow in steps of 1000 and hold spare entries after the last circle.
std::vector<double> Radii(const TJGdata& g) {
    std::vector<double> r;
    for (int32_t k = 0; k < g.EntCircN; ++k) r.push_back(g.EntCirc[k].cr);
    return r;
}

TEST(ReaderFile, Utf8WithMark) {
    TJGdata g;
    ReadFile(g, WriteFile(kUtf8Mark +
                          "lg1\r\nch 1 2 3 4 \xE6\x97\xA5\xE6\x9C\xAC\r\n"));
    EXPECT_TRUE(g.MojiCode);
    EXPECT_EQ(g.CurLGrp, 1);
    ASSERT_EQ(g.EntTextN, 1);
    EXPECT_EQ(g.EntText[0].st, u"日本");
}

TEST(ReaderFile, Utf16WithMarkBothOrders) {
    // U+20BB7 needs a surrogate pair, D842 DFB7, so both units must come through the byte swap and
    // stay in order. The last line has no line end, so the circle also shows that the text's end
    // closes a line.
    const std::u16string text =
        u"lc3\r\nch 1 2 3 4 \"図 \U00020BB7\r\nci 0 0 5";
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        TJGdata g;
        // Set to true beforehand so that the false expected below can only come from the read
        // itself.
        g.MojiCode = true;  // a UTF-16 file is not written back as UTF-8
        ReadFile(g, WriteFile(Utf16Bytes(text, bigEndian)));
        EXPECT_FALSE(g.MojiCode);
        EXPECT_EQ(P::w_Col(g), 3);
        ASSERT_EQ(g.EntTextN, 1);
        EXPECT_EQ(g.EntText[0].st, u"図 \U00020BB7");
        EXPECT_EQ(g.EntCircN, 1);
    }
}

// Without a mark the file is in the legacy code page; the host's is CP932.
TEST(ReaderFile, Cp932WithoutMark) {
    // The expected texts hold only for CP932, so one known pair is decoded as a probe and other
    // code pages skip the test.
    if (plat::DecodeLegacy("\x82\xA0") != u"あ")
        GTEST_SKIP() << "the legacy code page here is not CP932";
    const std::string bytes =
        // cn"$<ＭＳ ゴシック>
        "\x63\x6e\x22\x24\x3c\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62"
        "\x83\x4e\x3e\r\n"
        // ch 1 2 3 4 "図面 ①～髙
        "\x63\x68\x20\x31\x20\x32\x20\x33\x20\x34\x20\x22\x90\x7d\x96\xca"
        "\x20\x87\x40\x81\x60\xfb\xfc\r\n"
        // ch 1 2 3 4 表ソ (trail bytes 5C are no backslash)
        "\x63\x68\x20\x31\x20\x32\x20\x33\x20\x34\x20\x95\x5c\x83\x5c\r\n";
    TJGdata g;
    ReadFile(g, WriteFile(bytes));
    EXPECT_FALSE(g.MojiCode);
    EXPECT_EQ(g.CurFont, u"<ＭＳ ゴシック>");
    ASSERT_EQ(g.EntTextN, 2);
    EXPECT_EQ(g.EntText[0].st, u"図面 ①～髙");
    // The text takes the font that was current when its line was read, here the one set by the cn
    // line before it.
    EXPECT_EQ(g.EntText[0].fo, u"<ＭＳ ゴシック>");
    EXPECT_EQ(g.EntText[1].st, u"表ソ");
}

TEST(ReaderFile, LegacyBytesThatDoNotDecodeStillLeaveTheLine) {
    if (plat::DecodeLegacy("\x82\xA0") != u"あ")
        GTEST_SKIP() << "the legacy code page here is not CP932";
    // The byte 85 takes the following 40, an "@" in ASCII, as its second half. So one default
    // character stands for both bytes, the z after them survives and the next line is still read.
    TJGdata g;
    // A pair that is no character reads as the default character.
    ReadFile(g, WriteFile("ch 1 2 3 4 a\x85\x40z\r\nci 0 0 5\r\n"));
    ASSERT_EQ(g.EntTextN, 1);
    EXPECT_EQ(g.EntText[0].st, u"a・z");
    EXPECT_EQ(g.EntCircN, 1);
}

TEST(ReaderFile, LineEnds) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<double> radii;
    };
    // The s suffix keeps the bytes after an embedded NUL, where a plain literal would end at the
    // first one. A NUL ends the text for good, and what stands before it still counts as a line:
    // "ci 0 0 2" before the NUL gives its circle, while "ci 0 0" cut before its radius gives none.
    // In the mixed case LF followed by CR makes an empty line, which adds nothing.
    const Case cases[] = {
        {"CR LF", "ci 0 0 1\r\nci 0 0 2\r\n", {1, 2}},
        {"CR only", "ci 0 0 1\rci 0 0 2\rci 0 0 3\r", {1, 2, 3}},
        {"LF only", "ci 0 0 1\nci 0 0 2\n", {1, 2}},
        {"mixed",
         "ci 0 0 1\rci 0 0 2\nci 0 0 3\r\nci 0 0 4\n\rci 0 0 5",
         {1, 2, 3, 4, 5}},
        {"last line without a break", "ci 0 0 1\r\nci 0 0 2", {1, 2}},
        {"a NUL ends the text", "ci 0 0 1\nci 0 0 2\0\nci 0 0 3"s, {1, 2}},
        {"a NUL inside a line", "ci 0 0 1\nci 0 0\0 2\nci 0 0 3"s, {1}},
        {"a NUL starts a line", "ci 0 0 1\r\n\0ci 0 0 2\r\n"s, {1}},
        {"a NUL between CR and LF", "ci 0 0 1\r\0\nci 0 0 2"s, {1}},
        {"a NUL first", "\0ci 0 0 1\n"s, {}},
        {"empty file", "", {}},
        {"mark only", kUtf8Mark, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TJGdata g;
        ReadFile(g, WriteFile(c.bytes));
        EXPECT_EQ(Radii(g), c.radii);
        // The same bytes with the mark in front take the UTF-8 path and must split into the same
        // lines. The case of the mark only then holds two marks and still gives no circle.
        TJGdata u;
        ReadFile(u, WriteFile(kUtf8Mark + c.bytes));
        EXPECT_EQ(Radii(u), c.radii);
    }
}

TEST(ReaderFile, InvalidUtf8GivesNoText) {
    TJGdata g;
    // C3 opens a sequence of two bytes, but 28 cannot continue it. One such place drops the whole
    // text, so even the valid circle lines before and after it are missing, while MojiCode stays
    // true because the mark was seen.
    ReadFile(g, WriteFile(kUtf8Mark +
                          "ci 0 0 1\r\nch 1 2 3 4 \xC3\x28\r\nci 0 0 2\r\n"));
    EXPECT_TRUE(g.MojiCode);
    EXPECT_EQ(g.EntN, 0);
}

TEST(ReaderFile, MissingOrUnreadableFilesReadNothing) {
    const auto folder = reader_test::NewFilePath();
    std::filesystem::create_directories(folder);
    const auto missing = reader_test::NewFilePath();

    // An empty name, a path where no file is and a folder must all end the same way: nothing is
    // read, and MojiCode, set to true first, is reset to false.
    for (const std::u16string& name :
         {std::u16string(), missing.u16string(), folder.u16string()}) {
        TJGdata g;
        g.MojiCode = true;
        EXPECT_FALSE(g.OpenTempFile(name));
        EXPECT_FALSE(g.MojiCode);
        EXPECT_EQ(g.EntN, 0);
    }
}

#ifndef _WIN32
TEST(ReaderFile, FileWithoutReadPermissionReadsNothing) {
    const auto path = WriteFile(kUtf8Mark + "ci 0 0 1\r\n");
    std::filesystem::permissions(path, std::filesystem::perms::none);
    // An administrator can open the file in spite of its permissions, and then the test would
    // prove nothing. Opening it once here finds that out, and the permissions are given back
    // before the skip.
    if (FILE* f = std::fopen(path.string().c_str(), "rb")) {
        std::fclose(f);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        GTEST_SKIP() << "the file stays readable (administrator)";
    }
    TJGdata g;
    g.OpenTempFile(path.u16string());
    // Given back before the checks, so that no unreadable file stays behind whatever they find.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    EXPECT_FALSE(g.MojiCode);
    EXPECT_EQ(g.EntN, 0);
}

#else
TEST(ReaderFile, FileOpenedExclusivelyElsewhereReadsNothing) {
    const auto path = WriteFile(kUtf8Mark + "ci 0 0 1\r\n");
    // The share mode 0 refuses every other opening until CloseHandle. The handle must therefore
    // stay open over the whole call of OpenTempFile.
    const HANDLE lock =
        CreateFileW(path.wstring().c_str(), GENERIC_READ, 0, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Without the lock the file would simply be read and the checks below would fail for the wrong
    // reason, so the test stops here.
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    TJGdata g;
    g.OpenTempFile(path.u16string());
    CloseHandle(lock);
    EXPECT_FALSE(g.MojiCode);
    EXPECT_EQ(g.EntN, 0);
}
#endif

// The tool's folder may have any name.
TEST(ReaderFile, FolderWithJapaneseName) {
    // The folder's name is fixed, unlike the fresh paths of the other tests, so a second run can
    // meet the folder and the file of the first. Creating an existing folder and removing a
    // missing file are both no errors.
    const auto folder = reader_test::NewFilePath().parent_path() /
                        std::filesystem::path(u"図面 フォルダ");
    std::filesystem::create_directories(folder);
    const auto path = folder / "JWC_TEMP.TXT";
    std::filesystem::remove(path);  // mingw cannot copy over a file
    std::filesystem::copy_file(
        std::filesystem::path(K327_TEST_DATA_DIR) / "host_sample.txt", path);
    TJGdata g;
    ReadFile(g, path);
    EXPECT_EQ(g.EntN, 23);
}

TEST(ReaderFile, ASecondFileAppendsToTheFirst) {
    const auto path =
        WriteFile(kUtf8Mark + "lc4\r\npl\r\n0 0 1 1\r\nci 0 0 1\r\n");
    TJGdata g;
    // The return value does not tell success from failure: it is false here although the file was
    // read. Tests must look at the container instead.
    EXPECT_FALSE(g.OpenTempFile(path.u16string()));  // false after a read too
    ReadFile(g, path);
    ASSERT_EQ(g.EntN, 4);
    // Each entry of EntNo is a kind and a zero-based index into that kind's own array: {1, 1} is
    // the second line, {2, 1} the second circle. Reading the file twice continues both indices,
    // and EntNo keeps the order of the file across the kinds.
    const std::vector<TJwwEntNo> expected = {{1, 0}, {2, 0}, {1, 1}, {2, 1}};
    EXPECT_EQ(std::vector<TJwwEntNo>(g.EntNo.begin(), g.EntNo.begin() + 4),
              expected);
    EXPECT_EQ(g.EntLine[1].CrvNo, 2);  // curve numbers go on
    // A missing file afterwards resets only the encoding flag.
    ReadFile(g, reader_test::NewFilePath());
    EXPECT_FALSE(g.MojiCode);
    EXPECT_EQ(g.EntN, 4);
}

// A selection as the host writes it: header, layers, fonts, every kind.
TEST(ReaderFile, HostSample) {
    TJGdata g;
    ReadFile(g, std::filesystem::path(K327_TEST_DATA_DIR) / "host_sample.txt");
    EXPECT_TRUE(g.MojiCode);

    // Header.
    EXPECT_EQ(g.ZumenFile, u"C:\\jww\\サンプル 図面.jww");
    EXPECT_EQ(g.LGrpScale[0], 100.0);
    EXPECT_EQ(g.LGrpScale[1], 50.0);
    EXPECT_EQ(g.ZumenXsize, 420.0);
    EXPECT_EQ(g.ZumenYsize, 297.0);
    EXPECT_EQ(g.Mojisyu[3], (TJwwMojisyu{3, 3, 0.5, 2}));
    EXPECT_EQ(g.Mojisyu[10], (TJwwMojisyu{10, 10, 1, 6}));
    EXPECT_EQ(g.AreaX1, -210.0);
    EXPECT_EQ(g.AreaY2, 148.5);
    EXPECT_EQ(g.RGB[9], 255);
    EXPECT_EQ(g.RGB[11], 16711680);
    EXPECT_TRUE(g.Zusun);

    // Layers and current settings.
    EXPECT_EQ(g.LGrpStat[0], 2);
    EXPECT_EQ(g.LGrpStat[1], 1);
    EXPECT_EQ(g.LGrpName[0], u"基本図");
    EXPECT_EQ(g.LGrpName[1], u"設備 図");
    EXPECT_EQ(g.LayStat[16], 2);
    EXPECT_EQ(g.LayStat[17], 1);
    EXPECT_EQ(g.LayName[16], u"通り芯");
    EXPECT_EQ(g.LayName[17], u"寸法 線");
    EXPECT_EQ(g.CurLGrp, 0);
    EXPECT_EQ(g.CurLay, 0);
    EXPECT_EQ(g.CurCol, 1);
    EXPECT_EQ(g.CurWid, 1);
    EXPECT_EQ(g.CurMjs, 3);
    EXPECT_EQ(g.CurFont, u"<ＭＳ ゴシック>");
    EXPECT_TRUE(g.WidF);
    EXPECT_EQ(g.IPointN, 2);
    EXPECT_EQ(g.IPoints[2], (TJwwIndPoint{true, 100, 0, 2}));

    // Counts and order.
    EXPECT_EQ(g.EntLineN, 5);
    EXPECT_EQ(g.EntCircN, 1);
    EXPECT_EQ(g.EntArcN, 1);
    EXPECT_EQ(g.EntTextN, 3);
    EXPECT_EQ(g.EntPntN, 1);
    EXPECT_EQ(g.EntMarkN, 1);
    EXPECT_EQ(g.EntDimN, 2);
    EXPECT_EQ(g.EntBlkN, 1);
    EXPECT_EQ(g.EntSld2N, 2);
    EXPECT_EQ(g.EntSld3N, 1);
    EXPECT_EQ(g.EntSld4N, 1);
    EXPECT_EQ(g.EntSldCN, 1);
    EXPECT_EQ(g.EntSldEN, 1);
    EXPECT_EQ(g.EntSldON, 1);
    EXPECT_EQ(g.EntSldGN, 1);
    // The counts above add up to 23, one entry of EntNo for each entity. The test stops here on a
    // mismatch because the loop below indexes that many entries.
    ASSERT_EQ(g.EntN, 23);
    // The kinds in file order. They are interleaved, which the counts alone would not show: kind 9
    // stands at entries 14 and 17 with 10 and 11 between them, and the last of the three texts,
    // kind 4, comes at the very end.
    const std::vector<int32_t> kinds = {1,  1, 2,  3,  1,  1,  1, 4,
                                        4,  7, 7,  5,  6,  8,  9, 10,
                                        11, 9, 12, 13, 14, 15, 4};
    for (size_t k = 0; k < kinds.size(); ++k)
        EXPECT_EQ(g.EntNo[k].yn, kinds[k]) << "entry " << k;

    // A few entities in detail.
    EXPECT_EQ(g.EntCirc[0].att, (TJwwEntAttr{1, 0, 0, 2, 1, 1, 1}));
    EXPECT_EQ(g.EntArc[0].att, (TJwwEntAttr{0, 0, 0, 2, 1, 1, 0}));
    // A line outside a curve has the number 0. The lines of one curve share a number, and curves
    // count from 1.
    EXPECT_EQ(g.EntLine[1].CrvNo, 0);
    EXPECT_EQ(g.EntLine[2].CrvNo, 1);
    EXPECT_EQ(g.EntLine[4].CrvNo, 1);
    EXPECT_EQ(g.EntText[0].st, u"通り芯 X1");
    EXPECT_EQ(g.EntText[0].att.Col, 2);
    EXPECT_EQ(g.EntText[0].fo, u"<ＭＳ ゴシック>");
    EXPECT_EQ(g.EntText[1].no, 1);
    EXPECT_EQ(g.EntText[2].no, 7);
    EXPECT_EQ(g.EntText[2].cc, 5);
    EXPECT_EQ(g.EntText[2].att.Col, 4);
    EXPECT_EQ(g.EntText[2].st, u"自由 文字");
    EXPECT_EQ(g.EntDim[0].lin,
              (TJwwEntLine{{0, 1, 1, 5, 1, 1, 0}, 0, 0, -10, 100, -10}));
    EXPECT_EQ(g.EntDim[0].txt.st, u"100");
    EXPECT_EQ(g.EntDim[1].txt.st, u"1,000");
    EXPECT_EQ(g.EntDim[1].txt.att.Col, 1);
    EXPECT_EQ(g.EntPnt[0].att.Col, 3);
    EXPECT_EQ(g.EntMark[0].cod, 2);
    EXPECT_EQ(g.EntBlk[0].nam, u"ブロック A");
    EXPECT_EQ(g.EntSld2[1].x2, 10.0);
    EXPECT_EQ(g.EntSld4[0].Color, 16711680);
    EXPECT_EQ(g.EntSldG[0].att.Col, 10);
}

// Exchange files that no host writes: huge lines and tokens, broken
// UTF-16, unreadable numbers, line breaks inside quoted texts. Each is read
// whole and answered without a crash, with the result the rules give.
// (The 10^7-line and 200 MB files: tests/faults/hostile_big.sh.)

constexpr size_t kMegabyte = 1 << 20;

// The whole length is reserved first, so the megabyte inputs are built without the string moving
// as it grows.
std::string Repeat(std::string_view s, size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (size_t k = 0; k < n; ++k) out += s;
    return out;
}

// The answer k327's OK gives for the file (points, default choices).
std::vector<std::u16string> PlacementAnswer(TJGdata& g) {
    g.S_Init();
    TProgressLabel progress([](const std::u16string&) {},
                            [] { return std::chrono::steady_clock::now(); });
    RunPlacement(g, TPlaceChoice{}, progress);
    return {g.t_Mem.begin(), g.t_Mem.begin() + g.t_MemN};
}

TEST(ReaderFile, HostileFilesReadWithTheResultTheRulesGive) {
    struct Case {
        const char* what;
        std::string bytes;
        std::function<void(TJGdata&)> check;
    };
    // The character takes three bytes in UTF-8, so 349525 of them make 1048575 bytes, and the
    // check counts characters and not bytes.
    const std::string longText = Repeat("\xE3\x81\x82", kMegabyte / 3);  // あ…
    // Literals are cut after \xD800 because a hex escape takes every hex digit that follows, and
    // the b would become part of it. Each case brings its own check, as the cases fill different
    // parts of the container.
    const Case cases[] = {
        {"a text of 1 MB, then a line",
         kUtf8Mark + "ch 1 2 3 0 \"" + longText + "\r\nci 0 0 5\r\n",
         [](TJGdata& g) {
             ASSERT_EQ(g.EntTextN, 1);
             EXPECT_EQ(g.EntText[0].st, std::u16string(kMegabyte / 3, u'あ'));
             EXPECT_EQ(Radii(g), std::vector<double>{5});
         }},
        {"a line of 1 MB of spaces",
         std::string(kMegabyte, ' ') + "\nci 0 0 5\n",
         [](TJGdata& g) { EXPECT_EQ(Radii(g), std::vector<double>{5}); }},
        {"a token of 1 MB: a layer group name",
         "lgn" + std::string(kMegabyte, 'N') + "\n",
         [](TJGdata& g) {
             EXPECT_EQ(g.LGrpName[0], std::u16string(kMegabyte, u'N'));
         }},
        {"a number of 1 MB of digits", "ci 0 0 " + std::string(kMegabyte, '9'),
         [](TJGdata& g) {
             // Beyond the range of a double: unreadable, 0.
             EXPECT_EQ(Radii(g), std::vector<double>{0});
         }},
        {"100,000 tokens: an arc, the colour table, a name",
         "ci 0 0 5 0 6.28318 1 0" + Repeat(" 7", 100'000) + "\n" + "hrgb" +
             Repeat(" 255", 100'000) + "\n" + "lgnX" + Repeat(" y", 100'000),
         [](TJGdata& g) {
             EXPECT_EQ(g.EntArcN, 1);
             // The table keeps its length of 357 however many values the line offers; the surplus
             // is dropped.
             EXPECT_EQ(g.RGB.size(), 357u);
             EXPECT_EQ(g.RGB[356], 255);
             // A line keeps its first 400 tokens. The name is the X from the first token, then 399
             // times a space and a y, which makes 799 characters.
             EXPECT_EQ(g.LGrpName[0].size(), 1u + 399u * 2u);
         }},
        {"UTF-16 LE of odd length",
         Utf16Bytes(u"ci 0 0 5\nci 0 0 6\n", false) + "\x41",
         [](TJGdata& g) {
             // The odd byte at the end is no whole code unit and is left out without harm to the
             // lines before it.
             EXPECT_EQ(Radii(g), (std::vector<double>{5, 6}));
         }},
        {"UTF-16 BE of odd length", Utf16Bytes(u"ci 0 0 5\n", true) + "\x41",
         [](TJGdata& g) { EXPECT_EQ(Radii(g), std::vector<double>{5}); }},
        {"a NUL code unit in UTF-16 ends the text",
         Utf16Bytes(u"ci 0 0 1\nci 0 0 2"s + u'\0' + u"\nci 0 0 3", false),
         [](TJGdata& g) {
             EXPECT_EQ(Radii(g), (std::vector<double>{1, 2}));
         }},
        {"lone surrogates in a UTF-16 text stay",
         Utf16Bytes(u"ch 1 2 3 0 \"a\xD800"s + u"b\xDC00\xDC00", false),
         [](TJGdata& g) {
             ASSERT_EQ(g.EntTextN, 1);
             EXPECT_EQ(g.EntText[0].st, u"a\xD800"s + u"b\xDC00\xDC00");
         }},
        {"a CR inside a quoted text ends the line",
         "ch 1 2 3 0 \"ab\rcd\" x\r\nch 4 5 3 0 \"e\"\"f\rci 0 0 5\r\n",
         [](TJGdata& g) {
             ASSERT_EQ(g.EntTextN, 2);
             // The CR ends the line even between quotes, so the rest, cd" x, is a line of its own
             // that makes no entity. The doubled quotes in the next text are kept as they are, not
             // folded into one.
             EXPECT_EQ(g.EntText[0].st, u"ab");
             EXPECT_EQ(g.EntText[1].st, u"e\"\"f");
             EXPECT_EQ(Radii(g), std::vector<double>{5});
         }},
        {"unreadable and extreme numbers read as 0 or their value",
         "ch 1e400 -0 3 0 \"a\nch -0 0x 3 0 \"b\nch $ 1E-400 3 0 \"c\n"
         "ch 0 -1e400 3 0 \"d\nch 1.7976931348623157e308 -4.9e-324 3 0 \"e\n",
         [](TJGdata& g) {
             ASSERT_EQ(g.EntTextN, 5);
             // Five texts give two points: 1e400, -1e400, 1E-400, "0x" and "$" all read as 0, so
             // the first four texts share the position 0 0 and are answered once. The fifth has
             // the largest double and the smallest negative one, written with 15 digits.
             EXPECT_EQ(PlacementAnswer(g),
                       (std::vector<std::u16string>{
                           u"lg0", u"ly0", u"lc1", u"pn1", u"lt1", u"pt 0 0",
                           u"pt 1.79769313486232E308 -4.94065645841247E-324"}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TJGdata g;
        g.OpenTempFile(reader_test::WriteFile(c.bytes).u16string());
        // A failing ASSERT inside a check leaves only that check, so the remaining cases still
        // run.
        c.check(g);
    }
}

// A file of several blocks reads as its lines do, into arrays whose
// lengths keep their steps of 1000; a NUL in a later block ends the text.
TEST(ReaderFile, LargeFileReadsAcrossBlocksIntoPresizedArrays) {
    struct Case {
        const char* name;
        std::string_view eol;
        bool nul;
        int32_t texts;
    };
    const Case cases[] = {{"crlf", "\r\n", false, 60'000},
                          {"cr only", "\r", false, 60'000},
                          {"nul at line 41234", "\n", true, 41'234}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = reader_test::WithMark(
            "lc3\n" + reader_test::TextLines(60'000, true, c.eol));
        if (c.nul) {
            size_t at = 0;
            // The first line feed ends the lc3 line, so after pass i the position is the start of
            // text i, counted from 0. The loop stops at text 41234, and the texts 0 to 41233
            // before it are the 41,234 expected.
            for (int i = 0; i <= 41'234; ++i) at = bytes.find('\n', at) + 1;
            bytes[at + 2] = '\0';  // "ch\0..." is no text, and the end
        }
        TJGdata g;
        reader_test::ReadFile(g, reader_test::WriteFile(bytes));
        ASSERT_EQ(g.EntTextN, c.texts);
        EXPECT_EQ(g.EntN, c.texts);
        // Rounded up to the next thousand: 60,000 texts fill their array exactly, 41,234 get
        // 42,000 entries.
        EXPECT_EQ(g.EntText.size(),
                  static_cast<size_t>(c.texts + 999) / 1000 * 1000);
        EXPECT_EQ(g.EntNo.size(), g.EntText.size());
        EXPECT_TRUE(g.EntLine.empty() && g.EntCirc.empty() && g.EntDim.empty());
        const TJwwEntText& last = g.EntText[static_cast<size_t>(c.texts) - 1];
        // For 60,000 texts the last has the number 59,999: x1 is 59999.25, y1 is -402.5 as 59,999
        // % 977 is 402, and its content is entry 5 of the six below.
        EXPECT_EQ(last.x1, (c.texts - 1) + 0.25);
        EXPECT_EQ(last.y1, -((c.texts - 1) % 977 + 0.5));
        EXPECT_EQ(last.att.Col, g.Mojisyu[1].mc);  // the text kind's colour
        const std::u16string contents[] = {u"通り芯",        u"No.17",
                                           u"ＭＳ ゴシック", u"W1200×H2000",
                                           u"髙島①",         u"ｶﾀｶﾅ"};
        EXPECT_EQ(last.st, contents[(c.texts - 1) % 6]);
        // With 60,000 texts there is no entry after the last one, and indexing it would run past
        // the array. With 41,234 the spare entries must be blank.
        if (g.EntText.size() > static_cast<size_t>(c.texts)) {  // spare room
            EXPECT_EQ(g.EntText[static_cast<size_t>(c.texts)].st, u"");
        }
    }
}

// A big file read using its bytes up (its memory handed back a large page
// at a time as it is decoded) gives the container reading it whole gives,
// also when a NUL ends it half-way; the bytes are gone afterwards.
TEST(ReaderFile, UsingTheBytesUpReadsAsReadingThemWhole) {
    for (const bool nul : {false, true}) {
        SCOPED_TRACE(nul ? "a NUL at line 100000" : "whole");
        const std::string text = reader_test::WithMark(
            "lc3\n" + reader_test::TextLines(160'000, true, "\r\n"));
        ASSERT_GT(text.size(), 3 * kMegabyte);
        std::string bytes = text;
        // The NUL replaces the c that starts a line, the first one found from byte 4,000,000 on,
        // so the text ends between two whole lines.
        if (nul) bytes[bytes.find("\nch", 100'000 * 40) + 1] = '\0';
        TJGdata whole;
        whole.ReadTempBytes(bytes);
        plat::Bytes owned;
        // The bytes are copied because the second read empties its buffer. Room gives the space to
        // write into, and Commit then makes the written bytes count, so the copy must stand
        // between the two.
        std::memcpy(owned.Room(bytes.size()), bytes.data(), bytes.size());
        owned.Commit(bytes.size());
        TJGdata used;
        jww::ReadTempBytesUsingUp(used, owned);
        // The buffer must be empty in both cases, also when the NUL leaves much of it unread as
        // text.
        EXPECT_TRUE(owned.empty());
        ASSERT_EQ(used.EntTextN, whole.EntTextN);
        EXPECT_EQ(used.EntN, whole.EntN);
        EXPECT_EQ(used.MojiCode, whole.MojiCode);
        for (int32_t i = 0; i < whole.EntTextN; ++i) {
            const TJwwEntText& a = used.EntText[static_cast<size_t>(i)];
            const TJwwEntText& b = whole.EntText[static_cast<size_t>(i)];
            if (a.x1 != b.x1 || a.y1 != b.y1 || a.x2 != b.x2 || a.y2 != b.y2 ||
                a.st != b.st || a.fo != b.fo || a.att.Col != b.att.Col) {
                // Only the first difference is reported, as one early slip could otherwise repeat
                // for up to 160,000 texts.
                ADD_FAILURE() << "text " << i << " differs";
                break;
            }
        }
    }
}

// The arrays are reserved from a count of the lines' first two bytes. Lines
// of a code alone make no entity, so each array keeps the room reserved
// for it: in steps of 1000, so 1000 lines and 1001 show a count off by one
// either way. The lines' lengths vary, so that their starts fall on every
// place of the reader's blocks of bytes.
TEST(ReaderFile, ArraysAreReservedByTheLinesFirstTwoBytes) {
    using Capacity = size_t (*)(const TJGdata&);
    const Capacity circles = [](const TJGdata& g) {
        return g.EntCirc.capacity();
    };
    const Capacity arcs = [](const TJGdata& g) { return g.EntArc.capacity(); };
    const Capacity texts = [](const TJGdata& g) {
        return g.EntText.capacity();
    };
    const Capacity points = [](const TJGdata& g) {
        return g.EntPnt.capacity();
    };
    const Capacity marks = [](const TJGdata& g) {
        return g.EntMark.capacity();
    };
    const Capacity blocks = [](const TJGdata& g) {
        return g.EntBlk.capacity();
    };
    const Capacity lines = [](const TJGdata& g) {
        return g.EntLine.capacity();
    };
    const Capacity solids2 = [](const TJGdata& g) {
        return g.EntSld2.capacity();
    };
    const Capacity solids4 = [](const TJGdata& g) {
        return g.EntSld4.capacity();
    };
    const Capacity solidsC = [](const TJGdata& g) {
        return g.EntSldC.capacity();
    };
    const Capacity solidsG = [](const TJGdata& g) {
        return g.EntSldG.capacity();
    };
    struct Case {
        std::string_view code;
        std::vector<Capacity> arrays;  // reserved for each line of the code
    };
    // Two bytes cannot tell a circle from an arc, a point from a mark, or the two kinds of solid
    // under "sl", so both arrays get room for every such line. A line entity has no code: its line
    // starts with a digit, a minus sign or a decimal point.
    const Case cases[] = {
        {"ci", {circles, arcs}},
        {"ch", {texts}},
        {"c2", {texts}},
        {"cs", {texts}},
        {"pt", {points, marks}},
        {"BL", {blocks}},
        {"sl", {solids2, solids4}},
        {"sc", {solidsC}},
        {"sg", {solidsG}},
        {"-", {lines}},
        {"7", {lines}},
        {".", {lines}},
    };
    for (const Case& c : cases) {
        for (const size_t count : {size_t{1000}, size_t{1001}}) {
            SCOPED_TRACE(std::string(c.code) + " x" + std::to_string(count));
            std::string bytes;
            for (size_t k = 0; k < count; ++k)
                bytes +=
                    std::string(c.code) + std::string(k % 37, ' ') + "\r\n";
            // The CR stays, so the last line must still be counted when the bytes end right after
            // it.
            bytes.pop_back();  // the last line without its line feed
            TJGdata g;
            g.ReadTempBytes(bytes);
            // No entity was made, so the capacities below come from the reservation alone and not
            // from growth during the read.
            EXPECT_EQ(g.EntN, 0);
            const size_t reserved = count == 1000 ? 1000 : 2000;
            for (const Capacity capacity : c.arrays)
                EXPECT_EQ(capacity(g), reserved);
            // EntNo gets one entry for each line, also where two arrays were reserved for it: 1000
            // "ci" lines give 1000 here, not 2000.
            EXPECT_EQ(g.EntNo.capacity(), reserved);
        }
    }
    // Lines that may make none: other codes, "ms" (a dimension's notice),
    // "pl" (a curve's start), a code's first byte alone at the end.
    TJGdata g;
    // The final c has no second byte, so the count must not look past the end for one. The c and s
    // lines before it have only a CR there.
    g.ReadTempBytes("hq\r\nlg0\r\nms\r\npl\r\nc\r\ns\r\nXY 1 2 3 4\r\nc");
    EXPECT_EQ(g.EntNo.capacity(), 0u);
    EXPECT_EQ(g.EntText.capacity(), 0u);
    // A dimension is counted where a "cs" follows an "ms": the fewer of
    // the two.
    for (const auto& [ms, cs] : {std::pair{1001, 1500}, std::pair{1500, 1001},
                                 std::pair{1000, 1500}}) {
        std::string bytes;
        for (int k = 0; k < ms; ++k) bytes += "ms\r\n";
        for (int k = 0; k < cs; ++k) bytes += "cs\r\n";
        TJGdata dims;
        dims.ReadTempBytes(bytes);
        // All "ms" lines come before the "cs" lines, so the totals are what counts: 1001 and 1500
        // give 1001 and thus room for 2000, while 1000 and 1500 give exactly 1000.
        EXPECT_EQ(dims.EntDim.capacity(),
                  std::min(ms, cs) > 1000 ? 2000u : 1000u);
        // Each "cs" line also counts as a possible text, whether or not a dimension claims it:
        // 1500 or 1001 of them both round up to 2000.
        EXPECT_EQ(dims.EntText.capacity(), 2000u);
    }
}

}  // namespace
