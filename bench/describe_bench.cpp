// Reading written descriptions against a floor that only scans the same text for the word
// "thence", on generated descriptions of 64 KB to 1 MB (many lots, every written form), and
// on one of 5,000 words, the size the description window reads again on every edit.

#include "describe/description_reader.h"
#include "description_generator.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <chrono>
#include <string>

namespace terrion::bench {
namespace {

// The floor: every "thence" found, without regard to case, as a whole word. Kept apart and
// aligned so that where the linker happens to place it cannot change its speed.
[[gnu::noinline, gnu::aligned(64)]] size_t countThence(const std::string& s) {
    static constexpr char kWord[] = "thence";
    size_t found = 0;
    for (size_t i = 0; i + 6 <= s.size(); ++i) {
        if ((s[i] | 0x20) != 't') continue;
        size_t k = 1;
        while (k < 6 && (s[i + k] | 0x20) == kWord[k]) ++k;
        if (k == 6 && (i == 0 || !std::isalpha(static_cast<unsigned char>(s[i - 1]))) &&
            (i + 6 == s.size() || !std::isalpha(static_cast<unsigned char>(s[i + 6]))))
            ++found;
    }
    return found;
}

void BM_ScanForThence(benchmark::State& st) {
    const std::string text = description(size_t(st.range(0)));
    for (auto _ : st) benchmark::DoNotOptimize(countThence(text));
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ScanForThence)->Arg(64 << 10)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_ReadDescription(benchmark::State& st) {
    const std::string text = description(size_t(st.range(0)));
    size_t calls = 0;
    for (auto _ : st) {
        const Description d = ReadDescription(text);
        calls = d.calls.size();
        benchmark::DoNotOptimize(calls);
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(text.size()));
    st.counters["calls"] = double(calls);
}
BENCHMARK(BM_ReadDescription)->Arg(64 << 10)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// The reading and the floor timed in turn on the same text, so that both meet the same load
// however the machine's speed drifts: `ratio` is the reading's time over the floor's.
void BM_ReadAgainstScan(benchmark::State& st) {
    const std::string text = description(size_t(st.range(0)));
    using Clock = std::chrono::steady_clock;
    double scanned = 0, read = 0;
    for (auto _ : st) {
        const auto t0 = Clock::now();
        for (int k = 0; k < 4; ++k) benchmark::DoNotOptimize(countThence(text));
        const auto t1 = Clock::now();
        {
            const Description d = ReadDescription(text);
            benchmark::DoNotOptimize(d.calls.size());
        }
        const auto t2 = Clock::now();
        scanned += std::chrono::duration<double>(t1 - t0).count() / 4;
        read += std::chrono::duration<double>(t2 - t1).count();
    }
    st.counters["scan_ms"] = 1e3 * scanned / double(st.iterations());
    st.counters["read_ms"] = 1e3 * read / double(st.iterations());
    st.counters["ratio"] = read / scanned;
}
BENCHMARK(BM_ReadAgainstScan)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_ReadFiveThousandWords(benchmark::State& st) {
    const std::string text = wordsOf(5000);
    for (auto _ : st) benchmark::DoNotOptimize(ReadDescription(text).calls.size());
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReadFiveThousandWords)->Unit(benchmark::kMillisecond);

// A pathological text: one call that is a long run of figure words; linear in its length.
void BM_ReadFigureWordRun(benchmark::State& st) {
    std::string text = "thence N 10 E";
    for (int64_t k = 0; k < st.range(0); ++k) text += " one";
    text += " feet";
    for (auto _ : st) benchmark::DoNotOptimize(ReadDescription(text).calls.size());
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReadFigureWordRun)->Arg(16 << 10)->Arg(64 << 10)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace terrion::bench

BENCHMARK_MAIN();
