// Reading a large sample and inferring its classes, through the token tree and in one pass
// over the reader's events, against a plain RapidJSON document parse of the same text in the
// same run. Prints the time ratios and the peak memory of each in a separate process, as
// multiples of the sample's size.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Plugins/ProtocolTools/VantrelLib/JsonClassGenerator.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonType.h"
#include "Plugins/ProtocolTools/VantrelLib/SampleSummary.h"
#include "platform/json/JsonDocument.h"

namespace Quorvel::JsonClassGenerator {
// The run's steps around inference, as the driver takes them.
struct JsonClassGeneratorAccess {
    static size_t ReadAndInfer(const std::string& text) {
        JsonClassGenerator::Init();
        JsonClassGenerator g;
        g.MainClass("Root");
        g._sample = platform::json::JsonDocument::Parse(text);
        std::vector<const platform::json::JsonValue*> samples;
        for (const auto& item : g._sample->Root().Items()) samples.push_back(&item);
        g._types.emplace();
        JsonClassGenerator::Names().Add("Root");
        JsonTypePtr root = JsonType::Create(g, *samples.front());
        root->SetIsRoot(true);
        root->AssignName("Root");
        g.GenerateClass(samples, root);
        return g._types->size();
    }

    // The same in one pass over the reader's events, as the run takes it where it can.
    static size_t ReadAndInferInOnePass(const std::string& text) {
        JsonClassGenerator::Init();
        JsonClassGenerator g;
        g.MainClass("Root");
        g._summary = SampleSummary::Read(g, text);
        if (!g._summary) return 0;
        g._types.emplace();
        JsonClassGenerator::Names().Add("Root");
        JsonTypePtr root = JsonType::Create(g, platform::json::JsonValue::Object(nullptr, 0));
        root->SetIsRoot(true);
        root->AssignName("Root");
        g.GenerateClass(g._summary->Root(), root);
        return g._types->size();
    }
};
}  // namespace Quorvel::JsonClassGenerator

