// The platform seam on Linux: POSIX calls and glibc's iconv.
#include <fcntl.h>
#include <iconv.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

#include "MyFunc/MyFunc.h"
#include "MyFunc/Platform.h"

namespace plat {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// File names are UTF-8 on Linux. A name with a NUL in it names no file.
bool NativeName(const std::u16string& fn, std::string& out) {
    if (fn.empty() || fn.find(u'\0') != std::u16string::npos) return false;
    out = Utf16ToUtf8(fn);
    return true;
}

// The legacy code page: the host writes CP932 unless told otherwise.
std::string LegacyName() {
    const char* env = std::getenv("JWW_ANSI_CODEPAGE");
    return env && *env ? std::string(env) : std::string("CP932");
}

// An iconv descriptor between UTF-16LE and the legacy code page, closed
// with the object. An unknown $JWW_ANSI_CODEPAGE falls back on CP932.
class Converter {
public:
    explicit Converter(bool toLegacy) {
        const std::string name = LegacyName();
        cd_ = Open(name.c_str(), toLegacy);
        cp932_ = name == "CP932";
        if (!ok()) {
            cd_ = Open("CP932", toLegacy);
            cp932_ = true;
        }
    }
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }
    bool cp932() const { return cp932_; }

private:
    static iconv_t Open(const char* legacy, bool toLegacy) {
        return toLegacy ? iconv_open(legacy, "UTF-16LE")
                        : iconv_open("UTF-16LE", legacy);
    }
    iconv_t cd_;
    bool cp932_ = false;
};

// Whether the code page writes ASCII as itself, so that runs of ASCII
// bytes can be copied without iconv (true of every Windows ANSI page).
bool AsciiCompatible(const Converter& dec) {
    std::array<char, 128> in{};
    for (size_t k = 0; k < in.size(); ++k) in[k] = static_cast<char>(k);
    std::array<char, 512> out{};
    char* ip = in.data();
    size_t il = in.size();
    char* op = out.data();
    size_t ol = out.size();
    const size_t r = iconv(dec.get(), &ip, &il, &op, &ol);
    iconv(dec.get(), nullptr, nullptr, nullptr, nullptr);  // initial state
    if (r == static_cast<size_t>(-1)) return false;
    if (op - out.data() != 256) return false;
    for (size_t k = 0; k < 128; ++k)
        if (out[2 * k] != static_cast<char>(k) || out[2 * k + 1] != 0)
            return false;
    return true;
}

