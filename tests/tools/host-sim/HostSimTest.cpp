// host-sim against a launcher stand-in: what it answers, what it reports, its exit code.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bridge/ChannelMessages.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::bridge;

// Data is itself JSON held in a JSON string, so callers pass it already escaped: {\"step\":6} with
// its backslashes becomes "Data":"{\"step\":6}".
std::string Envelope(const std::string& api, const std::string& data) {
    // The launcher's envelope; its texts here need no escaping beyond what the callers wrote.
    return R"({"Index":"-1","API":")" + api + R"(","Data":")" + data + R"("})";
}

std::vector<std::string> ReadLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct SimRun {
    // Stays -1 when the command could not be started or did not end by exiting.
    int exitCode = -1;
    std::vector<std::string> report;    // host-sim's standard output
    // Each entry is the object, the method and the argument, joined by single spaces.
    std::vector<std::string> received;  // what the launcher stand-in got, as inbound calls
};

class HostSimTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so that tests run in parallel do not share files. Anything
        // left by an interrupted run is removed first.
        dir = fs::path(::testing::TempDir()) /
              ("host-sim-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // `dialog`: the stand-in waits for an answer to each line before it sends the next, as the
    // launcher waits for its answers; otherwise it sends everything, then reads.
    SimRun Start(const std::string& options, const std::vector<std::string>& sends, int launcherExit,
                 bool dialog = false) {
        {
            std::ofstream out(dir / "sends");
            for (const auto& line : sends) out << line << "\n";
        }
        // Everything after "--" is the launcher's command line: the script, its mode, the file to
        // send, the file to record into and the exit code. Paths are quoted for the shell, while
        // options goes in bare so that it splits into separate arguments. Standard error goes to a
        // file, because the pipe carries standard output alone.
        const std::string command = "'" AOT_BINARY_DIR "/tools/host-sim' " + options +
                                    " -- /bin/sh '" AOT_TEST_FIXTURES "/bridge/fake-launcher.sh' " +
                                    (dialog ? "dialog" : "batch") + " '" + (dir / "sends").string() + "' '" +
                                    (dir / "received").string() + "' " + std::to_string(launcherExit) + " 2>'" +
                                    (dir / "stderr").string() + "'";
        SimRun run;
        std::FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return run;
        std::string out;
        char buffer[4096];
        // Reads to the end before pclose; a report larger than the pipe's buffer would otherwise
        // leave the writer blocked.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        int status = ::pclose(pipe);
        // pclose returns a wait status, not an exit code: a launcher that exits with 7 shows up as
        // 7 only after WEXITSTATUS.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) run.report.push_back(line);
        // Read after pclose, when the run is over. A line that does not parse fails the test, but
        // the others are still collected, so the comparison shows the rest.
        for (const auto& line : ReadLines(dir / "received")) {
            std::string error;
            auto call = ReadInboundLine(line, error);
            EXPECT_TRUE(call) << line << ": " << error;
            if (call) run.received.push_back(call->object + " " + call->method + " " + call->arg);
        }
        return run;
    }

    std::string Stderr() {
        std::ifstream in(dir / "stderr");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir;
};

const std::string kRemoteVersion = Envelope("app.api.remote.version", "");
const std::string kBaseInfo = Envelope("app.api.modBaseInfo", "");
// The step in the data decides the answer. With automatic confirmation, step 3 is confirmed and
// steps 1, 6 and 7 get a retry, while steps 4 and 5 and the log message get no reply.
const std::string kFound =
    Envelope("app.api.download.status", R"({\"step\":3,\"msg\":\"\",\"TotalCount\":12,\"totalSizeMB\":\"35.2\"})");
const std::string kProgress = Envelope("app.api.download.status", R"({\"step\":4,\"msg\":\"\"})");
const std::string kInitFailed = Envelope("app.api.download.status", R"({\"step\":1,\"msg\":\"x\"})");
const std::string kManifestFailed = Envelope("app.api.download.status", R"({\"step\":6})");
const std::string kDownloadFailed = Envelope("app.api.download.status", R"({\"step\":7})");
const std::string kVersionFailed = Envelope("app.api.download.status", R"({\"step\":5})");
const std::string kLog = Envelope("app.sys.kibana.log", R"({\"sno\":\"2_3\"})");

// Wraps an envelope as the launcher's call of unity_call_native, the form in which it travels on
// one line.
std::string Line(const std::string& envelope) { return WriteOutboundLine({"unity_call_native", envelope}); }

// Repeats the step but none of the other values: kFound announces a TotalCount of 12, and the
// reply carries 0.
const std::string kConfirmReply =
    R"({"Index":"-1","API":"app.api.download.status","Result":"{\"step\":3,\"msg\":\"\",\"TotalCount\":0,\"totalSizeMB\":\"\",\"CurrentDownloadCount\":0,\"TotalDownloadCount\":0,\"currentSizeMB\":\"\",\"init\":false}"})";

// The same shape as kConfirmReply with another step; Retry(3) would give the identical text. A
// change in the reply's members therefore has to be made in both.
std::string Retry(int step) {
    return R"({"Index":"-1","API":"app.api.download.status","Result":"{\"step\":)" + std::to_string(step) +
           R"(,\"msg\":\"\",\"TotalCount\":0,\"totalSizeMB\":\"\",\"CurrentDownloadCount\":0,\"TotalDownloadCount\":0,\"currentSizeMB\":\"\",\"init\":false}"})";
}

