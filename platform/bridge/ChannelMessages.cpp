/*
 * Turns calls into one-line JSON objects and back. Both write functions share WriteObject and both
 * read functions share ReadObject, each passing its member names with pointers to the strings, so
 * the rules for texts and faults are the same in either direction. Writing reports bad text by
 * throwing, reading by an empty result and an error text.
 */
#include "platform/bridge/ChannelMessages.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <initializer_list>
#include <utility>

#include "platform/errors/Exceptions.h"
#include "platform/json/ObjectReader.h"

namespace platform::bridge {
namespace {

using Member = std::pair<const char*, const std::string*>;

// Members appear in the order given. The writer escapes line breaks inside a text, so the result
// stays on one line whatever the text holds.
std::string WriteObject(std::initializer_list<Member> members) {
    rapidjson::StringBuffer buffer;
    // The validation flag is what makes String return false for broken UTF-8; the default writer
    // does not check it.
    rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::CrtAllocator,
                      rapidjson::kWriteValidateEncodingFlag>
        writer(buffer);
    writer.StartObject();
    for (const auto& [name, value] : members) {
        writer.Key(name);
        // The length is passed explicitly, so a zero byte inside a text does not cut it short.
        if (!writer.String(value->data(), static_cast<rapidjson::SizeType>(value->size())))
            throw platform::ArgumentException(std::string("The channel text \"") + name + "\" is not valid UTF-8");
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Every member a line carries is required; the others are ignored.
bool ReadObject(std::string_view line, std::initializer_list<std::pair<const char*, std::string*>> members,
                std::string& error) {
    using platform::json::MemberFault;
    platform::json::TextError textError;
    auto parsed = platform::json::ParsedText::Parse(line, textError);
    if (!parsed) {
        error = "not JSON (" + textError.reason + " at offset " + std::to_string(textError.offset) + ")";
        return false;
    }
    // Valid JSON of another kind, such as [1], ends here.
    if (!parsed->Root().IsObject()) {
        error = "not a JSON object";
        return false;
    }
    std::optional<std::string> fault;
    // The callback puts the fault into words and the handler below picks it up, so it must have
    // run before the exception arrives.
    platform::json::ObjectReader reader(parsed->Root(), [&](const MemberFault& f) {
        switch (f.kind) {
            case MemberFault::Kind::Missing: fault = "no member \"" + f.member + "\""; break;
            case MemberFault::Kind::WrongType: fault = "member \"" + f.member + "\" is not a string"; break;
            case MemberFault::Kind::Repeated: fault = "member \"" + f.member + "\" is named twice"; break;
        }
    });
    try {
        // Members are filled one by one, so a fault at the second leaves the first already set.
        // The read functions below discard the whole call in that case.
        for (const auto& [name, out] : members) *out = *reader.Text(name, platform::json::Need::Required);
    } catch (const platform::json::MemberException&) {
        error = *fault;
        return false;
    }
    return true;
}

}  // namespace

// The member names must match those in ReadOutboundLine, which requires both.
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

// For {"object":"A","method":"M"} the result is nullopt and `error` is: no member "arg". On
// success `error` is left as it was.
std::optional<InboundCall> ReadInboundLine(std::string_view line, std::string& error) {
    InboundCall call;
    if (!ReadObject(line, {{"object", &call.object}, {"method", &call.method}, {"arg", &call.arg}}, error))
        return std::nullopt;
    return call;
}

}  // namespace platform::bridge
