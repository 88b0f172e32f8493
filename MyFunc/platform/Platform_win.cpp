// The platform seam on Windows: wide-character Windows API only.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "MyFunc/PlatformInternal.h"
#include "MyFunc/Utf.h"

namespace plat {
namespace {

// A name with a NUL in it names no file (the API would cut it short).
bool ValidName(const std::u16string& fn) {
    return !fn.empty() && fn.find(u'\0') == std::u16string::npos;
}

const wchar_t* Wide(const std::u16string& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
}

// A handle that closes itself.
class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (ok()) CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }
    void close() {
        if (ok()) CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE h_;
};

// Reads h to its end into the bytes' room, straight from the system: a
// pipe whose writer has closed it is at its end. False (and no bytes) on
// any other failure.
bool ReadToEnd(HANDLE h, Bytes& bytes) {
    constexpr size_t kStep = 1 << 16;       // growth when the room is full
    constexpr size_t kMostAsked = 1 << 24;  // ReadFile takes a DWORD
    for (;;) {
        char* const room = bytes.Room(bytes.Spare() > 0 ? 0 : kStep);
        const auto ask =
            static_cast<DWORD>(std::min(bytes.Spare(), kMostAsked));
        DWORD got = 0;
        if (!ReadFile(h, room, ask, &got, nullptr)) {
            if (GetLastError() == ERROR_BROKEN_PIPE) return true;
            bytes.clear();
            return false;
        }
        if (got == 0) return true;
        bytes.Commit(got);
    }
}

EscProbe gEscProbe = nullptr;

// Set by the console's Ctrl-C handler of CatchInterrupt, never cleared.
volatile LONG gInterrupted = 0;

BOOL WINAPI OnConsoleControl(DWORD event) {
    if (event != CTRL_C_EVENT) return FALSE;  // the default: end the program
    InterlockedExchange(&gInterrupted, 1);
    return TRUE;
}

// The API takes int lengths: convert in slices well below INT_MAX.
constexpr size_t kSlice = 1u << 24;

}  // namespace

namespace {

ExecutablePathProbe gExecutablePathProbe = nullptr;

std::u16string SystemExecutablePath() {
    std::u16string buf(MAX_PATH, u'\0');
    for (;;) {
        const DWORD n =
            GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(buf.data()),
                               static_cast<DWORD>(buf.size()));
        if (n == 0) return {};
        if (n < buf.size()) {
            buf.resize(n);
            return buf;
        }
        if (buf.size() >= 32768) return {};
        buf.resize(buf.size() * 2);
    }
}

}  // namespace

std::u16string ExecutablePath() {
    return gExecutablePathProbe ? gExecutablePathProbe()
                                : SystemExecutablePath();
}

void SetExecutablePathProbe(ExecutablePathProbe probe) {
    gExecutablePathProbe = probe;
}

