// The platform seam's parts for the repository's own libraries, programs
// and tests, never installed: the probes through which tests substitute
// what they cannot control, and the reader's helper thread.
#pragma once

#include <atomic>
#include <cstddef>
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

// Faults fresh memory in on a second thread while this one goes on to
// fill it, so that the system's cost of a first touch is paid beside the
// work instead of in its way. The contents stay as they are (pages already
// written too). The ranges must stay allocated while the object lives: its
// destruction stops the thread and waits for it. Only a hint: it stops at
// the first refusal of the system and does nothing where the system cannot
// fault memory in without writing it.
class PrefaultAhead {
public:
    explicit PrefaultAhead(std::vector<MemoryRange> ranges);
    ~PrefaultAhead();
    PrefaultAhead(const PrefaultAhead&) = delete;
    PrefaultAhead& operator=(const PrefaultAhead&) = delete;

private:
    void Run(const std::vector<MemoryRange>& ranges);

    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace plat
