// BundleStream against a plain read of the same 64 MiB file, through the engine's 1024-byte
// buffer and through a large one. The figure that matters is the ratio printed at the end:
// the unscrambling stream should run at (nearly) the speed of the plain read. Run it with
// --benchmark_repetitions=10 for steady figures.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Scripts/AOT/PatchLogic/FileStream.h"
#include "platform/fs/FileStream.h"
#include "platform/fs/Files.h"

namespace {

constexpr std::size_t kFileSize = 64u << 20;
constexpr std::int64_t kSmall = 1024;
constexpr std::int64_t kLarge = 1 << 20;

const std::string& BenchFile() {
    static const std::string path = [] {
        auto folder = std::filesystem::path(AOT_BINARY_DIR) / "bench_data";
        std::filesystem::create_directories(folder);
        auto file = (folder / "bundle_stream_64MiB.bin").string();
        if (!platform::fs::FileExists(file) || platform::fs::FileLength(file) != static_cast<std::int64_t>(kFileSize)) {
            std::vector<std::uint8_t> bytes(kFileSize);
            std::uint32_t x = 1;
            for (auto& b : bytes) b = static_cast<std::uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
            platform::fs::WriteAllBytes(file, bytes);
        }
        return file;
    }();
    return path;
}

template <class Stream>
void ReadThrough(benchmark::State& state) {
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        Stream stream(BenchFile(), platform::fs::FileMode::Open, platform::fs::FileAccess::Read,
                      platform::fs::FileShare::Read);
        std::size_t total = 0;
        while (std::size_t n = stream.Read(buffer, 0, buffer.size())) total += n;
        benchmark::DoNotOptimize(buffer.data());
        if (total != kFileSize) state.SkipWithError("short file");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kFileSize));
}

void BM_Fread(benchmark::State& state) {
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::FILE* file = std::fopen(BenchFile().c_str(), "rb");
        std::size_t total = 0;
        while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), file)) total += n;
        std::fclose(file);
        benchmark::DoNotOptimize(buffer.data());
        if (total != kFileSize) state.SkipWithError("short file");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kFileSize));
}

void BM_FileStream(benchmark::State& state) { ReadThrough<platform::fs::FileStream>(state); }
void BM_BundleStream(benchmark::State& state) { ReadThrough<BundleStream>(state); }

BENCHMARK(BM_Fread)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileStream)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BundleStream)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

// Prints, after the usual table, BundleStream's speed as a fraction of each plain read.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With --benchmark_repetitions the median stands for the benchmark: single runs of a
        // 64 MiB read vary by several percent.
        for (const auto& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                _seconds[name] = run.GetAdjustedRealTime();
                _median.insert(name);
            } else if (run.run_type == Run::RT_Iteration && !_median.count(name))
                _seconds[name] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (std::int64_t size : {kSmall, kLarge}) {
            std::string arg = "/";
            arg += std::to_string(size);
            double bundle = _seconds["BM_BundleStream" + arg];
            if (bundle <= 0) continue;
            std::printf("buffer %7lld B: BundleStream/FileStream %.3f, BundleStream/fread %.3f (speed ratio)\n",
                        static_cast<long long>(size), _seconds["BM_FileStream" + arg] / bundle,
                        _seconds["BM_Fread" + arg] / bundle);
        }
    }

private:
    std::map<std::string, double> _seconds;
    std::set<std::string> _median;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchFile();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
