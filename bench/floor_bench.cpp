// What a reading of N texts cannot avoid, whatever its reader: the
// container's records (their layout is the library's public contract),
// laid out as the reader lays them out (the array reserved once with the
// large-page advice, grown in value-initialised steps of 1,000) and filled
// from values already known: no decoding, tokenising or number parsing.
//
// "fresh" builds each iteration's records in new memory, as a process
// meets it: on a virtual machine most of that time is the system's first
// touch of the pages. "warm" builds them in memory touched before. The
// gap between the two is what first touch costs the run; "warm" is the
// least work the records take. BM_FirstTouch times the first touch alone.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "GeneratedDrawing.h"
#include "JwwGaibu/JwwInternal.h"
#include "MyFunc/Platform.h"

namespace {

// The generated file's text records, read once.
const std::vector<TJwwEntText>& SourceTexts(int64_t n) {
    TJGdata& g = bench::GeneratedDrawing(bench::TextOptions(n));
    static std::vector<TJwwEntText> texts;
    texts.assign(g.EntText.begin(), g.EntText.begin() + g.EntTextN);
    return texts;
}

void Fill(std::vector<TJwwEntText>& records,
          const std::vector<TJwwEntText>& from) {
    jww::Reserve(records, 0, from.size());
    for (size_t i = 0; i < from.size(); ++i) {
        jww::GrowFor(records, i + 1);
        records[i] = from[i];
    }
}

void BM_TextRecords(benchmark::State& state) {
    const std::vector<TJwwEntText>& from = SourceTexts(state.range(0));
    const bool fresh = state.range(1) == 0;
    std::vector<TJwwEntText> records;
    for (auto _ : state) {
        state.PauseTiming();
        if (fresh)
            std::vector<TJwwEntText>().swap(records);  // back to the system
        else
            records.clear();  // the capacity, and its touched pages, stay
        state.ResumeTiming();
        Fill(records, from);
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() *
                            static_cast<int64_t>(from.size()));
    state.counters["MiB"] =
        static_cast<double>(records.capacity() * sizeof(TJwwEntText)) /
        (1 << 20);
}

// The first touch alone: MiB of new memory written once, with or without
// the large-page advice the big arrays get. A block this large comes from
// the system and goes back to it, so every iteration meets fresh pages.
void BM_FirstTouch(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(state.range(0)) << 20;
    for (auto _ : state) {
        std::unique_ptr<char[]> block(new char[bytes]);
        if (state.range(1) != 0) plat::AdviseLargePages(block.get(), bytes);
        std::memset(block.get(), 1, bytes);
        benchmark::DoNotOptimize(block.get());
        state.PauseTiming();
        block.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

}  // namespace

BENCHMARK(BM_FirstTouch)
    ->ArgsProduct({{300}, {0, 1}})
    ->ArgNames({"MiB", "large"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextRecords)
    ->ArgsProduct({{1000, 1000000}, {0, 1}})
    ->ArgNames({"n", "warm"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
