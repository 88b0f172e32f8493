// The whole reading of an exchange file from its bytes, in every encoding:
// no mark (the legacy code page), UTF-8 with mark, UTF-16 LE and BE.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/MyFunc.h"
#include "MyFunc/Platform.h"
#include "fuzz/ContainerChecks.h"
#include "fuzz/FuzzCheck.h"

namespace {

bool HasLoneSurrogate(std::u16string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() &&
            s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            ++i;
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) return true;
    }
    return false;
}

std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t c : text) {
        const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c);
        bytes += bigEndian ? hi : lo;
        bytes += bigEndian ? lo : hi;
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    TJGdata g;
    g.ReadTempBytes(bytes);
    FUZZ_CHECK(g.MojiCode == bytes.starts_with("\xEF\xBB\xBF"));
    fuzz::CheckReadContainer(g);

    // The same text in the other encodings decodes to the same text, and
    // so reads as the same drawing (the reading after decoding is one).
    const std::u16string text = plat::DecodeTextFile(bytes).text;
    for (const bool bigEndian : {false, true}) {
        const plat::TextFileContent other =
            plat::DecodeTextFile(Utf16Bytes(text, bigEndian));
        FUZZ_CHECK(other.ok && other.text == text);
    }
    if (!HasLoneSurrogate(text)) {
        const plat::TextFileContent other =
            plat::DecodeTextFile("\xEF\xBB\xBF" + Utf16ToUtf8(text));
        FUZZ_CHECK(other.encoding == plat::TextEncoding::Utf8);
        FUZZ_CHECK(other.text == text);
    }
    return 0;
}
