// Read -> S_EntAllp -> SaveTempFile -> read the answer: the answer is
// framed as the host expects, reads back without losing an entity it
// holds, and after one trip the drawing no longer changes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/Platform.h"
#include "fuzz/ContainerChecks.h"
#include "fuzz/FuzzCheck.h"

namespace {

std::filesystem::path gDir;
std::u16string gAnswerFile;

void RemoveDir() {
    std::error_code ec;
    std::filesystem::remove_all(gDir, ec);
}

// Re-emits every entity with its own attributes and saves the answer.
std::string Answer(TJGdata& g) {
    g.S_Init();
    g.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    g.SaveTempFile(gAnswerFile);
    std::string bytes;
    FUZZ_CHECK(plat::ReadFileBytes(gAnswerFile, bytes));
    return bytes;
}

size_t Count(std::string_view s, std::string_view what) {
    size_t n = 0;
    for (size_t p = s.find(what); p != std::string_view::npos;
         p = s.find(what, p + what.size()))
        ++n;
    return n;
}

// The answer holds the buffered lines (or "hq"), each followed by CR LF,
// behind a byte-order mark exactly when the host's file was UTF-8.
void CheckFraming(const TJGdata& g, std::string_view answer) {
    const std::string_view mark = "\xEF\xBB\xBF";
    FUZZ_CHECK(answer.starts_with(mark) == g.MojiCode);
    if (g.MojiCode) answer.remove_prefix(mark.size());
    if (g.t_MemN == 0) return FUZZ_CHECK(answer == "hq\r\n");
    for (int32_t i = 0; i < g.t_MemN; ++i)
        FUZZ_CHECK(fuzz::OneLine(g.t_Mem[static_cast<size_t>(i)]));
    FUZZ_CHECK(answer.ends_with("\r\n"));
    const size_t lines = Count(answer, "\r\n");
    FUZZ_CHECK(lines == static_cast<size_t>(g.t_MemN));
    FUZZ_CHECK(Count(answer, "\r") == lines && Count(answer, "\n") == lines);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Nobody is at the keyboard: Esc is never down.
    plat::SetEscProbe([] { return false; });
    const char* shm = "/dev/shm";
    gDir = std::filesystem::path(std::filesystem::is_directory(shm)
                                     ? shm
                                     : std::filesystem::temp_directory_path()) /
           ("k327-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(gDir);
    gAnswerFile = (gDir / "JWC_TEMP.TXT").u16string();
    std::atexit(RemoveDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TJGdata a;
    a.ReadTempBytes(fuzz::Bytes(data, size));
    const std::string answer = Answer(a);
    CheckFraming(a, answer);

    // Each entity line of the answer comes from one entity; blocks are
    // never sent.
    TJGdata b;
    b.ReadTempBytes(answer);
    FUZZ_CHECK(b.MojiCode == a.MojiCode);
    fuzz::CheckReadContainer(b);
    FUZZ_CHECK(b.EntBlkN == 0);
    FUZZ_CHECK(b.EntN <= a.EntN - a.EntBlkN);

    // After the first trip the numbers are in their text form and the
    // degenerate entities are gone: another trip changes nothing.
    TJGdata c;
    c.ReadTempBytes(Answer(b));
    TJGdata d;
    const std::string again = Answer(c);
    d.ReadTempBytes(again);
    FUZZ_CHECK(fuzz::SameDrawing(c, d));
    return 0;
}
