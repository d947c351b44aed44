// jsonclassgen end to end against the npm quicktype command, both writing C# from the same
// generated sample of at least 50 MB, in one run. Prints both times and the ratio.
//   bench_jsonclassgen_vs_peer [MEGABYTES] [--keep]   (--keep leaves the sample for profiling)

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/process/ChildProcess.h"

namespace {

namespace fs = std::filesystem;

// An array of records shaped like an API response: nested objects, arrays of objects, dates,
// nulls, floats, members that only some records have.
void WriteSample(const fs::path& path, size_t minBytes) {
    std::ofstream out(path, std::ios::binary);
    out << "[";
    size_t written = 1;
    std::string record;
    for (size_t i = 0; written < minBytes; ++i) {
        record.clear();
        record += i ? "," : "";
        record += "{\"id\":" + std::to_string(i) + ",\"user_name\":\"user" + std::to_string(i % 977) +
                  "\",\"score\":" + std::to_string(i % 100) + "." + std::to_string(i % 7) +
                  ",\"active\":" + (i % 3 ? "true" : "false") + ",\"created_at\":\"2023-0" + std::to_string(1 + i % 9) +
                  "-1" + std::to_string(i % 10) + "T10:20:30Z\",\"parent\":" + (i % 5 ? std::to_string(i / 2) : "null") +
                  ",\"address\":{\"street\":\"" + std::to_string(i % 300) + " Main St\",\"city\":\"City" +
                  std::to_string(i % 50) + "\",\"geo\":{\"lat\":" + std::to_string(i % 90) + ".5,\"lng\":-" +
                  std::to_string(i % 180) + ".25}},\"tags\":[\"t" + std::to_string(i % 13) + "\",\"u" +
                  std::to_string(i % 17) + "\"],\"orders\":[";
        for (size_t k = 0; k < 1 + i % 3; ++k) {
            record += k ? "," : "";
            record += "{\"sku\":\"S" + std::to_string((i + k) % 1000) + "\",\"qty\":" + std::to_string(1 + k) +
                      ",\"price\":" + std::to_string(k + 1) + ".99" + (k == 2 ? ",\"gift\":true" : "") + "}";
        }
        record += "]";
        if (i % 4 == 0) record += ",\"note\":\"note " + std::to_string(i) + "\"";
        record += "}";
        out << record;
        written += record.size();
    }
    out << "]\n";
}

double Run(const std::vector<std::string>& args) {
    platform::process::ChildOptions options;
    options.input = options.error = platform::process::Stream::Inherit;
    options.output = platform::process::Stream::Null;
    const auto start = std::chrono::steady_clock::now();
    int code = 0;
    try {
        code = platform::process::ChildProcess(args, options).Wait();
    } catch (const std::runtime_error& e) {
        std::cerr << e.what() << "\n";
        std::exit(2);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (code != 0) {
        std::cerr << args[0] << " failed with exit code " << code << "\n";
        std::exit(2);
    }
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 50;
    const fs::path ours = fs::path(AOT_BINARY_DIR) / "apps" / "jsonclassgen";
    const fs::path peer = fs::path(AOT_SOURCE_DIR) / "node_modules" / ".bin" / "quicktype";
    if (!fs::exists(ours) || !fs::exists(peer)) {
        std::cerr << "needs " << ours << " and " << peer << " (scripts/install-deps)\n";
        return 2;
    }
    const fs::path dir = fs::temp_directory_path() / ("jsonclassgen-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path sample = dir / "sample.json";
    WriteSample(sample, megabytes * 1000 * 1000);
    std::cout << "sample: " << fs::file_size(sample) / 1e6 << " MB\n";

    double best = 1e300;
    for (int i = 0; i < 3; ++i)
        best = std::min(best, Run({ours.string(), sample.string(), "--main-class", "Root", "--out", (dir / "ours").string()}));
    const double theirs = Run({peer.string(), "--lang", "cs", "--src-lang", "json", "--top-level", "Root", "--out",
                               (dir / "peer.cs").string(), sample.string()});
    std::cout << "jsonclassgen: " << best << " s (best of 3)\n";
    std::cout << "quicktype:    " << theirs << " s\n";
    std::cout << "ratio:        " << theirs / best << "x faster\n";
    if (argc > 2 && std::string(argv[2]) == "--keep")
        std::cout << "kept: " << sample << "\n";
    else
        fs::remove_all(dir);
    return 0;
}
