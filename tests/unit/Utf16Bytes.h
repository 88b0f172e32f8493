// Test input bytes for the reader, shared by the unit tests and the fuzz
// targets (no test framework here).
#pragma once

#include <string>
#include <string_view>

namespace reader_test {

// The text as UTF-16 with byte-order mark, code unit by code unit (lone
// surrogates included).
inline std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t c : text) {
        const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c);
        bytes += bigEndian ? hi : lo;
        bytes += bigEndian ? lo : hi;
    }
    return bytes;
}

}  // namespace reader_test
