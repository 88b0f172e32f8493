#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "JwwGaibu/JwwGaibu.h"
#include "JwwGaibu/JwwInternal.h"
#include "MyFunc/MyFunc.h"
#include "MyFunc/Platform.h"
#include "MyFunc/TextFile.h"
#include "ReaderTestFiles.h"
#include "TJGdataProbe.h"
#include "WriterTestLines.h"

namespace fs = std::filesystem;
using P = TJGdataProbe;

namespace {

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        names.insert(e.path().filename().string());
    }
    return names;
}

// A fresh folder for each test, removed afterwards.
class AnswerFile : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info =
            ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               (std::string("k327-writer-") + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(dir_, ec)) {
            fs::permissions(e.path(), fs::perms::owner_all,
                            fs::perm_options::add, ec);
        }
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    fs::path Target() const { return dir_ / "JWC_TEMP.TXT"; }
    std::string Save(TJGdata& g, const fs::path& p) {
        EXPECT_FALSE(g.SaveTempFile(p.u16string()));
        return fs::is_regular_file(p) ? ReadBytes(p) : "(no file)";
    }

    fs::path dir_;
};

}  // namespace

TEST(WriterBuffer, GrowsInBlocksOfAThousandLines) {
    TJGdata g;
    EXPECT_TRUE(g.t_Mem.empty());
    g.SendMem(u"first");
    EXPECT_EQ(g.t_MemN, 1);
    EXPECT_EQ(g.t_Mem.length(), 1000u);
    for (int i = 2; i <= 1000; ++i) g.SendMem(u"x");
    EXPECT_EQ(g.t_Mem.length(), 1000u);
    g.SendMem(u"last");
    EXPECT_EQ(g.t_MemN, 1001);
    EXPECT_EQ(g.t_Mem.length(), 2000u);
    EXPECT_EQ(g.t_Mem[0], u"first");
    EXPECT_EQ(g.t_Mem[1000], u"last");
    EXPECT_EQ(g.t_Mem[1001], u"");
}

// The buffer reads like an array of the lines sent: a range-for visits
// exactly t_MemN of them, not the spare lines of its growth step.
TEST(WriterBuffer, RangeForVisitsTheLinesSent) {
    TJGdata g;
    g.SendMem(u"hd");
    g.S_Ten(1, 2);
    g.S_Comment(u"終");
    std::vector<std::u16string> seen;
    for (const std::u16string_view line : g.t_Mem) seen.emplace_back(line);
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"hd", u"pt 1 2", u"h#終"}));
    EXPECT_EQ(g.t_Mem.size(), static_cast<size_t>(g.t_MemN));
    EXPECT_EQ(g.t_Mem.length(), 1000u);
    EXPECT_EQ(g.t_Mem[2], u"h#終");
    EXPECT_EQ(g.t_Mem[3], u"");
}

TEST(WriterBuffer, CommentAndArea) {
    RunWriterCases({
        {"comment", [](TJGdata& g) { g.S_Comment(u"メモ 1"); }, {u"h#メモ 1"}},
        {"empty comment", [](TJGdata& g) { g.S_Comment(u""); }, {u"h#"}},
        {"zero area", [](TJGdata& g) { g.S_Area(); }, {u"hn 0 0 0 0"}},
        {"area",
         [](TJGdata& g) {
             g.AreaX1 = -1.5;
             g.AreaY1 = 0.1 + 0.2;
             g.AreaX2 = 1e20;
             g.AreaY2 = 0.00001;
             g.S_Area();
         },
         {u"hn -1.5 0.3 1E20 1E-5"}},
        {"any text, an empty one too",
         [](TJGdata& g) {
             g.SendMem(u"");
             g.SendMem(u"ch 0 0 1 0 \"\"");
         },
         {u"", u"ch 0 0 1 0 \"\""}},
    });
}

