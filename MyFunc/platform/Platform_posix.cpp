// The platform seam on Linux: POSIX calls and glibc's iconv.
#include <fcntl.h>
#include <iconv.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "Cp932Table.h"
#include "MyFunc/PlatformInternal.h"
#include "MyFunc/Utf.h"

namespace plat {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// File names are UTF-8 on Linux. A name with a NUL in it names no file.
bool NativeName(const std::u16string& fn, std::string& out) {
    if (fn.empty() || fn.find(u'\0') != std::u16string::npos) return false;
    out = jww::Utf16ToUtf8(fn);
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
        if (!ok()) cd_ = Open("CP932", toLegacy);
    }
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    static iconv_t Open(const char* legacy, bool toLegacy) {
        return toLegacy ? iconv_open(legacy, "UTF-16LE")
                        : iconv_open("UTF-16LE", legacy);
    }
    iconv_t cd_;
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

// How ASCII bytes are widened: 16 at a time with SSE2 where the machine has
// it (every x86-64), or one at a time anywhere.
enum class Widen { Portable, Sse2 };

#if defined(__SSE2__) || defined(_M_X64)
constexpr Widen kBestWiden = Widen::Sse2;
#else
constexpr Widen kBestWiden = Widen::Portable;
#endif

// Code page 932 as the host's Windows reads and writes it. glibc's CP932
// holds the same characters at the same bytes, but it differs elsewhere:
// - Windows reads the single bytes 80, A0, FD, FE, FF as U+0080 and
//   U+F8F0..U+F8F3 and writes them back; glibc refuses them.
// - Windows reads a lead byte and the byte after it as one default
//   character U+30FB when they make no character (even when the second is a
//   line feed), and a lead byte alone at the end, or before a NUL, as
//   U+30FB alone; glibc refuses them.
// - Windows writes only what it reads: "?" where glibc writes a look-alike
//   one way (¥ as 5C, ‾ as 7E, — as 815C, ¬ as 81CA, ...).
// - A character held twice is written in one form, the lowest bytes,
//   except that the rows ED and EE give way to the rows FA-FC.
// The tables are built while compiling, from the pairs' characters
// (Cp932Table.h) and these rules.
class Windows932 {
public:
    constexpr Windows932() {
        static_assert(cp932::kFirstTrail > 0, "a lead and NUL make no pair");
        form_.fill(kNotHeld);
        pair_.fill(kDefaultChar);
        for (unsigned b = 0; b < 0x100; ++b) {
            if (IsLead(b)) {
                single_[b] = kLeads;
                continue;
            }
            single_[b] = Single(b);
            Hold(single_[b], static_cast<uint16_t>(b));
        }
        // A lead byte takes the byte after it whatever it is, except a
        // NUL; a byte from 80 on that leads no pair reads alone, whatever
        // follows: its row holds it in every column.
        for (unsigned b = 0x80; b < 0x100; ++b) {
            for (unsigned next = 0; next < 0x100; ++next) {
                const size_t at = PairIndex(b, next);
                pairWidth_[at] = IsLead(b) && next != 0 ? 2 : 1;
                if (!IsLead(b)) pair_[at] = single_[b];
            }
        }
        size_t row = 0;
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsLead(lead)) continue;
            const std::u16string_view chars = cp932::kRows[row++];
            size_t column = 0;
            for (unsigned trail = cp932::kFirstTrail;
                 trail <= cp932::kLastTrail; ++trail) {
                if (trail == cp932::kSkippedTrail) continue;
                const char16_t c = chars[column++];
                pair_[PairIndex(lead, trail)] = c;
                if (c != kDefaultChar || (lead == 0x81 && trail == 0x45))
                    Hold(c, static_cast<uint16_t>(lead << 8 | trail));
            }
        }
    }

    // The byte that leads no pair: ASCII, half-width katakana, and the
    // bytes only Windows reads.
    static constexpr char16_t Single(unsigned b) {
        if (b < 0x80) return static_cast<char16_t>(b);
        if (b >= 0xA1 && b <= 0xDF)
            return static_cast<char16_t>(0xFF61 + b - 0xA1);
        if (b == 0x80) return 0x0080;
        if (b == 0xA0) return 0xF8F0;
        return static_cast<char16_t>(0xF8F1 + b - 0xFD);  // FD, FE, FF
    }

    // Decodes bytes after out's first `at` units, replacing the rest; out
    // grows to hold them (filled only where it grows) and is cut after them.
    template <Widen W = kBestWiden>
    void Decode(std::string_view bytes, std::u16string& out, size_t at) const {
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
        const size_t n = bytes.size();
        const auto* const end = in + n;
        if (out.size() < at + n) {  // a unit per byte at most
            if (out.capacity() < at + n) {
                // Not the units to be replaced: they would be copied. Room
                // to spare for a next block a little longer than this one.
                out.resize(at);
                out.reserve(at + n + n / 8);
            }
            out.resize(at + n);
        }
        char16_t* p = out.data() + at;
#if defined(__SSE2__) || defined(_M_X64)
        if constexpr (W == Widen::Sse2) {
            // 16 bytes at a time, widened and stored as if all were ASCII:
            // the units from the first byte that is not are written over
            // by its stretch, and the next 16 begin after the stretch.
            const __m128i zero = _mm_setzero_si128();
            const auto* const stop = n >= 16 ? end - 15 : in;  // 16 left
            while (in < stop) {
                const __m128i v =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
                const auto high = static_cast<unsigned>(_mm_movemask_epi8(v));
                auto* q = reinterpret_cast<__m128i*>(p);
                _mm_storeu_si128(q, _mm_unpacklo_epi8(v, zero));
                _mm_storeu_si128(q + 1, _mm_unpackhi_epi8(v, zero));
                if (high == 0) {
                    in += 16;
                    p += 16;
                    continue;
                }
                const auto ascii = static_cast<size_t>(std::countr_zero(high));
                in += ascii;
                p += ascii;
                in = DecodeStretch(in, end, p);
            }
        }
#endif
        while (in != end) {
            if (*in < 0x80)
                *p++ = *in++;
            else
                in = DecodeStretch(in, end, p);
        }
        out.resize(static_cast<size_t>(p - out.data()));
    }

    // Writes text at p, two bytes a unit at most, and returns their end;
    // "?" for each character the code page does not hold, and for each
    // lone surrogate.
    char* Encode(std::u16string_view text, char* p) const {
        const size_t n = text.size();
        size_t i = 0;
        while (i < n) {
            const char16_t c = text[i];
            if (c < 0x80 && n - i >= 16) {  // ASCII, 16 units at a time
                const size_t ascii = jww::NarrowAscii(text.data() + i, n - i, p);
                p += ascii;
                i += ascii;
                continue;
            }
            ++i;
            const uint16_t form = form_[c];  // ASCII is its own form
            if (form <= 0xFF) {
                *p++ = static_cast<char>(form);
            } else if (form != kNotHeld) {
                *p++ = static_cast<char>(form >> 8);
                *p++ = static_cast<char>(form & 0xFF);
            } else {
                *p++ = '?';
                // Nothing beyond U+FFFF is held: a pair is one "?".
                if (c >= 0xD800 && c <= 0xDBFF && i < n && text[i] >= 0xDC00 &&
                    text[i] <= 0xDFFF)
                    ++i;
            }
        }
        return p;
    }

    // Where Decode first stands in its default character for bytes that
    // make none (the character's own bytes 81 45 excepted), or npos.
    size_t FindUndecodable(std::string_view bytes) const {
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
        const size_t n = bytes.size();
        for (size_t i = 0; i < n; ++i) {
            const unsigned b = in[i];
            if (!IsLead(b)) {
                if (single_[b] == kDefaultChar) return i;
                continue;
            }
            if (i + 1 == n || in[i + 1] == 0) return i;
            if (pair_[PairIndex(b, in[i + 1])] == kDefaultChar &&
                !(b == 0x81 && in[i + 1] == 0x45))
                return i;
            ++i;
        }
        return std::string_view::npos;
    }

