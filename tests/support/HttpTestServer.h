#pragma once
// One cdn-serve for the HTTP tests of a suite, over a folder of known files.
#include "platform/http/TransferDriver.h"
#include "tests/support/CdnServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace httptest {

class ServerSuite : public testing::Test {
protected:
    static void SetUpTestSuite() {
        Folder() = std::make_unique<testsupport::TempDir>();
        testsupport::WriteFile(*Folder() / "hello.txt", "hello, world");
        for (int i = 0; i < 32; ++i)
            testsupport::WriteFile(*Folder() / ("f" + std::to_string(i) + ".bin"),
                                   testsupport::PatternBytes(20000 + i, i));
        testsupport::WriteFile(*Folder() / "big.bin", testsupport::PatternBytes(3 * 1024 * 1024, 99));
        Server() = std::make_unique<testsupport::CdnServer>(Folder()->Path());
    }
    static void TearDownTestSuite() {
        Server().reset();
        Folder().reset();
    }
    void SetUp() override {
        Server()->ClearFaults();
        // Stalls of an earlier test may still hold the server after their client has gone.
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Server()->GetStats().inFlight > 0 && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Server()->ResetStats();
    }

    static std::unique_ptr<testsupport::TempDir>& Folder() {
        static std::unique_ptr<testsupport::TempDir> folder;
        return folder;
    }
    static std::unique_ptr<testsupport::CdnServer>& Server() {
        static std::unique_ptr<testsupport::CdnServer> server;
        return server;
    }
    static std::string Url(const std::string& file) { return Server()->Url(file); }

    // Drives the transfers until `done`; the limit only keeps a broken build from hanging.
    static void DriveUntil(const std::function<bool()>& done) {
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < limit)
            platform::http::TransferDriver::Instance().Wait(std::chrono::milliseconds(50));
    }
};

}  // namespace httptest
