// Sending and saving 10^6 point lines, against a plain copy and a plain
// write of the same number of bytes measured in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/Platform.h"

namespace {

// Also the item count of the two sending benchmarks, so their rates are per point.
constexpr int kPoints = 1'000'000;

// Both coordinates change with each point: x climbs from 1000 to 370999.63 while y falls from 500
// to -109499.89.
void SendPoints(TJGdata& g) {
    for (int i = 0; i < kPoints; ++i) g.S_Ten(1000 + i * 0.37, 500 - i * 0.11);
}

std::u16string AnswerPath() {
    return (std::filesystem::temp_directory_path() / "k327-writer-bench.txt")
        .u16string();
}

// The size of the answer file, for the baselines.
size_t AnswerBytes() {
    // Runs once, on the first call, and later calls reuse the size. Both baselines call this
    // before their timed loop, so sending and saving here is not measured.
    static const size_t bytes = [] {
        TJGdata g;
        SendPoints(g);
        g.SaveTempFile(AnswerPath());
        return static_cast<size_t>(
            std::filesystem::file_size(std::filesystem::path(AnswerPath())));
    }();
    return bytes;
}

void BM_BaselineCopyBytes(benchmark::State& state) {
    const std::string source(AnswerBytes(), 'p');
    for (auto _ : state) {
        // The new string's allocation and release are timed along with the copy.
        std::string copy = source;
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * source.size());
}

void BM_BaselineWriteBytes(benchmark::State& state) {
    const std::string source(AnswerBytes(), 'p');
    for (auto _ : state) {
        benchmark::DoNotOptimize(plat::WriteFileReplace(AnswerPath(), source));
    }
    state.SetBytesProcessed(state.iterations() * source.size());
}

void BM_SendPoints(benchmark::State& state) {
    for (auto _ : state) {
        // A fresh container per iteration keeps points from piling up across iterations; its
        // construction and destruction count in the time.
        TJGdata g;
        SendPoints(g);
        benchmark::DoNotOptimize(g.t_MemN);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

// The time beyond that of BM_SendPoints is the cost of saving.
void BM_SendAndSavePoints(benchmark::State& state) {
    for (auto _ : state) {
        TJGdata g;
        SendPoints(g);
        g.SaveTempFile(AnswerPath());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

}  // namespace

BENCHMARK(BM_BaselineCopyBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineWriteBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SendPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SendAndSavePoints)->Unit(benchmark::kMillisecond);

// Written out in place of BENCHMARK_MAIN so the temporary file can be removed after the last run.
// If a filter skipped every benchmark that writes it, remove just returns false.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(std::filesystem::path(AnswerPath()));
    return 0;
}