bool FileExists(const std::u16string& fn) {
    if (!ValidName(fn)) return false;
    const DWORD attr = GetFileAttributesW(Wide(fn));
    if (attr == INVALID_FILE_ATTRIBUTES) return false;
    if (!(attr & FILE_ATTRIBUTE_REPARSE_POINT))
        return !(attr & FILE_ATTRIBUTE_DIRECTORY);
    // A link: look at what it points to.
    Handle h(CreateFileW(
        Wide(fn), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    return h.ok() && GetFileInformationByHandle(h.get(), &info) &&
           !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

FileKind KindOfFile(const std::u16string& fn) {
    if (!ValidName(fn)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FileKind::Missing;
    }
    DWORD attr = GetFileAttributesW(Wide(fn));
    if (attr == INVALID_FILE_ATTRIBUTES) return FileKind::Missing;
    if (attr & FILE_ATTRIBUTE_REPARSE_POINT) {
        // A link: look at what it points to.
        Handle h(CreateFileW(
            Wide(fn), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        BY_HANDLE_FILE_INFORMATION info{};
        if (!h.ok() || !GetFileInformationByHandle(h.get(), &info))
            return FileKind::Missing;
        attr = info.dwFileAttributes;
    }
    if (attr & FILE_ATTRIBUTE_DIRECTORY) {
        SetLastError(ERROR_ACCESS_DENIED);  // what opening it to read gives
        return FileKind::Folder;
    }
    if (attr & FILE_ATTRIBUTE_DEVICE) return FileKind::Other;
    return FileKind::Regular;
}

std::u16string SystemErrorText() {
    const DWORD code = GetLastError();
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
            FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::u16string words;
    if (n > 0 && text) words.assign(text, text + n);
    if (text) LocalFree(text);
    while (!words.empty() && (words.back() == u'\r' || words.back() == u'\n' ||
                              words.back() == u' '))
        words.pop_back();
    if (words.empty())
        words = u"error " + jww::Utf8ToUtf16(std::to_string(code));
    return words;
}

bool RemoveFile(const std::u16string& fn) {
    return ValidName(fn) && DeleteFileW(Wide(fn)) != 0;
}

bool IsPathSeparator(char16_t c) {
    return c == u'\\' || c == u'/' || c == u':';
}

bool ReadFileBytes(const std::u16string& fn, Bytes& bytes) {
    bytes.clear();
    if (!ValidName(fn)) return false;
    Handle h(CreateFileW(Wide(fn), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.ok()) return false;
    // Read straight into the buffer; one byte of room beyond the size
    // shows the end without growing it.
    LARGE_INTEGER size{};
    if (GetFileSizeEx(h.get(), &size) && size.QuadPart > 0)
        bytes.Room(static_cast<size_t>(size.QuadPart) + 1);
    return ReadToEnd(h.get(), bytes);
}

std::u16string DecodeLegacy(std::string_view bytes) {
    std::u16string out;
    AppendDecodedLegacy(bytes, out);
    return out;
}

void DecodeLegacyInto(std::string_view bytes, std::u16string& out) {
    out.clear();
    AppendDecodedLegacy(bytes, out);
}

bool LegacyKeepsAscii() { return true; }  // every ANSI code page does

// A character the code page reads as its stand-in (U+30FB in 932) is one
// it made up, unless its bytes are the stand-in's own.
size_t FindUndecodableLegacy(std::string_view bytes) {
    CPINFOEXW info{};
    const wchar_t standIn =
        GetCPInfoExW(CP_ACP, 0, &info) ? info.UnicodeDefaultChar : L'?';
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        const bool lead = IsDBCSLeadByte(b);
        if (lead && (i + 1 == bytes.size() || bytes[i + 1] == '\0')) return i;
        const int len = lead ? 2 : 1;
        wchar_t w[2] = {};
        if (MultiByteToWideChar(CP_ACP, 0, bytes.data() + i, len, w, 2) != 1)
            return i;
        if (w[0] == standIn) {
            char back[4] = {};
            const int n = WideCharToMultiByte(CP_ACP, 0, w, 1, back,
                                              sizeof back, nullptr, nullptr);
            if (n != len || std::memcmp(back, bytes.data() + i,
                                        static_cast<size_t>(len)) != 0)
                return i;
        }
        i += static_cast<size_t>(len);
    }
    return std::string_view::npos;
}

// Large pages need a privilege on Windows; the hint is not given there.
void AdviseLargePages(void*, size_t) {}

void* AllocateZeroed(size_t bytes) {
    if (bytes == 0) return nullptr;
    return VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE,
                        PAGE_READWRITE);
}

void FreeZeroed(void* p, size_t) {
    if (p != nullptr) VirtualFree(p, 0, MEM_RELEASE);
}

// The heap's blocks are the C runtime's; the gain is unmeasured: none.
void ReturnMemory(void*, size_t) {}

// Windows has no call that faults fresh committed memory in without
// touching it from this process, and the gain there is unmeasured: none.
PrefaultAhead::PrefaultAhead(std::vector<MemoryRange>) {}
PrefaultAhead::~PrefaultAhead() = default;
void PrefaultAhead::Pace(size_t, size_t) {}
void PrefaultAhead::Run(const std::vector<MemoryRange>&) {}

void AppendDecodedLegacy(std::string_view bytes, std::u16string& out) {
    out.reserve(out.size() + bytes.size());
    while (!bytes.empty()) {
        // Slice after a byte below 0x40: it is neither a lead nor a trail
        // byte in any double-byte code page, so no character is cut.
        size_t len = bytes.size();
        if (len > kSlice) {
            len = kSlice;
            while (len > 0 &&
                   static_cast<unsigned char>(bytes[len - 1]) >= 0x40)
                --len;
            if (len == 0) len = kSlice;
        }
        const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(),
                                          static_cast<int>(len), nullptr, 0);
        const size_t at = out.size();
        if (n > 0) {
            out.resize(at + static_cast<size_t>(n));
            MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(len),
                                reinterpret_cast<wchar_t*>(out.data() + at), n);
        } else {
            out.append(len, char16_t(0xFFFD));
        }
        bytes.remove_prefix(len);
    }
}

namespace {

bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Encodes one stretch of text with the API, appending to out. Returns
// whether the default character "?" was used.
bool AppendAnsi(std::string& out, std::u16string_view text) {
    // No best-fit: a character the code page lacks becomes "?", not a
    // look-alike. A UTF-8 system page takes neither flag nor default.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const char* fallback = utf8 ? nullptr : "?";
    BOOL usedDefault = FALSE;
    BOOL* used = utf8 ? nullptr : &usedDefault;
    const auto* w = reinterpret_cast<const wchar_t*>(text.data());
    const int len = static_cast<int>(text.size());
    const int n =
        WideCharToMultiByte(CP_ACP, flags, w, len, nullptr, 0, fallback, used);
    if (n <= 0) {
        out.append(text.size(), '?');
        return true;
    }
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(n));
    WideCharToMultiByte(CP_ACP, flags, w, len, out.data() + at, n, fallback,
                        used);
    return usedDefault != FALSE;
}

}  // namespace

std::string EncodeLegacy(std::u16string_view text) {
    std::string out;
    AppendEncodedLegacy(text, out);
    return out;
}

void AppendEncodedLegacy(std::u16string_view text, std::string& out) {
    out.reserve(out.size() + text.size());
    size_t i = 0;
    while (i < text.size()) {
        // Stretches without surrogates go to the API in slices.
        size_t j = i;
        while (j < text.size() && j - i < kSlice && !IsSurrogate(text[j])) ++j;
        if (j > i) {
            AppendAnsi(out, text.substr(i, j - i));
            i = j;
            continue;
        }
        // A surrogate pair is one character: one "?" when the code page
        // lacks it. A lone surrogate is no character at all: "?".
        if (text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            std::string pair;
            if (AppendAnsi(pair, text.substr(i, 2)))
                out.push_back('?');
            else
                out += pair;
            i += 2;
        } else {
            out.push_back('?');
            ++i;
        }
    }
}

// The system converts each text with no set-up worth keeping.
struct LegacyEncoder::CodePage {};

LegacyEncoder::LegacyEncoder() : codePage_(std::make_unique<CodePage>()) {}

LegacyEncoder::~LegacyEncoder() = default;

void LegacyEncoder::Append(std::u16string_view text, std::string& out) {
    AppendEncodedLegacy(text, out);
}

void LegacyEncoder::Append(std::u16string_view text, Bytes& out) {
    std::string bytes;
    AppendEncodedLegacy(text, bytes);
    std::memcpy(out.Room(bytes.size()), bytes.data(), bytes.size());
    out.Commit(bytes.size());
}

namespace {

// Creates a new, unique file beside fn; its name goes to temp. The handle
// may also delete the file (DELETE access) where the folder allows it.
HANDLE CreateTempBeside(const std::u16string& fn, std::u16string& temp) {
    const std::u16string pid =
        jww::Utf8ToUtf16(std::to_string(GetCurrentProcessId()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = fn + u".tmp" + pid + u"_" +
               jww::Utf8ToUtf16(std::to_string(attempt));
        HANDLE h = CreateFileW(Wide(temp), GENERIC_WRITE | DELETE, 0, nullptr,
                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
            h = CreateFileW(Wide(temp), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return h;
    }
    return INVALID_HANDLE_VALUE;
}

// Marks the file to be deleted when its last handle closes, or clears the
// mark. The system closes the handles of a process that is killed, so a
// marked file does not outlive its writer.
bool SetDeletePending(HANDLE h, bool pending) {
    FILE_DISPOSITION_INFO info{};
    info.DeleteFile = pending ? TRUE : FALSE;
    return SetFileInformationByHandle(h, FileDispositionInfo, &info,
                                      sizeof info) != FALSE;
}

// Writes all of bytes at the file's position; false on any failure.
bool WriteAll(HANDLE h, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk =
            static_cast<DWORD>(bytes.size() > kSlice ? kSlice : bytes.size());
        DWORD written = 0;
        if (!WriteFile(h, bytes.data(), chunk, &written, nullptr) ||
            written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// Writes every block of bytes at the file's position; false on any failure.
bool WriteBlocks(HANDLE h, const ByteProducer& bytes) {
    return bytes([h](std::string_view block) { return WriteAll(h, block); });
}

}  // namespace

namespace {

// What the system knows of the file fn leads to (links followed).
bool FileInfo(const std::u16string& fn, BY_HANDLE_FILE_INFORMATION& info) {
    if (!ValidName(fn)) return false;
    Handle h(CreateFileW(
        Wide(fn), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return h.ok() && GetFileInformationByHandle(h.get(), &info);
}

}  // namespace

bool WriteFileReplace(const std::u16string& fn, const ByteProducer& bytes) {
    if (!ValidName(fn)) return false;
    // Only a regular file with one name is replaced; the rest is written
    // in place.
    const FileKind kind = KindOfFile(fn);
    BY_HANDLE_FILE_INFORMATION info{};
    if (kind == FileKind::Folder || kind == FileKind::Other ||
        (kind == FileKind::Regular && FileInfo(fn, info) &&
         info.nNumberOfLinks > 1)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // A new file beside the target, so that the move stays on one volume.
    // It is marked for deletion while it is written; a system that cannot
    // mark it still gets the answer, only without that protection.
    std::u16string temp;
    Handle h(CreateTempBeside(fn, temp));
    if (!h.ok()) return false;
    const bool marked = SetDeletePending(h.get(), true);
    bool ok = WriteBlocks(h.get(), bytes);
    ok = FlushFileBuffers(h.get()) && ok;
    // A file still marked vanishes at the close: nothing to clean up.
    if (marked && !(ok && SetDeletePending(h.get(), false))) return false;
    h.close();
    // The new file gets the old one's attributes; a read-only file (which
    // the move refuses to replace) loses its mark only for the move.
    const DWORD attr = GetFileAttributesW(Wide(fn));
    const bool had = attr != INVALID_FILE_ATTRIBUTES;
    if (had && (attr & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesW(Wide(fn), attr & ~FILE_ATTRIBUTE_READONLY);
    ok = ok && MoveFileExW(Wide(temp), Wide(fn),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (had) {
        const DWORD error = GetLastError();
        SetFileAttributesW(Wide(fn), attr);
        SetLastError(error);
    }
    if (!ok) DeleteFileW(Wide(temp));
    return ok;
}

bool WriteFileInPlace(const std::u16string& fn, const ByteProducer& bytes) {
    if (!ValidName(fn)) return false;
    Handle h(CreateFileW(Wide(fn), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.ok()) return false;
    const bool ok = WriteBlocks(h.get(), bytes);
    return FlushFileBuffers(h.get()) && ok;
}

bool SameFile(const std::u16string& a, const std::u16string& b) {
    BY_HANDLE_FILE_INFORMATION ia{}, ib{};
    return FileInfo(a, ia) && FileInfo(b, ib) &&
           ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
           ia.nFileIndexHigh == ib.nFileIndexHigh &&
           ia.nFileIndexLow == ib.nFileIndexLow;
}

bool MayWrite(const std::u16string& fn) {
    if (!ValidName(fn)) return true;
    const DWORD attr = GetFileAttributesW(Wide(fn));
    if (attr == INVALID_FILE_ATTRIBUTES || (attr & FILE_ATTRIBUTE_DIRECTORY) ||
        !(attr & FILE_ATTRIBUTE_READONLY))
        return true;
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
}

namespace {

HANDLE StreamHandle(Stream stream) {
    return GetStdHandle(stream == Stream::Out ? STD_OUTPUT_HANDLE
                                              : STD_ERROR_HANDLE);
}

}  // namespace

bool WriteText(Stream stream, std::string_view utf8) {
    const HANDLE h = StreamHandle(stream);
    DWORD mode = 0;
    if (!GetConsoleMode(h, &mode)) return WriteAll(h, utf8);
    // A console: UTF-16 through the console API, whatever its code page.
    std::u16string text = jww::Utf8ToUtf16(utf8);
    std::u16string_view rest = text;
    while (!rest.empty()) {
        DWORD chunk =
            static_cast<DWORD>(rest.size() > 8192 ? 8192 : rest.size());
        // Never cut a surrogate pair in two.
        if (chunk < rest.size() && rest[chunk - 1] >= 0xD800 &&
            rest[chunk - 1] <= 0xDBFF)
            --chunk;
        DWORD written = 0;
        if (!WriteConsoleW(h, rest.data(), chunk, &written, nullptr) ||
            written == 0)
            return false;
        rest.remove_prefix(written);
    }
    return true;
}

bool WriteBytes(Stream stream, std::string_view bytes) {
    return WriteAll(StreamHandle(stream), bytes);
}

bool PipeClosed() {
    const DWORD code = GetLastError();
    return code == ERROR_NO_DATA || code == ERROR_BROKEN_PIPE;
}

bool IsTerminal(Stream stream) {
    DWORD mode = 0;
    return GetConsoleMode(StreamHandle(stream), &mode) != 0;
}

// The handle is read as it is, never through the C runtime's text mode:
// its bytes arrive unchanged (binary), CR LF included.
bool ReadStandardInput(Bytes& bytes) {
    bytes.clear();
    const HANDLE h = GetStdHandle(STD_INPUT_HANDLE);
    if (h == INVALID_HANDLE_VALUE) return false;
    if (h == nullptr) {  // no standard input at all
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    LARGE_INTEGER size{};
    if (GetFileType(h) == FILE_TYPE_DISK && GetFileSizeEx(h, &size) &&
        size.QuadPart > 0)
        bytes.Room(static_cast<size_t>(size.QuadPart) + 1);
    return ReadToEnd(h, bytes);
}

bool EscDown() {
    if (gEscProbe) return gEscProbe();
    return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0 || gInterrupted != 0;
}

void CatchInterrupt() { SetConsoleCtrlHandler(OnConsoleControl, TRUE); }

void SetEscProbe(EscProbe probe) { gEscProbe = probe; }

}  // namespace plat
