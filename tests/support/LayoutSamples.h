#pragma once
// The samples of the layout matrices: the corpus, and samples built to stress shapes and names.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace layoutmatrix {

namespace fs = std::filesystem;

struct Sample {
    std::string name;  // file name without extension, unique over all samples
    fs::path path;
    std::string text;
    bool built = false;  // one of ours, not from the corpus
};

// Every kind and shape the inference gives (nested objects, arrays of objects with late
// members, arrays of arrays also of objects, empty and mixed arrays, both date forms, longs,
// nulls, texts that must not break out of literals or comments), a sample whose every record
// has every key and no null, so that its values fit the types exactly, and one of hard names
// (keywords, digit-led names, Pascal-case collisions, reserved member and class names, negative
// longs).
inline const std::vector<std::string> kShapeSamples = {"shapes", "complete", "names"};

inline std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline std::vector<Sample> Samples() {
    std::vector<Sample> samples;
    for (const auto& entry : fs::directory_iterator(fs::path(AOT_SOURCE_DIR) / "tests" / "corpus" / "json"))
        if (entry.path().extension() == ".json")
            samples.push_back({entry.path().stem().string(), entry.path(), ReadAll(entry.path()), false});
    std::sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.name < b.name; });
    for (const std::string& name : kShapeSamples) {
        const fs::path path = fs::path(AOT_TEST_FIXTURES) / "layout" / (name + ".json");
        samples.push_back({"built-" + name, path, ReadAll(path), true});
    }
    return samples;
}

}  // namespace layoutmatrix