private:
    static constexpr char16_t kDefaultChar = 0x30FB;  // ・
    static constexpr uint16_t kNotHeld = 0xFFFF;
    static constexpr char16_t kLeads = 0xFFFF;  // in single_: a lead byte

    static constexpr bool IsLead(unsigned b) {
        return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    }
    // Leads are 0x81 and above: the table starts at lead 0x80.
    static constexpr size_t PairIndex(unsigned lead, unsigned trail) {
        return (lead << 8 | trail) - 0x8000;
    }

    // Decodes the characters from in (a byte from 80 on) up to the next
    // ASCII byte that begins one, or to the end; returns where they end.
    // A lead byte takes the byte after it whatever it is (two that make no
    // character read as the default character), except a NUL, which stays;
    // alone at the end it reads as the default character.
    const unsigned char* DecodeStretch(const unsigned char* in,
                                       const unsigned char* end,
                                       char16_t*& p) const {
        const unsigned char* const last = end - 1;  // no byte after it
        while (in < last && *in >= 0x80) {
            const size_t pair = PairIndex(in[0], in[1]);
            *p++ = pair_[pair];
            in += pairWidth_[pair];
        }
        if (in == last && *in >= 0x80) {
            *p++ = single_[*in] == kLeads ? kDefaultChar : single_[*in];
            return end;
        }
        return in;
    }

    // Of two forms of one character the lower bytes are written, except
    // that the rows ED and EE (NEC's copies of IBM's characters) give way
    // to IBM's own rows FA-FC.
    constexpr void Hold(char16_t c, uint16_t form) {
        const auto rank = [](uint16_t f) {
            const unsigned lead = f >> 8;
            return lead == 0xED || lead == 0xEE ? f + 0x10000u : f + 0u;
        };
        uint16_t& held = form_[c];
        if (held == kNotHeld || rank(form) < rank(held)) held = form;
    }

    std::array<char16_t, 0x100> single_{};  // by byte; kLeads for a lead
    // By PairIndex, how many bytes that character takes.
    std::array<uint8_t, 0x8000> pairWidth_{};
    // By PairIndex, the character a byte from 80 on begins with the byte
    // after it: a lead byte's pair, or another byte read alone.
    std::array<char16_t, 0x8000> pair_{};
    std::array<uint16_t, 0x10000> form_{};  // by unit: a byte, or lead-trail
};

