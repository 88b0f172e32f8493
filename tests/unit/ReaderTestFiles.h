// Exchange files for the reader tests: written into a folder of the test's
// working directory and read back through OpenTempFile.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/MyFunc.h"
#include "MyFunc/Platform.h"
#include "MyFunc/Utf.h"
#include "Utf16Bytes.h"

namespace reader_test {

// A fresh file name for the running test (unique per test and per call).
inline std::filesystem::path NewFilePath() {
    static int serial = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" +
                       info->name() + "_" + std::to_string(++serial);
    for (char& c : name)
        if (c == '/') c = '_';
    const auto dir = std::filesystem::current_path() / "reader_files";
    std::filesystem::create_directories(dir);
    return dir / (name + ".txt");
}

inline std::filesystem::path WriteFile(std::string_view bytes) {
    const auto path = NewFilePath();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

inline void ReadFile(TJGdata& g, const std::filesystem::path& path) {
    g.OpenTempFile(path.u16string());
}

// Reads text (lines separated by LF) as a UTF-8 file with byte-order mark.
inline void ReadText(TJGdata& g, std::u16string_view text) {
    ReadFile(g, WriteFile("\xEF\xBB\xBF" + jww::Utf16ToUtf8(text)));
}

// Whether the legacy code page is CP932 (the host's), as the byte tests
// of large files assume.
inline bool LegacyIsCp932() { return plat::DecodeLegacy("\x82\xA0") == u"あ"; }

// Text lines of about 40 bytes, Japanese and ASCII contents, `lines` of
// them, each ending in `eol`; Japanese written as the encoder gives it.
inline std::string TextLines(int lines, bool utf8, std::string_view eol) {
    const std::u16string contents[] = {u"通り芯",        u"No.17",
                                       u"ＭＳ ゴシック", u"W1200×H2000",
                                       u"髙島①",         u"ｶﾀｶﾅ"};
    std::string out;
    for (int i = 0; i < lines; ++i) {
        std::u16string line = u"ch " + IntToText(i) + u".25 -" +
                              IntToText(i % 977) + u".5 10 0 \"" +
                              contents[i % 6];
        out += utf8 ? jww::Utf16ToUtf8(line) : plat::EncodeLegacy(line);
        out += eol;
    }
    return out;
}

inline std::string WithMark(const std::string& body) {
    std::string file = "\xEF\xBB\xBF";
    file += body;
    return file;
}

}  // namespace reader_test