TEST(WriterBuffer, ResetForcesEveryAttributeAndKeepsTheRest) {
    TJGdata g;
    P::w_LGrp(g) = 4;
    P::w_Lay(g) = 5;
    P::w_Col(g) = 6;
    P::w_Ltp(g) = 7;
    P::w_Wid(g) = 8;
    P::w_Mjs(g) = 0;
    P::w_MjsW(g) = 9;
    P::w_MjsH(g) = 9;
    P::w_MjsD(g) = 9;
    P::w_MjsC(g) = 9;
    P::w_Mbs(g) = 3;
    P::w_Font(g) = u"Arial";
    P::w_PtCol(g) = 2;
    P::w_SlCol(g) = 255;
    P::w_FlgLGrp(g) = P::w_FlgLay(g) = P::w_FlgCol(g) = P::w_FlgLtp(g) = false;
    P::w_FlgWid(g) = P::w_FlgMjs(g) = P::w_FlgMbs(g) = false;
    P::w_FlgFont(g) = P::w_FlgPCol(g) = P::w_FlgSCol(g) = false;
    // Reader and builder state.
    P::w_IPNo(g) = 11;
    P::w_Attr(g) = 16;
    P::w_CrvNo(g) = 3;
    P::w_CrvFl(g) = true;
    P::w_DimFl(g) = true;
    g.S_PLineSet(0, 0, 1, 1);
    g.SendMem(u"kept");

    g.S_Init();

    EXPECT_TRUE(P::AllForced(g));
    EXPECT_EQ(P::WriterState(g), jww::kWriterDefaults);

    EXPECT_EQ(P::w_IPNo(g), 11);
    EXPECT_EQ(P::w_Attr(g), 16);
    EXPECT_EQ(P::w_CrvNo(g), 3);
    EXPECT_TRUE(P::w_CrvFl(g));
    EXPECT_TRUE(P::w_DimFl(g));
    EXPECT_EQ(g.t_PLineN, 1);
    EXPECT_EQ(SentLines(g), Lines{u"kept"});
}

TEST_F(AnswerFile, NothingSentIsHq) {
    TJGdata g;
    EXPECT_EQ(Save(g, Target()), "hq\r\n");
    g.MojiCode = true;
    EXPECT_EQ(Save(g, Target()), "\xEF\xBB\xBFhq\r\n");
}

TEST_F(AnswerFile, EveryLineEndsInCrLfAndReplacesTheHostFile) {
    WriteBytes(Target(), std::string(5000, 'h'));  // the host's longer file
    TJGdata g;
    g.SendMem(u"lg0");
    g.SendMem(u"");
    g.S_Text(0, 0, 0, 1, 0, u"end\"");
    g.S_Ten(1, 2);
    const std::string expected = "lg0\r\n\r\nch 0 0 1 0 \"end\"\r\npt 1 2\r\n";
    EXPECT_EQ(Save(g, Target()), expected);
    EXPECT_EQ(Save(g, Target()), expected) << "saving twice writes the same";
    EXPECT_EQ(Names(dir_), std::set<std::string>{"JWC_TEMP.TXT"})
        << "no temporary file is left";
}

TEST_F(AnswerFile, ThousandAndOneLinesInOrder) {
    TJGdata g;
    std::string expected;
    for (int i = 0; i < 1001; ++i) {
        g.S_Ten(i, 0);
        expected += "pt " + std::to_string(i) + " 0\r\n";
    }
    EXPECT_EQ(Save(g, Target()), expected);
}

TEST_F(AnswerFile, Utf8WithMark) {
    TJGdata g;
    g.MojiCode = true;
    g.S_Font(u"ＭＳ ゴシック");
    g.S_Text(0, 0, 0, 1, 0, u"①～髙𠀋한");
    EXPECT_EQ(Save(g, Target()),
              "\xEF\xBB\xBF"
              "cn\"$ＭＳ ゴシック\r\nch 0 0 1 0 \"①～髙𠀋한\r\n");
}

TEST_F(AnswerFile, LegacyCodePageWithQuestionMarks) {
    TJGdata g;
    g.S_Text(0, 0, 0, 1, 0, u"a한b");  // no legacy code page holds Hangul
    EXPECT_EQ(Save(g, Target()), "ch 0 0 1 0 \"a?b\r\n");
}

