// The whole reading of an exchange file from its bytes, in every encoding:
// no mark (the legacy code page), UTF-8 with mark, UTF-16 LE and BE.
#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/MyFunc.h"
#include "MyFunc/Platform.h"
#include "MyFunc/PlatformInternal.h"
#include "MyFunc/TextFile.h"
#include "MyFunc/Utf.h"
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

// iconv's CP932 answer for exactly these bytes as one character, or
// nothing when they are none.
std::optional<char16_t> IconvChar(std::string_view bytes) {
    static const iconv_t cd = iconv_open("UTF-16LE", "CP932");
    FUZZ_CHECK(cd != reinterpret_cast<iconv_t>(-1));
    std::string in(bytes);
    char* ip = in.data();
    size_t il = in.size();
    char buf[8];
    char* op = buf;
    size_t ol = sizeof buf;
    const size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (r == static_cast<size_t>(-1) || il != 0 || op - buf != 2)
        return std::nullopt;
    return static_cast<char16_t>(static_cast<unsigned char>(buf[0]) |
                                 (static_cast<unsigned char>(buf[1]) << 8));
}

// Windows' code page 932, one character at a time: the five single bytes
// it maps itself; every other byte or pair as iconv's CP932 reads it; a
// lead byte whose pair is no character reads, with its second byte, as
// "・" (alone when the file ends or a NUL follows).
std::u16string ReferenceLegacy(std::string_view bytes) {
    std::u16string out;
    size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const char16_t own = b == 0x80   ? 0x0080
                             : b == 0xA0 ? 0xF8F0
                             : b >= 0xFD
                                 ? static_cast<char16_t>(0xF8F1 + b - 0xFD)
                                 : 0;
        if (b < 0x80 || own != 0) {
            out.push_back(b < 0x80 ? b : own);
            ++i;
        } else if (const auto c = IconvChar(bytes.substr(i, 1))) {
            out.push_back(*c);
            ++i;
        } else if (i + 1 < bytes.size() && bytes[i + 1] != '\0') {
            out.push_back(IconvChar(bytes.substr(i, 2)).value_or(u'\u30FB'));
            i += 2;
        } else {
            out.push_back(u'\u30FB');
            ++i;
        }
    }
    return out;
}

// An observer that is told everything and keeps nothing: a watched reading
// takes the general way for every line.
class Quiet : public TJwwReadObserver {
public:
    void Encoding(plat::TextEncoding, bool) override {}
    void Note(const TJwwReadNote&) override {}
};

bool SameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

bool SameCoordinates(const TJwwEntText& a, const TJwwEntText& b) {
    return SameBits(a.x1, b.x1) && SameBits(a.y1, b.y1) &&
           SameBits(a.x2, b.x2) && SameBits(a.y2, b.y2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    TJGdata g;
    g.ReadTempBytes(bytes);
    FUZZ_CHECK(g.MojiCode == bytes.starts_with("\xEF\xBB\xBF"));
    fuzz::CheckReadContainer(g);

    // A watched reading reads every line the general way; the plain one
    // reads the host's usual text lines apart. Both make the same drawing,
    // down to the sign of a zero.
    {
        Quiet quiet;
        TJGdata watched;
        watched.ReadTempBytes(bytes, &quiet);
        FUZZ_CHECK(fuzz::SameEntities(g, watched));
        FUZZ_CHECK(g.EntSunLine == watched.EntSunLine);
        for (int32_t i = 0; i < g.EntTextN; ++i)
            FUZZ_CHECK(SameCoordinates(g.EntText[static_cast<size_t>(i)],
                                       watched.EntText[static_cast<size_t>(i)]));
        for (int32_t i = 0; i < g.EntDimN; ++i)
            FUZZ_CHECK(SameCoordinates(g.EntDim[static_cast<size_t>(i)].txt,
                                       watched.EntDim[static_cast<size_t>(i)].txt));
    }

    // Without a mark: exactly what Windows reads, and written back in the
    // code page the same text again (every byte reads as a character the
    // code page writes).
    if (!g.MojiCode && !bytes.starts_with("\xFF\xFE") &&
        !bytes.starts_with("\xFE\xFF")) {
        const std::u16string legacy = plat::DecodeLegacy(bytes);
        FUZZ_CHECK(legacy == ReferenceLegacy(bytes));
        // The byte-at-a-time path of machines without SSE2 reads the same.
        FUZZ_CHECK(plat::DecodeWindows932(bytes, false) == legacy);
        FUZZ_CHECK(plat::DecodeLegacy(plat::EncodeLegacy(legacy)) == legacy);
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
            plat::DecodeTextFile("\xEF\xBB\xBF" + jww::Utf16ToUtf8(text));
        FUZZ_CHECK(other.encoding == plat::TextEncoding::Utf8);
        FUZZ_CHECK(other.text == text);
    }
    return 0;
}