// Decodes a run of legacy bytes with iconv; bad bytes become U+FFFD.
void DecodeRun(iconv_t cd, std::string_view run, std::u16string& out) {
    char* ip = const_cast<char*>(run.data());
    size_t il = run.size();
    std::array<char, 4096> buf{};
    while (il > 0) {
        char* op = buf.data();
        size_t ol = buf.size();
        const size_t r = iconv(cd, &ip, &il, &op, &ol);
        const int err = errno;
        for (char* p = buf.data(); p + 1 < op; p += 2)
            out.push_back(
                static_cast<char16_t>(static_cast<unsigned char>(p[0]) |
                                      (static_cast<unsigned char>(p[1]) << 8)));
        if (r != static_cast<size_t>(-1)) continue;
        if (err == E2BIG) continue;
        // EILSEQ or EINVAL (a sequence cut by the end): skip one byte.
        out.push_back(kReplacement);
        ++ip;
        --il;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
}

// CP932 characters are one or two bytes, and the same bytes always give
// the same character. So each byte and each byte pair is asked of iconv
// once per process and remembered: the host's files repeat a few hundred
// characters many thousand times. The answers are exactly iconv's, and a
// run decodes exactly as DecodeRun would decode it.
class Cp932Cache {
public:
    void Decode(iconv_t cd, std::string_view run, std::u16string& out) {
        size_t i = 0;
        while (i < run.size()) {
            const auto b = static_cast<unsigned char>(run[i]);
            char16_t c = single_[b];
            if (c == kUnknown) c = single_[b] = Ask(cd, run.substr(i, 1));
            if (c == kLead && i + 1 < run.size()) {
                const auto t = static_cast<unsigned char>(run[i + 1]);
                char16_t& pair = pairs_[(b << 8) | t];
                if (pair == kUnknown) pair = Ask(cd, run.substr(i, 2));
                if (pair != kBad && pair != kLead && pair != kOther) {
                    out.push_back(pair);
                    i += 2;
                    continue;
                }
                c = pair == kBad ? kBad : kOther;
            }
            if (c == kOther) {  // not one unit from one or two bytes
                DecodeRun(cd, run.substr(i), out);
                return;
            }
            // A bad byte, or a lead byte without a trail that completes it:
            // U+FFFD, and the next byte starts afresh.
            out.push_back(c == kBad || c == kLead ? kReplacement : c);
            ++i;
        }
    }

private:
    // Markers. An answer that happens to equal one is not remembered: it
    // is kOther, and iconv decodes from there on.
    static constexpr char16_t kUnknown = 0xFFFF;
    static constexpr char16_t kLead = 0xFFFE;  // incomplete alone
    static constexpr char16_t kBad = 0x0000;   // iconv refuses it
    static constexpr char16_t kOther = 0xFFFC;

    // iconv's answer for exactly these bytes as one character.
    static char16_t Ask(iconv_t cd, std::string_view bytes) {
        char* ip = const_cast<char*>(bytes.data());
        size_t il = bytes.size();
        std::array<char, 8> buf{};
        char* op = buf.data();
        size_t ol = buf.size();
        const size_t r = iconv(cd, &ip, &il, &op, &ol);
        const int err = errno;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (r == static_cast<size_t>(-1)) return err == EINVAL ? kLead : kBad;
        if (il != 0 || op - buf.data() != 2) return kOther;
        const auto c =
            static_cast<char16_t>(static_cast<unsigned char>(buf[0]) |
                                  (static_cast<unsigned char>(buf[1]) << 8));
        return c == kUnknown || c == kLead || c == kBad || c == kOther ? kOther
                                                                       : c;
    }

    std::array<char16_t, 256> single_ = Filled<256>();
    std::array<char16_t, 65536> pairs_ = Filled<65536>();

    template <size_t N>
    static std::array<char16_t, N> Filled() {
        std::array<char16_t, N> a;
        a.fill(kUnknown);
        return a;
    }
};

// Encodes a run of non-ASCII units with iconv; each code point the code
// page lacks, and each lone surrogate, is written as "?".
void EncodeRun(iconv_t cd, std::u16string_view run, std::string& out) {
    std::array<char, 4096> buf{};
    std::string in;
    in.reserve(run.size() * 2);
    for (char16_t c : run) {
        in.push_back(static_cast<char>(c & 0xFF));
        in.push_back(static_cast<char>(c >> 8));
    }
    char* ip = in.data();
    size_t il = in.size();
    while (il > 0) {
        char* op = buf.data();
        size_t ol = buf.size();
        const size_t r = iconv(cd, &ip, &il, &op, &ol);
        const int err = errno;
        out.append(buf.data(), op);
        if (r != static_cast<size_t>(-1) || err == E2BIG) continue;
        // The code page lacks this character (or it is a lone surrogate):
        // write "?" and skip one code point.
        out.push_back('?');
        const auto unit = [&](size_t k) {
            return static_cast<char16_t>(
                static_cast<unsigned char>(ip[k]) |
                (static_cast<unsigned char>(ip[k + 1]) << 8));
        };
        size_t skip = 2;
        if (il >= 4 && unit(0) >= 0xD800 && unit(0) <= 0xDBFF &&
            unit(2) >= 0xDC00 && unit(2) <= 0xDFFF)
            skip = 4;
        ip += skip;
        il -= skip < il ? skip : il;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
}

bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

// Copies the ASCII run of `in` from `from` onto `out` in one step (the
// files are mostly ASCII, and one push_back per unit is the slow part);
// returns where the run ends.
template <typename In, typename Out>
size_t AppendAsciiRun(std::basic_string_view<In> in, size_t from, Out& out) {
    size_t end = from;
    while (end < in.size() &&
           static_cast<std::make_unsigned_t<In>>(in[end]) < 0x80)
        ++end;
    const size_t at = out.size();
    out.resize(at + (end - from));
    auto* p = out.data() + at;
    for (size_t k = from; k < end; ++k)
        *p++ = static_cast<typename Out::value_type>(in[k]);
    return end;
}

EscProbe gEscProbe = nullptr;

// An Esc byte waiting on a terminal's standard input.
bool TerminalEsc() {
    // Only a foreground process may change the terminal's mode (others
    // would be stopped by SIGTTOU).
    if (!isatty(STDIN_FILENO) || tcgetpgrp(STDIN_FILENO) != getpgrp())
        return false;
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return false;
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return false;
    bool esc = false;
    pollfd pfd{STDIN_FILENO, POLLIN, 0};
    while (poll(&pfd, 1, 0) > 0 && (pfd.revents & POLLIN)) {
        std::array<char, 64> buf{};
        const ssize_t n = read(STDIN_FILENO, buf.data(), buf.size());
        if (n <= 0) break;
        for (ssize_t k = 0; k < n; ++k) esc = esc || buf[k] == '\x1B';
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return esc;
}

}  // namespace

std::u16string ExecutablePath() {
    std::string buf(256, '\0');
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return {};
        if (static_cast<size_t>(n) < buf.size()) {
            buf.resize(static_cast<size_t>(n));
            return Utf8ToUtf16(buf);
        }
        buf.resize(buf.size() * 2);
    }
}

bool FileExists(const std::u16string& fn) {
    std::string name;
    struct stat st {};
    return NativeName(fn, name) && stat(name.c_str(), &st) == 0 &&
           S_ISREG(st.st_mode);
}

bool RemoveFile(const std::u16string& fn) {
    std::string name;
    return NativeName(fn, name) && unlink(name.c_str()) == 0;
}

bool ReadFileBytes(const std::u16string& fn, std::string& bytes) {
    bytes.clear();
    std::string name;
    if (!NativeName(fn, name)) return false;
    const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) bytes.reserve(static_cast<size_t>(st.st_size));
    std::array<char, 65536> buf{};
    while (ok) {
        const ssize_t n = read(fd, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        bytes.append(buf.data(), static_cast<size_t>(n));
    }
    close(fd);
    if (!ok) bytes.clear();
    return ok;
}

std::u16string DecodeLegacy(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    Converter dec(false);
    if (!dec.ok()) {  // no iconv module at all: ASCII only
        for (char c : bytes)
            out.push_back(IsAscii(c) ? static_cast<char16_t>(c) : kReplacement);
        return out;
    }
    if (!AsciiCompatible(dec)) {
        DecodeRun(dec.get(), bytes, out);
        return out;
    }
    static Cp932Cache* const cp932 = new Cp932Cache;  // lives to the end
    size_t i = 0;
    while (i < bytes.size()) {
        i = AppendAsciiRun(bytes, i, out);
        if (i >= bytes.size()) break;
        // A run ends before an ASCII byte that follows an ASCII byte: a
        // trail byte of a double-byte character may be ASCII, but never
        // two ASCII bytes in a row within one character.
        const size_t start = i++;
        while (i < bytes.size() &&
               !(IsAscii(bytes[i]) && IsAscii(bytes[i - 1])))
            ++i;
        const std::string_view run = bytes.substr(start, i - start);
        if (dec.cp932()) {
            cp932->Decode(dec.get(), run, out);
        } else {
            DecodeRun(dec.get(), run, out);
        }
    }
    return out;
}

std::string EncodeLegacy(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    Converter enc(true);
    size_t i = 0;
    while (i < text.size()) {
        i = AppendAsciiRun(text, i, out);
        if (i >= text.size()) break;
        const size_t start = i;
        while (i < text.size() && text[i] >= 0x80) ++i;
        if (enc.ok())
            EncodeRun(enc.get(), text.substr(start, i - start), out);
        else
            out.append(i - start, '?');
    }
    return out;
}

namespace {

// Writes all of bytes at the file's position; false on any failure.
bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The folder part of a native name, for opening a file in it.
std::string NativeFolder(const std::string& name) {
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

// The name of the next temporary file beside name; the process number
// keeps concurrent writers apart.
std::string TempName(const std::string& name, int attempt) {
    return name + ".tmp" + std::to_string(getpid()) + "_" +
           std::to_string(attempt);
}

// Fills the new file fd: the mode of the file it replaces (if any), the
// bytes, and the bytes on disk.
bool Fill(int fd, const std::string& name, std::string_view bytes) {
    struct stat st {};
    const bool modeOk =
        stat(name.c_str(), &st) != 0 || fchmod(fd, st.st_mode & 07777) == 0;
    return modeOk && WriteAll(fd, bytes) && fsync(fd) == 0;
}

enum class Staged { Done, Failed, Unsupported };

// Writes the bytes into an unnamed file in name's folder and only then
// links it under a temporary name. Until the link the file has no name
// at all, so a process killed while writing leaves nothing behind.
// Unsupported where the file system or kernel offers no unnamed files or
// /proc is missing; nothing is left behind then either.
Staged StageUnnamed(const std::string& name, std::string_view bytes,
                    std::string& temp) {
    const int fd = open(NativeFolder(name).c_str(),
                        O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) return Staged::Unsupported;
    if (!Fill(fd, name, bytes)) {
        close(fd);
        return Staged::Failed;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    Staged result = Staged::Failed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = TempName(name, attempt);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(),
                   AT_SYMLINK_FOLLOW) == 0) {
            result = Staged::Done;
            break;
        }
        const int error = errno;
        if (error == ENOENT && access("/proc/self/fd", F_OK) != 0)
            result = Staged::Unsupported;  // no /proc: no way to a name
        if (error != EEXIST) break;
    }
    if (close(fd) != 0 && result == Staged::Done) {
        unlink(temp.c_str());
        result = Staged::Failed;
    }
    return result;
}

// The same with a named temporary file from the start: a process killed
// while writing leaves it behind.
Staged StageNamed(const std::string& name, std::string_view bytes,
                  std::string& temp) {
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = TempName(name, attempt);
        // O_EXCL keeps it from being anyone else's.
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return Staged::Failed;
    }
    if (fd < 0) return Staged::Failed;
    const bool filled = Fill(fd, name, bytes);
    if (close(fd) == 0 && filled) return Staged::Done;
    unlink(temp.c_str());
    return Staged::Failed;
}

}  // namespace

