// The duplicate test of the placement run: the hash grid against the plain
// scan over every served point, on the same seeded base points. Compare the
// two at each size; the scan grows with the square of the count.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "JwwGaibu/JwwGaibu.h"
#include "Unit1/BasePointSet.h"
#include "Unit1/Placement.h"

namespace {

struct Pt {
    double x, y;
};

// n base points, about one in four a near-duplicate of an earlier one.
std::vector<Pt> BasePoints(int64_t n) {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> coord(-5000, 5000);
    std::uniform_int_distribution<int> pick(0, 3);
    std::vector<Pt> points;
    for (int64_t i = 0; i < n; ++i) {
        if (i > 0 && pick(rng) == 0) {
            Pt p = points[static_cast<size_t>(rng() % points.size())];
            p.x += 0.5E-10;
            points.push_back(p);
        } else {
            points.push_back({coord(rng), coord(rng)});
        }
    }
    return points;
}

void BM_ScanDuplicates(benchmark::State& state) {
    const std::vector<Pt> points = BasePoints(state.range(0));
    for (auto _ : state) {
        std::vector<Pt> served;
        for (const Pt& p : points) {
            bool found = false;
            for (const Pt& q : served) {
                if (std::fabs(q.x - p.x) <= 1E-10 &&
                    std::fabs(q.y - p.y) <= 1E-10) {
                    found = true;
                    break;
                }
            }
            if (!found) served.push_back(p);
        }
        benchmark::DoNotOptimize(served.data());
    }
    state.SetComplexityN(state.range(0));
}

void BM_GridDuplicates(benchmark::State& state) {
    const std::vector<Pt> points = BasePoints(state.range(0));
    std::vector<TJwwEntText> records(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        records[i].x1 = points[i].x;
        records[i].y1 = points[i].y;
    }
    for (auto _ : state) {
        TBasePointSet served(records, {});
        for (size_t k = 0; k < records.size(); ++k)
            served.Serve(static_cast<int32_t>(k));
        benchmark::DoNotOptimize(served.Served());
    }
    state.SetComplexityN(state.range(0));
}

// The whole run on a container of n texts, answer lines included.
void BM_PlacementRun(benchmark::State& state) {
    const std::vector<Pt> points = BasePoints(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        TJGdata g;
        for (const Pt& p : points) {
            TJwwEntText t;
            t.x1 = p.x;
            t.y1 = p.y;
            g.EntText.push_back(t);
        }
        g.EntTextN = static_cast<int32_t>(points.size());
        g.S_Init();
        TProgressLabel progress(
            [](const std::u16string&) {},
            [] { return std::chrono::steady_clock::now(); });
        state.ResumeTiming();
        RunPlacement(g, {}, progress);
        benchmark::DoNotOptimize(g.t_MemN);
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_ScanDuplicates)
    ->RangeMultiplier(4)
    ->Range(1000, 16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_GridDuplicates)
    ->RangeMultiplier(4)
    ->Range(1000, 16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_PlacementRun)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

BENCHMARK_MAIN();
