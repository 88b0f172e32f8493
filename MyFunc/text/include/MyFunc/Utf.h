// Portable text encodings: UTF-8 and UTF-16, byte-order marks and the
// cutting of a file's bytes into blocks of whole lines. No system call.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// plat:: is where the file functions above these have always found them.
namespace plat {

enum class TextEncoding { Legacy, Utf8, Utf16LE, Utf16BE };

// Strict UTF-8 decoding: false (and no text) on any invalid sequence.
bool DecodeUtf8Strict(std::string_view bytes, std::u16string& out);

}  // namespace plat

namespace jww {

// UTF-8 <-> UTF-16 for file names, command lines and JSON output.
// Utf8ToUtf16 is lenient (bad bytes become U+FFFD); Utf16ToUtf8 writes a
// lone surrogate as U+FFFD.
std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);

// The same, appending to out; AppendUtf8 writes a lone surrogate as lone.
void AppendUtf16FromUtf8(std::string_view s, std::u16string& out);
void AppendUtf8(std::u16string_view s, char32_t lone, std::string& out);

// Whether s is valid UTF-8, without decoding it.
bool IsValidUtf8(std::string_view s);
// The position of the first byte of s that begins no valid UTF-8
// sequence, or npos when s is valid.
std::size_t FindInvalidUtf8(std::string_view s);
// The position of the first code unit of s, from `from` on, that is half
// of a surrogate pair without its other half, or npos.
std::size_t FindLoneSurrogate(std::u16string_view s, std::size_t from = 0);

// Copies the ASCII units at the start of units[0 .. n) to out as bytes and
// returns how many there were. It may write further bytes after those, but
// never at or past out + n.
std::size_t NarrowAscii(const char16_t* units, std::size_t n, char* out);

// UTF-16 bytes without a mark, appended as code units; an odd last byte
// becomes U+FFFD.
void AppendUtf16Bytes(std::string_view bytes, bool littleEndian,
                      std::u16string& out);

// The length of the next block of about `about` bytes that ends just after
// a line feed (all of rest when it holds none past that point). A line
// feed byte is a character of its own in UTF-8 and in every code page that
// writes ASCII as itself, so each block decodes on its own.
std::size_t LineBlockLength(std::string_view rest, std::size_t about);

// A byte-order mark at the start of a file: the encoding it names (Legacy
// when there is none) and how many bytes it takes.
struct ByteOrderMark {
    plat::TextEncoding encoding = plat::TextEncoding::Legacy;
    std::size_t length = 0;
};
ByteOrderMark DetectByteOrderMark(std::string_view bytes);

}  // namespace jww
