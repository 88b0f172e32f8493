// Whole text files: their bytes (from the platform seam) decoded by their
// byte-order mark or in the legacy code page, and text encoded back.
#pragma once

#include <string>
#include <string_view>

#include "MyFunc/Utf.h"

namespace plat {

struct TextFileContent {
    bool ok = false;  // the file could be opened and read
    TextEncoding encoding = TextEncoding::Legacy;
    std::u16string text;  // empty for invalid UTF-8
};

// Reads a whole file and decodes it by its byte-order mark (UTF-8,
// UTF-16 LE/BE; the mark is dropped) or, without one, in the legacy code
// page. A UTF-8 file with invalid bytes gives ok with no text.
TextFileContent ReadTextFile(const std::u16string& fn);

// Decodes the bytes of a whole file as ReadTextFile does.
TextFileContent DecodeTextFile(std::string_view bytes);

// Encodes text as UTF-8 with byte-order mark (utf8 true) or in the legacy
// code page, each character it cannot hold written as "?".
std::string EncodeText(std::u16string_view text, bool utf8);

// Appends text encoded as ReadTextFile's counterpart writes it: UTF-8
// (utf8 true, no byte-order mark) or the legacy code page.
void AppendEncodedText(std::u16string_view text, bool utf8, std::string& out);

// A file's bytes decoded a block of whole lines at a time, so that a large
// file never exists whole in UTF-16: the blocks, joined, are exactly the
// text of DecodeTextFile(bytes). The bytes must outlive the object.
class TextBlocks {
public:
    explicit TextBlocks(std::string_view bytes);
    TextEncoding encoding() const { return encoding_; }
    // The next block (replacing block's content); false when none is left.
    bool Next(std::u16string& block);
    // The bytes not yet handed out as blocks.
    size_t Left() const { return rest_.size(); }

private:
    TextEncoding encoding_ = TextEncoding::Legacy;
    std::string_view rest_;  // bytes not yet decoded, after the mark
    bool whole_ = false;     // decode the rest in one piece
};

}  // namespace plat
