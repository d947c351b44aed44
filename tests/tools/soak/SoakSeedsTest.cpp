// The soak's fixed cases: seeds of the randomized host and CDN soak (tools/soak), played in
// full against the real launcher. A seed that found a fault joins the table once the fault
// is fixed, so the fault stays found; the others keep a short soak in every test run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Process.h"

namespace {

struct FixedSeed {
    std::uint64_t seed;
    const char* plays;  // what the seed's plan holds, briefly
};

const FixedSeed kSeeds[] = {
    {114, "a kill -9 during a stalled manifest, 404s on a manifest and the template bundle, malformed answers"},
    {118, "a kill -9, then a start with a corrupted manifest, a code library that is never served and late answers"},
    {289, "a code library answered 404 for every attempt of a download, reordered replies"},
    // Found a node's routine resumed after its operation was freed (retries arriving while the
    // downloader was being created, and during the download).
    {13543597517, "a kill -9, a wiped cache with replies twice and unasked retries, a cut code library"},
    {984294060488, "failed manifests, a wiped cache, wrong bytes and stalls, retries after the hand-over"},
};

TEST(SoakSeeds, EachFixedSeedPasses) {
    const std::string build = AOT_BINARY_DIR;
    std::vector<std::string> args{"--build", build, "--jobs", "5"};
    for (const auto& s : kSeeds) {
        args.push_back("--seed");
        args.push_back(std::to_string(s.seed));
    }
    auto result = testsupport::RunProcess(build + "/tools/soak", args);
    EXPECT_EQ(result.exitCode, 0) << result.Output();
    EXPECT_NE(result.out.find(std::to_string(std::size(kSeeds)) + " passed, 0 failed"), std::string::npos)
        << result.Output();
}

}  // namespace
