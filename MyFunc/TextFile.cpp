// Text files: the portable encodings combined with the platform's files
// and legacy code page.
#include "MyFunc/TextFile.h"

#include <string>
#include <string_view>

#include "MyFunc/Platform.h"
#include "MyFunc/Utf.h"

namespace plat {

// Blocks of about this many bytes: large enough that the per-block work
// vanishes, small enough to stay in the cache's reach.
constexpr size_t kTextBlock = 1 << 16;

TextBlocks::TextBlocks(std::string_view bytes) : rest_(bytes) {
    const jww::ByteOrderMark mark = jww::DetectByteOrderMark(bytes);
    encoding_ = mark.encoding;
    rest_.remove_prefix(mark.length);
    switch (encoding_) {
        case TextEncoding::Utf8:
            // Invalid UTF-8 anywhere gives no text at all: check it all first.
            if (!jww::IsValidUtf8(rest_)) rest_ = {};
            break;
        case TextEncoding::Utf16LE:
        case TextEncoding::Utf16BE:
            whole_ = true;  // rare; a line feed byte is no boundary there
            break;
        case TextEncoding::Legacy:
            whole_ = !LegacyKeepsAscii();
            break;
    }
}

bool TextBlocks::Next(std::u16string& block) {
    if (rest_.empty()) {
        block.clear();
        return false;
    }
    const size_t len =
        whole_ ? rest_.size() : jww::LineBlockLength(rest_, kTextBlock);
    const std::string_view piece = rest_.substr(0, len);
    rest_.remove_prefix(len);
    if (encoding_ != TextEncoding::Legacy) block.clear();
    switch (encoding_) {
        case TextEncoding::Utf8:
            jww::AppendUtf16FromUtf8(piece,
                                     block);  // already known to be valid
            break;
        case TextEncoding::Utf16LE:
        case TextEncoding::Utf16BE:
            jww::AppendUtf16Bytes(piece, encoding_ == TextEncoding::Utf16LE,
                                  block);
            break;
        case TextEncoding::Legacy:
            DecodeLegacyInto(piece, block);  // the last block's room reused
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
    Bytes bytes;
    if (!ReadFileBytes(fn, bytes)) return {};
    return DecodeTextFile(bytes);
}

void AppendEncodedText(std::u16string_view text, bool utf8, std::string& out) {
    if (utf8)
        jww::AppendUtf8(text, U'?', out);
    else
        AppendEncodedLegacy(text, out);
}

std::string EncodeText(std::u16string_view text, bool utf8) {
    std::string out = utf8 ? "\xEF\xBB\xBF" : "";
    AppendEncodedText(text, utf8, out);
    return out;
}

}  // namespace plat
