// The platform's TextBlocks: a large file decoded a block of whole lines
// at a time gives exactly the whole file decoded at once.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "MyFunc/MyFunc.h"
#include "MyFunc/Platform.h"
#include "MyFunc/TextFile.h"
#include "MyFunc/Utf.h"
#include "ReaderTestFiles.h"

namespace {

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
        if (!c.utf8 && !reader_test::LegacyIsCp932())
            continue;  // the bytes are CP932
        std::string bytes = reader_test::TextLines(60'000, c.utf8, c.eol);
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
        const std::string file = c.utf8 ? reader_test::WithMark(bytes) : bytes;
        size_t blockCount = 0;
        const std::u16string joined = JoinedBlocks(file, blockCount);
        EXPECT_GE(blockCount, 2u);
        const std::u16string whole =
            c.utf8 ? jww::Utf8ToUtf16(bytes) : plat::DecodeLegacy(bytes);
        ASSERT_EQ(joined.size(), whole.size());
        EXPECT_TRUE(joined == whole);
        EXPECT_TRUE(plat::DecodeTextFile(file).text == whole);
    }
}

// Invalid UTF-8 far behind the first block still gives no text at all;
// a file without line feeds is one block.
TEST(TextBlocks, InvalidUtf8AnywhereAndFilesWithoutLineFeeds) {
    std::string bytes =
        reader_test::WithMark(reader_test::TextLines(60'000, true, "\n"));
    bytes.insert(bytes.size() - 10, "\xC0\xAF");
    size_t blockCount = 0;
    EXPECT_TRUE(JoinedBlocks(bytes, blockCount).empty());
    EXPECT_EQ(blockCount, 0u);

    const std::string crOnly =
        reader_test::WithMark(reader_test::TextLines(60'000, true, "\r"));
    EXPECT_EQ(JoinedBlocks(crOnly, blockCount),
              jww::Utf8ToUtf16(crOnly.substr(3)));
    EXPECT_EQ(blockCount, 1u);
}

}  // namespace