TEST_F(AnswerFile, Cp932WithJapaneseText) {
    if (!reader_test::LegacyIsCp932())
        GTEST_SKIP() << "the legacy code page is not 932";
    TJGdata g;
    g.S_Font(u"ＭＳ ゴシック");
    g.S_Text(0, 0, 0, 1, 0, u"①～髙");
    EXPECT_EQ(Save(g, Target()),
              "cn\"$\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e\r\n"
              "ch 0 0 1 0 \"\x87\x40\x81\x60\xfb\xfc\r\n");
}

TEST_F(AnswerFile, UnwritableTargetsLeaveNothingBehind) {
    TJGdata g;
    g.S_Ten(1, 2);

    // A folder that does not exist.
    EXPECT_EQ(Save(g, dir_ / "missing" / "JWC_TEMP.TXT"), "(no file)");
    EXPECT_FALSE(fs::exists(dir_ / "missing"));

    // A "folder" that is a file.
    WriteBytes(dir_ / "plain", "keep");
    EXPECT_EQ(Save(g, dir_ / "plain" / "JWC_TEMP.TXT"), "(no file)");
    EXPECT_EQ(ReadBytes(dir_ / "plain"), "keep");

    // A target that is a folder.
    fs::create_directory(Target());
    WriteBytes(Target() / "inside", "keep");
    Save(g, Target());
    EXPECT_TRUE(fs::is_directory(Target()));
    EXPECT_EQ(ReadBytes(Target() / "inside"), "keep");

    EXPECT_EQ(Names(dir_), (std::set<std::string>{"JWC_TEMP.TXT", "plain"}))
        << "no temporary file is left";
}

TEST_F(AnswerFile, ReadOnlyFolderLeavesNothingBehind) {
    const fs::path ro = dir_ / "ro";
    fs::create_directory(ro);
    fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec,
                    fs::perm_options::replace);
    {
        std::ofstream probe(ro / "probe");
        if (probe) {
            probe.close();
            fs::remove(ro / "probe");
            GTEST_SKIP() << "this user can write into read-only folders";
        }
    }
    TJGdata g;
    g.S_Ten(1, 2);
    EXPECT_EQ(Save(g, ro / "JWC_TEMP.TXT"), "(no file)");
    EXPECT_TRUE(fs::is_empty(ro)) << "no temporary file is left";
}

TEST_F(AnswerFile, TheHostFileNeverSurvivesAFailedSave) {
    // The host carries out whatever the file holds afterwards, so its own
    // entity lines must not stay behind when the answer cannot be written.
    // A name at the length limit leaves no room for a temporary name
    // beside it, so the write fails here while the host's file exists.
    const fs::path host = dir_ / std::string(250, 'J');
    WriteBytes(host, "hq\r\nch 0 0 1 0 \"old\r\n");
    ASSERT_TRUE(fs::is_regular_file(host));
    TJGdata g;
    g.S_Ten(1, 2);
    const std::string after = Save(g, host);
    EXPECT_TRUE(after == "(no file)" || after == "pt 1 2\r\n") << after;
    EXPECT_TRUE(fs::is_empty(dir_) || Names(dir_).size() == 1)
        << "no temporary file is left";
}

TEST_F(AnswerFile, WrittenInPlaceWhereNoFileCanBeCreatedBesideIt) {
    // Where no temporary file fits beside the host's file, the answer still
    // replaces the host's content: by a name that leaves no room for a
    // longer one, and (for a user the folder's mode binds) in a folder
    // that takes no new files while the host's file stays writable.
    const fs::path longName = dir_ / std::string(250, 'J');
    WriteBytes(longName, "hq\r\nch 0 0 1 0 \"old\r\n");
    TJGdata g;
    g.S_Ten(1, 2);
    EXPECT_EQ(Save(g, longName), "pt 1 2\r\n");
    EXPECT_EQ(Names(dir_).size(), 1u) << "no temporary file is left";
    // An answer of several blocks: the in-place form gets all of them
    // again, after the new file beside it took them and then found no name.
    TJGdata big;
    std::string expected;
    for (int i = 0; i < 60'000; ++i) {
        big.S_Ten(i, 0);
        expected += "pt " + std::to_string(i) + " 0\r\n";
    }
    ASSERT_GT(expected.size(), 2 * jww::kAnswerBlockBytes);
    EXPECT_EQ(Save(big, longName), expected);
    EXPECT_EQ(Names(dir_).size(), 1u) << "no temporary file is left";

    const fs::path ro = dir_ / "ro";
    fs::create_directory(ro);
    WriteBytes(ro / "JWC_TEMP.TXT", "hq\r\nch 0 0 1 0 \"old\r\n");
    fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec,
                    fs::perm_options::replace);
    EXPECT_EQ(Save(g, ro / "JWC_TEMP.TXT"), "pt 1 2\r\n");
    EXPECT_EQ(Names(ro), std::set<std::string>{"JWC_TEMP.TXT"});
    fs::permissions(ro, fs::perms::owner_all, fs::perm_options::replace);
}

