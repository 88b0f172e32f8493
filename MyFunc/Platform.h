// The narrow seam between the system and the operating system.
// One implementation per platform: Platform_posix.cpp, Platform_win.cpp.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// Full name of the running executable.
std::u16string ExecutablePath();

// True when fn names an existing file (not a folder), links followed.
bool FileExists(const std::u16string& fn);

// Deletes the file; false when that fails for any reason.
bool RemoveFile(const std::u16string& fn);

enum class TextEncoding { Legacy, Utf8, Utf16LE, Utf16BE };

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

// Reads a whole file's bytes; false when it cannot be opened or read.
bool ReadFileBytes(const std::u16string& fn, std::string& bytes);

// Encodes text as UTF-8 with byte-order mark (utf8 true) or in the legacy
// code page, each character it cannot hold written as "?".
std::string EncodeText(std::u16string_view text, bool utf8);

// Replaces fn with the bytes: written to a new file in the same folder,
// then renamed over fn in one step. The new file has no name while it is
// written (Linux: an unnamed file; Windows: one marked for deletion), so
// that a process killed meanwhile leaves none behind. On failure no new
// file remains and false is returned; fn itself is not touched.
bool WriteFileReplace(const std::u16string& fn, std::string_view bytes);

// Creates or truncates fn (a regular file) and writes the bytes into it;
// false when that fails, which may leave fn partly written.
bool WriteFileInPlace(const std::u16string& fn, std::string_view bytes);

// Legacy code page conversions (the system's ANSI code page on Windows;
// CP932, or $JWW_ANSI_CODEPAGE, through iconv elsewhere).
std::u16string DecodeLegacy(std::string_view bytes);
std::string EncodeLegacy(std::u16string_view text);

// Strict UTF-8 decoding: false (and no text) on any invalid sequence.
bool DecodeUtf8Strict(std::string_view bytes, std::u16string& out);

// Whether Esc is held down now. Tests substitute the key state.
bool EscDown();
using EscProbe = bool (*)();
void SetEscProbe(EscProbe probe);  // nullptr restores the real key state

}  // namespace plat
