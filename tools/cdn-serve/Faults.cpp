#include "Faults.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>

namespace cdnserve {
namespace {

std::nullopt_t Fail(std::string& error, std::string text) {
    error = std::move(text);
    return std::nullopt;
}

}  // namespace

std::optional<std::pair<std::string, Fault>> ParseFault(const std::string& json, std::string& error) {
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        error = "fault: not a JSON object";
        return std::nullopt;
    }
    auto file = doc.FindMember("file");
    if (file == doc.MemberEnd() || !file->value.IsString() || file->value.GetStringLength() == 0) {
        error = "fault: \"file\" (a file name) is missing";
        return std::nullopt;
    }
    Fault fault;
    for (auto& member : doc.GetObject()) {
        std::string name = member.name.GetString();
        const auto& value = member.value;
        if (name == "file") continue;
        if (name == "corrupt") {
            if (!value.IsBool()) return Fail(error, "fault: \"corrupt\" must be true or false");
            fault.corrupt = value.GetBool();
            continue;
        }
        if (!value.IsInt64() || value.GetInt64() < 0) return Fail(error, "fault: \"" + name + "\" must be a number >= 0");
        auto number = value.GetInt64();
        if (name == "status") {
            if (number < 100 || number > 599) return Fail(error, "fault: \"status\" must be 100..599");
            fault.status = static_cast<int>(number);
        } else if (name == "stallMs") {
            fault.stallMs = number;
        } else if (name == "stallAfter") {
            fault.stallAfter = number;
        } else if (name == "cutAfter") {
            fault.cutAfter = number;
        } else if (name == "corruptAt") {
            fault.corruptAt = number;
        } else if (name == "times") {
            fault.times = static_cast<int>(std::min<std::int64_t>(number, 1 << 30));
        } else {
            error = "fault: unknown member \"" + name + "\"";
            return std::nullopt;
        }
    }
    return std::make_pair(std::string(file->value.GetString()), fault);
}

void FaultTable::Set(const std::string& file, const Fault& fault) {
    std::lock_guard lock(_mutex);
    _faults[file] = fault;
}

void FaultTable::Clear() {
    std::lock_guard lock(_mutex);
    _faults.clear();
}

std::optional<Fault> FaultTable::Take(const std::string& file) {
    std::lock_guard lock(_mutex);
    ++_requestsPerFile[file];
    auto found = _faults.find(file);
    if (found == _faults.end()) return std::nullopt;
    Fault fault = found->second;
    if (found->second.times > 0 && --found->second.times == 0) _faults.erase(found);
    return fault;
}

void FaultTable::Begin() {
    std::lock_guard lock(_mutex);
    ++_requests;
    _maxInFlight = std::max(_maxInFlight, ++_inFlight);
}

void FaultTable::End() {
    std::lock_guard lock(_mutex);
    --_inFlight;
}

void FaultTable::ResetStats() {
    std::lock_guard lock(_mutex);
    _requests = 0;
    _maxInFlight = _inFlight;
    _requestsPerFile.clear();
}

std::string FaultTable::StatsJson() {
    std::lock_guard lock(_mutex);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("requests");
    writer.Int64(_requests);
    writer.Key("inFlight");
    writer.Int(_inFlight);
    writer.Key("maxInFlight");
    writer.Int(_maxInFlight);
    writer.Key("files");
    writer.StartObject();
    for (auto& [file, count] : _requestsPerFile) {
        writer.Key(file.c_str(), static_cast<rapidjson::SizeType>(file.size()));
        writer.Int(count);
    }
    writer.EndObject();
    writer.EndObject();
    return buffer.GetString();
}

}  // namespace cdnserve