namespace {

using Quorvel::JsonClassGenerator::JsonClassGeneratorAccess;

// Deterministic records shaped like an API dump: unique ids and texts, nested objects,
// arrays of objects, dates, nulls.
std::string MakeSample(size_t targetBytes) {
    uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    static const char* first[] = {"Ada", "Brian", "Chen", "Dana", "Elif", "Femi", "Goran", "Hana", "Ivo", "Jun"};
    static const char* last[] = {"Moreau", "Okafor", "Silva", "Novak", "Tanaka", "Weber", "Khan", "Berg"};
    static const char* cities[] = {"Lisbon", "Osaka", "Lagos", "Quito", "Tromsø", "Zürich", "Perth"};
    std::string s;
    s.reserve(targetBytes + 4096);
    s += "[\n";
    char buf[256];
    for (uint64_t id = 1; s.size() < targetBytes; ++id) {
        if (id > 1) s += ",\n";
        const char* f = first[next() % 10];
        const char* l = last[next() % 8];
        std::snprintf(
            buf, sizeof buf,
            R"({"id":%llu,"uuid":"%08llx-%04llx-%04llx-%012llx","name":"%s %s %llu","email":"%s.%s%llu@example.org",)",
            (unsigned long long)id, (unsigned long long)(next() & 0xffffffff), (unsigned long long)(next() & 0xffff),
            (unsigned long long)(next() & 0xffff), (unsigned long long)(next() & 0xffffffffffffull), f, l,
            (unsigned long long)id, f, l, (unsigned long long)id);
        s += buf;
        std::snprintf(
            buf, sizeof buf,
            R"("age":%d,"score":%d.%02d,"active":%s,"created":"20%02d-%02d-%02dT%02d:%02d:%02d.%03dZ","balance":%lld,)",
            int(18 + next() % 70), int(next() % 1000), int(next() % 100), next() % 2 ? "true" : "false",
            int(10 + next() % 15), int(1 + next() % 12), int(1 + next() % 28), int(next() % 24), int(next() % 60),
            int(next() % 60), int(next() % 1000), (long long)(next() % 10000000000ull));
        s += buf;
        std::snprintf(
            buf, sizeof buf,
            R"("address":{"street":"%llu %s Street","city":"%s","zip":"%05d","geo":{"lat":%d.%06d,"lng":-%d.%06d}},)",
            (unsigned long long)(next() % 9999), l, cities[next() % 7], int(next() % 100000), int(next() % 90),
            int(next() % 1000000), int(next() % 180), int(next() % 1000000));
        s += buf;
        s += R"("tags":[)";
        const int tags = int(next() % 4);
        for (int t = 0; t < tags; ++t) {
            std::snprintf(buf, sizeof buf, R"(%s"tag%d")", t ? "," : "", int(next() % 50));
            s += buf;
        }
        s += R"(],"orders":[)";
        const int orders = int(next() % 3);
        for (int o = 0; o < orders; ++o) {
            std::snprintf(buf, sizeof buf,
                          R"(%s{"orderId":"ORD-%llu-%d","total":%d.%02d,"items":[{"sku":"SKU%06d","qty":%d}]})",
                          o ? "," : "", (unsigned long long)id, o, int(next() % 500), int(next() % 100),
                          int(next() % 1000000), int(1 + next() % 9));
            s += buf;
        }
        s += "],\"note\":";
        if (next() % 3 == 0) {
            s += "null";
        } else {
            std::snprintf(buf, sizeof buf, R"("Customer %llu asked about delivery window %d.")", (unsigned long long)id,
                          int(next() % 1000));
            s += buf;
        }
        s += "}";
    }
    s += "\n]\n";
    return s;
}

const std::string& Sample() {
    static const std::string sample = MakeSample(size_t(52) << 20);
    return sample;
}

void PlainRapidJsonParse(benchmark::State& state) {
    const std::string& text = Sample();
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        if (doc.HasParseError()) state.SkipWithError("parse error");
        benchmark::DoNotOptimize(doc.Size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// The document model's read alone: what the reading part of the run costs.
void DocumentRead(benchmark::State& state) {
    const std::string& text = Sample();
    for (auto _ : state) benchmark::DoNotOptimize(platform::json::JsonDocument::Parse(text)->Root().Items().size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void ReadAndInfer(benchmark::State& state) {
    const std::string& text = Sample();
    for (auto _ : state) benchmark::DoNotOptimize(JsonClassGeneratorAccess::ReadAndInfer(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void ReadAndInferInOnePass(benchmark::State& state) {
    const std::string& text = Sample();
    for (auto _ : state) benchmark::DoNotOptimize(JsonClassGeneratorAccess::ReadAndInferInOnePass(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

BENCHMARK(PlainRapidJsonParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(DocumentRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ReadAndInfer)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ReadAndInferInOnePass)->Unit(benchmark::kMillisecond)->MinTime(2.0);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            times[name.substr(0, name.find('/'))] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

long MaxRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Peak resident memory of a fresh process that holds the sample and does `work` once.
template <class Work>
double PeakMegabytes(Work work) {
    int pipefd[2];
    if (pipe(pipefd) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipefd[0]);
        work();
        const long kb = MaxRssKb();
        if (write(pipefd[1], &kb, sizeof kb) != sizeof kb) _exit(1);
        _exit(0);
    }
    close(pipefd[1]);
    long kb = -1;
    if (read(pipefd[0], &kb, sizeof kb) != sizeof kb) kb = -1;
    close(pipefd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return kb / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    const double sampleMb = Sample().size() / 1048576.0;
    std::printf("sample: %.1f MB\n", sampleMb);
    // Measured first, in child processes of this one while it holds no more than the sample:
    // after the timed runs the allocator keeps freed memory resident, which children inherit.
    const double base = PeakMegabytes([] {});
    const double plainPeak = PeakMegabytes([] {
        rapidjson::Document doc;
        doc.Parse(Sample().data(), Sample().size());
    });
    const double treePeak = PeakMegabytes([] { JsonClassGeneratorAccess::ReadAndInfer(Sample()); });
    const double onePassPeak = PeakMegabytes([] { JsonClassGeneratorAccess::ReadAndInferInOnePass(Sample()); });
    std::printf(
        "peak memory, sample held: baseline %.0f MB; plain parse %.0f MB (%.2fx sample); through the tree %.0f MB (%.2fx sample); in one pass %.0f MB (%.2fx sample; goal: at most 1.5x)\n",
        base, plainPeak, plainPeak / sampleMb, treePeak, treePeak / sampleMb, onePassPeak, onePassPeak / sampleMb);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double plain = reporter.times["PlainRapidJsonParse"], tree = reporter.times["ReadAndInfer"],
                 onePass = reporter.times["ReadAndInferInOnePass"];
    if (plain > 0 && tree > 0) std::printf("through the tree / plain parse: %.2fx\n", tree / plain);
    if (plain > 0 && onePass > 0) std::printf("in one pass / plain parse: %.2fx (goal: at most 1.0x)\n", onePass / plain);

    benchmark::Shutdown();
    return 0;
}
