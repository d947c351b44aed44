#include "platform/bridge/ChannelMessages.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/errors/Exceptions.h"

namespace {

using namespace platform::bridge;

TEST(ChannelMessages, OutboundLineCarriesTheEnvelopeEscaped) {
    const std::string envelope = R"({"Index":"-1","API":"app.api.remote.version","Data":""})";
    EXPECT_EQ(
        WriteOutboundLine({"unity_call_native", envelope}),
        R"({"method":"unity_call_native","arg":"{\"Index\":\"-1\",\"API\":\"app.api.remote.version\",\"Data\":\"\"}"})");
}

TEST(ChannelMessages, TextsAreEscapedAndNonAsciiKept) {
    const std::string arg = std::string("更新资源清单!\n\t\\\"/\x01") + '\0';
    const std::string line = WriteOutboundLine({"unity_call_native", arg});
    EXPECT_EQ(line, R"({"method":"unity_call_native","arg":"更新资源清单!\n\t\\\"/\u0001\u0000"})");
    EXPECT_EQ(line.find('\n'), std::string::npos);

    std::string error;
    auto back = ReadOutboundLine(line, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->arg, arg);
}

TEST(ChannelMessages, InboundLineRoundTrip) {
    const InboundCall call{"Boot", "NativeMessage", R"({"Index":"-1","API":"app.api.modBaseInfo","Result":"{}"})"};
    const std::string line = WriteInboundLine(call);
    EXPECT_EQ(
        line,
        R"({"object":"Boot","method":"NativeMessage","arg":"{\"Index\":\"-1\",\"API\":\"app.api.modBaseInfo\",\"Result\":\"{}\"}"})");
    std::string error;
    auto back = ReadInboundLine(line, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, call);
}

TEST(ChannelMessages, MembersInAnyOrderAndExtraMembersIgnored) {
    std::string error;
    auto call = ReadInboundLine(R"( {"arg":"x","extra":[1,{}],"method":"NativeMessage","object":"Boot"} )", error);
    ASSERT_TRUE(call) << error;
    EXPECT_EQ(*call, (InboundCall{"Boot", "NativeMessage", "x"}));
}

TEST(ChannelMessages, InvalidUtf8IsRefusedWhenWriting) {
    EXPECT_THROW(WriteOutboundLine({"unity_call_native", "a\xff"}), platform::ArgumentException);
    EXPECT_THROW(WriteInboundLine({"Boot", "NativeMessage", "\xe6\x9b"}), platform::ArgumentException);
}

struct Malformed {
    const char* name;
    std::string line;
    const char* error;  // start of the error text
};

void PrintTo(const Malformed& m, std::ostream* os) { *os << m.name; }

class MalformedInbound : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedInbound, IsRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(ReadInboundLine(GetParam().line, error));
    EXPECT_EQ(error.rfind(GetParam().error, 0), 0u) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedInbound,
    ::testing::Values(
        Malformed{"empty", "", "not JSON"}, Malformed{"text", "hello", "not JSON"},
        Malformed{"cut_off", R"({"object":"Boot","method":"NativeMessage","arg":"x)", "not JSON"},
        Malformed{"two_values", R"({"object":"Boot","method":"NativeMessage","arg":"x"} {})", "not JSON"},
        Malformed{"array", R"(["Boot","NativeMessage","x"])", "not a JSON object"},
        Malformed{"string", R"("x")", "not a JSON object"},
        Malformed{"missing_object", R"({"method":"NativeMessage","arg":"x"})", "no member \"object\""},
        Malformed{"missing_method", R"({"object":"Boot","arg":"x"})", "no member \"method\""},
        Malformed{"missing_arg", R"({"object":"Boot","method":"NativeMessage"})", "no member \"arg\""},
        Malformed{"arg_object", R"({"object":"Boot","method":"NativeMessage","arg":{}})",
                  "member \"arg\" is not a string"},
        Malformed{"arg_null", R"({"object":"Boot","method":"NativeMessage","arg":null})",
                  "member \"arg\" is not a string"},
        Malformed{"object_number", R"({"object":1,"method":"NativeMessage","arg":""})",
                  "member \"object\" is not a string"},
        Malformed{"invalid_utf8", "{\"object\":\"Boot\",\"method\":\"NativeMessage\",\"arg\":\"\xc3\x28\"}", "not JSON"},
        // An escape may not make a text invalid UTF-8: a low surrogate needs its high one first.
        Malformed{"lone_low_surrogate", R"({"object":"Boot","method":"NativeMessage","arg":"a\udc00"})",
                  "not JSON (The surrogate pair in string is invalid."},
        Malformed{"lone_low_surrogate_name", R"({"object":"Boot","method":"NativeMessage","arg":"","\udfff":1})",
                  "not JSON (The surrogate pair in string is invalid."},
        Malformed{"nul_inside", std::string("{\"object\":\"Boot\"\0,\"method\":\"NativeMessage\",\"arg\":\"\"}", 52),
                  "not JSON"},
        Malformed{"deep_nesting", std::string(200000, '['), "not JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChannelMessages, OutboundLinesAreCheckedAlike) {
    std::string error;
    EXPECT_FALSE(ReadOutboundLine(R"({"method":"unity_call_native"})", error));
    EXPECT_EQ(error, "no member \"arg\"");
    auto call = ReadOutboundLine(R"({"method":"unity_call_native","arg":""})", error);
    ASSERT_TRUE(call);
    EXPECT_EQ(*call, (OutboundCall{"unity_call_native", ""}));
}

}  // namespace
