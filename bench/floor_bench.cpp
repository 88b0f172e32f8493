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
// least work the records take.
#include <benchmark/benchmark.h>

#include <vector>

#include "GeneratedDrawing.h"
#include "JwwGaibu/JwwInternal.h"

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

}  // namespace

BENCHMARK(BM_TextRecords)
    ->ArgsProduct({{1000, 1000000}, {0, 1}})
    ->ArgNames({"n", "warm"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
