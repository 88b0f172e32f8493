// The helpers on the reader's and writer's hot paths, each beside a
// baseline measured in the same run: compare the ratios, not the times.
#include <benchmark/benchmark.h>

#include <charconv>
#include <random>
#include <string>
#include <vector>

#include "MyFunc/MyFunc.h"
#include "MyFunc/Platform.h"

namespace {

// Coordinates as the host writes them.
std::vector<std::string> SampleNumbers() {
    // The fixed seed gives every call the same 1024 texts, so a baseline and the function measured
    // beside it work on identical input.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> coord(-5000.0, 5000.0);
    std::vector<std::string> out;
    // 1024 is a power of two, which lets the benchmarks wrap their index with `& 1023`; change the
    // two together. The decimals cycle through 0 to 7.
    for (int k = 0; k < 1024; ++k) {
        char buf[40];
        auto r = std::to_chars(buf, buf + sizeof buf, coord(rng),
                               std::chars_format::fixed, k % 8);
        // to_chars writes no terminating zero, so the text ends at r.ptr.
        out.emplace_back(buf, r.ptr);
    }
    return out;
}

std::vector<std::u16string> Widen(const std::vector<std::string>& v) {
    std::vector<std::u16string> out;
    // Copying char by char into code units is right for ASCII only; the number texts hold just
    // digits, a sign and a point.
    for (const std::string& s : v) out.emplace_back(s.begin(), s.end());
    return out;
}

// Baseline: std::from_chars on the ASCII texts.
void BM_ParseBaseline_FromChars(benchmark::State& state) {
    const auto texts = SampleNumbers();
    size_t i = 0;
    for (auto _ : state) {
        const std::string& s = texts[i++ & 1023];
        double v = 0;
        std::from_chars(s.data(), s.data() + s.size(), v);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_ParseBaseline_FromChars);

void BM_TextToFloat_View(benchmark::State& state) {
    // Widening happens before the loop, so only the parse is timed.
    const auto texts = Widen(SampleNumbers());
    size_t i = 0;
    for (auto _ : state) {
        const double v = TextToFloat(std::u16string_view(texts[i++ & 1023]));
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_TextToFloat_View);

// Baseline: std::to_chars in its shortest form.
void BM_FormatBaseline_ToChars(benchmark::State& state) {
    const auto texts = SampleNumbers();
    std::vector<double> values;
    // Dividing by 3 gives most values a long shortest form of 16 or 17 digits, the costly case.
    // BM_AppendFloatText builds its values the same way; keep both alike or the ratio loses its
    // meaning.
    for (const auto& s : texts) values.push_back(std::stod(s) / 3.0);
    size_t i = 0;
    char buf[40];
    for (auto _ : state) {
        auto r = std::to_chars(buf, buf + sizeof buf, values[i++ & 1023]);
        benchmark::DoNotOptimize(r.ptr);
    }
}
BENCHMARK(BM_FormatBaseline_ToChars);

// AppendFloatText over 1024 values, one after another.
void TimeAppendFloatText(benchmark::State& state,
                         const std::vector<double>& values) {
    size_t i = 0;
    std::u16string out;
    for (auto _ : state) {
        // Clearing keeps the string's capacity, so after the first rounds the loop times
        // formatting and not allocation.
        out.clear();
        jww::AppendFloatText(out, values[i++ & 1023]);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_AppendFloatText(benchmark::State& state) {
    const auto texts = SampleNumbers();
    std::vector<double> values;
    for (const auto& s : texts) values.push_back(std::stod(s) / 3.0);
    TimeAppendFloatText(state, values);
}
BENCHMARK(BM_AppendFloatText);

// Coordinates as the host writes them, read back: the usual values, with
// 0 to 8 decimals (the host's are mostly up to four).
void BM_AppendFloatText_Usual(benchmark::State& state) {
    // The seed does not depend on the argument: each decimals setting rounds the same 1024
    // coordinates.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> coord(-5000.0, 5000.0);
    std::vector<double> values;
    for (int k = 0; k < 1024; ++k) {
        char buf[40];
        auto r = std::to_chars(buf, buf + sizeof buf, coord(rng),
                               std::chars_format::fixed,
                               static_cast<int>(state.range(0)));
        double v = 0;
        // Parsing the rounded text yields the double nearest to a short decimal. With 2 decimals,
        // 1234.56789 becomes the text 1234.57 and then that double.
        std::from_chars(buf, r.ptr, v);
        values.push_back(v);
    }
    TimeAppendFloatText(state, values);
}
// DenseRange gives the runs 0, 2, 4, 6 and 8 decimals.
BENCHMARK(BM_AppendFloatText_Usual)->DenseRange(0, 8, 2)->ArgName("decimals");

// An exchange file of mostly ASCII with some Japanese text lines, in CP932.
std::string SampleFile(size_t bytes) {
    const std::string line1 = "1234.5678 -987.125 4321.5 -12.75\r\n";
    const std::string line2 =
        "ch 10 20 1 0 \x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E"
        "\x81\x60\x87\x40\r\n";
    std::string out;
    out.reserve(bytes + 64);
    for (size_t k = 0; out.size() < bytes; ++k) out += k % 8 ? line1 : line2;
    return out;
}

// Baseline: widening every byte to a code unit, no decoding at all.
void BM_DecodeBaseline_Widen(benchmark::State& state) {
    const std::string file = SampleFile(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        // The units made from bytes above 0x7F are no meaningful text; only the cost of allocating
        // and filling counts here.
        std::u16string out(file.begin(), file.end());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_DecodeBaseline_Widen)
    ->Arg(40 << 20)
    ->Unit(benchmark::kMillisecond);

void BM_DecodeLegacy(benchmark::State& state) {
    const std::string file = SampleFile(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        // The result is built and freed inside the timed loop, as in the widening baseline, so
        // both carry an allocation.
        std::u16string out = plat::DecodeLegacy(file);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_DecodeLegacy)->Arg(40 << 20)->Unit(benchmark::kMillisecond);

void BM_EncodeLegacy(benchmark::State& state) {
    // Decoding the sample first gives the encoder text that came from CP932, and keeps that
    // decoding out of the timing.
    const std::u16string text =
        plat::DecodeLegacy(SampleFile(static_cast<size_t>(state.range(0))));
    for (auto _ : state) {
        std::string out = plat::EncodeLegacy(text);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_EncodeLegacy)->Arg(40 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
