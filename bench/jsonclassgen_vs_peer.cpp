// jsonclassgen end to end as a whole process against the npm quicktype command (both writing
// C#) and against programs that only parse the same sample of at least 50 MB into a tree
// (RapidJSON, and simdjson where installed), in one run. Prints the times, the ratios and the
// peak memory as a multiple of the sample's size.
//   [QUICKTYPE=path] bench_jsonclassgen_vs_peer [MEGABYTES] [--keep]   (--keep leaves the sample for profiling)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A list of countries shaped like the public country data sets (names in many languages,
// currencies and languages keyed by code, nested objects, arrays of texts and numbers,
// indented), repeated until the sample has at least `minBytes`.
std::string CountriesList() {
    uint64_t state = 0x2545F4914F6CDD1Dull;
    auto next = [&](uint64_t n) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state % n;
    };
    static const char* syllables[] = {"ar",  "ba", "co", "den", "el",  "fa", "gua", "ho", "is", "ja", "ka", "lo",
                                      "mar", "ni", "or", "pa",  "qua", "ri", "sa",  "to", "u",  "va", "we", "zia"};
    static const char* languages[] = {"ara", "bre", "ces", "cym", "deu", "est", "fin", "fra", "hrv", "hun",
                                      "ita", "jpn", "kor", "nld", "per", "pol", "por", "rus", "slk", "spa",
                                      "srp", "swe", "tur", "urd", "zho", "eng", "pap", "grn", "que", "aym"};
    static const char* regions[] = {"Africa", "Americas", "Asia", "Europe", "Oceania", "Antarctic"};
    auto word = [&](int parts) {
        std::string w;
        for (int i = 0; i < parts; ++i) w += syllables[next(24)];
        w[0] = char(w[0] - 'a' + 'A');
        return w;
    };
    std::string list = "[\n";
    for (int c = 0; c < 250; ++c) {
        const std::string name = word(2 + int(next(2)));
        const std::string code2 = {char('A' + c / 26 % 26), char('A' + c % 26)};
        const std::string code3 = code2 + char('A' + next(26));
        std::string r = c ? ",\n" : "";
        r += "  {\n    \"name\": {\n      \"common\": \"" + name + "\",\n      \"official\": \"Republic of " + name +
             "\",\n      \"nativeName\": {";
        // One to three distinct languages.
        const int native = 1 + int(next(3));
        const size_t firstLanguage = next(30);
        auto language = [&](int l) { return languages[(firstLanguage + size_t(l) * 7) % 30]; };
        for (int l = 0; l < native; ++l)
            r += std::string(l ? "," : "") + "\n        \"" + language(l) + "\": {\n          \"official\": \"" +
                 word(3) + "\",\n          \"common\": \"" + word(2) + "\"\n        }";
        r += "\n      }\n    },\n    \"tld\": [\n      \"." + code2 + "\"\n    ],\n    \"cca2\": \"" + code2 +
             "\",\n    \"ccn3\": \"" + std::to_string(100 + c) + "\",\n    \"cca3\": \"" + code3 +
             "\",\n    \"independent\": " + (next(5) ? "true" : "false") + ",\n    \"status\": \"officially-assigned\"," +
             "\n    \"unMember\": " + (next(4) ? "true" : "false") + ",\n    \"currencies\": {\n      \"" + code2 +
             char('A' + next(26)) + "\": {\n        \"name\": \"" + name + " " + word(2) +
             "\",\n        \"symbol\": \"$\"\n      }\n    },\n    \"idd\": {\n      \"root\": \"+" +
             std::to_string(1 + next(9)) + "\",\n      \"suffixes\": [\n        \"" + std::to_string(next(100)) +
             "\"\n      ]\n    },\n    \"capital\": [\n      \"" + word(2) +
             "\"\n    ],\n    \"altSpellings\": [\n      \"" + code2 + "\",\n      \"" + name +
             "\"\n    ],\n    \"region\": \"" + regions[next(6)] + "\",\n    \"subregion\": \"" + word(2) +
             "\",\n    \"languages\": {";
        for (int l = 0; l < native; ++l)
            r += std::string(l ? "," : "") + "\n      \"" + language(l) + "\": \"" + word(2) + "\"";
        r += "\n    },\n    \"translations\": {";
        for (int l = 0; l < 25; ++l)
            r += std::string(l ? "," : "") + "\n      \"" + languages[l] + "\": {\n        \"official\": \"" + word(3) +
                 "\",\n        \"common\": \"" + word(2) + "\"\n      }";
        r += "\n    },\n    \"latlng\": [\n      " + std::to_string(int(next(180)) - 90) + "." +
             std::to_string(next(100)) + ",\n      " + std::to_string(int(next(360)) - 180) +
             "\n    ],\n    \"landlocked\": " + (next(4) ? "false" : "true") + ",\n    \"borders\": [";
        for (int b = 0, n = int(next(5)); b < n; ++b)
            r += std::string(b ? "," : "") + "\n      \"" + char('A' + next(26)) + char('A' + next(26)) +
                 char('A' + next(26)) + "\"";
        r +=
            "\n    ],\n    \"area\": " + std::to_string(next(1000000)) + (next(3) ? ".5" : "") +
            ",\n    \"flag\": \"\xF0\x9F\x87\xA6\xF0\x9F\x87\xBC\",\n    \"demonyms\": {\n      \"eng\": {\n        \"f\": \"" +
            name + "ian\",\n        \"m\": \"" + name +
            "ian\"\n      }\n    },\n    \"population\": " + std::to_string(next(100000000)) +
            ",\n    \"updated\": \"2023-0" + std::to_string(1 + next(9)) + "-1" + std::to_string(next(10)) +
            "T10:20:30Z\",\n    \"gini\": " +
            (next(3) ? "{\n      \"" + std::to_string(2000 + next(20)) + "\": " + std::to_string(next(60)) + ".1\n    }"
                     : "null") +
            "\n  }";
        list += r;
    }
    return list;
}

