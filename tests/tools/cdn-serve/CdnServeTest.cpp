/*
 * Runs the file server on a local port and checks over HTTP what it serves, what it refuses and
 * how it misbehaves on request. The fixture writes its files first and then starts a server on the
 * root subfolder, so each test begins with fresh counters and no faults. Tests set a fault for a
 * file name, fetch that file through Get, and compare the reply with the payload or the server's
 * statistics with the requests made.
 */
#include "tests/support/CdnServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <future>
#include <string>
#include <vector>

using testsupport::CdnServer;

namespace {

class CdnServeTest : public testing::Test {
protected:
    // Members are destroyed in reverse order, so the server is gone before the folder it serves is
    // removed.
    testsupport::TempDir _dir;
    std::string _payload = testsupport::PatternBytes(200000, 5);
    std::unique_ptr<CdnServer> _server;

    void SetUp() override {
        testsupport::WriteFile(_dir / "root" / "release" / "Android" / "1.0" / "a.bundle", _payload);
        testsupport::WriteFile(_dir / "root" / "small.txt", "small");
        // Lies beside root, not in it, as the target for the paths that try to climb out.
        testsupport::WriteFile(_dir / "secret.txt", "secret");
        _server = std::make_unique<CdnServer>(_dir / "root");
    }
    // A new client for each request gives each its own connection and lets several threads call
    // this at once. The result is empty when no reply arrives.
    httplib::Result Get(const std::string& path) {
        httplib::Client client("127.0.0.1", _server->Port());
        return client.Get(path.c_str());
    }
};

TEST_F(CdnServeTest, ServesFilesBelowTheRootOnly) {
    auto res = Get("/release/Android/1.0/a.bundle");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, _payload);
    EXPECT_EQ(res->get_header_value("Content-Length"), std::to_string(_payload.size()));
    // Covers "..", its percent-encoded form, a climb from inside a real folder, a missing file and
    // two folders. Each must get a proper 404 reply, not a dropped connection.
    for (const char* path :
         {"/../secret.txt", "/%2e%2e/secret.txt", "/release/../../secret.txt", "/missing", "/", "/release"}) {
        auto refused = Get(path);
        ASSERT_TRUE(refused) << path;
        EXPECT_EQ(refused->status, 404) << path;
        EXPECT_EQ(refused->body.find("secret"), std::string::npos) << path;
    }
}

TEST_F(CdnServeTest, StatusFaultForTheFirstRequestsOnly) {
    _server->SetFault("a.bundle", R"("status":503,"times":2)");
    EXPECT_EQ(Get("/release/Android/1.0/a.bundle")->status, 503);
    EXPECT_EQ(Get("/release/Android/1.0/a.bundle")->status, 503);
    EXPECT_EQ(Get("/release/Android/1.0/a.bundle")->status, 200);
    EXPECT_EQ(Get("/small.txt")->status, 200);
    EXPECT_EQ(_server->RequestsFor("a.bundle"), 3);
    EXPECT_EQ(_server->GetStats().requests, 4);
}

TEST_F(CdnServeTest, CutBodyClosesTheConnectionEarly) {
    _server->SetFault("a.bundle", R"("cutAfter":1000)");
    auto res = Get("/release/Android/1.0/a.bundle");
    // The client may report a cut body as an error or hand over what arrived. Both pass; a
    // complete, intact reply does not.
    EXPECT_FALSE(res && res->status == 200 && res->body == _payload);
}

// One byte differs, the middle one or the one named; the length stays.
TEST_F(CdnServeTest, WrongBytesKeepTheLength) {
    // Pairs a fault with the offset it must change: the middle of 200000 bytes is 100000, and the
    // last case is 199999, so both ends of the file are covered.
    const std::pair<std::string, std::size_t> cases[] = {
        {R"("corrupt":true)", _payload.size() / 2},
        {R"("corruptAt":0)", 0},
        {R"("corruptAt":70000)", 70000},
        {"\"corruptAt\":" + std::to_string(_payload.size() - 1), _payload.size() - 1},
    };
    for (const auto& [members, offset] : cases) {
        SCOPED_TRACE(members);
        _server->SetFault("a.bundle", members);
        auto res = Get("/release/Android/1.0/a.bundle");
        ASSERT_TRUE(res);
        // Must hold before the loop below, which indexes both strings up to the payload's size.
        ASSERT_EQ(res->body.size(), _payload.size());
        std::vector<std::size_t> differences;
        for (std::size_t i = 0; i < _payload.size(); ++i)
            if (res->body[i] != _payload[i]) differences.push_back(i);
        EXPECT_EQ(differences, std::vector<std::size_t>{offset});
    }
}

TEST_F(CdnServeTest, StalledRequestsCountAsInFlightTogether) {
    // Long enough a stall that all five requests are in flight together even on a loaded machine.
    _server->SetFault("a.bundle", R"("stallMs":2000,"stallAfter":1000)");
    // launch::async forces a thread for each request; deferred calls would run one after another
    // inside get() and never overlap.
    std::vector<std::future<std::string>> bodies;
    for (int i = 0; i < 5; ++i)
        bodies.push_back(std::async(std::launch::async, [this] {
            auto res = Get("/release/Android/1.0/a.bundle");
            return res ? res->body : std::string();
        }));
    // Waits for all five, so the statistics are read when no request is left. A stall delays the
    // body but must not change it.
    for (auto& body : bodies) EXPECT_EQ(body.get(), _payload);
    auto stats = _server->GetStats();
    EXPECT_EQ(stats.maxInFlight, 5);
    EXPECT_EQ(stats.inFlight, 0);
}

// Posts directly to see the reply itself. The status 99 lies just below the accepted range, and
// the last case shows that an unknown member is refused, not ignored.
TEST_F(CdnServeTest, BadFaultIsRefusedWithItsReason) {
    httplib::Client client("127.0.0.1", _server->Port());
    const std::pair<const char*, const char*> cases[] = {
        {"not json", "fault: not a JSON object"},
        {R"({"status":500})", "fault: \"file\" (a file name) is missing"},
        {R"({"file":"a","status":99})", "fault: \"status\" must be 100..599"},
        {R"({"file":"a","wobble":1})", "fault: unknown member \"wobble\""},
    };
    for (const auto& [body, message] : cases) {
        auto res = client.Post("/_faults", body, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
        EXPECT_EQ(res->body, std::string(message) + "\n");
    }
}

}  // namespace
