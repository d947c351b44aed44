// The host channel's inbound side: bytes as the reader thread gets them from the pipe, cut into
// lines, each line read as a call, and the call's text read as the host's envelope and the
// answer it carries, as the launcher reads them. Nothing is dispatched: no scene object, no
// load sequence, no request is set going.
#include <algorithm>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "Scripts/AOT/bean/AppVersionModeBean.h"
#include "Scripts/AOT/bean/DownLoadBean.h"
#include "Scripts/AOT/bean/PatchModeBasenInfo.h"
#include "Scripts/AOT/bean/PatchNativeToUnityData.h"
#include "platform/bridge/ChannelMessages.h"
#include "platform/bridge/LineReader.h"

namespace {

using platform::bridge::InboundCall;
using platform::bridge::LineReader;

struct Split {
    std::vector<std::string> lines;
    std::size_t overlong = 0;
    bool operator==(const Split&) const = default;
};

// What the reader must hand over, computed from the whole stream at once.
Split Expected(std::string_view stream, std::size_t max) {
    Split out;
    auto take = [&](std::string_view line) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > max) ++out.overlong;
        else out.lines.emplace_back(line);
    };
    for (;;) {
        auto end = stream.find('\n');
        if (end == std::string_view::npos) break;
        take(stream.substr(0, end));
        stream.remove_prefix(end + 1);
    }
    if (!stream.empty()) take(stream);
    return out;
}

// The envelope and the answers of "app.api.remote.version", "app.api.modBaseInfo" and
// "app.api.download.status"; each of them only read.
void ReadHostText(std::string_view text) {
    std::optional<AOT::bean::PatchNativeToUnityData> envelope;
    fuzz::Expect([&] { envelope = AOT::bean::PatchNativeToUnityData::CreateFromJSON(text); });
    if (!envelope || !envelope->Result || envelope->Result->empty()) return;
    const std::string& result = *envelope->Result;
    fuzz::Expect([&] { (void)AOT::bean::AppVersionModeBean::CreateFromJSON(result); });
    fuzz::Expect([&] { (void)AOT::bean::PatchModeBasenInfo::CreateFromJSON(result); });
    fuzz::Expect([&] { (void)AOT::bean::DownLoadBean::CreateFromJSON(result); });
}

void ReadLine(std::string_view line) {
    if (line.find_first_not_of(" \t") == std::string_view::npos) return;
    std::string error;
    auto call = platform::bridge::ReadInboundLine(line, error);
    if (!call) {
        fuzz::Check(!error.empty(), "a malformed line without a reason");
        return;
    }
    // A call that was read holds valid texts, so it can be written again and reads back the same.
    std::string written;
    try {
        written = platform::bridge::WriteInboundLine(*call);
    } catch (const platform::Exception& e) {
        fuzz::Finding(std::string("a call read from a line cannot be written: ") + e.what());
    }
    std::string again;
    auto back = platform::bridge::ReadInboundLine(written, again);
    fuzz::Check(back && *back == *call, "a call does not survive writing and reading");
    ReadHostText(call->arg);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietConsole();
    if (size < 2) return 0;
    // Two bytes choose the line bound and the size of the pieces that the pipe delivers.
    const std::size_t max = 8 + std::size_t{data[0]} * 8;
    const std::size_t piece = 1 + std::size_t{data[1]};
    const std::string_view stream = fuzz::Text(data + 2, size - 2);

    Split got;
    LineReader reader(
        max, [&](std::string_view line) { got.lines.emplace_back(line); },
        [&](std::size_t bound) {
            fuzz::Check(bound == max, "an over-long line reported with another bound");
            ++got.overlong;
        });
    for (std::string_view rest = stream; !rest.empty();) {
        const std::size_t n = std::min(piece, rest.size());
        reader.Feed(rest.substr(0, n));
        rest.remove_prefix(n);
    }
    reader.Finish();
    fuzz::Check(got == Expected(stream, max), "the lines handed over differ from the lines of the stream");

    for (const std::string& line : got.lines) ReadLine(line);
    return 0;
}
