/*
 * Writes what changed between two snapshots as text lines, each "ui " followed by one JSON object,
 * such as ui {"tips":"Loading"}. Draw gets the lines from Lines, which only compares and formats,
 * and sends them to the output descriptor.
 */
#include "platform/ui/LinesPresenter.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <charconv>

namespace platform::ui {
namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

void String(JsonWriter& writer, const std::string& text) {
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

// The JSON writer escapes line breaks inside strings, so the "\n" added here is the only one in
// the line.
std::string Line(const rapidjson::StringBuffer& buffer) { return std::string("ui ") + buffer.GetString() + "\n"; }

}  // namespace

LinesPresenter::LinesPresenter(Layout layout, int outputFd, int inputFd)
    : Presenter(std::move(layout)), _outputFd(outputFd) {
    // A negative descriptor means that no presses are read.
    if (inputFd >= 0) ReadPresses(inputFd);
    Hook();
}

LinesPresenter::~LinesPresenter() { StopReading(); }

std::string LinesPresenter::Lines(const Snapshot& previous, const Snapshot& current) {
    std::string out;
    // A status that goes away gives no line; only a new or different one is reported. Progress
    // below follows the same rule.
    if (current.status && current.status != previous.status) {
        rapidjson::StringBuffer buffer;
        JsonWriter writer(buffer);
        writer.StartObject();
        writer.Key("tips");
        String(writer, *current.status);
        writer.EndObject();
        out += Line(buffer);
    }
    if (current.progress && current.progress != previous.progress) {
        // to_chars ignores the locale, so the decimal sign is a point as JSON requires, and
        // RawValue puts the digits in unquoted.
        char number[32];
        auto end = std::to_chars(number, number + sizeof number, *current.progress).ptr;
        rapidjson::StringBuffer buffer;
        JsonWriter writer(buffer);
        writer.StartObject();
        writer.Key("slider");
        writer.RawValue(number, static_cast<std::size_t>(end - number), rapidjson::kNumberType);
        writer.EndObject();
        out += Line(buffer);
    }
    for (auto& box : current.boxes) {
        // Compared with the previous snapshot only: a box that stays is written once, one that
        // disappears gives no line, and one that comes back later is written again.
        bool wasShown = std::any_of(previous.boxes.begin(), previous.boxes.end(),
                                    [&](const BoxView& old) { return old.SameShowing(box); });
        if (wasShown) continue;
        rapidjson::StringBuffer buffer;
        JsonWriter writer(buffer);
        writer.StartObject();
        writer.Key("box");
        String(writer, box.content);
        writer.Key("button");
        String(writer, box.caption);
        writer.EndObject();
        out += Line(buffer);
    }
    return out;
}

void LinesPresenter::Draw(const Snapshot& previous, const Snapshot& current) {
    // After one failed write nothing more is formatted or sent.
    if (_broken) return;
    auto lines = Lines(previous, current);
    // One write per frame's lines, so that they stay whole beside the console's lines.
    if (!lines.empty() && !WriteAll(_outputFd, lines)) _broken = true;
}

}  // namespace platform::ui
