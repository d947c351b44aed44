#pragma once
// Faults that tests set per file name at run time, and the request counters they read back.
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace cdnserve {

struct Fault {
    int status = 0;                         // answer with this status instead of the file
    std::int64_t stallMs = 0;               // then send nothing for this long...
    std::int64_t stallAfter = 0;            // ...once this many body bytes have gone out
    std::optional<std::int64_t> cutAfter;   // close the connection after this many body bytes
    bool corrupt = false;                   // flip the bits of the middle byte (same length)...
    std::optional<std::int64_t> corruptAt;  // ...or of the byte at this offset
    int times = 0;                          // only the first `times` requests; 0: every request
};

// Parses {"file":"name", "status":500, "stallMs":..., "stallAfter":..., "cutAfter":...,
// "corrupt":true, "corruptAt":..., "times":1}; nullopt with `error` set when it is not that.
std::optional<std::pair<std::string, Fault>> ParseFault(const std::string& json, std::string& error);

class FaultTable {
public:
    void Set(const std::string& file, const Fault& fault);
    void Clear();
    // The fault for this request of `file`, counting the request.
    std::optional<Fault> Take(const std::string& file);

    void Begin();
    void End();
    void ResetStats();
    std::string StatsJson();

private:
    std::mutex _mutex;
    std::map<std::string, Fault> _faults;
    std::map<std::string, int> _requestsPerFile;
    std::int64_t _requests = 0;
    int _inFlight = 0;
    int _maxInFlight = 0;
};

}  // namespace cdnserve
