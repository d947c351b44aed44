// soak: plays, from a seed, a faulty host and a faulty CDN against the real launcher, start
// after start (killed at random moments, on kept and wiped caches), and then a clean start that
// must reach the hand-over with every cached file matching its manifest. Each seed is printed
// with its outcome; a failing one is replayed with --seed N.
//
//   soak [--build DIR] [--seconds S | --seed N...] [--jobs J] [--work DIR] [--report-only] [--keep] [--plan]
//
// Exit code: 0 when every seed passed (or --report-only), 1 when one failed, 2 for bad use.
#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>

#include "tools/soak/Content.h"
#include "tools/soak/Plan.h"
#include "tools/soak/Seed.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::mutex g_print;

void Print(const std::string& text) {
    std::lock_guard lock(g_print);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

fs::path SelfBuild() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return self.parent_path().parent_path();  // <build>/tools/soak is this executable
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Randomized host and CDN soak of the launcher"};
    std::string build = SelfBuild().string();
    std::vector<std::uint64_t> seeds;
    double seconds = 60;
    unsigned jobs = 4;
    std::string work;
    bool reportOnly = false;
    bool keep = false;
    bool planOnly = false;
    app.add_option("--build", build, "Build folder with the launcher, the tools and the demo content")
        ->capture_default_str();
    app.add_option("--seed", seeds, "Play these seeds (instead of random ones)");
    app.add_option("--seconds", seconds, "Random seeds are begun for this long")->capture_default_str();
    app.add_option("--jobs", jobs, "Seeds played at the same time")->check(CLI::Range(1, 64))->capture_default_str();
    app.add_option("--work", work, "Folder for the seeds' files (default: a new temporary one)");
    app.add_flag("--report-only", reportOnly, "Exit 0 even when a seed failed");
    app.add_flag("--keep", keep, "Keep the files of passed seeds too");
    app.add_flag("--plan", planOnly, "Print the plans of the --seed seeds and stop");
    CLI11_PARSE(app, argc, argv);

    try {
        const bool ownWork = work.empty();
        if (ownWork) {
            std::string pattern = (fs::temp_directory_path() / "aot-soak.XXXXXX").string();
            if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
            work = pattern;
        }
        soak::Tools tools{fs::path(build) / "apps" / "aot-launcher", fs::path(build) / "tools" / "cdn-serve"};
        auto content = soak::Content::Prepare(build, fs::path(work) / "content");
        const bool random = seeds.empty();
        if (planOnly) {
            for (auto seed : seeds)
                Print("seed " + std::to_string(seed) + ":\n" + soak::Plan::Make(seed, content).Describe());
            fs::remove_all(work);
            return 0;
        }
        Print("soak: launcher " + tools.launcher.string() + ", files in " + work + ", " + std::to_string(jobs) +
              " at a time" + (random ? ", random seeds for " + std::to_string(static_cast<int>(seconds)) + " s" : "") +
              "\n");

        std::random_device device;
        std::mutex pick;
        std::size_t nextGiven = 0;
        const auto begin = Clock::now();
        auto nextSeed = [&](std::uint64_t& seed) {
            std::lock_guard lock(pick);
            if (!random) {
                if (nextGiven == seeds.size()) return false;
                seed = seeds[nextGiven++];
                return true;
            }
            if (Clock::now() - begin >= std::chrono::duration<double>(seconds)) return false;
            seed = (static_cast<std::uint64_t>(device()) << 32 | device()) % 1000000000000ull;
            return true;
        };
        std::atomic<int> passed{0}, failed{0};
        std::vector<std::thread> workers;
        for (unsigned j = 0; j < jobs; ++j)
            workers.emplace_back([&] {
                for (std::uint64_t seed; nextSeed(seed);) {
                    const auto started = Clock::now();
                    const fs::path folder = fs::path(work) / ("seed-" + std::to_string(seed));
                    soak::SeedResult result;
                    try {
                        result = soak::RunSeed(seed, tools, content, folder);
                    } catch (const std::exception& e) {
                        result.summary = std::string("the soak itself failed: ") + e.what();
                    }
                    char took[32];
                    std::snprintf(took, sizeof took, "%.1f s",
                                  std::chrono::duration<double>(Clock::now() - started).count());
                    if (result.ok) {
                        ++passed;
                        std::error_code ec;
                        if (!keep) fs::remove_all(folder, ec);
                        Print("soak: seed " + std::to_string(seed) + " ok: " + result.summary + " (" + took + ")\n");
                    } else {
                        ++failed;
                        Print("soak: seed " + std::to_string(seed) + " FAILED: " + result.summary + " (" + took + ")\n" +
                              result.details + "\nsoak: replay with: " + argv[0] + " --build " + build + " --seed " +
                              std::to_string(seed) + "\n");
                    }
                }
            });
        for (auto& worker : workers) worker.join();
        Print("soak: " + std::to_string(passed) + " passed, " + std::to_string(failed) + " failed\n");
        if (failed == 0 && ownWork && !keep) fs::remove_all(work);
        return failed > 0 && !reportOnly ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soak: %s\n", e.what());
        return 2;
    }
}
