#include "tools/host-sim/HostRecords.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace hostsim {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void Text(Writer& w, const char* name, const std::string& value) {
    w.Key(name);
    w.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

std::string Done(const rapidjson::StringBuffer& buffer) { return std::string(buffer.GetString(), buffer.GetSize()); }

bool Parse(rapidjson::Document& doc, std::string_view json, std::string& error) {
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError()) {
        error = std::string("not JSON (") + rapidjson::GetParseError_En(doc.GetParseError()) + ")";
        return false;
    }
    if (!doc.IsObject()) {
        error = "not a JSON object";
        return false;
    }
    return true;
}

std::string TextOf(const rapidjson::Value& object, const char* name) {
    auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsString()) return {};
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

std::int32_t IntOf(const rapidjson::Value& object, const char* name) {
    auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsInt()) return 0;
    return it->value.GetInt();
}

}  // namespace

std::optional<UnityToNative> ReadUnityToNative(std::string_view json, std::string& error) {
    rapidjson::Document doc;
    if (!Parse(doc, json, error)) return std::nullopt;
    return UnityToNative{TextOf(doc, "Index"), TextOf(doc, "API"), TextOf(doc, "Data")};
}

std::optional<DownloadStatus> ReadDownloadStatus(std::string_view json, std::string& error) {
    rapidjson::Document doc;
    if (!Parse(doc, json, error)) return std::nullopt;
    return DownloadStatus{IntOf(doc, "step"), TextOf(doc, "msg"), IntOf(doc, "TotalCount"), TextOf(doc, "totalSizeMB")};
}

std::string WriteNativeToUnity(const std::string& api, const std::string& result) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    Text(w, "Index", "-1");
    Text(w, "API", api);
    Text(w, "Result", result);
    w.EndObject();
    return Done(buffer);
}

std::string WriteAppVersionMode(const std::string& appVersion, bool isRelease) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    Text(w, "appVersion", appVersion);
    w.Key("isRelease");
    w.Bool(isRelease);
    w.EndObject();
    return Done(buffer);
}

std::string WriteBaseInfo(const std::string& packageVersion, const std::string& localBaseResDir) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    Text(w, "packageVersion", packageVersion);
    Text(w, "localBaseResDir", localBaseResDir);
    Text(w, "localBundlesDir", "");
    w.EndObject();
    return Done(buffer);
}

std::string WriteDownloadReply(std::int32_t step) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    w.Key("step");
    w.Int(step);
    Text(w, "msg", "");
    w.Key("TotalCount");
    w.Int(0);
    Text(w, "totalSizeMB", "");
    w.Key("CurrentDownloadCount");
    w.Int(0);
    w.Key("TotalDownloadCount");
    w.Int(0);
    Text(w, "currentSizeMB", "");
    w.Key("init");
    w.Bool(false);
    w.EndObject();
    return Done(buffer);
}

}  // namespace hostsim
