#pragma once
// One cdn-serve process per seed (faults are per file name, so seeds run in parallel on
// servers of their own), and the faults of a start set on it.
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

namespace soak {

class Process;

class Cdn {
public:
    Cdn(const std::filesystem::path& executable, const std::filesystem::path& root);
    ~Cdn();
    Cdn(const Cdn&) = delete;
    Cdn& operator=(const Cdn&) = delete;

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }
    // A fault object as cdn-serve takes it, e.g. {"file":"x","status":500}.
    void SetFault(const std::string& json);
    void ClearFaults();

private:
    std::unique_ptr<Process> _process;
    int _port = 0;
};

}  // namespace soak
