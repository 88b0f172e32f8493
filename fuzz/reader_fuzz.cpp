// The whole reading of an exchange file from its bytes, in every encoding:
// no mark (the legacy code page), UTF-8 with mark, UTF-16 LE and BE.
#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/MyFunc.h"
#include "MyFunc/Platform.h"
#include "fuzz/ContainerChecks.h"
#include "fuzz/FuzzCheck.h"
#include "tests/unit/Utf16Bytes.h"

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

// The legacy code page decoded by iconv in one plain pass: a byte that
// starts no character (or a character cut by the end) becomes U+FFFD and
// the decoding goes on after it.
std::u16string ReferenceLegacy(std::string_view bytes) {
    static const iconv_t cd = iconv_open("UTF-16LE", "CP932");
    FUZZ_CHECK(cd != reinterpret_cast<iconv_t>(-1));
    std::u16string out;
    std::string in(bytes);
    char* ip = in.data();
    size_t il = in.size();
    while (il > 0) {
        char buf[4096];
        char* op = buf;
        size_t ol = sizeof buf;
        const size_t r = iconv(cd, &ip, &il, &op, &ol);
        const int err = errno;
        for (char* p = buf; p + 1 < op; p += 2)
            out.push_back(
                static_cast<char16_t>(static_cast<unsigned char>(p[0]) |
                                      (static_cast<unsigned char>(p[1]) << 8)));
        if (r != static_cast<size_t>(-1) || err == E2BIG) continue;
        out.push_back(u'\uFFFD');
        ++ip;
        --il;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    TJGdata g;
    g.ReadTempBytes(bytes);
    FUZZ_CHECK(g.MojiCode == bytes.starts_with("\xEF\xBB\xBF"));
    fuzz::CheckReadContainer(g);

    // Without a mark: exactly what iconv gives, and written back in the
    // code page the same text again (U+FFFD, which it lacks, as "?").
    if (!g.MojiCode && !bytes.starts_with("\xFF\xFE") &&
        !bytes.starts_with("\xFE\xFF")) {
        const std::u16string legacy = plat::DecodeLegacy(bytes);
        FUZZ_CHECK(legacy == ReferenceLegacy(bytes));
        std::u16string expected = legacy;
        for (char16_t& c : expected)
            if (c == u'\uFFFD') c = u'?';
        FUZZ_CHECK(plat::DecodeLegacy(plat::EncodeLegacy(legacy)) == expected);
    }

    // The same text in the other encodings decodes to the same text, and
    // so reads as the same drawing (the reading after decoding is one).
    const std::u16string text = plat::DecodeTextFile(bytes).text;
    for (const bool bigEndian : {false, true}) {
        const plat::TextFileContent other =
            plat::DecodeTextFile(reader_test::Utf16Bytes(text, bigEndian));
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