// Nine messages go out and six replies come back, in the order of the messages they answer. The
// launcher's exit code 7 must come through as host-sim's own.
TEST_F(HostSimTest, AnswersConfirmsRetriesAndPassesTheExitCodeOn) {
    // The options show up in the replies: --release turns isRelease to true, and --predownload
    // fills localBaseResDir while localBundlesDir stays empty.
    auto run = Start("--app-version 2.0.1 --release --package-version v7 --predownload /data/pre --confirm auto",
                     {Line(kRemoteVersion), Line(kBaseInfo), Line(kFound), Line(kProgress), Line(kInitFailed),
                      Line(kManifestFailed), Line(kDownloadFailed), Line(kVersionFailed), Line(kLog)},
                     7);
    EXPECT_EQ(run.exitCode, 7);
    EXPECT_EQ(
        run.received,
        (std::vector<std::string>{
            "Boot NativeMessage "
            R"({"Index":"-1","API":"app.api.remote.version","Result":"{\"appVersion\":\"2.0.1\",\"isRelease\":true}"})",
            "Boot NativeMessage "
            R"({"Index":"-1","API":"app.api.modBaseInfo","Result":"{\"packageVersion\":\"v7\",\"localBaseResDir\":\"/data/pre\",\"localBundlesDir\":\"\"}"})",
            "Boot NativeMessage " + kConfirmReply,
            "Boot NativeMessage " + Retry(1),
            "Boot NativeMessage " + Retry(6),
            "Boot NativeMessage " + Retry(7),
        }));
    // Every message received is reported, each answer after the message it answers.
    std::vector<std::string> received;
    // rfind with position 0 tests for a prefix. "host <- " is eight characters long, so substr(8)
    // leaves the bare envelope.
    for (const auto& line : run.report)
        if (line.rfind("host <- ", 0) == 0) received.push_back(line.substr(8));
    EXPECT_EQ(received, (std::vector<std::string>{kRemoteVersion, kBaseInfo, kFound, kProgress, kInitFailed,
                                                  kManifestFailed, kDownloadFailed, kVersionFailed, kLog}));
    // Guards the indexing below, since a short report would otherwise be read past its end.
    ASSERT_GE(run.report.size(), 3u);
    EXPECT_EQ(run.report[0], "host <- " + kRemoteVersion);
    // The second line of the report is the answer to the first message, which shows that answers
    // are logged between messages and not gathered at the end.
    EXPECT_EQ(run.report[1].rfind("host -> {\"Index\":\"-1\",\"API\":\"app.api.remote.version\"", 0), 0u);
}

TEST_F(HostSimTest, AnswersWhileTheLauncherWaits) {
    auto run = Start("--package-version 3", {Line(kRemoteVersion), Line(kBaseInfo), Line(kFound)}, 5, /*dialog*/ true);
    EXPECT_EQ(run.exitCode, 5);
    ASSERT_EQ(run.received.size(), 3u);
    EXPECT_EQ(run.received[2], "Boot NativeMessage " + kConfirmReply);
    // The launcher's standard error is ours.
    EXPECT_NE(Stderr().find("fake launcher starts"), std::string::npos);
}

// Neither the found update nor the failed download gets a reply here, yet the base info request
// sent after them is still answered. The replies also show the defaults, version 1.0.0, no release
// and empty folders, and the object name given by --object in place of Boot.
TEST_F(HostSimTest, DefaultsAndNeverConfirming) {
    auto run = Start("--confirm never --object Loader",
                     {Line(kRemoteVersion), Line(kFound), Line(kDownloadFailed), Line(kBaseInfo)}, 0);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(
        run.received,
        (std::vector<std::string>{
            "Loader NativeMessage "
            R"({"Index":"-1","API":"app.api.remote.version","Result":"{\"appVersion\":\"1.0.0\",\"isRelease\":false}"})",
            "Loader NativeMessage "
            R"({"Index":"-1","API":"app.api.modBaseInfo","Result":"{\"packageVersion\":\"\",\"localBaseResDir\":\"\",\"localBundlesDir\":\"\"}"})",
        }));
}

// Three different failures: a line that is not JSON, a well-formed call of an unknown method, and
// a proper call whose envelope is broken. Each has its own message, and the one reply to the
// fourth line shows that reading goes on after them.
TEST_F(HostSimTest, BadLinesFromTheLauncherAreReportedAndSkipped) {
    auto run = Start("", {"not json", R"({"method":"other","arg":""})", Line("{broken"), Line(kRemoteVersion)}, 3);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.received.size(), 1u);
    const auto err = Stderr();
    EXPECT_NE(err.find("host-sim: dropped a malformed line from the launcher: not JSON"), std::string::npos) << err;
    EXPECT_NE(err.find("host-sim: the launcher called an unknown method other"), std::string::npos) << err;
    EXPECT_NE(err.find("host-sim: cannot read the launcher's message: not JSON"), std::string::npos) << err;
}

TEST_F(HostSimTest, ALauncherThatCannotStart) {
    const std::string command = "'" AOT_BINARY_DIR "/tools/host-sim' -- '" + (dir / "missing").string() + "' 2>'" +
                                (dir / "stderr").string() + "'";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // 2 is host-sim's own code here, as there is no launcher whose exit code it could pass on.
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(Stderr().find("cannot start"), std::string::npos) << Stderr();
}

}  // namespace
