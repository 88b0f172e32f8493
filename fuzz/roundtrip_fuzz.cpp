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
#include "MyFunc/PlatformInternal.h"
#include "fuzz/ContainerChecks.h"
#include "fuzz/FuzzCheck.h"

namespace {

std::filesystem::path gDir;
std::u16string gAnswerFile;

void RemoveDir() {
    std::error_code ec;
    std::filesystem::remove_all(gDir, ec);
}

// Saves the answer and reads its bytes.
std::string Saved(TJGdata& g) {
    g.SaveTempFile(gAnswerFile);
    std::string bytes;
    FUZZ_CHECK(plat::ReadFileBytes(gAnswerFile, bytes));
    return bytes;
}

// Re-emits every entity with its own attributes and saves the answer.
std::string Answer(TJGdata& g) {
    g.S_Init();
    g.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    return Saved(g);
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

    // S_EntAll with overrides chosen by the input: the same framing, and
    // a layer group or layer override in 0..15 lands every entity there.
    uint32_t h = 2166136261u;  // FNV-1a of the input
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
    const auto pick = [&h](int32_t lo, int32_t n) {
        const auto v = static_cast<int32_t>(h % static_cast<uint32_t>(n));
        h = h / static_cast<uint32_t>(n) + 0x9E3779B9u;
        return lo + v;
    };
    const int32_t a1 = pick(-1, 18), a2 = pick(-1, 18), a3 = pick(-1, 13),
                  a4 = pick(-1, 11), a5 = pick(-1, 4), a6 = pick(-1, 11),
                  a7 = pick(-1, 10), a8 = pick(-1, 300);
    a.StopJwwGaibu();
    a.S_Init();
    a.S_EntAll(a1, a2, a3, a4, a5, a6, a7, a8);
    const std::string overridden = Saved(a);
    CheckFraming(a, overridden);
    TJGdata e;
    e.ReadTempBytes(overridden);
    fuzz::CheckReadContainer(e);
    FUZZ_CHECK(e.EntN <= a.EntN - a.EntBlkN);
    fuzz::ForEachAttr(e, [&](const TJwwEntAttr& att) {
        FUZZ_CHECK(a1 < 0 || a1 > 15 || att.LGrp == a1);
        FUZZ_CHECK(a2 < 0 || a2 > 15 || att.Lay == a2);
    });

    // After the first trip the numbers are in their text form; after the
    // second the entities that the rounding made degenerate are gone too:
    // another trip changes no entity. (The current settings may: they come
    // from the attribute lines, which a refused entity still leaves.)
    TJGdata c;
    c.ReadTempBytes(Answer(b));
    TJGdata d;
    const std::string again = Answer(c);
    d.ReadTempBytes(again);
    FUZZ_CHECK(fuzz::SameEntities(c, d));
    return 0;
}
