#pragma once
// One seed: its plan played start by start against the real launcher, each start judged.
#include <cstdint>
#include <filesystem>
#include <string>

#include "tools/soak/Content.h"

namespace soak {

struct Tools {
    std::filesystem::path launcher;
    std::filesystem::path cdnServe;
};

struct SeedResult {
    bool ok = false;
    std::string summary;  // one line
    std::string details;  // for a failure: what failed, the plan, the console's end, the host's last lines
};

// `work` is the seed's own folder; the console and host logs of every start are left there.
SeedResult RunSeed(std::uint64_t seed, const Tools& tools, const Content& content, const std::filesystem::path& work);

}  // namespace soak