constexpr Windows932 kWindows932;

// Whether name is one of iconv's names of code page 932.
bool NamesCp932(std::string_view name) {
    const auto same = [&](std::string_view cp) {
        if (name.size() != cp.size()) return false;
        for (size_t k = 0; k < cp.size(); ++k)
            if (std::toupper(static_cast<unsigned char>(name[k])) != cp[k])
                return false;
        return true;
    };
    return same("CP932") || same("WINDOWS-31J");
}

// Code page 932 as Windows has it, when that is the legacy code page (also
// when $JWW_ANSI_CODEPAGE names one iconv does not know); nullptr for any
// other code page.
const Windows932* HostCp932() {
    const std::string name = LegacyName();
    if (!NamesCp932(name)) {
        const iconv_t cd = iconv_open("UTF-16LE", name.c_str());
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(cd);
            return nullptr;
        }
    }
    return &kWindows932;
}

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

// The same from units to bytes, sixteen units at a time, in slices: the
// room each slice makes (zero-filled by resize) is given back at once.
size_t AppendAsciiRun(std::u16string_view in, size_t from, std::string& out) {
    constexpr size_t kSlice = 256;
    while (from < in.size() && in[from] < 0x80) {
        const size_t at = out.size();
        const size_t n = std::min(in.size() - from, kSlice);
        out.resize(at + n);
        const size_t ascii =
            jww::NarrowAscii(in.data() + from, n, out.data() + at);
        out.resize(at + ascii);
        from += ascii;
        if (ascii < n) break;
    }
    return from;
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
            return jww::Utf8ToUtf16(buf);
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

FileKind KindOfFile(const std::u16string& fn) {
    std::string name;
    struct stat st {};
    if (!NativeName(fn, name)) {
        errno = ENOENT;
        return FileKind::Missing;
    }
    if (stat(name.c_str(), &st) != 0) return FileKind::Missing;
    if (S_ISREG(st.st_mode)) return FileKind::Regular;
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return FileKind::Folder;
    }
    return FileKind::Other;
}

std::u16string SystemErrorText() {
    return jww::Utf8ToUtf16(std::strerror(errno));
}

bool RemoveFile(const std::u16string& fn) {
    std::string name;
    return NativeName(fn, name) && unlink(name.c_str()) == 0;
}

