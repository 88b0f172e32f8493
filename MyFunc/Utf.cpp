// UTF-8 <-> UTF-16 conversions shared by every platform.
#include <string>
#include <string_view>

#include "MyFunc/MyFunc.h"
#include "MyFunc/Platform.h"

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at s[i]. Returns its length and sets cp, or
// returns 0 when the bytes there are not a valid sequence (overlong forms,
// encoded surrogates, values above U+10FFFF, truncation).
size_t DecodeOne(std::string_view s, size_t i, char32_t& cp) {
    const auto byte = [&](size_t k) {
        return static_cast<unsigned char>(s[k]);
    };
    const unsigned b0 = byte(i);
    size_t len = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() - i < len) return 0;
    for (size_t k = 1; k < len; ++k) {
        const unsigned b = byte(i + k);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

void AppendCodePoint(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Decodes s into out; a bad byte becomes U+FFFD (lenient) or stops the
// decoding with false (strict).
bool DecodeUtf8(std::string_view s, std::u16string& out, bool strict) {
    out.reserve(out.size() + s.size());
    size_t i = 0;
    while (i < s.size()) {
        // Runs of ASCII dominate the host's files.
        while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80)
            out.push_back(static_cast<char16_t>(s[i++]));
        if (i >= s.size()) break;
        char32_t cp = 0;
        const size_t len = DecodeOne(s, i, cp);
        if (len == 0) {
            if (strict) return false;
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        AppendCodePoint(out, cp);
        i += len;
    }
    return true;
}

// Encodes s as UTF-8; a lone surrogate is written as `lone`.
void AppendUtf8(std::string& out, std::u16string_view s, char32_t lone) {
    out.reserve(out.size() + s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
            continue;
        }
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() &&
            s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = lone;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    DecodeUtf8(s, out, false);
    return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
    std::string out;
    AppendUtf8(out, s, kReplacement);
    return out;
}

namespace plat {

bool DecodeUtf8Strict(std::string_view bytes, std::u16string& out) {
    out.clear();
    if (DecodeUtf8(bytes, out, true)) return true;
    out.clear();
    return false;
}

TextFileContent DecodeTextFile(std::string_view bytes) {
    TextFileContent c;
    c.ok = true;
    const auto starts = [&](std::string_view mark) {
        return bytes.substr(0, mark.size()) == mark;
    };
    if (starts("\xEF\xBB\xBF")) {
        c.encoding = TextEncoding::Utf8;
        DecodeUtf8Strict(bytes.substr(3), c.text);
    } else if (starts("\xFF\xFE") || starts("\xFE\xFF")) {
        const bool le = bytes[0] == '\xFF';
        c.encoding = le ? TextEncoding::Utf16LE : TextEncoding::Utf16BE;
        bytes.remove_prefix(2);
        c.text.reserve(bytes.size() / 2 + 1);
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const auto lo = static_cast<unsigned char>(bytes[i + (le ? 0 : 1)]);
            const auto hi = static_cast<unsigned char>(bytes[i + (le ? 1 : 0)]);
            c.text.push_back(static_cast<char16_t>(lo | (hi << 8)));
        }
        if (bytes.size() % 2 != 0) c.text.push_back(kReplacement);
    } else {
        c.encoding = TextEncoding::Legacy;
        c.text = DecodeLegacy(bytes);
    }
    return c;
}

TextFileContent ReadTextFile(const std::u16string& fn) {
    std::string bytes;
    if (!ReadFileBytes(fn, bytes)) return {};
    return DecodeTextFile(bytes);
}

std::string EncodeText(std::u16string_view text, bool utf8) {
    if (!utf8) return EncodeLegacy(text);
    std::string out = "\xEF\xBB\xBF";
    AppendUtf8(out, text, U'?');
    return out;
}

}  // namespace plat
