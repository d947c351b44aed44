#pragma once
// The faulty host of one start: answers the launcher's requests and reports late, twice, out of
// order, malformed or not at all, and sends retry and continue replies unasked at random gaps,
// also after the hand-over. Time is given by the caller; the host only plans lines.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/soak/Plan.h"
#include "tools/soak/Rng.h"

namespace soak {

class Host {
public:
    using Clock = std::chrono::steady_clock;

    Host(const HostPlan& plan, Rng rng, Clock::time_point start);

    // One envelope (the `arg` of a channel line) from the launcher.
    void OnLauncherMessage(const std::string& envelope, Clock::time_point now);
    // The game took the hand-over.
    void OnHandOver(Clock::time_point now);
    // The channel lines (with their "\n") due by `now`, in order; counts what they start.
    std::string TakeDue(Clock::time_point now);
    // When the next line is due (Clock::time_point::max() when none is planned).
    Clock::time_point NextDue() const;

    // Base-information answers written that start a load sequence (a JSON object as Result).
    int LoadSequencesSent() const { return _loadSequences; }
    // What was sent, one line each, for the report.
    const std::vector<std::string>& Log() const { return _log; }

private:
    struct Line {
        Clock::time_point due;
        std::string text;  // the whole channel line
        bool startsLoad = false;
        std::string what;  // for the log
    };

    void Answer(const std::string& envelope, bool startsLoad, const std::string& what, Clock::time_point now);
    void Plan(Line line);
    std::string Malformed(const std::string& envelope, bool& startsLoad, std::string& what);
    void Noise(Clock::time_point now);

    HostPlan _plan;
    Rng _rng;
    Clock::time_point _start;
    std::vector<Line> _lines;
    Clock::time_point _nextNoise = Clock::time_point::max();
    int _loadSequences = 0;
    std::vector<std::string> _log;
};

}  // namespace soak
