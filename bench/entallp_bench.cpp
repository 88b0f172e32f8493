// Re-emission of generated mixed drawings: S_EntAllp, which gathers each
// curve's lines into one polyline block, against S_EntAll over the same
// container (the same commands without the curve pass) as the baseline.
#include <benchmark/benchmark.h>

#include "GeneratedDrawing.h"

namespace {

TJGdata& Mixed(int64_t n) {
    jwgen::Options o;
    o.entities = n;
    o.mix = jwgen::Mix::Mixed;
    return bench::GeneratedDrawing(o);
}

template <void (TJGdata::*Emit)(int32_t, int32_t, int32_t, int32_t, int32_t,
                                int32_t, int32_t, int32_t)>
void BM_Emit(benchmark::State& state) {
    TJGdata& g = Mixed(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        bench::FreshAnswer(g);
        state.ResumeTiming();
        (g.*Emit)(-1, -1, -1, -1, -1, -1, -1, -1);
        benchmark::DoNotOptimize(g.t_MemN);
    }
    state.SetItemsProcessed(state.iterations() * g.EntN);
    state.counters["answer_lines"] = g.t_MemN;
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int64_t n = 1000; n <= 1'000'000; n *= 10) b->Arg(n);
    b->ArgName("n")->Unit(benchmark::kMillisecond);
}

BENCHMARK_TEMPLATE(BM_Emit, &TJGdata::S_EntAll)
    ->Name("BM_EntAll")
    ->Apply(Sizes);
BENCHMARK_TEMPLATE(BM_Emit, &TJGdata::S_EntAllp)
    ->Name("BM_EntAllp")
    ->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
