/*
 * Judges a start by its console text and by the files it left in the cache. The console checks
 * split the text into lines and search each for fixed markers; a sanitizer report is shortened to
 * its headline and the stack frames in project code. The cache check walks each package's folder
 * and compares what it finds with the manifest at the same index. Nothing is kept between calls.
 */
#include "tools/soak/Checks.h"

#include <sstream>

#include "platform/assets/Crc32.h"

namespace soak {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

// "#3 0x55.. in Name /path/to/file.cpp:25" as "Name file.cpp:25", the path from the project's
// folders on.
// Empty for a frame outside the project's code.
std::string Frame(const std::string& line) {
    // A line without " in " is searched whole.
    auto in = line.find(" in ");
    std::string frame = in == std::string::npos ? line : line.substr(in + 4);
    // Roots are tried in this order, so the first one listed that occurs wins, even if another
    // stands earlier in the path.
    for (const char* root : {"/Scripts/", "/platform/", "/apps/", "/tools/", "/examples/", "/Plugins/"}) {
        auto at = frame.find(root);
        if (at == std::string::npos) continue;
        // The last space before the root separates the name from the path, so a name with spaces
        // in its parameter list survives. "f(int, int) /home/u/platform/a.cpp:25" becomes "f(int,
        // int) platform/a.cpp:25".
        auto space = frame.rfind(' ', at);
        if (space == std::string::npos) return {};
        return frame.substr(0, space + 1) + frame.substr(at + 1);
    }
    return {};
}

// Only the first headline is turned into a report; everything after its SUMMARY line is ignored,
// and without such a line the scan runs to the end of the console.
std::optional<std::string> SanitizerReport(const std::string& console) {
    static const char* const kHeadlines[] = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                                             "runtime error:", "WARNING: AddressSanitizer",
                                             "ERROR: UndefinedBehaviorSanitizer"};
    auto lines = Lines(console);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bool headline = false;
        for (const char* h : kHeadlines) headline = headline || lines[i].find(h) != std::string::npos;
        if (!headline) continue;
        // The kind first ("heap-use-after-free"), then the first frames of each stack: the
        // access, where the memory was freed, where it was allocated.
        std::string report = lines[i];
        // 11 is the length of "Sanitizer: ". "==7==ERROR: AddressSanitizer: heap-use-after-free on
        // address 0x60" ends up as "heap-use-after-free", while a "runtime error:" line has
        // neither marker and stays whole.
        if (auto at = report.find("Sanitizer: "); at != std::string::npos) report = report.substr(at + 11);
        if (auto at = report.find(" on address"); at != std::string::npos) report.erase(at);
        int frames = 0;
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            const auto& line = lines[j];
            if (line.rfind("SUMMARY:", 0) == 0) break;
            auto at = line.find_first_not_of(' ');
            if (at == std::string::npos) continue;
            if (line[at] == '#') {
                // Frame #0 opens a new stack, which gets its own allowance of five frames.
                if (line.compare(at, 3, "#0 ") == 0) frames = 0;
                auto frame = Frame(line);
                // The empty test comes first, so frames outside the project do not use up the
                // five.
                if (!frame.empty() && frames++ < 5) report += "\n      " + frame;
            } else if (line.find(" by thread ") != std::string::npos || line.find("allocated by") != std::string::npos) {
                report += "\n    " + line.substr(at);
            }
        }
        return report;
    }
    return std::nullopt;
}

// Counts lines, not occurrences: two markers on one line count once.
int HandOvers(const std::string& console) {
    int count = 0;
    for (const auto& line : Lines(console))
        if (line.find("] AotToHotUpdate {") != std::string::npos) ++count;
    return count;
}

std::vector<std::string> CacheProblems(const fs::path& persistent, const Content& content, bool complete) {
    std::vector<std::string> problems;
    for (std::size_t p = 0; p < kPackages.size(); ++p) {
        const auto& manifest = content.manifests[p];
        const fs::path folder = persistent / "PackageCache" / kPackages[p] / "Files";
        std::size_t found = 0;
        std::error_code ec;
        // A folder that is missing or cannot be opened sets ec and the loop is skipped. That is a
        // problem only with `complete`, where 0 files are then found.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const auto name = it->path().filename().string();
            const auto* file = manifest.FindFile(name);
            if (!file) {
                problems.push_back(kPackages[p] + ": " + name + " is cached but not in the manifest");
                continue;
            }
            auto check = platform::assets::CheckFile(it->path());
            if (!check) {
                problems.push_back(kPackages[p] + ": " + name + " cannot be read");
            } else if (check->size != file->FileSize || platform::assets::Crc32Text(check->crc) != file->FileCRC32) {
                problems.push_back(kPackages[p] + ": " + name + " differs from its manifest (size " +
                                   std::to_string(check->size) + ", CRC32 " + platform::assets::Crc32Text(check->crc) +
                                   ")");
            }
            // Unreadable and differing files count as found too, so they are not reported a second
            // time as missing. Unlisted files never get here.
            ++found;
        }
        if (complete && found != manifest.Files.size())
            problems.push_back(kPackages[p] + ": " + std::to_string(found) + " of " +
                               std::to_string(manifest.Files.size()) + " files cached");
    }
    return problems;
}

}  // namespace soak