void WriteSample(const fs::path& path, size_t minBytes) {
    const std::string list = CountriesList();
    std::ofstream out(path, std::ios::binary);
    out << "[\n";
    size_t written = 2;
    // The list without its brackets, repeated.
    const std::string_view body = std::string_view(list).substr(2);
    for (size_t i = 0; written < minBytes; ++i) {
        if (i) out << ",\n";
        out << body;
        written += body.size() + 2;
    }
    out << "\n]\n";
}

struct Measured {
    double seconds;
    double peakMb;  // the process's peak resident memory
};

Measured Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::cerr << "cannot start " << args[0] << "\n";
        std::exit(2);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::cerr << args[0] << " failed with status " << status << "\n";
        std::exit(2);
    }
    return {seconds, usage.ru_maxrss / 1024.0};
}

// Runs of one command: the median time and peak, with the spread.
struct Series {
    std::vector<Measured> runs;
    static double Median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    double Seconds() const {
        std::vector<double> v;
        for (const Measured& m : runs) v.push_back(m.seconds);
        return Median(v);
    }
    double PeakMb() const {
        std::vector<double> v;
        for (const Measured& m : runs) v.push_back(m.peakMb);
        return Median(v);
    }
    std::string Spread() const {
        double lo = 1e300, hi = 0;
        for (const Measured& m : runs) lo = std::min(lo, m.seconds), hi = std::max(hi, m.seconds);
        char buf[96];
        std::snprintf(buf, sizeof buf, "%.3f s (%.3f to %.3f over %zu runs), peak %.0f MB", Seconds(), lo, hi,
                      runs.size(), PeakMb());
        return buf;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 50;
    const fs::path bin(AOT_BINARY_DIR);
    const fs::path ours = bin / "apps" / "jsonclassgen";
    // QUICKTYPE names the peer where the checkout's node_modules does not hold it.
    const char* quicktype = std::getenv("QUICKTYPE");
    const fs::path peer =
        quicktype ? fs::path(quicktype) : fs::path(AOT_SOURCE_DIR) / "node_modules" / ".bin" / "quicktype";
    const fs::path domParse = bin / "bench" / "rapidjson_dom_parse";
    const fs::path simdjsonParse = bin / "bench" / "simdjson_dom_parse";
    if (!fs::exists(ours) || !fs::exists(peer) || !fs::exists(domParse)) {
        std::cerr << "needs " << ours << ", " << domParse << " and " << peer << " (scripts/install-deps)\n";
        return 2;
    }
    const fs::path dir = fs::temp_directory_path() / ("jsonclassgen-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path sample = dir / "sample.json";
    WriteSample(sample, megabytes * 1000 * 1000);
    const double sampleMb = fs::file_size(sample) / 1048576.0;
    std::printf("sample: %.1f MB (a countries list repeated), C#\n", sampleMb);

    // In turn, so that a drift of the machine's speed meets every command alike.
    Series generator, dom, simd;
    const bool haveSimdjson = fs::exists(simdjsonParse);
    for (int i = 0; i < 5; ++i) {
        generator.runs.push_back(
            Run({ours.string(), sample.string(), "--main-class", "Root", "--out", (dir / "ours").string()}));
        dom.runs.push_back(Run({domParse.string(), sample.string()}));
        if (haveSimdjson) simd.runs.push_back(Run({simdjsonParse.string(), sample.string()}));
    }
    const Measured theirs = Run({peer.string(), "--lang", "cs", "--src-lang", "json", "--top-level", "Root", "--out",
                                 (dir / "peer.cs").string(), sample.string()});
    std::printf("jsonclassgen:         %s\n", generator.Spread().c_str());
    std::printf("RapidJSON DOM parse:  %s\n", dom.Spread().c_str());
    if (haveSimdjson) std::printf("simdjson DOM parse:   %s\n", simd.Spread().c_str());
    std::printf("quicktype:            %.3f s (1 run), peak %.0f MB\n", theirs.seconds, theirs.peakMb);
    std::printf("vs quicktype:         %.1fx faster (goal: at least 20x)\n", theirs.seconds / generator.Seconds());
    std::printf("vs RapidJSON DOM:     %.2fx its time (goal: at most 1.0x)\n", generator.Seconds() / dom.Seconds());
    if (haveSimdjson)
        std::printf("vs simdjson DOM:      %.2fx its time (aim: 1.0x)\n", generator.Seconds() / simd.Seconds());
    std::printf("peak memory:          %.2fx the sample (goal: at most 1.5x)\n", generator.PeakMb() / sampleMb);
    if (argc > 2 && std::string(argv[2]) == "--keep")
        std::cout << "kept: " << sample << "\n";
    else
        fs::remove_all(dir);
    return 0;
}
