// Code page 932 read and written exactly as the host's Windows does it.
// The same tables run on Linux and on Windows, so that the two builds
// cannot answer differently.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "MyFunc/MyFunc.h"
#include "MyFunc/Platform.h"
#include "MyFunc/PlatformInternal.h"
#include "MyFunc/TextFile.h"
#include "MyFunc/Utf.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Whether the legacy code page here is 932: the system's ANSI code page on
// Windows; on Linux unless $JWW_ANSI_CODEPAGE names another one.
bool CodePage932() {
#ifdef _WIN32
    return GetACP() == 932;
#else
    const char* env = std::getenv("JWW_ANSI_CODEPAGE");
    const std::string_view name = env ? env : "";
    return name.empty() || name == "CP932" || name == "WINDOWS-31J";
#endif
}

constexpr const char* kNot932 = "the legacy code page here is not 932";

TEST(CodePage932, BytesReadAndWrittenBack) {
    if (!CodePage932()) GTEST_SKIP() << kNot932;
    struct Case {
        const char* what;
        std::string bytes;
        std::u16string text;
        std::string back;  // as the text is written again
    };
    const Case cases[] = {
        {"single bytes beyond the characters", "\x80\xA0\xFD\xFE\xFF",
         u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3", "\x80\xA0\xFD\xFE\xFF"},
        {"user-defined area, first and last", "\xF0\x40\xF9\xFC",
         u"\uE000\uE757", "\xF0\x40\xF9\xFC"},
        {"user-defined area, around the gap at 7F and a row's end",
         "\xF0\x7E\xF0\x80\xF0\xFC\xF1\x40", u"\uE03E\uE03F\uE0BB\uE0BC",
         "\xF0\x7E\xF0\x80\xF0\xFC\xF1\x40"},
        {"kanji, hiragana, full-width", "\x8A\xBF\x8E\x9A\x82\xA0\x82\x6C",
         u"漢字あＭ", "\x8A\xBF\x8E\x9A\x82\xA0\x82\x6C"},
        {"trail bytes that are ASCII", "\x83\x5C\x95\x5C\x83\x41", u"ソ表ア",
         "\x83\x5C\x95\x5C\x83\x41"},
        {"half-width katakana", "\xB1\xDF", u"ｱﾟ", "\xB1\xDF"},
        {"5C and 7E are ASCII", "\\~", u"\\~", "\\~"},
        {"wave dash, circled one, vertical bar", "\x81\x60\x87\x40\x81\x61",
         u"～①∥", "\x81\x60\x87\x40\x81\x61"},
        // A character held twice is written in one form.
        {"NEC-selected IBM row: IBM's form", "\xED\x40", u"纊", "\xFA\x5C"},
        {"NEC-selected IBM small numeral: IBM's form", "\xEE\xEF", u"ⅰ",
         "\xFA\x40"},
        {"NEC-selected IBM not sign: JIS form", "\xEE\xF9", u"￢", "\x81\xCA"},
        {"IBM not sign: JIS form", "\xFA\x54", u"￢", "\x81\xCA"},
        {"NEC row 13 ≒: JIS form", "\x87\x90", u"≒", "\x81\xE0"},
        {"IBM Roman numeral: NEC row 13 form", "\xFA\x4A", u"Ⅰ", "\x87\x54"},
        // Bytes that make no character: the default character ・.
        {"a pair that is no character", "\x85\x40", u"・", "\x81\x45"},
        {"a lead byte takes the ASCII byte after it", "\x81 a", u"・a",
         "\x81\x45"
         "a"},
        {"a lead byte takes a line feed", "\x81\nb", u"・b",
         "\x81\x45"
         "b"},
        {"a lead byte before NUL leaves it", std::string("\x81\0b", 3),
         std::u16string(u"・\0b", 3), std::string("\x81\x45\0b", 4)},
        {"a lead byte at the end", "a\x81", u"a・", "a\x81\x45"},
    };
    for (const Case& c : cases) {
        const std::u16string text = plat::DecodeLegacy(c.bytes);
        EXPECT_EQ(text, c.text) << c.what;
        EXPECT_EQ(plat::EncodeLegacy(text), c.back) << c.what;
    }
}

TEST(CodePage932, TextWrittenAsWindowsWritesIt) {
    if (!CodePage932()) GTEST_SKIP() << kNot932;
    const std::u16string loneHigh(1, char16_t(0xD800));
    const std::u16string loneLow(1, char16_t(0xDC00));
    struct Case {
        const char* what;
        std::u16string text;
        std::string bytes;
    };
    const Case cases[] = {
        // No look-alike written one way: the code page lacks these.
        {"yen, overline, em dash, double bar, minus, wave dash, cent, "
         "pound, not",
         u"¥‾—‖−〜¢£¬", "?????????"},
        {"their forms in the code page", u"\\~―∥－～￠￡￢",
         "\\~\x81\x5C\x81\x61\x81\x7C\x81\x60\x81\x91\x81\x92\x81\xCA"},
        {"user-defined area and beyond", u"\uE000\uE757\uE758",
         "\xF0\x40\xF9\xFC?"},
        {"U+0080 and U+F8F0..U+F8F3", u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3",
         "\x80\xA0\xFD\xFE\xFF"},
        {"the default character", u"・", "\x81\x45"},
        {"not in the code page", u"€é한", "???"},
        {"lone surrogates", u"a" + loneHigh + u"b" + loneLow, "a?b?"},
        {"surrogates in the wrong order", loneLow + loneHigh, "??"},
        {"a character beyond U+FFFF", u"あ\U0001F600い", "\x82\xA0?\x82\xA2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::EncodeLegacy(c.text), c.bytes) << c.what;
}

// The encoder copies ASCII in blocks of 16 units and slices of 256: a
// character on either side of a boundary keeps its place.
TEST(CodePage932, AsciiRunsAcrossTheEncodersBlocks) {
    for (const size_t before : {0, 1, 15, 16, 17, 255, 256, 257, 600}) {
        for (const size_t after : {0, 1, 16, 300}) {
            const std::u16string text = std::u16string(before, u'x') + u"あ" +
                                        std::u16string(after, u'y');
            const std::string bytes =
                std::string(before, 'x') + "\x82\xA0" + std::string(after, 'y');
            EXPECT_EQ(plat::EncodeLegacy(text), bytes)
                << before << " " << after;
        }
    }
}

// The decoder widens ASCII 16 bytes at a time and reads the rest
// character by character: what stands anywhere among ASCII, near or at
// the end, reads as it does alone.
TEST(CodePage932, CharactersAmongAsciiReadAsAlone) {
    if (!CodePage932()) GTEST_SKIP() << kNot932;
    struct Middle {
        std::string bytes;
        std::u16string text;
    };
    const Middle middles[] = {
        {"\x82\xA0", u"あ"},
        {"\x8A\xBF\x8E\x9A\xB1", u"漢字ｱ"},
        {"\x83\x5C", u"ソ"},  // an ASCII trail byte
        {"\x81 ", u"・"},     // a pair that makes none
        {std::string("\x81\0", 2), std::u16string(u"・\0", 2)},  // NUL stays
        {"\xA0\xFF", u"\uF8F0\uF8F3"},
    };
    for (const size_t before : {0, 1, 15, 16, 17, 31, 32, 33}) {
        for (const size_t after : {0, 1, 14, 15, 16, 17, 40}) {
            for (const Middle& m : middles) {
                const std::string bytes = std::string(before, 'x') + m.bytes +
                                          std::string(after, 'y');
                const std::u16string text = std::u16string(before, u'x') +
                                            m.text +
                                            std::u16string(after, u'y');
                EXPECT_EQ(plat::DecodeLegacy(bytes), text)
                    << before << " " << after << " " << m.bytes;
            }
        }
        // A lead byte alone at the very end.
        EXPECT_EQ(plat::DecodeLegacy(std::string(before, 'x') + "\x82"),
                  std::u16string(before, u'x') + u"・")
            << before;
    }
}

#ifndef _WIN32
// Text made of pieces that each read alone (ASCII bytes, characters of one
// and two bytes, a pair that makes none, a lead byte and NUL) reads as
// their texts one after another, wherever the 16-byte steps of the fast
// path fall: long stretches of characters across several steps, single
// ASCII bytes between them, runs of ASCII of every length, a lead byte
// alone at the very end. The fast path and the byte-at-a-time one alike.
TEST(CodePage932, PiecesReadAsTheirTextsWhereverTheStepsFall) {
    struct Piece {
        std::string bytes;
        std::u16string text;
    };
    const Piece pieces[] = {
        {"a", u"a"},
        {"\r\n", u"\r\n"},
        {"\x82\xA0", u"あ"},
        {"\x8A\xBF", u"漢"},
        {"\x83\x5C", u"ソ"},  // an ASCII trail byte
        {"\xB1", u"ｱ"},
        {"\xA0", u"\uF8F0"},
        {"\x81\n", u"・"},  // a pair that makes none takes the line feed
        {std::string("\x81\0", 2), std::u16string(u"・\0", 2)},
    };
    std::mt19937 rng(16);
    for (int round = 0; round < 400; ++round) {
        std::string bytes;
        std::u16string text;
        const size_t count = rng() % 80;
        for (size_t k = 0; k < count; ++k) {
            // Runs of one kind of piece, often long, so that stretches of
            // characters and of ASCII both cross the steps.
            const Piece& piece = pieces[rng() % std::size(pieces)];
            for (size_t repeat = rng() % 40; repeat > 0; --repeat) {
                bytes += piece.bytes;
                text += piece.text;
            }
        }
        if (round % 3 == 0) {  // a lead byte alone at the very end
            bytes += "\x82";
            text += u"・";
        }
        EXPECT_TRUE(plat::DecodeWindows932(bytes, true) == text) << round;
        EXPECT_TRUE(plat::DecodeWindows932(bytes, false) == text) << round;
    }
}
#endif

// FNV-1a over 16-bit values: any change of any value changes it.
class Fingerprint {
public:
    void Add(unsigned value) {
        for (int k = 0; k < 2; ++k) {
            hash_ ^= (value >> (8 * k)) & 0xFF;
            hash_ *= 0x100000001B3u;
        }
    }
    void Add(std::u16string_view text) {
        Add(static_cast<unsigned>(text.size()));
        for (char16_t c : text) Add(static_cast<unsigned>(c));
    }
    void Add(std::string_view bytes) {
        Add(static_cast<unsigned>(bytes.size()));
        for (char b : bytes) Add(static_cast<unsigned char>(b));
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xCBF29CE484222325u;
};

// The whole code page against fingerprints measured under Windows (Wine,
// ANSI code page 932): every single byte and every pair from 80 00 to
// FF FF read, every code unit written alone, and random bytes read and
// written again. Any difference anywhere fails on both platforms.
TEST(CodePage932, WholeTableMatchesWindows) {
    if (!CodePage932()) GTEST_SKIP() << kNot932;
    Fingerprint read;
    for (unsigned b = 0; b < 0x100; ++b)
        read.Add(plat::DecodeLegacy(std::string(1, static_cast<char>(b))));
    for (unsigned first = 0x80; first < 0x100; ++first) {
        for (unsigned second = 0; second < 0x100; ++second) {
            const char pair[] = {static_cast<char>(first),
                                 static_cast<char>(second)};
            read.Add(plat::DecodeLegacy({pair, 2}));
        }
    }
    EXPECT_EQ(read.value(), 0xB6B52870989107F1u) << "reading bytes and pairs";

    Fingerprint written;
    for (unsigned c = 0; c < 0x10000; ++c)
        written.Add(plat::EncodeLegacy(std::u16string(1, char16_t(c))));
    EXPECT_EQ(written.value(), 0xDF0F9CBB9919947Eu) << "writing code units";

    std::mt19937 rng(932);
    std::string bytes(1 << 20, '\0');
    for (char& b : bytes) b = static_cast<char>(rng() % 256);
    const std::u16string text = plat::DecodeLegacy(bytes);
    Fingerprint random;
    random.Add(text);
    random.Add(plat::EncodeLegacy(text));
    EXPECT_EQ(random.value(), 0x57CCD16F3F596363u)
        << "random bytes read and written";
}

// A lead byte takes the line feed after it; a large file, read a block of
// lines at a time, still reads as one piece does.
TEST(CodePage932, LeadByteBeforeLineFeedInALargeFile) {
    if (!CodePage932()) GTEST_SKIP() << kNot932;
    std::string bytes;
    while (bytes.size() < (3u << 20)) bytes += "x\x81\n\x82\xA0\r\n";
    const plat::TextFileContent c = plat::DecodeTextFile(bytes);
    EXPECT_EQ(c.encoding, plat::TextEncoding::Legacy);
    EXPECT_TRUE(c.text == plat::DecodeLegacy(bytes));
    EXPECT_EQ(c.text.substr(0, 6), u"x・あ\r\nx");
}

// The bytes that read as Windows' stand-in character: a lead byte before
// no trail byte, or alone at the end; the stand-in's own bytes are a
// character, and so are the single bytes Windows reads into U+F8F0...
TEST(CodePage932, FirstByteThatMakesNoCharacter) {
    if (!CodePage932()) GTEST_SKIP() << kNot932;
    constexpr size_t kNone = std::string_view::npos;
    struct Case {
        const char* what;
        std::string bytes;
        size_t at;
    };
    const Case cases[] = {
        {"nothing", "", kNone},
        {"ASCII, kanji, the stand-in itself, A0 and FF",
         "ab\x8A\xBF\x81\x45\xA0\xFF\r\n", kNone},
        {"a lead byte before a space", "\x82\xA0\x81 x", 2},
        {"a lead byte before a line feed", "ab\x81\n", 2},
        {"a lead byte at the end", "\x8A\xBF\x8A", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(plat::FindUndecodableLegacy(c.bytes), c.at);
    }
}

}  // namespace