#ifndef _WIN32
// A write that fails after the first block (a file-size limit, as a disk
// that fills up): the new file beside the host's, and then the host's own
// file written in place, both stop partway, and neither stays behind.
TEST_F(AnswerFile, FailingAfterTheFirstBlockLeavesNoPartOfIt) {
    WriteBytes(Target(), "hq\r\nch 0 0 1 0 \"old\r\n");
    TJGdata g;
    for (int i = 0; i < 60'000; ++i) g.S_Ten(i, 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlim_t limit =
            jww::kAnswerBlockBytes + jww::kAnswerBlockBytes / 2;
        const rlimit r{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &r) != 0) _exit(90);
        g.SaveTempFile(Target().u16string());
        _exit(0);
    }
    int status = -1;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(fs::is_empty(dir_)) << "no host's file, no part of the answer";
}
#endif

// The answer is written line by line where lines are ASCII and through
// the encoder in blocks where they are not; either way it is the whole
// text encoded at once.
TEST(WriterBuffer, LargeAnswerOfMixedLinesIsTheWholeTextEncoded) {
    const auto dir =
        std::filesystem::temp_directory_path() / "k327_large_answer";
    std::filesystem::create_directories(dir);
    for (const bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "utf8" : "legacy");
        TJGdata g;
        g.MojiCode = utf8;
        std::u16string text;
        std::mt19937 rng(31);
        for (int i = 0; i < 40'000; ++i) {
            // Runs of ASCII lines and of lines with other units, a lone
            // surrogate and a character no legacy code page holds.
            const int kind = static_cast<int>(rng() % 16);
            std::u16string line = u"pt " + IntToText(i) + u" 2";
            if (kind == 0) line = u"ch 1 2 3 0 \"通り芯" + IntToText(i);
            if (kind == 1) line = u"ch 1 2 3 0 \"\U0001F600 x";
            if (kind == 2) line = std::u16string(u"h#a") + char16_t(0xD800);
            if (kind == 3) line.clear();
            g.SendMem(line);
            text += line + u"\r\n";
        }
        const auto path = dir / (utf8 ? "utf8.txt" : "legacy.txt");
        g.SaveTempFile(path.u16string());
        std::ifstream in(path, std::ios::binary);
        const std::string written(std::istreambuf_iterator<char>(in), {});
        EXPECT_TRUE(written == plat::EncodeText(text, utf8));
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// The answer handed over in blocks: each ends at a line end, and together
// they are the whole text encoded at once, wherever a block ends next to a
// line of other units than ASCII (the legacy code page, 932 here, and
// UTF-8).
TEST(WriterBuffer, AnswerInBlocksIsTheWholeTextEncoded) {
    const std::vector<std::u16string> lines = {
        u"pt 1 2",
        u"ch 0 0 1 0 \"通り芯",
        u"pt 3 4",
        u"cn\"$ＭＳ ゴシック",
        u"ch 0 0 1 0 \"①～髙\U0001F600",
        u"",
        u"ch 1 1 1 0 \"a한",
        u"pt 5 6",
    };
    for (const bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "legacy");
        TJGdata g;
        g.MojiCode = utf8;
        std::u16string text;
        for (const auto& line : lines) {
            g.SendMem(line);
            text += line + u"\r\n";
        }
        const std::string whole = plat::EncodeText(text, utf8);
        for (size_t blockBytes = 1; blockBytes <= whole.size() + 1;
             ++blockBytes) {
            std::string joined;
            int32_t blocks = 0;
            ASSERT_TRUE(jww::WriteAnswer(
                g,
                [&](std::string_view block) {
                    EXPECT_TRUE(block.ends_with("\r\n")) << blockBytes;
                    joined += block;
                    ++blocks;
                    return true;
                },
                blockBytes));
            ASSERT_EQ(joined, whole) << blockBytes;
            if (blockBytes < 8) {
                EXPECT_GT(blocks, 4) << blockBytes;  // a block per line
            }
        }
        // A refused block ends the answer there.
        int32_t offered = 0;
        EXPECT_FALSE(jww::WriteAnswer(
            g,
            [&](std::string_view) {
                ++offered;
                return false;
            },
            8));
        EXPECT_EQ(offered, 1);
    }
}

