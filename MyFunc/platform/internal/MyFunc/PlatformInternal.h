// The platform seam's parts for the repository's own libraries, programs
// and tests, never installed: the probes through which tests substitute
// what they cannot control, and the reader's helper thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "MyFunc/Platform.h"

namespace plat {

// Tests substitute the answer of ExecutablePath; nullptr restores the
// system's.
using ExecutablePathProbe = std::u16string (*)();
void SetExecutablePathProbe(ExecutablePathProbe probe);

// Tests substitute the answer of EscDown; nullptr restores the real key
// state.
using EscProbe = bool (*)();
void SetEscProbe(EscProbe probe);

#ifndef _WIN32
// Code page 932 as the host's Windows reads it, whatever the legacy code
// page here: with `sixteen`, its ASCII widened 16 bytes at a time where
// the machine can (as DecodeLegacy does), else a byte at a time (as on a
// machine without SSE2). For the tests, which compare the two.
std::u16string DecodeWindows932(std::string_view bytes, bool sixteen);
#endif

// The legacy code page's encoder, looked up once for many texts: an
// answer is encoded a line at a time, and finding the code page (the
// environment, a converter) for each line would cost more than its bytes.
class LegacyEncoder {
public:
    LegacyEncoder();
    ~LegacyEncoder();
    LegacyEncoder(const LegacyEncoder&) = delete;
    LegacyEncoder& operator=(const LegacyEncoder&) = delete;
    // Appends text as AppendEncodedLegacy does.
    void Append(std::u16string_view text, std::string& out);
    // The same after the bytes held in out.
    void Append(std::u16string_view text, Bytes& out);

private:
    struct CodePage;
    std::unique_ptr<CodePage> codePage_;
};

// A stretch of memory: `bytes` bytes from `begin`.
struct MemoryRange {
    void* begin = nullptr;
    std::size_t bytes = 0;
};

// Memory that reads as zeros, straight from the system: a big table that
// starts out empty is not filled first, and gets large pages (where asked
// for) before its first touch. Given back with FreeZeroed and its size;
// nullptr when the system has none.
void* AllocateZeroed(std::size_t bytes);
void FreeZeroed(void* p, std::size_t bytes);

// Hands the memory of a buffer's front that will not be read again back to
// the system while the rest is still in use: the whole large pages (2 MiB)
// inside the range go, so that a big file read once is not held whole
// until its end. Their contents are lost; the range stays the buffer's
// and may be written again (it then reads as written). Only a hint: it
// may do nothing, and does nothing on Windows.
void ReturnMemory(void* p, std::size_t bytes);

// Faults fresh memory in on a second thread while this one goes on to
// fill it, so that the system's cost of a first touch is paid beside the
// work instead of in its way. The contents stay as they are (pages already
// written too). The ranges must stay allocated while the object lives: its
// destruction stops the thread and waits for it. The owner tells how far
// it has come (Pace), and the thread keeps only a little ahead of that, so
// that memory is not taken long before it is needed. Only a hint: it stops
// at the first refusal of the system and does nothing where the system
// cannot fault memory in without writing it.
class PrefaultAhead {
public:
    explicit PrefaultAhead(std::vector<MemoryRange> ranges);
    ~PrefaultAhead();
    PrefaultAhead(const PrefaultAhead&) = delete;
    PrefaultAhead& operator=(const PrefaultAhead&) = delete;
    // The owner has filled about `done` of `total` of every range (the
    // same share of each), `done` never going back.
    void Pace(std::size_t done, std::size_t total);

    // The shares as told, in parts of kWhole; above it: stop.
    static constexpr std::uint32_t kWhole = std::uint32_t{1} << 16;

private:
    void Run(const std::vector<MemoryRange>& ranges);

    std::atomic<std::uint32_t> share_{0};
    std::uint32_t told_ = 0;  // the share last told (the owner's own)
    std::thread thread_;
};

}  // namespace plat
