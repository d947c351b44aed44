#pragma once
// The demo content that the build assembles, read as the launcher would read raw files.
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace codetest {

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline std::string DemoFile(const std::string& name) { return ReadBytes(std::string(AOT_DEMO_DIR) + "/" + name); }

}  // namespace codetest
