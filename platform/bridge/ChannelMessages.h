#pragma once
// The lines of the host channel, one JSON object each:
//   launcher to host: {"method":"unity_call_native","arg":TEXT}
//   host to launcher: {"object":NAME,"method":"NativeMessage","arg":TEXT}
// Both sides (the launcher's channel host and the host stand-in) write and read them here.
// Texts must be valid UTF-8; each member is required, once; others are ignored when reading.
#include <optional>
#include <string>
#include <string_view>

namespace platform::bridge {

// The one method of the host's activity that the channel carries.
inline constexpr std::string_view kChannelActivityMethod = "unity_call_native";

struct OutboundCall {
    std::string method;
    std::string arg;
    bool operator==(const OutboundCall&) const = default;
};

struct InboundCall {
    std::string object;
    std::string method;
    std::string arg;
    bool operator==(const InboundCall&) const = default;
};

// The line without its "\n". Throws platform::ArgumentException when a text is not valid UTF-8.
std::string WriteOutboundLine(const OutboundCall& call);
std::string WriteInboundLine(const InboundCall& call);

// The call that a line holds, or nullopt with `error` saying what is wrong with the line.
std::optional<OutboundCall> ReadOutboundLine(std::string_view line, std::string& error);
std::optional<InboundCall> ReadInboundLine(std::string_view line, std::string& error);

}  // namespace platform::bridge
