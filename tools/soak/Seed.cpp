#include "tools/soak/Seed.h"

#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/bridge/ChannelMessages.h"
#include "platform/bridge/LineReader.h"
#include "tools/soak/Cdn.h"
#include "tools/soak/Checks.h"
#include "tools/soak/Host.h"
#include "tools/soak/Plan.h"
#include "tools/soak/Process.h"

namespace soak {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using Clock = steady_clock;

// Past --max-seconds a launcher has this long to end (sanitizer leak checks at exit included)
// before it counts as hung.
constexpr int kGraceSeconds = 15;

struct StartResult {
    int exitCode = -1;
    bool killed = false;
    bool hung = false;
    int handOvers = 0;
    int loadSequences = 0;
    std::string console;
    std::vector<std::string> hostLog;
};

std::vector<std::pair<std::string, std::string>> SanitizerEnvironment() {
    std::vector<std::pair<std::string, std::string>> env;
    if (!std::getenv("ASAN_OPTIONS")) env.emplace_back("ASAN_OPTIONS", "detect_leaks=1");
    if (!std::getenv("UBSAN_OPTIONS")) env.emplace_back("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1");
    return env;
}

StartResult RunStart(const StartPlan& plan, Rng rng, const Tools& tools, const fs::path& dirs) {
    std::vector<std::string> command{tools.launcher.string(),
                                     "--scene",
                                     (dirs / "scene.json").string(),
                                     "--data",
                                     (dirs / "data").string(),
                                     "--builtin",
                                     (dirs / "builtin").string(),
                                     "--persistent",
                                     (dirs / "persistent").string(),
                                     "--host",
                                     "stdio",
                                     "--ui",
                                     "lines",
                                     "--max-seconds",
                                     std::to_string(plan.maxSeconds)};
    const auto start = Clock::now();
    const auto deadline = start + seconds(plan.maxSeconds + kGraceSeconds);
    const auto killAt = plan.killAfterMs ? start + milliseconds(*plan.killAfterMs) : Clock::time_point::max();
    Process launcher(command, SanitizerEnvironment());
    Host host(plan.host, rng, start);
    StartResult result;

    platform::bridge::LineReader reader(
        platform::bridge::LineReader::kDefaultMaxLineBytes,
        [&](std::string_view line) {
            std::string error;
            if (auto call = platform::bridge::ReadOutboundLine(line, error))
                host.OnLauncherMessage(call->arg, Clock::now());
        },
        [](std::size_t) {});
    std::string out, err;
    std::size_t scanned = 0;
    for (;;) {
        auto now = Clock::now();
        if (!result.killed && now >= killAt) {
            launcher.Kill(SIGKILL);
            result.killed = true;
        }
        if (!result.hung && now >= deadline) {
            launcher.Kill(SIGKILL);
            result.hung = true;
        }
        launcher.Write(host.TakeDue(now));
        auto wait = std::min<Clock::duration>(milliseconds(50), std::max<Clock::duration>(host.NextDue() - now, {}));
        bool open = launcher.Pump(duration_cast<milliseconds>(wait), out, err);
        reader.Feed(out);
        out.clear();
        for (auto end = err.find('\n', scanned); end != std::string::npos; end = err.find('\n', scanned)) {
            if (err.compare(scanned, end - scanned, "[info] AotToHotUpdate {", 0, 23) == 0) host.OnHandOver(Clock::now());
            scanned = end + 1;
        }
        if (!open) break;
    }
    result.exitCode = launcher.Wait();
    result.console = std::move(err);
    result.handOvers = HandOvers(result.console);
    result.loadSequences = host.LoadSequencesSent();
    result.hostLog = host.Log();
    return result;
}

// What is wrong with a start; empty when nothing is.
std::string Judge(const StartPlan& plan, const StartResult& r, const std::vector<std::string>& cache) {
    if (auto report = SanitizerReport(r.console)) return "sanitizer report: " + *report;
    if (r.hung)
        return "hang: no exit within --max-seconds " + std::to_string(plan.maxSeconds) + " + " +
               std::to_string(kGraceSeconds) + " s";
    if (!r.killed && r.exitCode != 0 && r.exitCode != 3)
        return "crash or failure: exit code " + std::to_string(r.exitCode);
    if (r.handOvers > r.loadSequences)
        return std::to_string(r.handOvers) + " hand-overs for " + std::to_string(r.loadSequences) +
               " load sequences started";
    if (!cache.empty()) {
        std::string text = "cache: " + cache.front();
        for (std::size_t i = 1; i < cache.size(); ++i) text += "; " + cache[i];
        return text;
    }
    if (plan.clean && (r.exitCode != 0 || r.handOvers != 1))
        return "the clean start did not complete: exit code " + std::to_string(r.exitCode) + ", " +
               std::to_string(r.handOvers) + " hand-overs";
    return {};
}

// The last `lines` lines of `text`.
std::string Tail(const std::string& text, std::size_t lines) {
    std::size_t at = text.size();
    for (std::size_t n = 0; n <= lines; ++n) {
        if (at == 0) return text;
        at = text.rfind('\n', at - 1);
        if (at == std::string::npos) return text;
    }
    return text.substr(at + 1);
}

void Save(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

SeedResult RunSeed(std::uint64_t seed, const Tools& tools, const Content& content, const fs::path& work) {
    Plan plan = Plan::Make(seed, content);
    Rng rng(seed ^ 0x5eed5eed5eed5eedull);
    fs::remove_all(work);
    for (const char* dir : {"data", "builtin", "persistent"}) fs::create_directories(work / dir);
    Cdn cdn(tools.cdnServe, content.cdnRoot);
    std::ofstream(work / "scene.json", std::ios::trunc)
        << R"({"objectName":"Boot","Boot":{"PlayMode":2,"releasePackage":false,"appVersion":")" << kAppVersion
        << R"(","hostServerIP":")" << cdn.BaseUrl() << R"(","backupHostServerIP":")" << cdn.BaseUrl() << "\"}}";

    SeedResult seedResult;
    int handOvers = 0;
    for (std::size_t i = 0; i < plan.starts.size(); ++i) {
        const auto& start = plan.starts[i];
        if (start.wipeCache) {
            fs::remove_all(work / "persistent");
            fs::create_directories(work / "persistent");
        }
        cdn.ClearFaults();
        for (const auto& fault : start.faults) cdn.SetFault(fault);
        auto result = RunStart(start, rng.Fork(), tools, work);
        handOvers += result.handOvers;
        const std::string name = "start-" + std::to_string(i + 1);
        Save(work / (name + ".console.log"), result.console);
        std::string hostLog;
        for (const auto& line : result.hostLog) hostLog += line + "\n";
        Save(work / (name + ".host.log"), hostLog);

        auto problem = Judge(start, result, CacheProblems(work / "persistent", content, start.clean));
        if (!problem.empty()) {
            // The headline and, for a sanitizer report, its first frame.
            auto firstLines = problem.substr(0, problem.find('\n', problem.find('\n') + 1));
            auto at = firstLines.find('\n');
            if (at != std::string::npos) firstLines.replace(at, firstLines.find_first_not_of(' ', at + 1) - at, " in ");
            seedResult.summary =
                "start " + std::to_string(i + 1) + " of " + std::to_string(plan.starts.size()) + ": " + firstLines;
            seedResult.details = problem + "\nplan:\n" + plan.Describe() + "console (last lines, all in " +
                                 (work / (name + ".console.log")).string() + "):\n" +
                                 Tail(result.console.substr(0, result.console.find("==ERROR")), 25) +
                                 "\nhost (last lines):\n" + Tail(hostLog, 12);
            return seedResult;
        }
    }
    seedResult.ok = true;
    seedResult.summary = std::to_string(plan.starts.size()) + " starts, " + std::to_string(handOvers) + " hand-overs";
    return seedResult;
}

}  // namespace soak