bool WriteFileReplace(const std::u16string& fn, std::string_view bytes) {
    std::string name;
    if (!NativeName(fn, name)) return false;
    // The new file is made in the target's folder, so that the rename
    // stays in one file system and replaces the target in one step.
    std::string temp;
    Staged staged = StageUnnamed(name, bytes, temp);
    if (staged == Staged::Unsupported) staged = StageNamed(name, bytes, temp);
    if (staged != Staged::Done) return false;
    if (rename(temp.c_str(), name.c_str()) == 0) return true;
    unlink(temp.c_str());
    return false;
}

bool WriteFileInPlace(const std::u16string& fn, std::string_view bytes) {
    std::string name;
    if (!NativeName(fn, name)) return false;
    // Without O_NONBLOCK a FIFO of that name would block the open forever;
    // only a regular file is truncated and written.
    const int fd =
        open(name.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              fcntl(fd, F_SETFL, 0) == 0 && ftruncate(fd, 0) == 0;
    ok = ok && WriteAll(fd, bytes) && fsync(fd) == 0;
    return close(fd) == 0 && ok;
}

bool EscDown() { return gEscProbe ? gEscProbe() : TerminalEsc(); }

void SetEscProbe(EscProbe probe) { gEscProbe = probe; }

}  // namespace plat
