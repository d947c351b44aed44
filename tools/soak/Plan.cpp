/*
 * Turns a seed into the starts to be played. Make draws one to three faulty starts, each with its
 * own faults for the served files and its own host behaviour, and appends a clean one. Describe
 * prints the result for a report. Each draw depends on those before it, so adding, removing or
 * moving one changes what existing seeds play.
 */
#include "tools/soak/Plan.h"

#include "tools/soak/Rng.h"

namespace soak {
namespace {

// One fault of cdn-serve for `file`, applied to its first requests or to every request.
std::string Fault(Rng& rng, const ServedFile& file) {
    std::string members;
    // Wrong bytes of the version file are a valid version that the next start keeps using (a
    // start later it is replaced); the clean start could not complete, so it is never faulted so.
    int kinds = file.kind == ServedFile::Kind::Version ? 4 : 5;
    // The last byte's offset, or 0 for an empty file. For 100 bytes cutAfter is at most 99, so at
    // least one byte is missing.
    std::int64_t last = std::max<std::int64_t>(file.size - 1, 0);
    switch (rng.Below(static_cast<std::uint64_t>(kinds))) {
        case 0: members = R"("status":404)"; break;
        case 1: members = rng.Chance(0.5) ? R"("status":500)" : R"("status":503)"; break;
        case 2: members = R"("cutAfter":)" + std::to_string(rng.Range(0, last)); break;
        case 3:
            members = R"("stallMs":)" + std::to_string(rng.Range(100, 2500)) + R"(,"stallAfter":)" +
                      std::to_string(rng.Range(0, file.size));
            break;
        default: members = R"("corruptAt":)" + std::to_string(rng.Range(0, last)); break;
    }
    // 0 leaves "times" out, and the fault then applies to every request. 1 is listed twice to make
    // it twice as likely as any other count.
    static const std::vector<int> times = {0, 1, 1, 2, 3, 4, 8};
    int t = rng.Pick(times);
    if (t > 0) members += R"(,"times":)" + std::to_string(t);
    return R"({"file":")" + file.name + "\"," + members + "}";
}

HostPlan FaultyHost(Rng& rng) {
    HostPlan h;
    static const std::vector<int> delays = {0, 50, 300, 1200};
    static const std::vector<double> chances = {0, 0.1, 0.3};
    h.maxDelayMs = rng.Pick(delays);
    h.dropChance = rng.Chance(0.3) ? 0.15 : 0;
    // Never zero: 0.1, 0.2 or 0.4, so each faulty host may repeat an answer.
    h.duplicateChance = rng.Pick(chances) + 0.1;
    h.malformedChance = rng.Pick(chances);
    h.reorderChance = rng.Pick(chances);
    static const std::vector<int> gaps = {0, 200, 700, 2000};
    h.noiseGapMs = rng.Pick(gaps);
    h.baseInfoNoiseChance = rng.Chance(0.3) ? 0.1 : 0;
    h.afterHandOverChance = rng.Chance(0.7) ? 0.8 : 0;
    return h;
}

// Adding 0.5 rounds to the nearest percent; 0.29 * 100 is slightly below 29 in floating point and
// would be cut to 28.
std::string Text(double chance) { return std::to_string(static_cast<int>(chance * 100 + 0.5)) + "%"; }

}  // namespace

Plan Plan::Make(std::uint64_t seed, const Content& content) {
    Plan plan;
    plan.seed = seed;
    Rng rng(seed);
    int faulty = static_cast<int>(rng.Range(1, 3));
    for (int i = 0; i < faulty; ++i) {
        // Each start draws from a generator of its own, so a start that needs more draws does not
        // shift those of the next.
        Rng part = rng.Fork();
        StartPlan start;
        // The first start has no earlier cache to wipe, and draws no chance for it.
        start.wipeCache = i > 0 && part.Chance(0.2);
        static const std::vector<double> fileChances = {0.1, 0.25, 0.5};
        // One rate for the whole start, so some starts have few faulty files and others about
        // half.
        double chance = part.Pick(fileChances);
        for (const auto& file : content.files)
            if (part.Chance(chance)) start.faults.push_back(Fault(part, file));
        start.host = FaultyHost(part);
        start.maxSeconds = static_cast<int>(part.Range(3, 9));
        // The kill falls within the launcher's own time limit: with 3 s, between 200 and 3000 ms.
        if (part.Chance(0.35)) start.killAfterMs = static_cast<int>(part.Range(200, start.maxSeconds * 1000));
        plan.starts.push_back(std::move(start));
    }
    // The host plan keeps its defaults, all zero: no delay, loss or noise. It comes last, so it
    // runs on whatever cache the faulty starts left behind.
    StartPlan clean;
    clean.clean = true;
    clean.maxSeconds = 40;
    plan.starts.push_back(clean);
    return plan;
}

std::string Plan::Describe() const {
    std::string text;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const auto& s = starts[i];
        text += "  start " + std::to_string(i + 1) + (s.clean ? " (clean)" : "") + ": --max-seconds " +
                std::to_string(s.maxSeconds) + (s.wipeCache ? ", cache wiped" : "");
        // Tests whether a kill is set, not whether its time is above zero.
        if (s.killAfterMs) text += ", kill -9 after " + std::to_string(*s.killAfterMs) + " ms";
        if (!s.clean) {
            const auto& h = s.host;
            text += "; host: delay <= " + std::to_string(h.maxDelayMs) + " ms, drop " + Text(h.dropChance) + ", twice " +
                    Text(h.duplicateChance) + ", malformed " + Text(h.malformedChance) + ", reordered " +
                    Text(h.reorderChance) + ", unasked every ~" + std::to_string(h.noiseGapMs) + " ms (base info " +
                    Text(h.baseInfoNoiseChance) + "), after the hand-over " + Text(h.afterHandOverChance);
        }
        text += "\n";
        for (const auto& fault : s.faults) text += "    cdn " + fault + "\n";
    }
    return text;
}

}  // namespace soak
