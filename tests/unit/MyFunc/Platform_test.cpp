// The platform seam: files, encodings, the executable, the Esc key.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "MyFunc/MyFunc.h"
#include "MyFunc/PlatformInternal.h"
#include "MyFunc/TextFile.h"
#include "MyFunc/Utf.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

// "ＭＳ ゴシック～①髙" and friends in CP932, with trail bytes that are
// ASCII ("ソ" 83 5C, "表" 95 5C, "ア" 83 41), a half-width katakana
// before ASCII, and CR LF line ends.
const std::string kCp932Bytes =
    "hq\r\n"
    "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E"  // ＭＳ ゴシック
    "\x81\x60\x87\x40\xFB\xFC\r\n"                          // ～①髙
    "\x83\x5C\x95\x5C\x5C\x7E\x83\x41\x41\xB1\x41 12.5\r\n";  // ソ表\~アAｱA
const std::u16string kCp932Text =
    u"hq\r\n"
    u"ＭＳ ゴシック～①髙\r\n"
    u"ソ表\\~アAｱA 12.5\r\n";

// Whether the legacy code page is CP932 (under Wine it follows the locale).
bool LegacyIsCp932() { return plat::DecodeLegacy("\x82\xA0") == u"あ"; }

// A fresh folder per test, removed afterwards.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info =
            ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               (std::string("k327_") + info->test_suite_name() + "_" +
                info->name());
        Remove();
        fs::create_directories(dir_);
    }
    void TearDown() override { Remove(); }
    // A test may leave a read-only file, which Windows will not delete:
    // writable first, so that a later run starts from an empty folder.
    void Remove() const {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(dir_, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            fs::permissions(it->path(), fs::perms::owner_write,
                            fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    std::u16string Path(std::string_view name) const {
        return (dir_ / name).u16string();
    }
    void Write(std::string_view name, std::string_view bytes) const {
        std::ofstream(dir_ / name, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string Read(std::string_view name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    size_t EntryCount() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++n;
        return n;
    }
    fs::path dir_;
};

using TextFiles = TempDir;

TEST_F(TextFiles, Cp932ReadsAndWritesBackByteForByte) {
    if (!LegacyIsCp932()) GTEST_SKIP() << "legacy code page is not CP932";
    Write("JWC_TEMP.TXT", kCp932Bytes);
    const plat::TextFileContent c = plat::ReadTextFile(Path("JWC_TEMP.TXT"));
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(c.encoding, plat::TextEncoding::Legacy);
    EXPECT_EQ(jww::Utf16ToUtf8(c.text), jww::Utf16ToUtf8(kCp932Text));
    EXPECT_EQ(plat::EncodeText(c.text, false), kCp932Bytes);
}

TEST(LegacyCodePage, LongRunsAndUnrepresentableCharacters) {
    if (!LegacyIsCp932()) GTEST_SKIP() << "legacy code page is not CP932";
    // Longer than any internal buffer, with ASCII trail bytes throughout.
    std::u16string text;
    std::string bytes;
    for (int k = 0; k < 5000; ++k) {
        text += u"ソ表～";
        bytes += "\x83\x5C\x95\x5C\x81\x60";
        if (k % 700 == 0) {
            text += u"ab\r\n";
            bytes += "ab\r\n";
        }
    }
    EXPECT_EQ(plat::DecodeLegacy(bytes), text);
    EXPECT_EQ(plat::EncodeLegacy(text), bytes);

    // One "?" per character the code page lacks, the rest unchanged.
    struct Case {
        std::u16string text;
        std::string bytes;
    };
    const Case cases[] = {
        {u"é", "?"},
        {u"aéb", "a?b"},
        {u"€①", "?\x87\x40"},
        {u"\U0001F600x", "?x"},
        {u"あ\U0001F600い", "\x82\xA0?\x82\xA2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::EncodeLegacy(c.text), c.bytes)
            << jww::Utf16ToUtf8(c.text);
    EXPECT_EQ(plat::EncodeText(u"a\u00E9", false), "a?");
}

// The answer's encoder writes after the bytes already held, in a string or
// in a byte buffer alike; ASCII between other characters, short or longer
// than a block of 16 units, and a lone surrogate before it keep their
// places.
TEST(LegacyCodePage, EncoderAppendsAfterTheBytesHeld) {
    if (!LegacyIsCp932()) GTEST_SKIP() << "legacy code page is not CP932";
    plat::LegacyEncoder encoder;
    for (const size_t ascii : {1, 15, 16, 17, 40}) {
        const std::u16string x(ascii, u'x'), y(ascii, u'y');
        const std::u16string text =
            u"あ" + x + u"い" + std::u16string(1, char16_t(0xD800)) + y;
        const std::string bytes = "held\x82\xA0" + std::string(ascii, 'x') +
                                  "\x82\xA2?" + std::string(ascii, 'y');
        std::string inString = "held";
        encoder.Append(text, inString);
        EXPECT_EQ(inString, bytes) << ascii;
        plat::Bytes inBytes;
        std::memcpy(inBytes.Room(4), "held", 4);
        inBytes.Commit(4);
        encoder.Append(text, inBytes);
        EXPECT_EQ(inBytes.view(), bytes) << ascii;
    }
}

#ifndef _WIN32
// The environment variable names another iconv code page on Linux.
class CodePageOverride : public ::testing::Test {
protected:
    void TearDown() override { unsetenv("JWW_ANSI_CODEPAGE"); }
};

TEST_F(CodePageOverride, EnvironmentChoosesTheCodePage) {
    setenv("JWW_ANSI_CODEPAGE", "CP1252", 1);
    EXPECT_EQ(plat::DecodeLegacy("caf\xE9 \x80"), u"café €");
    EXPECT_EQ(plat::EncodeLegacy(u"café €あ"), "caf\xE9 \x80?");
    plat::LegacyEncoder encoder;  // looks the code page up now
    plat::Bytes bytes;
    encoder.Append(u"x", bytes);
    encoder.Append(u"é €あ", bytes);
    EXPECT_EQ(bytes.view(), "x\xE9 \x80?");
    // An unknown name falls back on CP932.
    setenv("JWW_ANSI_CODEPAGE", "NO-SUCH-CODEPAGE", 1);
    EXPECT_EQ(plat::DecodeLegacy("\x82\xA0"), u"あ");
    EXPECT_EQ(plat::EncodeLegacy(u"あ"), "\x82\xA0");
    // A code page that does not keep ASCII as itself is still decoded.
    setenv("JWW_ANSI_CODEPAGE", "UTF-16BE", 1);
    EXPECT_EQ(plat::DecodeLegacy(std::string("\0a\x30\x42", 4)), u"aあ");
}

// Every name of code page 932, and an unknown name, read and write as
// Windows does; another Japanese code page keeps iconv's own answers.
TEST_F(CodePageOverride, NamesOfCp932ReadAndWriteAsWindows) {
    for (const char* name : {"CP932", "WINDOWS-31J", "cp932", "NO-SUCH"}) {
        setenv("JWW_ANSI_CODEPAGE", name, 1);
        EXPECT_EQ(plat::DecodeLegacy("\xA0\x85\x40\xED\x40"), u"\uF8F0・纊")
            << name;
        EXPECT_EQ(plat::EncodeLegacy(u"¥纊"), "?\xFA\x5C") << name;
        EXPECT_TRUE(plat::LegacyKeepsAscii()) << name;
    }
    setenv("JWW_ANSI_CODEPAGE", "SHIFT_JIS", 1);
    EXPECT_EQ(plat::DecodeLegacy("\x83\x5C\x95\x5C\xA0"), u"ソ表\uFFFD");
    EXPECT_EQ(plat::EncodeLegacy(u"¥"), "\x5C");
}
#endif

TEST_F(TextFiles, ByteOrderMarksChooseTheEncoding) {
    struct Case {
        const char* name;
        std::string bytes;
        plat::TextEncoding encoding;
        std::u16string text;
    };
    const Case cases[] = {
        {"utf8", "\xEF\xBB\xBFhq\r\n\xE2\x91\xA0\xF0\x9F\x98\x80",
         plat::TextEncoding::Utf8, u"hq\r\n①\U0001F600"},
        {"utf8-empty", "\xEF\xBB\xBF", plat::TextEncoding::Utf8, u""},
        {"utf16le",
         std::string("\xFF\xFE"
                     "a\0\x60\x4E\x3D\xD8\x00\xDE",
                     10),
         plat::TextEncoding::Utf16LE, u"a\u4E60\U0001F600"},
        {"utf16be", std::string("\xFE\xFF\0a\x4E\x60\xD8\x3D\xDE\x00", 10),
         plat::TextEncoding::Utf16BE, u"a\u4E60\U0001F600"},
        {"utf16-odd",
         std::string("\xFF\xFE"
                     "a\0b",
                     5),
         plat::TextEncoding::Utf16LE, u"a\uFFFD"},
        {"ascii", "pt 1 2\r\n", plat::TextEncoding::Legacy, u"pt 1 2\r\n"},
        {"empty", "", plat::TextEncoding::Legacy, u""},
    };
    for (const Case& c : cases) {
        Write(c.name, c.bytes);
        const plat::TextFileContent r = plat::ReadTextFile(Path(c.name));
        EXPECT_TRUE(r.ok) << c.name;
        EXPECT_EQ(r.encoding, c.encoding) << c.name;
        EXPECT_EQ(r.text, c.text) << c.name;
    }
}

TEST(Utf8Strict, InvalidBytesGiveNoText) {
    const std::string invalid[] = {
        "\xC0\x80",          // overlong NUL
        "\xC1\xBF",          // overlong
        "\xE0\x80\xAF",      // overlong three bytes
        "\xF0\x80\x80\xAF",  // overlong four bytes
        "\xED\xA0\x80",      // encoded high surrogate
        "\xED\xBF\xBF",      // encoded low surrogate
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\xF5\x80\x80\x80",  // no such lead byte
        "\xE3\x81",          // truncated
        "ok\xE3",            // truncated at the end
        "\x80",              // lone continuation byte
        "\xE3\x41\x82",      // continuation missing
        "\xFF",
    };
    for (const std::string& bytes : invalid) {
        std::u16string out = u"left over";
        EXPECT_FALSE(plat::DecodeUtf8Strict("hq " + bytes + " x", out));
        EXPECT_TRUE(out.empty());
        const plat::TextFileContent c =
            plat::DecodeTextFile("\xEF\xBB\xBFhq\r\n" + bytes);
        EXPECT_TRUE(c.ok);
        EXPECT_EQ(c.encoding, plat::TextEncoding::Utf8);
        EXPECT_TRUE(c.text.empty());
    }
    std::u16string out;
    EXPECT_TRUE(plat::DecodeUtf8Strict("\xF4\x8F\xBF\xBF\xEF\xBF\xBF", out));
    EXPECT_EQ(out, u"\U0010FFFF\uFFFF");
}

TEST(EncodeText, Utf8WithMark) {
    EXPECT_EQ(plat::EncodeText(u"hq\r\n①", true),
              "\xEF\xBB\xBFhq\r\n\xE2\x91\xA0");
    EXPECT_EQ(plat::EncodeText(u"", true), "\xEF\xBB\xBF");
    // A lone surrogate cannot be written in UTF-8: "?".
    EXPECT_EQ(
        plat::EncodeText(std::u16string(u"a") + char16_t(0xD800) + u"b", true),
        "\xEF\xBB\xBF"
        "a?b");
}

using Files = TempDir;

TEST_F(Files, UnreadableFilesReadAsNothing) {
    for (const std::u16string& fn :
         {Path("missing.txt"), dir_.u16string(), std::u16string(),
          Path("a") + u'\0' + u"b"}) {
        const plat::TextFileContent c = plat::ReadTextFile(fn);
        EXPECT_FALSE(c.ok);
        EXPECT_TRUE(c.text.empty());
    }
}

TEST_F(Files, ReadFileBytesReadsWholeFilesOfEverySize) {
    // Empty, one byte, around the reading step, and several steps long.
    for (const size_t size : {size_t{0}, size_t{1}, size_t{65535},
                              size_t{65536}, size_t{65537}, size_t{300001}}) {
        std::string bytes(size, '\0');
        for (size_t k = 0; k < size; ++k)
            bytes[k] = static_cast<char>((k * 7 + k / 251) & 0xFF);
        Write("f.bin", bytes);
        plat::Bytes read;
        ASSERT_TRUE(plat::ReadFileBytes(Path("f.bin"), read)) << size;
        EXPECT_EQ(read.view(), bytes) << size;
        std::string asString = "left over";
        ASSERT_TRUE(plat::ReadFileBytes(Path("f.bin"), asString)) << size;
        EXPECT_EQ(asString, bytes) << size;
    }
    // What could not be read leaves nothing of what was held before.
    for (const std::u16string& fn : {Path("missing.txt"), dir_.u16string()}) {
        plat::Bytes read;
        ASSERT_TRUE(plat::ReadFileBytes(Path("f.bin"), read));
        EXPECT_FALSE(plat::ReadFileBytes(fn, read));
        EXPECT_TRUE(read.empty());
        std::string asString = "left over";
        EXPECT_FALSE(plat::ReadFileBytes(fn, asString));
        EXPECT_TRUE(asString.empty());
    }
}

TEST(Bytes, GrowsKeepingItsBytesAndMovesWhole) {
    plat::Bytes b;
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(b.view(), "");
    // Written a piece at a time, as a pipe is read: every growth keeps
    // what was written before.
    std::string expected;
    for (int piece = 0; piece < 40; ++piece) {
        const std::string text(static_cast<size_t>(piece * 37 + 1),
                               static_cast<char>('a' + piece % 26));
        char* room = b.Room(text.size());
        ASSERT_GE(b.Spare(), text.size());
        std::memcpy(room, text.data(), text.size());
        b.Commit(text.size());
        expected += text;
        ASSERT_EQ(b.view(), expected) << piece;
    }
    plat::Bytes moved(std::move(b));
    EXPECT_EQ(moved.view(), expected);
    EXPECT_TRUE(b.empty());  // NOLINT(bugprone-use-after-move): it is empty
    EXPECT_EQ(b.Spare(), 0u);
    b = std::move(moved);
    EXPECT_EQ(std::string_view(b), expected);
    EXPECT_TRUE(moved.empty());  // NOLINT(bugprone-use-after-move)
    const size_t room = b.Spare() + b.size();
    b.clear();
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(b.Spare(), room);  // kept for the next bytes
    // Bytes that already hold memory give it back when others move in
    // (a leak checker sees the loss), and moving into itself keeps them.
    std::memcpy(b.Room(3), "abc", 3);
    b.Commit(3);
    plat::Bytes other;
    std::memcpy(other.Room(100), "xy", 2);
    other.Commit(2);
    other = std::move(b);
    EXPECT_EQ(other.view(), "abc");
    plat::Bytes& same = other;
    other = std::move(same);
    EXPECT_EQ(other.view(), "abc");
}

TEST_F(Files, WriteFileReplaceWritesAndReplaces) {
    const std::u16string fn = Path("JWC_TEMP.TXT");
    ASSERT_TRUE(plat::WriteFileReplace(fn, "first\r\n"));
    EXPECT_EQ(Read("JWC_TEMP.TXT"), "first\r\n");
    ASSERT_TRUE(plat::WriteFileReplace(fn, std::string("\0x\r\n", 4)));
    EXPECT_EQ(Read("JWC_TEMP.TXT"), std::string("\0x\r\n", 4));
    ASSERT_TRUE(plat::WriteFileReplace(fn, ""));
    EXPECT_EQ(Read("JWC_TEMP.TXT"), "");
    EXPECT_EQ(EntryCount(), 1u);  // no temporary file left behind
}

TEST_F(Files, WriteFileReplaceFailsCleanly) {
    // The target is a folder: nothing replaces it, no temporary remains.
    fs::create_directory(dir_ / "folder");
    EXPECT_FALSE(plat::WriteFileReplace(Path("folder"), "x"));
    EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
    EXPECT_EQ(EntryCount(), 1u);
    // A missing folder, an empty name, a name with a NUL.
    EXPECT_FALSE(plat::WriteFileReplace(Path("nowhere/JWC_TEMP.TXT"), "x"));
    EXPECT_FALSE(plat::WriteFileReplace(u"", "x"));
    EXPECT_FALSE(plat::WriteFileReplace(Path("a") + u'\0' + u"b", "x"));
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(Files, SameFileAndMayWrite) {
    Write("a.txt", "a");
    Write("b.txt", "b");
    fs::create_directory(dir_ / "folder");
    const std::u16string a = Path("a.txt");
    EXPECT_TRUE(plat::SameFile(a, a));
    EXPECT_TRUE(
        plat::SameFile(a, Path("folder/../a.txt")));  // another spelling
    EXPECT_FALSE(plat::SameFile(a, Path("b.txt")));
    EXPECT_FALSE(plat::SameFile(a, Path("missing.txt")));
    EXPECT_FALSE(plat::SameFile(Path("missing.txt"), Path("missing.txt")));

    EXPECT_TRUE(plat::MayWrite(a));
    EXPECT_TRUE(plat::MayWrite(Path("missing.txt")));
    EXPECT_TRUE(plat::MayWrite(Path("folder")));  // the write says why not
    fs::permissions(dir_ / "a.txt",
                    fs::perms::owner_write | fs::perms::group_write |
                        fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_FALSE(plat::MayWrite(a));  // even for root or an administrator
    EXPECT_FALSE(plat::SystemErrorText().empty());
}

TEST_F(Files, WriteFileReplaceKeepsReadOnlyMark) {
    // Replacing a read-only file (jwg does so only when forced) keeps it
    // read-only.
    Write("ro.txt", "old");
    fs::permissions(dir_ / "ro.txt",
                    fs::perms::owner_write | fs::perms::group_write |
                        fs::perms::others_write,
                    fs::perm_options::remove);
    ASSERT_TRUE(plat::WriteFileReplace(Path("ro.txt"), "new"));
    EXPECT_EQ(Read("ro.txt"), "new");
    EXPECT_FALSE(plat::MayWrite(Path("ro.txt")));
    EXPECT_EQ(EntryCount(), 1u);
}

#ifndef _WIN32
TEST_F(Files, WriteFileReplaceOnlyRenamesOverARegularFileWithOneName) {
    // The mode stays; a link stays and the file it leads to is replaced,
    // also when that file does not exist yet.
    Write("real.txt", "old");
    fs::permissions(dir_ / "real.txt", fs::perms::owner_read |
                                           fs::perms::owner_write |
                                           fs::perms::group_read);
    fs::create_symlink("real.txt", dir_ / "link");
    fs::create_symlink("made.txt", dir_ / "dangling");
    ASSERT_TRUE(plat::WriteFileReplace(Path("link"), "new"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "link"));
    EXPECT_EQ(Read("real.txt"), "new");
    EXPECT_EQ(
        fs::status(dir_ / "real.txt").permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(plat::WriteFileReplace(Path("dangling"), "made"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "dangling"));
    EXPECT_EQ(Read("made.txt"), "made");

    // A file with two names and a FIFO are refused untouched, their
    // producer never run; in place, both names see the new bytes.
    fs::create_hard_link(dir_ / "real.txt", dir_ / "second.txt");
    ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0666), 0);
    bool ran = false;
    const plat::ByteProducer spy = [&ran](const plat::ByteSink& sink) {
        ran = true;
        return sink("x");
    };
    EXPECT_FALSE(plat::WriteFileReplace(Path("second.txt"), spy));
    EXPECT_FALSE(plat::WriteFileReplace(Path("fifo"), spy));
    EXPECT_FALSE(ran);
    EXPECT_EQ(Read("real.txt"), "new");
    ASSERT_TRUE(plat::WriteFileInPlace(Path("second.txt"), "both"));
    EXPECT_EQ(Read("real.txt"), "both");
    EXPECT_EQ(fs::hard_link_count(dir_ / "real.txt"), 2u);
    EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
    EXPECT_EQ(EntryCount(), 6u);  // no temporary file left behind
}
#endif

TEST_F(Files, FileFoundAndDeleteFileSafe) {
    Write("file.txt", "x");
    fs::create_directory(dir_ / "folder");
    EXPECT_TRUE(FileFound(Path("file.txt")));
    EXPECT_FALSE(FileFound(Path("folder")));
    EXPECT_FALSE(FileFound(Path("missing.txt")));
    EXPECT_FALSE(FileFound(u""));
    EXPECT_FALSE(FileFound(Path("file.txt") + u'\0' + u"x"));

    EXPECT_FALSE(DeleteFileSafe(Path("folder")));
    EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
    EXPECT_FALSE(DeleteFileSafe(Path("missing.txt")));
    EXPECT_FALSE(DeleteFileSafe(Path("nowhere/file.txt")));
    EXPECT_FALSE(DeleteFileSafe(Path(std::string(5000, 'a'))));  // too long
    EXPECT_FALSE(FileFound(Path(std::string(5000, 'a'))));
    EXPECT_FALSE(DeleteFileSafe(u""));
    EXPECT_FALSE(DeleteFileSafe(Path("file.txt") + u'\0' + u"x"));
    EXPECT_TRUE(FileFound(Path("file.txt")));
    EXPECT_TRUE(DeleteFileSafe(Path("file.txt")));
    EXPECT_FALSE(FileFound(Path("file.txt")));
}

TEST_F(Files, JapaneseFileNames) {
    const std::u16string fn = Path("図面①.txt");
    ASSERT_TRUE(plat::WriteFileReplace(fn, "x"));
    EXPECT_TRUE(FileFound(fn));
    EXPECT_EQ(plat::ReadTextFile(fn).text, u"x");
    EXPECT_TRUE(DeleteFileSafe(fn));
    EXPECT_FALSE(FileFound(fn));
}

#ifndef _WIN32
TEST_F(Files, LinksAreFollowed) {
    Write("file.txt", "x");
    fs::create_symlink(dir_ / "file.txt", dir_ / "link");
    fs::create_symlink(dir_ / "missing", dir_ / "dangling");
    fs::create_directory_symlink(dir_, dir_ / "dirlink");
    EXPECT_TRUE(FileFound(Path("link")));
    EXPECT_FALSE(FileFound(Path("dangling")));
    EXPECT_FALSE(FileFound(Path("dirlink")));
}
#endif

TEST(Executable, PathNamesThisProgram) {
    const std::u16string exe = plat::ExecutablePath();
    EXPECT_TRUE(FileFound(exe)) << jww::Utf16ToUtf8(exe);
    const std::u16string tail = kWindows ? u"unit_tests.exe" : u"unit_tests";
    ASSERT_GE(exe.size(), tail.size());
    EXPECT_EQ(exe.substr(exe.size() - tail.size()), tail);
}

#ifndef _WIN32
TEST(Keyboard, CtrlCIsReportedAsEscOnceCaught) {
    // In a child: the interrupt is process-wide and stays reported.
    const pid_t pid = fork();
    if (pid == 0) {
        plat::SetEscProbe(nullptr);
        plat::CatchInterrupt();
        const bool before = plat::EscDown();
        raise(SIGINT);  // would end the process without CatchInterrupt
        _exit(!before && plat::EscDown() && plat::EscDown() ? 0 : 1);
    }
    int status = -1;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}
#endif

TEST(Keyboard, EscIsNotHeldWithoutAKeyboard) {
    // Tests run without a terminal on standard input and without a key
    // held: the real key state says "not pressed".
    plat::SetEscProbe(nullptr);
    EXPECT_FALSE(plat::EscDown());
    EXPECT_FALSE(EscPressed());
}

TEST(Prefault, KeepsContentsOfEveryRange) {
    // Larger than a prefaulting step, so that the second thread runs, and
    // written before: prefaulting must not clear pages already in use.
    std::vector<unsigned char> buffer(5 << 20);
    std::iota(buffer.begin(), buffer.end(), static_cast<unsigned char>(7));
    const std::vector<unsigned char> before = buffer;
    unsigned char* const p = buffer.data();
    const std::vector<plat::MemoryRange> ranges = {
        {p, buffer.size()},
        {p + 3, 4099},  // unaligned both ends, across a page
        {p + 17, 0},
        {nullptr, 0},
        {p + buffer.size() - 1, 1},  // the last byte alone
    };
    {
        const plat::PrefaultAhead prefault(ranges);
        // Joined before the buffer is looked at or released.
    }
    EXPECT_TRUE(buffer == before);
    // Nothing worth a thread, or nothing at all: harmless too.
    { const plat::PrefaultAhead small({{p + 5, 100}}); }
    { const plat::PrefaultAhead none({}); }
    EXPECT_TRUE(buffer == before);
}

#ifdef __linux__
// Whether every page of the mapping is in memory.
bool AllResident(void* map, size_t bytes) {
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> in((bytes + page - 1) / page);
    if (mincore(map, bytes, in.data()) != 0) return false;
    for (unsigned char c : in)
        if (!(c & 1)) return false;
    return true;
}

// Waits up to ten seconds for every page of the mapping to be in memory.
bool BecomesResident(void* map, size_t bytes) {
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool resident = false;
    while (!(resident = AllResident(map, bytes)) &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return resident;
}

TEST(Prefault, KeepsALittleAheadOfWhatItIsTold) {
    // 64 MiB: a sixteenth (4 MiB) ahead of the share told.
    constexpr size_t kMiB = size_t{1} << 20;
    constexpr size_t kBytes = 64 * kMiB;
    void* const map = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(map, MAP_FAILED);
    auto* const bytes = static_cast<unsigned char*>(map);
    ASSERT_FALSE(AllResident(map, kBytes));
    {
        plat::PrefaultAhead prefault({{map, kBytes}});
        EXPECT_TRUE(BecomesResident(map, 4 * kMiB));
        prefault.Pace(1, 4);  // a quarter: 16 MiB, and 4 ahead
        EXPECT_TRUE(BecomesResident(map, 20 * kMiB));
        // Given time, it still goes no further (by a step at most).
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(AllResident(bytes + 24 * kMiB, 2 * kMiB));
        prefault.Pace(1, 1);
        EXPECT_TRUE(BecomesResident(map, kBytes));
    }
    EXPECT_EQ(std::count(bytes, bytes + kBytes, 0), static_cast<long>(kBytes));
    munmap(map, kBytes);
}

TEST(Prefault, ARefusalIsHarmless) {
    // A range that cannot be written: the system refuses it, and the
    // thread stops there.
    constexpr size_t kBytes = 6 << 20;
    void* const hole =
        mmap(nullptr, kBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(hole, MAP_FAILED);
    {
        plat::PrefaultAhead prefault({{hole, kBytes}});
        prefault.Pace(1, 1);
    }
    EXPECT_FALSE(AllResident(hole, kBytes));
    munmap(hole, kBytes);
}

TEST(ReturnMemory, HandsBackTheWholeLargePagesInside) {
    // Written all over, then a range from just past the start handed back:
    // only the large pages wholly inside it go; the rest keeps its bytes.
    constexpr size_t kLarge = size_t{2} << 20;
    constexpr size_t kBytes = 5 * kLarge;
    void* const map = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(map, MAP_FAILED);
    auto* const bytes = static_cast<unsigned char*>(map);
    std::fill(bytes, bytes + kBytes, 0xA5);
    plat::ReturnMemory(bytes + 1, kBytes - 2);
    const auto at = reinterpret_cast<uintptr_t>(bytes);
    const size_t first = ((at + 1 + kLarge - 1) & ~(kLarge - 1)) - at;
    const size_t last = ((at + kBytes - 1) & ~(kLarge - 1)) - at;
    ASSERT_LT(first, last);  // 4 MiB at least of 10 lie on whole pages
    EXPECT_FALSE(AllResident(bytes + first, kLarge));
    EXPECT_EQ(std::count(bytes + first, bytes + last, 0),
              static_cast<long>(last - first));
    EXPECT_EQ(std::count(bytes, bytes + first, 0xA5), static_cast<long>(first));
    EXPECT_EQ(std::count(bytes + last, bytes + kBytes, 0xA5),
              static_cast<long>(kBytes - last));
    // Still the buffer's: written again, it reads as written.
    bytes[first] = 7;
    EXPECT_EQ(bytes[first], 7);
    munmap(map, kBytes);
}
#endif

}  // namespace
