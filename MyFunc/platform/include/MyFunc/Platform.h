// The platform seam: only what differs from one operating system to
// another. One implementation per platform: Platform_posix.cpp,
// Platform_win.cpp.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace plat {

// Full name of the running executable; empty when the system cannot tell.
std::u16string ExecutablePath();

// True when fn names an existing file (not a folder), links followed.
bool FileExists(const std::u16string& fn);

// What a name refers to, links followed; Missing also when the system
// cannot look (SystemErrorText then says why). For a folder the system's
// error is set as opening it to read a file would set it.
enum class FileKind { Missing, Regular, Folder, Other };
FileKind KindOfFile(const std::u16string& fn);

// The system's own words for why the last failed system call of this
// seam failed (the text of errno on POSIX, of GetLastError on Windows),
// without a line end. Ask at once, before any other call of the seam.
std::u16string SystemErrorText();

// Deletes the file; false when that fails for any reason.
bool RemoveFile(const std::u16string& fn);

// Whether c separates a path's folders (and, on Windows, its drive).
bool IsPathSeparator(char16_t c);

// Bytes held without being zero-filled first: a file or standard input
// read whole, an answer's block as it is written. A std::string fills every
// byte it grows by before the bytes are written over it, once more for
// every byte of a large file; this buffer is allocated and then written.
// Movable, not copyable: it holds a file of many megabytes, which nobody
// means to copy.
class Bytes {
public:
    Bytes() = default;
    ~Bytes() { Free(); }
    Bytes(Bytes&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    Bytes& operator=(Bytes&& other) noexcept {
        if (this != &other) {
            Free();
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
            capacity_ = std::exchange(other.capacity_, 0);
        }
        return *this;
    }
    Bytes(const Bytes&) = delete;
    Bytes& operator=(const Bytes&) = delete;

    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::string_view view() const { return {data_, size_}; }
    operator std::string_view() const { return view(); }

    // Room for at least `more` bytes after those held, not filled: where
    // it begins. What is written there is kept by Commit. The first room
    // asked for is allocated as asked (a file's size); later growth is by
    // half the capacity at least, so that reading a pipe copies little.
    char* Room(std::size_t more) {
        if (capacity_ - size_ < more) {
            const std::size_t least = size_ + more;
            const std::size_t half = capacity_ + capacity_ / 2;
            const std::size_t grown = least > half ? least : half;
            char* const bigger = std::allocator<char>().allocate(grown);
            if (size_ > 0) std::memcpy(bigger, data_, size_);
            Free();
            data_ = bigger;
            capacity_ = grown;
        }
        return data_ + size_;
    }
    // Keeps `n` bytes written at Room: n is at most the room asked for.
    void Commit(std::size_t n) { size_ += n; }
    // The room left after the bytes held.
    std::size_t Spare() const { return capacity_ - size_; }
    // Drops the bytes; their memory stays for the next ones.
    void clear() { size_ = 0; }

private:
    // The memory goes back as it came, through the allocator with its
    // size: one plain allocation and its sized release, which every heap
    // pairs alike.
    void Free() {
        if (data_) std::allocator<char>().deallocate(data_, capacity_);
    }

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// Reads a whole file's bytes; false (and no bytes) when it cannot be
// opened or read.
bool ReadFileBytes(const std::u16string& fn, Bytes& bytes);
inline bool ReadFileBytes(const std::u16string& fn, std::string& bytes) {
    Bytes read;
    const bool ok = ReadFileBytes(fn, read);
    bytes.assign(read.view());
    return ok;
}

// Bytes handed over a block at a time, so that a large output never has
// to be held whole. A producer passes its blocks in order to the sink and
// stops as soon as the sink refuses one (returns false); it returns
// whether every block was taken. It may be run again and then gives the
// same bytes.
using ByteSink = std::function<bool(std::string_view block)>;
using ByteProducer = std::function<bool(const ByteSink& sink)>;

// A producer of bytes held whole: one block. The bytes must outlive it.
inline ByteProducer WholeBytes(std::string_view bytes) {
    return [bytes](const ByteSink& sink) { return sink(bytes); };
}

// Replaces the regular file fn (or makes it, when it does not exist) with
// the bytes: written to a new file in the same folder, then renamed over
// fn in one step. The new file has no name while it is written (Linux: an
// unnamed file; Windows: one marked for deletion), so that a process
// killed meanwhile leaves none behind; it gets the old file's mode, owner
// and group where the process may set them. A symbolic link is followed:
// the file it leads to is replaced and the link stays. Nothing is replaced
// (false, and no producer run) when fn is not a regular file (a folder, a
// device, a FIFO, a socket), has more than one name (a hard link, which a
// new file would split from its other names), or leads somewhere renaming
// cannot reach (a link to an open pipe): those are for WriteFileInPlace.
// On failure no new file remains and false is returned; fn itself is not
// touched.
bool WriteFileReplace(const std::u16string& fn, const ByteProducer& bytes);
inline bool WriteFileReplace(const std::u16string& fn, std::string_view bytes) {
    return WriteFileReplace(fn, WholeBytes(bytes));
}

// Opens fn as the shell's ">" does (links followed; made when missing) and
// writes the bytes into it: a regular file is truncated first and every
// other name that file has sees the new bytes; a device, FIFO or socket is
// written as it is. A FIFO that no one has open to read fails at once
// instead of waiting for ever. False when that fails, which may leave a
// regular fn partly written.
bool WriteFileInPlace(const std::u16string& fn, const ByteProducer& bytes);
inline bool WriteFileInPlace(const std::u16string& fn, std::string_view bytes) {
    return WriteFileInPlace(fn, WholeBytes(bytes));
}

// Whether the two names lead to one file (links followed): the same device
// and inode, on Windows the same volume and file index. False when either
// cannot be looked at.
bool SameFile(const std::u16string& a, const std::u16string& b);

// Whether the existing file fn (links followed) may be written over: false
// for a read-only file, that is one the process may not write or one that
// no one may write (without any write permission, or marked read-only on
// Windows) even where an administrator could; SystemErrorText then says
// "Permission denied" in the system's words. True when fn does not exist,
// and for a folder (writing reports it).
bool MayWrite(const std::u16string& fn);

// Legacy code page conversions: the system's ANSI code page on Windows;
// elsewhere code page 932 read and written as Windows does, or the code
// page $JWW_ANSI_CODEPAGE names, through iconv.
std::u16string DecodeLegacy(std::string_view bytes);
std::string EncodeLegacy(std::u16string_view text);
// The same, appending to out instead of making a new text.
void AppendDecodedLegacy(std::string_view bytes, std::u16string& out);
void AppendEncodedLegacy(std::u16string_view text, std::string& out);
// The same as DecodeLegacy, into out, whose text it replaces: a buffer that
// takes block after block is filled only where it grows.
void DecodeLegacyInto(std::string_view bytes, std::u16string& out);
// The position of the first byte of bytes that begins no character of the
// legacy code page (decoding replaces it), or npos when there is none.
std::size_t FindUndecodableLegacy(std::string_view bytes);
// Whether the legacy code page writes ASCII as itself and keeps no state
// from one character to the next, so that its bytes decode the same when
// cut into pieces after any line feed (true of every Windows ANSI page).
bool LegacyKeepsAscii();

// Asks the system to back a large buffer with large memory pages: a
// buffer of many megabytes is touched page by page, and in a virtual
// machine every first touch of a small page is costly. Only a hint; it
// changes no content and may do nothing.
void AdviseLargePages(void* p, std::size_t bytes);

// Standard output and standard error of a command-line program.
enum class Stream { Out, Err };
// Text for people, in UTF-8. A Windows console gets it as UTF-16 through
// the console API, so that every character shows whatever the console's
// code page; redirected, and on other systems, it gets the UTF-8 bytes.
// False when it cannot be written (a closed pipe, a full disk).
bool WriteText(Stream stream, std::string_view utf8);
// Bytes passed on unchanged (an answer file, a picture), never converted.
bool WriteBytes(Stream stream, std::string_view bytes);
// Whether the last failed write of WriteText or WriteBytes failed because
// nothing reads the pipe any more (its reader ended, as `head` does once it
// has its lines). Ask at once, like SystemErrorText.
bool PipeClosed();
// Whether the stream is a terminal (a console on Windows): someone watches
// it, so that what only a watching person needs (progress) may go there.
bool IsTerminal(Stream stream);
// Reads standard input to its end, its bytes unchanged (no line-end or
// code-page conversion on any system); false (and no bytes) when it cannot
// be read.
bool ReadStandardInput(Bytes& bytes);
inline bool ReadStandardInput(std::string& bytes) {
    Bytes read;
    const bool ok = ReadStandardInput(read);
    bytes.assign(read.view());
    return ok;
}

// Whether the user asks to abandon the run now: the Esc key held down
// (Windows), or an interrupt (Ctrl-C) received since CatchInterrupt.
bool EscDown();
// From now on Ctrl-C does not end the program at once: EscDown reports it,
// so that a long run can abandon its answer and leave files as they were.
void CatchInterrupt();

}  // namespace plat
