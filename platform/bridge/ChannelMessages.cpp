#include "platform/bridge/ChannelMessages.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <initializer_list>
#include <utility>

#include "platform/errors/Exceptions.h"
#include "platform/json/SurrogateCheck.h"

namespace platform::bridge {
namespace {

using Member = std::pair<const char*, const std::string*>;

std::string WriteObject(std::initializer_list<Member> members) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::CrtAllocator,
                      rapidjson::kWriteValidateEncodingFlag>
        writer(buffer);
    writer.StartObject();
    for (const auto& [name, value] : members) {
        writer.Key(name);
        if (!writer.String(value->data(), static_cast<rapidjson::SizeType>(value->size())))
            throw platform::ArgumentException(std::string("The channel text \"") + name + "\" is not valid UTF-8");
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Iterative, so that deep nesting cannot exhaust the stack; UTF-8 checked, so that what
// reaches the launcher is text.
constexpr unsigned kReadFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;

bool ReadObject(std::string_view line, std::initializer_list<std::pair<const char*, std::string*>> members,
                std::string& error) {
    rapidjson::Document document;
    const rapidjson::ParseResult parsed = platform::json::ParseCheckedDocument<kReadFlags>(document, line);
    if (parsed.IsError()) {
        error = std::string("not JSON (") + rapidjson::GetParseError_En(parsed.Code()) + " at offset " +
                std::to_string(parsed.Offset()) + ")";
        return false;
    }
    if (!document.IsObject()) {
        error = "not a JSON object";
        return false;
    }
    for (const auto& [name, out] : members) {
        auto member = document.FindMember(name);
        if (member == document.MemberEnd()) {
            error = std::string("no member \"") + name + "\"";
            return false;
        }
        if (!member->value.IsString()) {
            error = std::string("member \"") + name + "\" is not a string";
            return false;
        }
        out->assign(member->value.GetString(), member->value.GetStringLength());
    }
    return true;
}

}  // namespace

std::string WriteOutboundLine(const OutboundCall& call) {
    return WriteObject({{"method", &call.method}, {"arg", &call.arg}});
}

std::string WriteInboundLine(const InboundCall& call) {
    return WriteObject({{"object", &call.object}, {"method", &call.method}, {"arg", &call.arg}});
}

std::optional<OutboundCall> ReadOutboundLine(std::string_view line, std::string& error) {
    OutboundCall call;
    if (!ReadObject(line, {{"method", &call.method}, {"arg", &call.arg}}, error)) return std::nullopt;
    return call;
}

std::optional<InboundCall> ReadInboundLine(std::string_view line, std::string& error) {
    InboundCall call;
    if (!ReadObject(line, {{"object", &call.object}, {"method", &call.method}, {"arg", &call.arg}}, error))
        return std::nullopt;
    return call;
}

}  // namespace platform::bridge
