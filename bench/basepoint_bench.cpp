// The served-point duplicate test of the placement run: the hash grid
// against the plain scan over every point served before. The scan is
// quadratic, so it runs only up to 10^4 points; the grid should cost the
// same per point at every size.
#include <benchmark/benchmark.h>

#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "GeneratedDrawing.h"
#include "Unit1/BasePointSet.h"

namespace {

using Points = std::vector<std::pair<double, double>>;

enum Spread : int64_t { kAllDistinct = 0, kThousandDistinct = 1, kNear = 2 };

// The base points of a generated drawing, exactly as the reader parsed
// them (near repeats included).
Points BasePoints(int64_t n, int64_t spread) {
    jwgen::Options o = bench::TextOptions(n);
    if (spread == kThousandDistinct) o.distinct = 1000;
    if (spread == kNear) {
        o.dupShare = 0.2;
        o.nearShare = 0.3;
    }
    const TJGdata& g = bench::GeneratedDrawing(o);
    Points points;
    points.reserve(static_cast<size_t>(g.EntTextN));
    for (int32_t i = 0; i < g.EntTextN; ++i) {
        points.emplace_back(g.EntText[static_cast<size_t>(i)].x1,
                            g.EntText[static_cast<size_t>(i)].y1);
    }
    return points;
}

void BM_GridServe(benchmark::State& state) {
    const Points points = BasePoints(state.range(0), state.range(1));
    std::vector<TJwwEntText> records(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        std::tie(records[i].x1, records[i].y1) = points[i];
    int64_t served = 0;
    for (auto _ : state) {
        TBasePointSet set(records, {});
        for (size_t k = 0; k < records.size(); ++k)
            served += set.Serve(static_cast<int32_t>(k));
        benchmark::DoNotOptimize(served);
    }
    state.SetItemsProcessed(state.iterations() * std::ssize(points));
    state.counters["served"] =
        static_cast<double>(served / static_cast<int64_t>(state.iterations()));
}

// The scan as first written: every served point, in order, until a match.
void BM_ScanServe(benchmark::State& state) {
    const Points points = BasePoints(state.range(0), state.range(1));
    for (auto _ : state) {
        std::vector<T1pField> pnt;
        for (const auto& [x, y] : points) {
            bool found = false;
            for (const T1pField& p : pnt) {
                if (std::fabs(p.x - x) <= 1E-10 &&
                    std::fabs(p.y - y) <= 1E-10) {
                    found = true;
                    break;
                }
            }
            if (!found) pnt.push_back({x, y, 0});
        }
        benchmark::DoNotOptimize(pnt.data());
    }
    state.SetItemsProcessed(state.iterations() * std::ssize(points));
}

// Baseline: one pass over the same points, nothing looked up.
void BM_TouchPoints(benchmark::State& state) {
    const Points points = BasePoints(state.range(0), state.range(1));
    for (auto _ : state) {
        double sum = 0;
        for (const auto& [x, y] : points) sum += x + y;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * std::ssize(points));
}

void Sizes(benchmark::internal::Benchmark* b, int64_t largest) {
    for (int64_t spread : {kAllDistinct, kThousandDistinct, kNear}) {
        for (int64_t n = 1000; n <= largest; n *= 10) b->Args({n, spread});
    }
    b->ArgNames({"n", "spread"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_TouchPoints)->Apply([](auto* b) { Sizes(b, 1'000'000); });
BENCHMARK(BM_GridServe)->Apply([](auto* b) { Sizes(b, 1'000'000); });
BENCHMARK(BM_ScanServe)->Apply([](auto* b) { Sizes(b, 10'000); });

}  // namespace

BENCHMARK_MAIN();
