// UTF-8 <-> UTF-16 conversions shared by every platform.
#include <cstdint>
#include <cstring>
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

// Whether the 8 bytes at p are all ASCII.
bool AsciiWord(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return (w & 0x8080808080808080ull) == 0;
}

// Widens the ASCII run of s that begins at i onto out in one step (the
// host's files are mostly ASCII); returns where the run ends.
size_t WidenAsciiRun(std::string_view s, size_t i, std::u16string& out) {
    size_t end = i;
    while (end + 8 <= s.size() && AsciiWord(s.data() + end)) end += 8;
    while (end < s.size() && static_cast<unsigned char>(s[end]) < 0x80) ++end;
    const size_t at = out.size();
    out.resize(at + (end - i));
    char16_t* p = out.data() + at;
    for (size_t k = i; k < end; ++k) *p++ = static_cast<char16_t>(s[k]);
    return end;
}

// Decodes s into out; a bad byte becomes U+FFFD (lenient) or stops the
// decoding with false (strict).
bool DecodeUtf8(std::string_view s, std::u16string& out, bool strict) {
    out.reserve(out.size() + s.size());
    size_t i = 0;
    while (i < s.size()) {
        i = WidenAsciiRun(s, i, out);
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

// Whether s is valid UTF-8, without decoding it.
bool ValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        while (i + 8 <= s.size() && AsciiWord(s.data() + i)) i += 8;
        if (i >= s.size()) break;
        char32_t cp = 0;
        const size_t len = DecodeOne(s, i, cp);
        if (len == 0) return false;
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

// Blocks of about this many bytes: large enough that the per-block work
// vanishes, small enough to stay in the cache's reach.
constexpr size_t kTextBlock = 1 << 20;

TextBlocks::TextBlocks(std::string_view bytes) : rest_(bytes) {
    const auto starts = [&](std::string_view mark) {
        return bytes.substr(0, mark.size()) == mark;
    };
    if (starts("\xEF\xBB\xBF")) {
        encoding_ = TextEncoding::Utf8;
        rest_.remove_prefix(3);
        // Invalid UTF-8 anywhere gives no text at all: check it all first.
        if (!ValidUtf8(rest_)) rest_ = {};
    } else if (starts("\xFF\xFE") || starts("\xFE\xFF")) {
        encoding_ =
            bytes[0] == '\xFF' ? TextEncoding::Utf16LE : TextEncoding::Utf16BE;
        rest_.remove_prefix(2);
        whole_ = true;  // rare; a line feed byte is no boundary there
    } else {
        encoding_ = TextEncoding::Legacy;
        whole_ = !LegacyKeepsAscii();
    }
}

bool TextBlocks::Next(std::u16string& block) {
    block.clear();
    if (rest_.empty()) return false;
    // A block ends just after a line feed byte, which in UTF-8 and in an
    // ASCII-keeping code page is always a character of its own.
    size_t len = rest_.size();
    if (!whole_ && len > kTextBlock) {
        const size_t lf = rest_.rfind('\n', kTextBlock - 1);
        const size_t next =
            lf != std::string_view::npos ? lf : rest_.find('\n', kTextBlock);
        if (next != std::string_view::npos) len = next + 1;
    }
    const std::string_view piece = rest_.substr(0, len);
    rest_.remove_prefix(len);
    switch (encoding_) {
        case TextEncoding::Utf8:
            DecodeUtf8(piece, block, false);  // already known to be valid
            break;
        case TextEncoding::Utf16LE:
        case TextEncoding::Utf16BE: {
            const bool le = encoding_ == TextEncoding::Utf16LE;
            block.reserve(piece.size() / 2 + 1);
            for (size_t i = 0; i + 1 < piece.size(); i += 2) {
                const auto lo =
                    static_cast<unsigned char>(piece[i + (le ? 0 : 1)]);
                const auto hi =
                    static_cast<unsigned char>(piece[i + (le ? 1 : 0)]);
                block.push_back(static_cast<char16_t>(lo | (hi << 8)));
            }
            if (piece.size() % 2 != 0) block.push_back(kReplacement);
            break;
        }
        case TextEncoding::Legacy:
            AppendDecodedLegacy(piece, block);
            break;
    }
    return true;
}

TextFileContent DecodeTextFile(std::string_view bytes) {
    TextFileContent c;
    c.ok = true;
    TextBlocks blocks(bytes);
    c.encoding = blocks.encoding();
    std::u16string block;
    while (blocks.Next(block)) c.text += block;
    return c;
}

TextFileContent ReadTextFile(const std::u16string& fn) {
    std::string bytes;
    if (!ReadFileBytes(fn, bytes)) return {};
    return DecodeTextFile(bytes);
}

void AppendEncodedText(std::u16string_view text, bool utf8, std::string& out) {
    if (utf8)
        AppendUtf8(out, text, U'?');
    else
        AppendEncodedLegacy(text, out);
}

std::string EncodeText(std::u16string_view text, bool utf8) {
    std::string out = utf8 ? "\xEF\xBB\xBF" : "";
    AppendEncodedText(text, utf8, out);
    return out;
}

}  // namespace plat
