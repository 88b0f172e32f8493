// The exchange file recognised: its bytes decode cleanly, and its lines
// are the ones the host writes (see kExchangeFileRule).
#include "jwg/ExchangeFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "JwwGaibu/JwwInternal.h"
#include "MyFunc/MyFunc.h"
#include "MyFunc/Platform.h"
#include "MyFunc/TextFile.h"
#include "MyFunc/Utf.h"
#include "jwg/AnswerLines.h"

namespace jwg {

// The line of the file that holds the byte at offset (from 1).
int64_t LineOfByte(std::string_view bytes, size_t offset) {
    int64_t line = 1;
    for (size_t i = 0; i < offset && i < bytes.size(); ++i)
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() ||
                                                      bytes[i + 1] != '\n')))
            ++line;
    return line;
}

namespace {

std::string Number(int64_t v) {
    // IntToText is given 32 bits, so a larger count is shown as 2147483647 rather than wrapping.
    return Utf16ToUtf8(IntToText(static_cast<int32_t>(
        std::min<int64_t>(v, std::numeric_limits<int32_t>::max()))));
}

std::string AtByte(std::string_view bytes, size_t offset) {
    // The line counts from 1, but the byte is the plain offset from 0, byte-order mark included.
    return "line " + Number(LineOfByte(bytes, offset)) + ", byte " +
           Number(static_cast<int64_t>(offset));
}

// Why the bytes do not decode cleanly in their encoding, if they do not.
std::optional<std::string> NotClean(std::string_view bytes) {
    const ByteOrderMark mark = DetectByteOrderMark(bytes);
    const std::string_view text = bytes.substr(mark.length);
    // The searches below run on the text after the mark; adding its length back makes the reported
    // position one in the whole file.
    const auto at = [&](size_t offset) {
        return AtByte(bytes, mark.length + offset);
    };
    switch (mark.encoding) {
        case plat::TextEncoding::Utf16LE:
        case plat::TextEncoding::Utf16BE:
            // UTF-16 must leave before the NUL search below, since each ASCII character in it has
            // a zero byte.
            if (text.size() % 2 != 0)
                return std::string("an odd number of bytes for UTF-16");
            return std::nullopt;  // NULs and surrogates: by its lines
        case plat::TextEncoding::Utf8:
        case plat::TextEncoding::Legacy:
            break;
    }
    // A NUL is valid UTF-8, so it needs a test of its own.
    if (const void* nul = std::memchr(text.data(), 0, text.size()))
        return "binary data: a NUL byte at " +
               at(static_cast<size_t>(static_cast<const char*>(nul) -
                                      text.data()));
    if (mark.encoding == plat::TextEncoding::Utf8) {
        const size_t bad = jww::FindInvalidUtf8(text);
        if (bad != std::string_view::npos)
            return "not valid UTF-8 at " + at(bad);
    } else {
        const size_t bad = plat::FindUndecodableLegacy(text);
        if (bad != std::string_view::npos)
            return "bytes that are not text in the code page at " + at(bad);
    }
    return std::nullopt;
}

bool Blank(std::u16string_view line) {
    // Only U+0020 counts as blank, so a line holding just a tab goes on to be classified. An empty
    // line is blank.
    return line.find_first_not_of(u' ') == std::u16string_view::npos;
}

// Whether the host writes the line at all, and whether a file may begin
// with it: the structure lines (#, pl, msg, hp, hhp) only follow others,
// and "#" begins comments and headings in many other kinds of text.
struct HostLine {
    bool written;
    bool mayComeFirst;
};

HostLine Classify(std::u16string_view line) {
    // Asked before the role, so an answer-only line counts as written, and may begin a file,
    // whatever HostLineRole says of it.
    if (FindAnswerOnlyLine(line)) return {true, true};
    const TJwwLineRole role = jww::HostLineRole(line);
    return {role != TJwwLineRole::Ignored,
            role != TJwwLineRole::Ignored && role != TJwwLineRole::Structure};
}

std::string Shown(std::u16string_view line) {
    constexpr size_t kMax = 30;
    std::u16string shown(line.substr(0, kMax));
    // Control characters such as tabs would disturb the one-line message.
    for (char16_t& c : shown)
        if (c < 0x20) c = u'?';
    if (line.size() > kMax) shown += u"...";
    return "\"" + Utf16ToUtf8(shown) + "\"";
}

}  // namespace