bool IsPathSeparator(char16_t c) { return c == u'/'; }

bool ReadFileBytes(const std::u16string& fn, Bytes& bytes) {
    bytes.clear();
    std::string name;
    if (!NativeName(fn, name)) return false;
    const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok && S_ISDIR(st.st_mode)) errno = EISDIR;
    // Read straight into the buffer; one byte of room beyond the size
    // shows the end without growing it (a file that grows meanwhile is
    // read on in steps).
    if (ok) {
        const size_t room = static_cast<size_t>(st.st_size) + 1;
        AdviseLargePages(bytes.Room(room), room);
    }
    while (ok) {
        char* const room = bytes.Room(bytes.Spare() > 0 ? 0 : 65536);
        const ssize_t n = read(fd, room, bytes.Spare());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        bytes.Commit(static_cast<size_t>(n));
    }
    close(fd);
    if (!ok) bytes.clear();
    return ok;
}

std::u16string DecodeLegacy(std::string_view bytes) {
    std::u16string out;
    AppendDecodedLegacy(bytes, out);
    return out;
}

void AppendDecodedLegacy(std::string_view bytes, std::u16string& out) {
    if (const Windows932* cp932 = HostCp932()) {
        cp932->Decode(bytes, out, out.size());
        return;
    }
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

void DecodeLegacyInto(std::string_view bytes, std::u16string& out) {
    if (const Windows932* cp932 = HostCp932()) {
        cp932->Decode(bytes, out, 0);
        return;
    }
    out.clear();
    AppendDecodedLegacy(bytes, out);
}

std::u16string DecodeWindows932(std::string_view bytes, bool sixteen) {
    std::u16string out;
    if (sixteen)
        kWindows932.Decode<kBestWiden>(bytes, out, 0);
    else
        kWindows932.Decode<Widen::Portable>(bytes, out, 0);
    return out;
}

size_t FindUndecodableLegacy(std::string_view bytes) {
    if (const Windows932* cp932 = HostCp932())
        return cp932->FindUndecodable(bytes);
    Converter dec(false);
    if (!dec.ok()) {  // no iconv module at all: ASCII only
        for (size_t i = 0; i < bytes.size(); ++i)
            if (!IsAscii(bytes[i])) return i;
        return std::string_view::npos;
    }
    char* ip = const_cast<char*>(bytes.data());
    size_t il = bytes.size();
    std::array<char, 4096> buf{};
    while (il > 0) {
        char* op = buf.data();
        size_t ol = buf.size();
        if (iconv(dec.get(), &ip, &il, &op, &ol) != static_cast<size_t>(-1))
            continue;
        if (errno != E2BIG) return static_cast<size_t>(ip - bytes.data());
    }
    return std::string_view::npos;
}

bool LegacyKeepsAscii() {
    if (HostCp932()) return true;
    Converter dec(false);
    return !dec.ok() || AsciiCompatible(dec);
}

std::string EncodeLegacy(std::u16string_view text) {
    std::string out;
    AppendEncodedLegacy(text, out);
    return out;
}

void AppendEncodedLegacy(std::u16string_view text, std::string& out) {
    // All ASCII, the usual case: no code page to look up.
    const size_t ascii = AppendAsciiRun(text, 0, out);
    if (ascii < text.size()) LegacyEncoder().Append(text.substr(ascii), out);
}

// Code page 932 as Windows has it, or else a converter of iconv's.
struct LegacyEncoder::CodePage {
    const Windows932* cp932 = HostCp932();
    std::optional<Converter> converter;
};

LegacyEncoder::LegacyEncoder() : codePage_(std::make_unique<CodePage>()) {
    if (!codePage_->cp932) codePage_->converter.emplace(true);
}

LegacyEncoder::~LegacyEncoder() = default;

void LegacyEncoder::Append(std::u16string_view text, std::string& out) {
    if (const Windows932* cp932 = codePage_->cp932) {
        // Written in place at two bytes a unit at most, then cut to size.
        const size_t at = out.size();
        out.resize(at + 2 * text.size());
        char* const begin = out.data();
        out.resize(static_cast<size_t>(cp932->Encode(text, begin + at) - begin));
        return;
    }
    out.reserve(out.size() + text.size());
    size_t i = AppendAsciiRun(text, 0, out);
    while (i < text.size()) {
        const size_t start = i;
        while (i < text.size() && text[i] >= 0x80) ++i;
        const std::u16string_view run = text.substr(start, i - start);
        if (codePage_->converter->ok())
            EncodeRun(codePage_->converter->get(), run, out);
        else
            out.append(run.size(), '?');
        i = AppendAsciiRun(text, i, out);
    }
}

void LegacyEncoder::Append(std::u16string_view text, Bytes& out) {
    if (const Windows932* cp932 = codePage_->cp932) {
        char* const p = out.Room(2 * text.size());
        out.Commit(static_cast<size_t>(cp932->Encode(text, p) - p));
        return;
    }
    std::string bytes;
    Append(text, bytes);
    std::memcpy(out.Room(bytes.size()), bytes.data(), bytes.size());
    out.Commit(bytes.size());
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

void* AllocateZeroed(size_t bytes) {
    if (bytes == 0) return nullptr;
    void* const p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    AdviseLargePages(p, bytes);
    return p;
}

void FreeZeroed(void* p, size_t bytes) {
    if (p != nullptr) munmap(p, bytes);
}

void ReturnMemory(void* p, size_t bytes) {
    // Whole large pages only: a large page that only part of went back
    // would be split into small ones, and a small buffer gains nothing.
    constexpr uintptr_t kLarge = uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<uintptr_t>(p);
    const uintptr_t first = (begin + kLarge - 1) & ~(kLarge - 1);
    const uintptr_t last = (begin + bytes) & ~(kLarge - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

namespace {

// The prefaulting's step, one large page: the owner's first touches
// follow closely, and a stop request is seen soon. Less than one step in
// all is not worth a thread.
constexpr uintptr_t kPrefaultStep = uintptr_t{2} << 20;

}  // namespace

PrefaultAhead::PrefaultAhead(std::vector<MemoryRange> ranges) {
#ifdef MADV_POPULATE_WRITE
    size_t total = 0;
    for (const MemoryRange& range : ranges) total += range.bytes;
    if (total < kPrefaultStep) return;
    try {
        thread_ =
            std::thread([this, ranges = std::move(ranges)] { Run(ranges); });
    } catch (const std::exception&) {
        // no thread to be had (std::system_error, std::bad_alloc): no hint
    }
#else
    (void)ranges;
#endif
}

PrefaultAhead::~PrefaultAhead() {
    share_.store(kWhole + 1, std::memory_order_release);
    share_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void PrefaultAhead::Pace(size_t done, size_t total) {
    if (!thread_.joinable() || total == 0) return;
    const auto share = static_cast<uint32_t>(
        static_cast<uint64_t>(std::min(done, total)) * kWhole / total);
    // Told in steps of a sixty-fourth (and at the end): waking the thread
    // costs a system call on each side.
    if (share < told_ + kWhole / 64 && share < kWhole) return;
    if (share <= told_) return;
    told_ = share;
    share_.store(share, std::memory_order_release);
    share_.notify_one();
}

void PrefaultAhead::Run(const std::vector<MemoryRange>& ranges) {
#ifdef MADV_POPULATE_WRITE
    // Whole pages that hold a byte of a range: all of them mapped, each
    // range a sixteenth of itself (and a step at least) ahead of its owner.
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    std::vector<uintptr_t> next;  // the first page not yet faulted in
    for (const MemoryRange& range : ranges)
        next.push_back(reinterpret_cast<uintptr_t>(range.begin) & ~(page - 1));
    for (;;) {
        const uint32_t share = share_.load(std::memory_order_acquire);
        if (share > kWhole) return;
        bool all = true;
        for (size_t i = 0; i < ranges.size(); ++i) {
            const auto begin = reinterpret_cast<uintptr_t>(ranges[i].begin);
            const uint64_t bytes = ranges[i].bytes;
            if (bytes == 0) continue;
            const uintptr_t end = begin + bytes;
            const uint64_t ahead =
                std::max<uint64_t>(bytes / 16, kPrefaultStep);
            const uintptr_t wanted = static_cast<uintptr_t>(std::min<uint64_t>(
                bytes, bytes * share / kWhole + ahead));
            for (; next[i] < begin + wanted; next[i] += kPrefaultStep) {
                if (share_.load(std::memory_order_relaxed) > kWhole) return;
                const uintptr_t length = std::min(kPrefaultStep, end - next[i]);
                // An older kernel (EINVAL) or no memory left (ENOMEM): stop.
                if (madvise(reinterpret_cast<void*>(next[i]), length,
                            MADV_POPULATE_WRITE) != 0)
                    return;
            }
            all = all && next[i] >= end;
        }
        if (all) return;
        share_.wait(share, std::memory_order_acquire);  // until told more
    }
#else
    (void)ranges;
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

// Writes every block of bytes at the file's position; false on any failure.
bool WriteBlocks(int fd, const ByteProducer& bytes) {
    return bytes([fd](std::string_view block) { return WriteAll(fd, block); });
}

// Fills the new file fd: the owner, group and mode of the file it replaces
// (when there is one), the bytes, and the bytes on disk. The owner and
// group are the system's to refuse (only root may give a file away, a
// user only to a group of theirs); the mode is set after them, since a
// change of owner clears the set-id bits.
bool Fill(int fd, const struct stat* old, const ByteProducer& bytes) {
    if (old && fchown(fd, old->st_uid, old->st_gid) != 0)
        (void)!fchown(fd, static_cast<uid_t>(-1), old->st_gid);
    const bool modeOk = !old || fchmod(fd, old->st_mode & 07777) == 0;
    return modeOk && WriteBlocks(fd, bytes) && fsync(fd) == 0;
}

enum class Staged { Done, Failed, Unsupported };

// Writes the bytes into an unnamed file in name's folder and only then
// links it under a temporary name. Until the link the file has no name
// at all, so a process killed while writing leaves nothing behind.
// Unsupported where the file system or kernel offers no unnamed files or
// /proc is missing; nothing is left behind then either.
Staged StageUnnamed(const std::string& name, const struct stat* old,
                    const ByteProducer& bytes, std::string& temp) {
    const int fd = open(NativeFolder(name).c_str(),
                        O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) return Staged::Unsupported;
    if (!Fill(fd, old, bytes)) {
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
Staged StageNamed(const std::string& name, const struct stat* old,
                  const ByteProducer& bytes, std::string& temp) {
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = TempName(name, attempt);
        // O_EXCL keeps it from being anyone else's.
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return Staged::Failed;
    }
    if (fd < 0) return Staged::Failed;
    const bool filled = Fill(fd, old, bytes);
    if (close(fd) == 0 && filled) return Staged::Done;
    unlink(temp.c_str());
    return Staged::Failed;
}

}  // namespace

namespace {

// Whether the link name lies in /proc, as /dev/stdout's target and
// /dev/fd/N do: it stands for an open descriptor (a pipe, a terminal, a
// file opened for appending), which a shell's ">" writes through.
bool InProc(const std::string& name) {
    char* folder = realpath(NativeFolder(name).c_str(), nullptr);
    if (!folder) return false;
    const std::string_view path(folder);
    const bool proc = path == "/proc" || path.starts_with("/proc/");
    std::free(folder);
    return proc;
}

// The name the symbolic links of name's last part lead to (the folders'
// links are the system's to follow), or name itself when it is no link; a
// link that leads nowhere gives the name of the file to make. Nothing when
// the chain cannot be read or loops.
std::optional<std::string> FollowLinks(std::string name) {
    for (int hop = 0; hop < 40; ++hop) {  // the kernel's own limit
        struct stat st {};
        if (lstat(name.c_str(), &st) != 0)
            return errno == ENOENT ? std::optional(name) : std::nullopt;
        if (!S_ISLNK(st.st_mode)) return name;
        if (InProc(name)) {  // a process's descriptor: written, not renamed
            errno = EINVAL;
            return std::nullopt;
        }
        std::string to(static_cast<size_t>(st.st_size) + 256, '\0');
        const ssize_t n = readlink(name.c_str(), to.data(), to.size());
        if (n <= 0 || static_cast<size_t>(n) == to.size()) return std::nullopt;
        to.resize(static_cast<size_t>(n));
        name = to.front() == '/' ? to : NativeFolder(name) + "/" + to;
    }
    errno = ELOOP;
    return std::nullopt;
}

bool SameInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

bool WriteFileReplace(const std::u16string& fn, const ByteProducer& bytes) {
    std::string name;
    if (!NativeName(fn, name)) return false;
    struct stat old {};
    const bool exists = stat(name.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return false;
    if (exists && !S_ISREG(old.st_mode)) {
        errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
        return false;  // a special file is written, never replaced
    }
    if (exists && old.st_nlink > 1) {
        errno = EMLINK;
        return false;  // a new file would split it from its other names
    }
    // The link stays; the file it leads to is replaced. A name whose chain
    // ends elsewhere than opening it would (a /proc link to a deleted
    // file) is not renamed over.
    const std::optional<std::string> target = FollowLinks(name);
    if (!target) return false;
    struct stat now {};
    if (exists && (stat(target->c_str(), &now) != 0 || !SameInode(now, old))) {
        errno = EINVAL;
        return false;
    }
    // The new file is made in the target's folder, so that the rename
    // stays in one file system and replaces the target in one step.
    const struct stat* keep = exists ? &old : nullptr;
    std::string temp;
    Staged staged = StageUnnamed(*target, keep, bytes, temp);
    if (staged == Staged::Unsupported)
        staged = StageNamed(*target, keep, bytes, temp);
    if (staged != Staged::Done) return false;
    if (rename(temp.c_str(), target->c_str()) == 0) return true;
    const int error = errno;
    unlink(temp.c_str());
    errno = error;
    return false;
}

bool WriteFileInPlace(const std::u16string& fn, const ByteProducer& bytes) {
    std::string name;
    if (!NativeName(fn, name)) return false;
    // As ">" opens, except that a FIFO nobody reads fails at once (ENXIO)
    // instead of waiting for ever; writing then waits as usual.
    const int fd =
        open(name.c_str(),
             O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && fcntl(fd, F_SETFL, 0) == 0;
    const bool regular = ok && S_ISREG(st.st_mode);
    ok = ok && (!regular || ftruncate(fd, 0) == 0) && WriteBlocks(fd, bytes);
    // Only a file's bytes go to a disk; a pipe or device takes no fsync.
    ok = ok && (!regular || fsync(fd) == 0);
    const int error = errno;
    const bool closed = close(fd) == 0;
    if (!ok) errno = error;
    return closed && ok;
}

bool SameFile(const std::u16string& a, const std::u16string& b) {
    std::string na, nb;
    struct stat sa {
    }, sb{};
    return NativeName(a, na) && NativeName(b, nb) &&
           stat(na.c_str(), &sa) == 0 && stat(nb.c_str(), &sb) == 0 &&
           SameInode(sa, sb);
}

bool MayWrite(const std::u16string& fn) {
    std::string name;
    struct stat st {};
    if (!NativeName(fn, name) || stat(name.c_str(), &st) != 0 ||
        S_ISDIR(st.st_mode))
        return true;
    if ((st.st_mode & 0222) == 0) {  // read-only even for root
        errno = EACCES;
        return false;
    }
    return faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) == 0;
}

namespace {

int Descriptor(Stream stream) {
    return stream == Stream::Out ? STDOUT_FILENO : STDERR_FILENO;
}

}  // namespace

bool WriteText(Stream stream, std::string_view utf8) {
    return WriteAll(Descriptor(stream), utf8);
}

bool WriteBytes(Stream stream, std::string_view bytes) {
    return WriteAll(Descriptor(stream), bytes);
}

bool PipeClosed() { return errno == EPIPE; }

bool IsTerminal(Stream stream) { return isatty(Descriptor(stream)) == 1; }

bool ReadStandardInput(Bytes& bytes) {
    bytes.clear();
    // A file given as standard input is read with one allocation.
    struct stat st {};
    if (fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        bytes.Room(static_cast<size_t>(st.st_size) + 1);
    for (;;) {
        char* const room = bytes.Room(bytes.Spare() > 0 ? 0 : 65536);
        const ssize_t n = read(STDIN_FILENO, room, bytes.Spare());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            bytes.clear();
            return false;
        }
        if (n == 0) return true;
        bytes.Commit(static_cast<size_t>(n));
    }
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
