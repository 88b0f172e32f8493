// The platform seam on Linux: POSIX calls and glibc's iconv.
#include <fcntl.h>
#include <iconv.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "MyFunc/MyFunc.h"
#include "MyFunc/Platform.h"

namespace plat {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Whether the 8 bytes at p are all ASCII.
bool AsciiWord(const unsigned char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return (w & 0x8080808080808080ull) == 0;
}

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
    // Decodes bytes onto out. ASCII bytes are themselves (the code page
    // was checked to keep them), every other character comes from the
    // remembered answers; a character that is not one unit from one or two
    // bytes sends the rest of its run (up to two ASCII bytes in a row, as
    // DecodeLegacy cuts runs) to iconv itself.
    void Decode(iconv_t cd, std::string_view bytes, std::u16string& out) {
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
        const size_t n = bytes.size();
        size_t at = out.size();
        out.resize(at + n);  // this road gives at most one unit per byte
        char16_t* p = out.data() + at;
        size_t i = 0;
        while (i < n) {
            while (i + 8 <= n && AsciiWord(in + i)) {
                for (size_t k = 0; k < 8; ++k) p[k] = in[i + k];
                p += 8;
                i += 8;
            }
            if (i >= n) break;
            const unsigned b = in[i];
            if (b < 0x80) {
                *p++ = static_cast<char16_t>(b);
                ++i;
                continue;
            }
            char16_t c = single_[b];
            if (c == kUnknown) c = single_[b] = Ask(cd, bytes.substr(i, 1));
            if (c == kLead && i + 1 < n) {
                char16_t& pair = pairs_[(b << 8) | in[i + 1]];
                if (pair == kUnknown) pair = Ask(cd, bytes.substr(i, 2));
                if (pair != kBad && pair != kLead && pair != kOther) {
                    *p++ = pair;
                    i += 2;
                    continue;
                }
                c = pair == kBad ? kBad : kOther;
            }
            if (c == kOther) {
                size_t end = i + 1;
                while (end < n && !(in[end] < 0x80 && in[end - 1] < 0x80))
                    ++end;
                out.resize(static_cast<size_t>(p - out.data()));
                DecodeRun(cd, bytes.substr(i, end - i), out);
                at = out.size();
                out.resize(at + (n - end));
                p = out.data() + at;
                i = end;
                continue;
            }
            // A bad byte, or a lead byte without a trail that completes it:
            // U+FFFD, and the next byte starts afresh.
            *p++ = c == kBad || c == kLead ? kReplacement : c;
            ++i;
        }
        out.resize(static_cast<size_t>(p - out.data()));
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

// Set by the SIGINT handler of CatchInterrupt, never cleared: a user's
// Ctrl-C stands until the program ends.
volatile sig_atomic_t gInterrupted = 0;

extern "C" void OnInterrupt(int) { gInterrupted = 1; }

}  // namespace

namespace {

ExecutablePathProbe gExecutablePathProbe = nullptr;

std::u16string SystemExecutablePath() {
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

}  // namespace

std::u16string ExecutablePath() {
    return gExecutablePathProbe ? gExecutablePathProbe()
                                : SystemExecutablePath();
}

void SetExecutablePathProbe(ExecutablePathProbe probe) {
    gExecutablePathProbe = probe;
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
    // Read straight into the buffer; one byte of room beyond the size
    // shows the end without growing it (a file that grows meanwhile is
    // read on in steps).
    size_t size = 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(st.st_size) + 1);
        AdviseLargePages(bytes.data(), bytes.size());
    }
    while (ok) {
        if (size == bytes.size()) bytes.resize(bytes.size() + 65536);
        const ssize_t n = read(fd, bytes.data() + size, bytes.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        size += static_cast<size_t>(n);
    }
    close(fd);
    bytes.resize(ok ? size : 0);
    return ok;
}

std::u16string DecodeLegacy(std::string_view bytes) {
    std::u16string out;
    AppendDecodedLegacy(bytes, out);
    return out;
}

void AppendDecodedLegacy(std::string_view bytes, std::u16string& out) {
    out.reserve(out.size() + bytes.size());
    Converter dec(false);
    if (!dec.ok()) {  // no iconv module at all: ASCII only
        for (char c : bytes)
            out.push_back(IsAscii(c) ? static_cast<char16_t>(c) : kReplacement);
        return;
    }
    if (!AsciiCompatible(dec)) {
        DecodeRun(dec.get(), bytes, out);
        return;
    }
    static Cp932Cache* const cp932 = new Cp932Cache;  // lives to the end
    if (dec.cp932()) {
        cp932->Decode(dec.get(), bytes, out);
        return;
    }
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
        DecodeRun(dec.get(), bytes.substr(start, i - start), out);
    }
}

bool LegacyKeepsAscii() {
    Converter dec(false);
    return !dec.ok() || AsciiCompatible(dec);
}

std::string EncodeLegacy(std::u16string_view text) {
    std::string out;
    AppendEncodedLegacy(text, out);
    return out;
}

void AppendEncodedLegacy(std::u16string_view text, std::string& out) {
    out.reserve(out.size() + text.size());
    size_t i = AppendAsciiRun(text, 0, out);
    if (i >= text.size()) return;  // all ASCII: no converter needed
    Converter enc(true);
    while (i < text.size()) {
        const size_t start = i;
        while (i < text.size() && text[i] >= 0x80) ++i;
        if (enc.ok())
            EncodeRun(enc.get(), text.substr(start, i - start), out);
        else
            out.append(i - start, '?');
        i = AppendAsciiRun(text, i, out);
    }
}

void AdviseLargePages(void* p, size_t bytes) {
#ifdef MADV_HUGEPAGE
    // Only whole large pages inside the buffer; small buffers gain nothing.
    constexpr uintptr_t kLarge = uintptr_t{2} << 20;
    if (bytes < 2 * kLarge) return;
    const auto begin = reinterpret_cast<uintptr_t>(p);
    const uintptr_t first = (begin + kLarge - 1) & ~(kLarge - 1);
    const uintptr_t last = (begin + bytes) & ~(kLarge - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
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

// On Linux the "Esc key" of a run is the terminal's interrupt, Ctrl-C:
// it takes no typed input away and is what a terminal user expects.
bool EscDown() { return gEscProbe ? gEscProbe() : gInterrupted != 0; }

void CatchInterrupt() {
    struct sigaction sa {};
    sa.sa_handler = OnInterrupt;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
}

void SetEscProbe(EscProbe probe) { gEscProbe = probe; }

}  // namespace plat
