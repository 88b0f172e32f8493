// Reading a large exchange file: the reader against a baseline that only
// reads and decodes the same file and counts its lines.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/MyFunc.h"
#include "MyFunc/TextFile.h"

namespace {

constexpr int kEntities = 1'000'000;

// A small deterministic generator, so every run reads the same file.
struct Lcg {
    uint64_t s = 12345;
    uint32_t Next() {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(s >> 33);
    }
};

// One line: the code, then count coordinates as the host writes them (up
// to three decimals), each behind one space; no space after an empty code.
void AppendLine(std::string& out, Lcg& rng, std::string_view code, int count,
                std::string_view tail = {}) {
    out += code;
    char buf[32];
    for (int k = 0; k < count; ++k) {
        if (k > 0 || !code.empty()) out += ' ';
        const double v =
            (static_cast<int>(rng.Next() % 2000000) - 1000000) / 1000.0;
        out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    }
    out += tail;
    out += "\r\n";
}

// Mixed kinds: many lines, texts, circles and arcs, some curves,
// dimensions, points and solids, with attribute lines between them.
std::string MakeExchangeFile(bool utf8) {
    Lcg rng;
    std::string s;
    if (utf8) s += "\xEF\xBB\xBF";
    s += "hq\r\nhs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nhzs 420 297\r\n";
    // " "通り芯 X1" in the file's encoding.
    const std::string text = utf8 ? " \"\xE9\x80\x9A\xE3\x82\x8A\xE8\x8A\xAF X1"
                                  : " \"\x92\xca\x82\xe8\x90\x53 X1";
    for (int i = 0; i < kEntities; ++i) {
        if (i % 50 == 0) {
            constexpr char kHex[] = "0123456789ABCDEF";
            ((s += "lg") += kHex[rng.Next() % 16]) += "\r\n";
            ((s += "ly") += kHex[rng.Next() % 16]) += "\r\n";
            ((s += "lc") += std::to_string(1 + rng.Next() % 9)) += "\r\n";
        }
        const uint32_t pick = rng.Next() % 100;
        if (pick < 45) {
            AppendLine(s, rng, "", 4);
        } else if (pick < 60) {
            AppendLine(s, rng, "ci", 3);
        } else if (pick < 67) {
            AppendLine(s, rng, "ci", 3, " 0 90 1 0");
        } else if (pick < 82) {
            AppendLine(s, rng, "ch", 4, text);
        } else if (pick < 87) {
            AppendLine(s, rng, "pt", 2);
        } else if (pick < 91) {
            s += "msg\r\n";
            AppendLine(s, rng, "", 4);
            AppendLine(s, rng, "cs", 4, " \"100");
        } else if (pick < 95) {
            s += "pl\r\n";
            AppendLine(s, rng, "", 4);
            s += "#\r\n";
        } else {
            AppendLine(s, rng, "sl", 8);
        }
    }
    return s;
}

// The two generated files (UTF-8 with mark, legacy code page), written on
// first use and removed when the program ends.
class ExchangeFiles {
public:
    ExchangeFiles() : utf8_(Make(true)), legacy_(Make(false)) {}
    ~ExchangeFiles() {
        std::error_code ec;
        std::filesystem::remove(utf8_, ec);
        std::filesystem::remove(legacy_, ec);
    }
    const std::filesystem::path& Get(bool utf8) const {
        return utf8 ? utf8_ : legacy_;
    }

private:
    static std::filesystem::path Make(bool utf8) {
        const auto path = std::filesystem::temp_directory_path() /
                          (utf8 ? "k327_reader_bench_utf8.txt"
                                : "k327_reader_bench_legacy.txt");
        const std::string bytes = MakeExchangeFile(utf8);
        std::ofstream(path, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::filesystem::path utf8_, legacy_;
};

const std::filesystem::path& ExchangeFile(bool utf8) {
    static const ExchangeFiles files;
    return files.Get(utf8);
}

int64_t FileBytes(const std::filesystem::path& p) {
    return static_cast<int64_t>(std::filesystem::file_size(p));
}

// Baseline: read and decode the file, count its line breaks.
void BM_CountLines(benchmark::State& state) {
    const auto& path = ExchangeFile(state.range(0) != 0);
    int64_t lines = 0;
    for (auto _ : state) {
        const plat::TextFileContent file = plat::ReadTextFile(path.u16string());
        lines = 0;
        for (const char16_t c : file.text) lines += c == u'\n';
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * FileBytes(path));
    state.counters["lines"] = static_cast<double>(lines);
}

void BM_OpenTempFile(benchmark::State& state) {
    const auto& path = ExchangeFile(state.range(0) != 0);
    int32_t entities = 0;
    for (auto _ : state) {
        TJGdata g;
        g.OpenTempFile(path.u16string());
        entities = g.EntN;
        benchmark::DoNotOptimize(entities);
    }
    state.SetBytesProcessed(state.iterations() * FileBytes(path));
    state.counters["entities"] = entities;
}

}  // namespace

// Argument 1: UTF-8 with mark; 0: the legacy code page.
BENCHMARK(BM_CountLines)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_OpenTempFile)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK_MAIN();