std::optional<std::string> NotAnExchangeFile(std::string_view bytes) {
    if (const auto why = NotClean(bytes)) return why;
    const bool utf16 = [&] {
        const auto e = DetectByteOrderMark(bytes).encoding;
        return e == plat::TextEncoding::Utf16LE ||
               e == plat::TextEncoding::Utf16BE;
    }();
    // Line by line, each line ending at CR LF, CR or LF as the reader's.
    plat::TextBlocks blocks(bytes);
    std::u16string block;
    int64_t line = 0, lines = 0, foreign = 0, firstForeign = 0;
    // Only the counts pass from one block to the next: the end of a block is taken as the end of a
    // line.
    while (blocks.Next(block)) {
        const std::u16string_view rest(block);
        size_t start = 0;
        while (start < rest.size()) {
            size_t end = rest.find_first_of(u"\r\n", start);
            if (end == std::u16string_view::npos) end = rest.size();
            const std::u16string_view text = rest.substr(start, end - start);
            ++line;
            start = end + 1;
            // CR LF is one line end: in "a\r\nb" end is 1 and start moves from 2 to 3. Without
            // this step the LF would count as an empty line and shift later line numbers.
            if (end < rest.size() && rest[end] == u'\r' &&
                start < rest.size() && rest[start] == u'\n')
                ++start;
            if (utf16) {
                if (text.find(u'\0') != text.npos)
                    return "binary data: a NUL character on line " +
                           Number(line);
                if (jww::FindLoneSurrogate(text) != text.npos)
                    return "line " + Number(line) +
                           " holds half a UTF-16 surrogate pair";
            }
            if (Blank(text)) continue;
            // Blank lines advance line, for the messages, but not lines, so they affect neither
            // the first-line test nor the share of foreign lines.
            ++lines;
            const HostLine host = Classify(text);
            if (lines == 1 && !host.mayComeFirst)
                return "its first line, " + Shown(text) +
                       ", is not one the host begins with";
            // The increment runs only for a foreign line, and only the first finds foreign at 0.
            if (!host.written && foreign++ == 0) firstForeign = line;
        }
    }
    // A file of nothing but a byte-order mark is not empty here; it has no line but blank ones.
    if (lines == 0) return bytes.empty() ? "empty" : "no line but blank ones";
    // Exactly one in ten passes: 1 of 10 gives 10 > 10, false, while 1 of 9 is refused. Below ten
    // lines a single foreign line is too many.
    if (foreign * 10 > lines)
        return Number(foreign) + " of its " + Number(lines) +
               " lines are none the host writes (the first: line " +
               Number(firstForeign) + ")";
    return std::nullopt;
}

std::optional<int> GuardInput(std::string_view sub, const std::u16string& file,
                              std::string_view bytes, bool force) {
    const auto why = NotAnExchangeFile(bytes);
    if (!why) return std::nullopt;
    // The bracket opened here is closed by whichever message follows.
    const std::u16string what = u"not an exchange file (" + Utf8ToUtf16(*why);
    // Forced, the reason is still reported, but the caller gets the same nullopt as for a
    // recognised file and goes on.
    if (force) {
        FileError(sub, file, what + u"); read all the same (--force)");
        return std::nullopt;
    }
    FileError(sub, file, what + u"); --force reads it all the same");
    return kFailed;
}

Option ReadAnywayOption(bool& to) {
    return {"--force", "", "",
            "read FILE even when it is empty or not an\nexchange file "
            "(still said on standard error)",
            Flag(to)};
}

}  // namespace jwg
