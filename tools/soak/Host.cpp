/*
 * Plays a host that misbehaves as its HostPlan says. Requests from the launcher and the hand-over
 * become planned lines, each with a due time, a text, a log entry and a flag telling whether it
 * starts a load. The caller passes in the time and fetches lines with TakeDue, sleeping until
 * NextDue if it likes. Unasked lines are not planned ahead: TakeDue creates them as their moments
 * pass. All chances are drawn from one generator, so the order of calls decides what a seed
 * produces.
 */
#include "tools/soak/Host.h"

#include <algorithm>

#include "platform/bridge/ChannelMessages.h"
#include "tools/host-sim/HostRecords.h"

namespace soak {
namespace {

using namespace std::chrono;

constexpr const char* kRemoteVersion = "app.api.remote.version";
constexpr const char* kBaseInfo = "app.api.modBaseInfo";
constexpr const char* kDownloadStatus = "app.api.download.status";

// The status steps that the host answers, and every step a reply may carry.
const std::vector<int> kAnsweredSteps = {1, 3, 6, 7};
const std::vector<int> kRetrySteps = {1, 3, 5, 6, 7};
const std::vector<int> kAnySteps = {0, 1, 2, 3, 4, 5, 6, 7, 8, 99};

std::string RemoteVersion() {
    return hostsim::WriteNativeToUnity(kRemoteVersion, hostsim::WriteAppVersionMode(kAppVersion, false));
}
std::string BaseInfo() { return hostsim::WriteNativeToUnity(kBaseInfo, hostsim::WriteBaseInfo("", "")); }
std::string Reply(int step) { return hostsim::WriteNativeToUnity(kDownloadStatus, hostsim::WriteDownloadReply(step)); }

// The final newline ends the line on the channel; Malformed counts on it being the last character.
std::string ChannelLine(const std::string& envelope) {
    return platform::bridge::WriteInboundLine({"Boot", "NativeMessage", envelope}) + "\n";
}

// Changes the first match only, and returns the text as it was if there is none.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

Host::Host(const HostPlan& plan, Rng rng, Clock::time_point start) : _plan(plan), _rng(rng), _start(start) {
    // With a gap of 0 _nextNoise stays at its maximum, so Noise never runs and its Range(1, 0) is
    // never asked for.
    if (_plan.noiseGapMs > 0) _nextNoise = start + milliseconds(_rng.Range(0, 2 * _plan.noiseGapMs));
}

void Host::OnLauncherMessage(const std::string& envelope, Clock::time_point now) {
    std::string error;
    auto message = hostsim::ReadUnityToNative(envelope, error);
    // An envelope that cannot be read gets no answer and no log entry.
    if (!message) return;
    if (message->API == kRemoteVersion) {
        Answer(RemoteVersion(), false, "remote version", now);
    } else if (message->API == kBaseInfo) {
        Answer(BaseInfo(), true, "base information", now);
    } else if (message->API == kDownloadStatus) {
        auto status = hostsim::ReadDownloadStatus(message->Data, error);
        // Other steps are left unanswered.
        if (status && std::find(kAnsweredSteps.begin(), kAnsweredSteps.end(), status->step) != kAnsweredSteps.end())
            Answer(Reply(status->step), false, "reply " + std::to_string(status->step), now);
    }
}

void Host::OnHandOver(Clock::time_point now) {
    if (!_rng.Chance(_plan.afterHandOverChance)) return;
    auto at = now;
    for (auto n = _rng.Range(1, 4); n > 0; --n) {
        // The gaps add up, so the burst is spread out: gaps of 100, 300 and 200 ms put the replies
        // at 100, 400 and 600 ms.
        at += milliseconds(_rng.Range(100, 800));
        int step = _rng.Pick(kRetrySteps);
        Plan({at, ChannelLine(Reply(step)), false, "after the hand-over: reply " + std::to_string(step)});
    }
    if (_rng.Chance(0.4))
        Plan({now + milliseconds(_rng.Range(0, 1500)), ChannelLine(BaseInfo()), true,
              "after the hand-over: base information"});
    if (_rng.Chance(0.2))
        Plan({now + milliseconds(_rng.Range(0, 1500)), ChannelLine(RemoteVersion()), false,
              "after the hand-over: remote version"});
}

void Host::Answer(const std::string& envelope, bool startsLoad, const std::string& what, Clock::time_point now) {
    if (_rng.Chance(_plan.dropChance)) {
        // A dropped answer never becomes a line, so it is logged here and not by TakeDue.
        _log.push_back("+" + std::to_string(duration_cast<milliseconds>(now - _start).count()) + " ms: dropped " + what);
        return;
    }
    // Draws anew at each call, so the malformed line and the real answer may arrive in either
    // order.
    auto delay = [&] { return milliseconds(_rng.Range(0, _plan.maxDelayMs)); };
    if (_rng.Chance(_plan.malformedChance)) {
        bool starts = false;
        std::string kind;
        std::string bad = Malformed(envelope, starts, kind);
        Plan({now + delay(), std::move(bad), starts, "malformed " + what + " (" + kind + ")"});
        // In three of ten cases the malformed line is all the launcher gets.
        if (_rng.Chance(0.3)) return;  // instead of the answer
    }
    int copies = 1 + (_rng.Chance(_plan.duplicateChance) ? static_cast<int>(_rng.Range(1, 2)) : 0);
    auto at = now + delay();
    for (int i = 0; i < copies; ++i) {
        Plan({at, ChannelLine(envelope), startsLoad, what + (i ? " again" : "")});
        // Runs after the last copy too; the draw is then unused but still moves the generator on.
        at += milliseconds(_rng.Range(150, 800));
    }
}

void Host::Plan(Line line) {
    // The two lines trade due times, so the set of moments stays the same and only their order
    // changes. With nothing waiting, no chance is drawn.
    if (!_lines.empty() && _rng.Chance(_plan.reorderChance)) {
        auto& other = _lines[_rng.Below(_lines.size())];
        std::swap(other.due, line.due);
    }
    _lines.push_back(std::move(line));
}

std::string Host::Malformed(const std::string& envelope, bool& startsLoad, std::string& kind) {
    const std::string line = ChannelLine(envelope);
    // The API name is recovered from the envelope, for the cases that build a new envelope with a
    // bad Result.
    std::string api = envelope.find(kBaseInfo) != std::string::npos        ? kBaseInfo
                      : envelope.find(kRemoteVersion) != std::string::npos ? kRemoteVersion
                                                                           : kDownloadStatus;
    startsLoad = false;
    switch (_rng.Below(12)) {
        case 0: kind = "not JSON"; return "this is no JSON\n";
        // Below stays under size - 1, so at least the last character before the newline is lost.
        // The cut may also leave an empty line.
        case 1: kind = "cut line"; return line.substr(0, _rng.Below(line.size() - 1)) + "\n";
        case 2: kind = "Index 0"; return ChannelLine(Replace(envelope, R"("Index":"-1")", R"("Index":"0")"));
        case 3: kind = "API in upper case"; return ChannelLine(Replace(envelope, "app.api", "APP.API"));
        case 4: kind = "empty Result"; return ChannelLine(hostsim::WriteNativeToUnity(api, ""));
        case 5: {
            static const std::vector<std::string> results = {"[1,2]", "null", "\"text\"", "{\"broken\":", "42"};
            kind = "Result not an object";
            return ChannelLine(hostsim::WriteNativeToUnity(api, _rng.Pick(results)));
        }
        case 6: {
            kind = "members of the wrong type";
            std::string result = api == kBaseInfo        ? R"({"packageVersion":7,"localBaseResDir":false})"
                                 : api == kRemoteVersion ? R"({"appVersion":1,"isRelease":"no"})"
                                                         : R"({"step":"7","TotalCount":"x"})";
            // The Result is still a JSON object, so for base information this line counts as
            // starting a load; it is the one malformed kind that does.
            startsLoad = api == kBaseInfo;
            return ChannelLine(hostsim::WriteNativeToUnity(api, result));
        }
        // Here and in the next case the envelope is intact and only the address is wrong.
        case 7:
            kind = "another object";
            return platform::bridge::WriteInboundLine({"Nobody", "NativeMessage", envelope}) + "\n";
        case 8: kind = "another method"; return platform::bridge::WriteInboundLine({"Boot", "Nope", envelope}) + "\n";
        case 9:
            if (_rng.Chance(0.3)) {
                kind = "overlong line";
                // The argument alone is 1 MiB plus 64 bytes.
                return "{\"object\":\"Boot\",\"method\":\"NativeMessage\",\"arg\":\"" +
                       std::string((1u << 20) + 64, 'x') + "\"}\n";
            }
            kind = "empty line";
            return _rng.Chance(0.5) ? "\n" : "{}\n";
        case 10: {
            kind = "invalid UTF-8";
            std::string bad = line;
            // 7 is the length of the searched text, so the bytes land just inside the argument
            // string. 0xff occurs nowhere in UTF-8, and 0xc3 needs a continuation byte after it.
            bad.insert(bad.find("\"arg\":\"") + 7, "\xff\xc3");
            return bad;
        }
        // The first copy loses its newline, so two complete objects share one line.
        default: kind = "two answers on one line"; return line.substr(0, line.size() - 1) + line;
    }
}

// `now` is the moment the noise was planned for, which may lie before the caller's time. These
// lines skip Plan and are not reordered when added, though a later planned line may still swap
// with them.
void Host::Noise(Clock::time_point now) {
    if (_rng.Chance(_plan.baseInfoNoiseChance)) {
        _lines.push_back({now, ChannelLine(BaseInfo()), true, "unasked base information"});
    } else if (_rng.Chance(0.03)) {
        _lines.push_back({now, ChannelLine(RemoteVersion()), false, "unasked remote version"});
    } else {
        int step = _rng.Pick(kAnySteps);
        _lines.push_back({now, ChannelLine(Reply(step)), false, "unasked reply " + std::to_string(step)});
    }
    // At least 1 ms ahead, so the loop in TakeDue moves on. A gap of 200 gives 1 to 400 ms, about
    // 200 on average.
    _nextNoise = now + milliseconds(_rng.Range(1, 2 * _plan.noiseGapMs));
}

std::string Host::TakeDue(Clock::time_point now) {
    while (_nextNoise <= now) Noise(_nextNoise);
    // Stable, so lines due at the same moment keep the order in which they were added.
    std::stable_sort(_lines.begin(), _lines.end(), [](const Line& a, const Line& b) { return a.due < b.due; });
    std::string out;
    std::size_t n = 0;
    for (; n < _lines.size() && _lines[n].due <= now; ++n) {
        out += _lines[n].text;
        // Counted when handed out, not when planned: a line still waiting when the start ends has
        // started nothing.
        _loadSequences += _lines[n].startsLoad;
        _log.push_back("+" + std::to_string(duration_cast<milliseconds>(now - _start).count()) +
                       " ms: " + _lines[n].what);
    }
    _lines.erase(_lines.begin(), _lines.begin() + static_cast<std::ptrdiff_t>(n));
    return out;
}

Host::Clock::time_point Host::NextDue() const {
    // The maximum time when neither noise nor a line is waiting.
    auto next = _nextNoise;
    for (const auto& line : _lines) next = std::min(next, line.due);
    return next;
}

}  // namespace soak
