// The placement run on generated drawings: texts with every base point
// distinct, texts sharing 1,000 base points, and the mixed kinds (texts
// and dimensions among lines, curves and solids). The reading of the file
// is the baseline: the run should cost a fraction of it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "GeneratedDrawing.h"
#include "Unit1/Placement.h"

namespace {

// Unscoped and based on int64_t, so the values pass directly as benchmark arguments and compare
// with state.range(1).
enum Drawing : int64_t { kTexts = 0, kThousandDistinct = 1, kMixed = 2 };

jwgen::Options OptionsFor(int64_t n, int64_t drawing) {
    jwgen::Options o = bench::TextOptions(n);
    // The first 1,000 base points are fresh and later ones repeat them: 1,000 texts would have no
    // repeat yet, while 10,000 would average ten per point.
    if (drawing == kThousandDistinct) o.distinct = 1000;
    if (drawing == kMixed) o.mix = jwgen::Mix::Mixed;
    return o;
}

// Throws the progress text away, so no display cost enters the timing. The steady clock cannot
// jump backwards during a run.
TProgressLabel QuietLabel() {
    return TProgressLabel([](const std::u16string&) {},
                          [] { return std::chrono::steady_clock::now(); });
}

void BM_ReadFile(benchmark::State& state) {
    const std::string& bytes =
        bench::GeneratedBytes(OptionsFor(state.range(0), state.range(1)));
    const auto path = bench::ScratchFile("read");
    // The temporary stream closes at the end of this statement, so the whole file is written
    // before the first read.
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const std::u16string name = jww::Utf8ToUtf16(path.string());
    for (auto _ : state) {
        // A new object per iteration, so each read starts from the same state; its construction
        // and destruction are part of the measured time.
        TJGdata g;
        g.OpenTempFile(name);
        benchmark::DoNotOptimize(g.EntN);
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(bytes.size()));
}

void BM_RunPlacement(benchmark::State& state) {
    // A reference, so all iterations work on the same drawing; that is why FreshAnswer has to come
    // before each run.
    TJGdata& g =
        bench::GeneratedDrawing(OptionsFor(state.range(0), state.range(1)));
    const TPlaceChoice choice;
    TProgressLabel progress = QuietLabel();
    for (auto _ : state) {
        // Keeps the preparation of g out of the measured time.
        state.PauseTiming();
        bench::FreshAnswer(g);
        state.ResumeTiming();
        RunPlacement(g, choice, progress);
        benchmark::DoNotOptimize(g.t_MemN);
    }
    // Counts texts and dimensions, not all entities, so the rate of the mixed drawing can be
    // compared with that of the text drawings.
    state.SetItemsProcessed(state.iterations() * (g.EntTextN + g.EntDimN));
    state.counters["answer_lines"] = g.t_MemN;
}

// The run and the answer file, as after OK.
void BM_RunPlacementAndSave(benchmark::State& state) {
    // Same drawings and preparation as BM_RunPlacement, so the difference between the two results
    // is roughly the cost of SaveTempFile.
    TJGdata& g =
        bench::GeneratedDrawing(OptionsFor(state.range(0), state.range(1)));
    const TPlaceChoice choice;
    TProgressLabel progress = QuietLabel();
    const auto path = bench::ScratchFile("answer");
    const std::u16string name = jww::Utf8ToUtf16(path.string());
    for (auto _ : state) {
        state.PauseTiming();
        bench::FreshAnswer(g);
        state.ResumeTiming();
        RunPlacement(g, choice, progress);
        // Each iteration saves under the same name, so one removal after the loop is enough.
        g.SaveTempFile(name);
    }
    state.SetItemsProcessed(state.iterations() * (g.EntTextN + g.EntDimN));
    std::filesystem::remove(path);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int64_t drawing : {kTexts, kThousandDistinct, kMixed}) {
        // Sizes 1,000, 10,000, 100,000 and 1,000,000 for three drawings make 12 runs per
        // benchmark. The order in Args matters: n is read as range(0) and drawing as range(1).
        for (int64_t n = 1000; n <= 1'000'000; n *= 10) b->Args({n, drawing});
    }
    b->ArgNames({"n", "drawing"})->Unit(benchmark::kMillisecond);
}

// All three benchmarks share one set of arguments, so each placement time can be set against the
// reading time of the same drawing.
BENCHMARK(BM_ReadFile)->Apply(Sizes);
BENCHMARK(BM_RunPlacement)->Apply(Sizes);
BENCHMARK(BM_RunPlacementAndSave)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
