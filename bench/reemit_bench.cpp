// Writing the container back: S_EntAllp with many curves against S_EntAll
// over the same lines (the baseline), and against the scan once per curve
// number that the curve pass replaces.
#include <benchmark/benchmark.h>

#include <vector>

#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/PlatformInternal.h"

namespace {

bool EscNeverDown() { return false; }

// `lines` lines in `curves` curves, the lines of each curve scattered over
// the whole index (the worst case for a forward search).
void Fill(TJGdata& g, int lines, int curves) {
    for (int i = 0; i < lines; ++i)
        g.A_Line(i % 1000, i / 1000, i % 1000 + 0.5, i / 1000 + 0.25);
    for (int i = 0; i < lines; ++i)
        g.EntLine[static_cast<size_t>(i)].CrvNo =
            static_cast<int32_t>((static_cast<int64_t>(i) * 7919) % curves) + 1;
}

void Reemit(benchmark::State& state, bool curves) {
    plat::SetEscProbe(EscNeverDown);
    TJGdata g;
    Fill(g, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        g.StopJwwGaibu();
        g.S_Init();
        if (curves)
            g.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
        else
            g.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
        benchmark::DoNotOptimize(g.t_MemN);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    plat::SetEscProbe(nullptr);
}

void BM_EntAll(benchmark::State& state) { Reemit(state, false); }
void BM_EntAllp(benchmark::State& state) { Reemit(state, true); }

// Only the order of the curve pass, found the way the reference describes:
// the whole index once per curve number, and for every curve line a search
// forward for the next line of its curve. No command is written, so this
// is a lower bound of that approach's cost.
void BM_CurveOrderByScan(benchmark::State& state) {
    TJGdata g;
    Fill(g, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const int32_t n = g.EntN;
    auto crv = [&](int32_t i) {
        return g
            .EntLine[static_cast<size_t>(g.EntNo[static_cast<size_t>(i)].no)]
            .CrvNo;
    };
    for (auto _ : state) {
        std::vector<int32_t> order;
        order.reserve(static_cast<size_t>(n));
        for (int32_t c = 1; c <= state.range(1); ++c) {
            for (int32_t i = 0; i < n; ++i) {
                if (crv(i) != c) continue;
                int32_t j = i + 1;
                while (j < n && crv(j) != c) ++j;
                order.push_back(j);
            }
        }
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_EntAll)
    ->Args({10000, 2000})
    ->Args({100000, 20000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntAllp)
    ->Args({10000, 2000})
    ->Args({100000, 20000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurveOrderByScan)
    ->Args({10000, 2000})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
