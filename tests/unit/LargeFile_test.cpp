// Large files: decoding a block of lines at a time, reading such files into
// presized arrays, and answers that mix ASCII and other lines.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/MyFunc.h"
#include "MyFunc/Platform.h"
#include "MyFunc/TextFile.h"
#include "MyFunc/Utf.h"
#include "ReaderTestFiles.h"
#include "Unit1/BasePointSet.h"

namespace {

bool LegacyIsCp932() { return plat::DecodeLegacy("\x82\xA0") == u"あ"; }

// Text lines of about 40 bytes, Japanese and ASCII contents, `lines` of
// them, each ending in `eol`; Japanese written as the encoder gives it.
std::string TextLines(int lines, bool utf8, std::string_view eol) {
    const std::u16string contents[] = {u"通り芯",        u"No.17",
                                       u"ＭＳ ゴシック", u"W1200×H2000",
                                       u"髙島①",         u"ｶﾀｶﾅ"};
    std::string out;
    for (int i = 0; i < lines; ++i) {
        std::u16string line = u"ch " + IntToText(i) + u".25 -" +
                              IntToText(i % 977) + u".5 10 0 \"" +
                              contents[i % 6];
        out += utf8 ? Utf16ToUtf8(line) : plat::EncodeLegacy(line);
        out += eol;
    }
    return out;
}

std::string WithMark(const std::string& body) {
    std::string file = "\xEF\xBB\xBF";
    file += body;
    return file;
}

std::u16string JoinedBlocks(std::string_view bytes, size_t& blockCount) {
    plat::TextBlocks blocks(bytes);
    std::u16string joined, block;
    blockCount = 0;
    while (blocks.Next(block)) {
        // Every block but the last ends with a whole line.
        if (blockCount > 0) {
            EXPECT_EQ(joined.back(), u'\n');
        }
        joined += block;
        ++blockCount;
    }
    return joined;
}

// The blocks, joined, are the whole file decoded in one piece, whatever
// falls on a block's border: a character cut by it, bytes that do not
// decode, CR LF.
TEST(TextBlocks, JoinToTheWholeFileDecodedAtOnce) {
    std::mt19937 rng(2027);
    struct Case {
        const char* name;
        bool utf8;
        std::string_view eol;
    };
    const Case cases[] = {{"utf8 crlf", true, "\r\n"},
                          {"utf8 lf", true, "\n"},
                          {"legacy crlf", false, "\r\n"},
                          {"legacy lf", false, "\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.utf8 && !LegacyIsCp932()) continue;  // the bytes are CP932
        std::string bytes = TextLines(60'000, c.utf8, c.eol);
        if (!c.utf8) {
            // Lead bytes before line ends and stray bytes here and there,
            // near the first block's end too.
            for (size_t at : {size_t{1} << 20, (size_t{1} << 20) - 1,
                              size_t{3} << 19, size_t{5000}}) {
                const size_t lf = bytes.find('\n', at);
                const auto cr = static_cast<std::ptrdiff_t>(c.eol.size() - 1);
                bytes.insert(
                    bytes.begin() + static_cast<std::ptrdiff_t>(lf) - cr,
                    '\x81');
            }
            for (int k = 0; k < 200; ++k)
                bytes[rng() % bytes.size()] =
                    static_cast<char>(0x80 + rng() % 128);
        }
        const std::string file = c.utf8 ? WithMark(bytes) : bytes;
        size_t blockCount = 0;
        const std::u16string joined = JoinedBlocks(file, blockCount);
        EXPECT_GE(blockCount, 2u);
        const std::u16string whole =
            c.utf8 ? Utf8ToUtf16(bytes) : plat::DecodeLegacy(bytes);
        ASSERT_EQ(joined.size(), whole.size());
        EXPECT_TRUE(joined == whole);
        EXPECT_TRUE(plat::DecodeTextFile(file).text == whole);
    }
}

// Invalid UTF-8 far behind the first block still gives no text at all;
// a file without line feeds is one block.
TEST(TextBlocks, InvalidUtf8AnywhereAndFilesWithoutLineFeeds) {
    std::string bytes = WithMark(TextLines(60'000, true, "\n"));
    bytes.insert(bytes.size() - 10, "\xC0\xAF");
    size_t blockCount = 0;
    EXPECT_TRUE(JoinedBlocks(bytes, blockCount).empty());
    EXPECT_EQ(blockCount, 0u);

    const std::string crOnly = WithMark(TextLines(60'000, true, "\r"));
    EXPECT_EQ(JoinedBlocks(crOnly, blockCount), Utf8ToUtf16(crOnly.substr(3)));
    EXPECT_EQ(blockCount, 1u);
}

// A file of several blocks reads as its lines do, into arrays whose
// lengths keep their steps of 1000; a NUL in a later block ends the text.
TEST(LargeFileReader, ReadsAcrossBlocksIntoPresizedArrays) {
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
        std::string bytes = WithMark("lc3\n" + TextLines(60'000, true, c.eol));
        if (c.nul) {
            size_t at = 0;
            for (int i = 0; i <= 41'234; ++i) at = bytes.find('\n', at) + 1;
            bytes[at + 2] = '\0';  // "ch\0..." is no text, and the end
        }
        TJGdata g;
        reader_test::ReadFile(g, reader_test::WriteFile(bytes));
        ASSERT_EQ(g.EntTextN, c.texts);
        EXPECT_EQ(g.EntN, c.texts);
        EXPECT_EQ(g.EntText.size(),
                  static_cast<size_t>(c.texts + 999) / 1000 * 1000);
        EXPECT_EQ(g.EntNo.size(), g.EntText.size());
        EXPECT_TRUE(g.EntLine.empty() && g.EntCirc.empty() && g.EntDim.empty());
        const TJwwEntText& last = g.EntText[static_cast<size_t>(c.texts) - 1];
        EXPECT_EQ(last.x1, (c.texts - 1) + 0.25);
        EXPECT_EQ(last.y1, -((c.texts - 1) % 977 + 0.5));
        EXPECT_EQ(last.att.Col, g.Mojisyu[1].mc);  // the text kind's colour
        const std::u16string contents[] = {u"通り芯",        u"No.17",
                                           u"ＭＳ ゴシック", u"W1200×H2000",
                                           u"髙島①",         u"ｶﾀｶﾅ"};
        EXPECT_EQ(last.st, contents[(c.texts - 1) % 6]);
        if (g.EntText.size() > static_cast<size_t>(c.texts)) {  // spare room
            EXPECT_EQ(g.EntText[static_cast<size_t>(c.texts)].st, u"");
        }
    }
}

// The answer is written line by line where lines are ASCII and through
// the encoder in blocks where they are not; either way it is the whole
// text encoded at once.
TEST(LargeFileAnswer, MixedLinesAreTheWholeTextEncoded) {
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

// Reserving room changes neither the length steps of the served list nor
// a single decision.
TEST(BasePointSetReserve, KeepsStepsAndDecisions) {
    TBasePointSet reserved, plain;
    reserved.Reserve(5000);
    std::mt19937_64 rng(8);
    for (int i = 0; i < 5000; ++i) {
        const double x = static_cast<double>(rng() % 300) * 0.25 +
                         static_cast<double>(rng() % 5) * 0.6E-10;
        const double y = static_cast<double>(rng() % 7);
        ASSERT_EQ(reserved.Serve(x, y), plain.Serve(x, y)) << i;
        ASSERT_EQ(reserved.pnt.size(), plain.pnt.size());
    }
    EXPECT_EQ(reserved.pnn, plain.pnn);
    EXPECT_EQ(reserved.pnt.size() % 100, 0u);
}

}  // namespace
