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
#include "MyFunc/Utf.h"
#include "tests/unit/Utf16Bytes.h"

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
    ReadFile(g, WriteFile("\xEF\xBB\xBF" + Utf16ToUtf8(text)));
}

}  // namespace reader_test