// Runs of ASCII lines are copied a whole piece of 32 units at a time,
// reading past a line's end into the lines after it: a line of any length
// next to a piece's edge, a unit of another kind at a piece's edge or just
// past the line before it, long lines, runs that stop and start again, and
// the last lines, which no piece may read past, give the whole text
// encoded at once, in blocks of every size.
TEST(WriterBuffer, AsciiRunsAreTheWholeTextEncoded) {
    const auto ascii = [](size_t n, size_t seed) {
        std::u16string line;
        for (size_t k = 0; k < n; ++k)
            line += static_cast<char16_t>(u' ' + (seed + k * 7) % 95);
        return line;
    };
    std::vector<std::u16string> lines;
    for (const size_t n : {0, 1, 2, 15, 16, 17, 22, 31, 32, 33, 63, 64, 65,
                           255, 256, 257, 300})
        lines.push_back(ascii(n, n));
    // A unit of another kind at the start, at a piece's edge and last,
    // each after a short line (so the piece read for it reaches it) and
    // before a long run of ASCII lines (so that copying runs start again).
    for (const char16_t other : {u'\u00E9', u'\u3042', u'\uFF71', u'\u9AD9'})
        for (const size_t at : {0, 1, 31, 32, 40}) {
            lines.push_back(u"pt 1 2");
            std::u16string line = ascii(41, at);
            line[at] = other;
            lines.push_back(line);
            for (size_t k = 0; k < 40; ++k) lines.push_back(ascii(k % 34, k));
        }
    lines.push_back(u"pt -2054.2568 395.0775");
    lines.push_back(u"a");
    for (const bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "legacy");
        TJGdata g;
        g.MojiCode = utf8;
        std::u16string text;
        for (const auto& line : lines) {
            g.SendMem(line);
            text += line + u"\r\n";
        }
        const std::string whole = plat::EncodeText(text, utf8);
        for (const size_t blockBytes :
             {size_t{1}, size_t{23}, size_t{256}, size_t{4096},
              jww::kAnswerBlockBytes}) {
            std::string joined;
            ASSERT_TRUE(jww::WriteAnswer(
                g,
                [&](std::string_view block) {
                    EXPECT_TRUE(block.ends_with("\r\n")) << blockBytes;
                    joined += block;
                    return true;
                },
                blockBytes));
            EXPECT_TRUE(joined == whole) << blockBytes;
        }
    }
}

TEST(WriterBuffer, BrokenTextIsWrittenBackAsValidBytes) {
    // Lone surrogates are no characters: both encodings write "?", and the
    // answer stays valid in its encoding.
    for (const bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "legacy");
        TJGdata g;
        g.MojiCode = utf8;
        g.S_Text(0, 0, 0, 1, 0, std::u16string(u"a\xD800") + u"b\xDC00");
        const auto path = reader_test::NewFilePath();
        g.SaveTempFile(path.u16string());
        const plat::TextFileContent back = plat::ReadTextFile(path.u16string());
        ASSERT_TRUE(back.ok);
        EXPECT_EQ(back.text, u"ch 0 0 1 0 \"a?b?\r\n");
    }
}
