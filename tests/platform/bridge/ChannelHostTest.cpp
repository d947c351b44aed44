#include "platform/bridge/ChannelHost.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/bridge/Bridge.h"
#include "platform/bridge/ChannelMessages.h"
#include "platform/console/Console.h"
#include "platform/errors/Exceptions.h"

using platform::console::ConsoleCapture;
using platform::console::LogLevel;

namespace {

using namespace platform::bridge;
using platform::console::ConsoleCapture;
using platform::console::LogLevel;

// Stands in for the player's main thread: calls posted from the reader wait here until the
// test runs them.
class MainThread {
public:
    AndroidHost::Poster Poster() {
        return [this](std::function<void()> call) {
            {
                std::lock_guard lock(_mutex);
                _queue.push_back(std::move(call));
            }
            _ready.notify_all();
        };
    }

    // Runs posted calls until `count` have run. The wait is only a guard against a hang.
    bool Run(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            std::function<void()> call;
            {
                std::unique_lock lock(_mutex);
                if (!_ready.wait_for(lock, std::chrono::seconds(30), [&] { return !_queue.empty(); })) return false;
                call = std::move(_queue.front());
                _queue.pop_front();
            }
            call();
        }
        return true;
    }

    std::size_t Pending() {
        std::lock_guard lock(_mutex);
        return _queue.size();
    }

private:
    std::mutex _mutex;
    std::condition_variable _ready;
    std::deque<std::function<void()>> _queue;
};

struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    void CloseRead() {
        if (read >= 0) ::close(read);
        read = -1;
    }
    void CloseWrite() {
        if (write >= 0) ::close(write);
        write = -1;
    }
};

class ChannelHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GE(toLauncher.read, 0);
        ASSERT_GE(fromLauncher.read, 0);
    }

    std::shared_ptr<ChannelHost> Open(std::size_t maxLineBytes = LineReader::kDefaultMaxLineBytes) {
        auto host = std::make_shared<ChannelHost>(toLauncher.read, fromLauncher.write, main.Poster(), maxLineBytes);
        host->SetDispatcher([this](const std::string& object, const std::string& method, const std::string& arg) {
            delivered.push_back({object, method, arg});
            deliveredOn.push_back(std::this_thread::get_id());
        });
        return host;
    }

    void HostWrites(const std::string& bytes) {
        ASSERT_EQ(::write(toLauncher.write, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    std::string HostReadsLine() {
        std::string line;
        char c;
        while (::read(fromLauncher.read, &c, 1) == 1) {
            line.push_back(c);
            if (c == '\n') break;
        }
        return line;
    }

    // Declared before the host, so that it outlives the reader.
    MainThread main;
    Pipe toLauncher;
    Pipe fromLauncher;
    std::vector<InboundCall> delivered;
    std::vector<std::thread::id> deliveredOn;
};

TEST_F(ChannelHostTest, OutboundCallIsOneLine) {
    auto host = Open();
    ScopedHost installed(host);
    const std::string envelope = R"({"Index":"-1","API":"app.api.modBaseInfo","Data":""})";
    Bridge::CallActivity("unity_call_native", envelope);
    Bridge::CallActivity("unity_call_native", "第二");
    EXPECT_EQ(
        HostReadsLine(),
        "{\"method\":\"unity_call_native\",\"arg\":\"{\\\"Index\\\":\\\"-1\\\",\\\"API\\\":\\\"app.api.modBaseInfo\\\","
        "\\\"Data\\\":\\\"\\\"}\"}\n");
    EXPECT_EQ(HostReadsLine(), "{\"method\":\"unity_call_native\",\"arg\":\"第二\"}\n");
}

TEST_F(ChannelHostTest, OtherMethodsAndInvalidTextsFail) {
    auto host = Open();
    ScopedHost installed(host);
    EXPECT_EQ(Bridge::TryCallActivity("other", "x"), HostFailure::NoSuchMethod);
    EXPECT_EQ(Bridge::TryCallActivity("unity_call_native", "\xff"), HostFailure::CallFailed);
    // Neither wrote anything nor closed the channel.
    EXPECT_EQ(Bridge::TryCallActivity("unity_call_native", "ok"), std::nullopt);
    EXPECT_EQ(HostReadsLine(), "{\"method\":\"unity_call_native\",\"arg\":\"ok\"}\n");
}

TEST_F(ChannelHostTest, InboundCallsArriveInOrderOnTheMainThread) {
    auto host = Open();
    const std::string first = WriteInboundLine({"Boot", "NativeMessage", R"({"Index":"-1"})"});
    const std::string second = WriteInboundLine({"Other", "Method", "二"});
    // Cut in the middle of a line and of a UTF-8 character.
    const std::string stream = first + "\r\n" + second + "\n";
    const auto cut = first.size() + 2 + second.size() - 2;
    HostWrites(stream.substr(0, 10));
    HostWrites(stream.substr(10, cut - 10));
    HostWrites(stream.substr(cut));

    ASSERT_TRUE(main.Run(2));
    EXPECT_EQ(delivered,
              (std::vector<InboundCall>{{"Boot", "NativeMessage", R"({"Index":"-1"})"}, {"Other", "Method", "二"}}));
    for (auto id : deliveredOn) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(ChannelHostTest, NothingIsDeliveredBeforeTheMainThreadRunsIt) {
    auto host = Open();
    HostWrites(WriteInboundLine({"Boot", "NativeMessage", "a"}) + "\n");
    toLauncher.CloseWrite();
    while (host->InboundOpen()) std::this_thread::yield();
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(main.Pending(), 1u);
    ASSERT_TRUE(main.Run(1));
    EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(ChannelHostTest, BadLinesAreDroppedWithAnErrorAndReadingGoesOn) {
    ConsoleCapture console;
    auto host = Open(/*maxLineBytes*/ 200);
    HostWrites("not json\n");
    HostWrites(R"({"object":"Boot","method":"NativeMessage"})"
               "\n");
    HostWrites(R"({"object":"Boot","method":"NativeMessage","arg":7})"
               "\n");
    HostWrites("\n   \n");  // blank lines: nothing at all
    HostWrites(WriteInboundLine({"Boot", "NativeMessage", std::string(300, 'x')}) + "\n");
    HostWrites(WriteInboundLine({"Boot", "NativeMessage", "after"}) + "\n");

    ASSERT_TRUE(main.Run(5));
    EXPECT_EQ(console.Messages(LogLevel::Error),
              (std::vector<std::string>{
                  "Host channel: dropped a malformed line: not JSON (Invalid value. at offset 1)",
                  "Host channel: dropped a malformed line: no member \"arg\"",
                  "Host channel: dropped a malformed line: member \"arg\" is not a string",
                  "Host channel: dropped a line longer than 200 bytes",
              }));
    EXPECT_EQ(delivered, (std::vector<InboundCall>{{"Boot", "NativeMessage", "after"}}));
    EXPECT_EQ(main.Pending(), 0u);
}

TEST_F(ChannelHostTest, LinesUpToOneMebibyteAreTaken) {
    ConsoleCapture console;
    auto host = Open();
    const std::string frame = WriteInboundLine({"Boot", "NativeMessage", ""});
    const std::size_t fill = LineReader::kDefaultMaxLineBytes - frame.size();
    const std::string atBound = WriteInboundLine({"Boot", "NativeMessage", std::string(fill, 'a')});
    const std::string pastBound = WriteInboundLine({"Boot", "NativeMessage", std::string(fill + 1, 'b')});
    ASSERT_EQ(atBound.size(), LineReader::kDefaultMaxLineBytes);
    // The host's writes block on the pipe until the reader takes them.
    std::thread writer([&] { HostWrites(atBound + "\n" + pastBound + "\n"); });
    ASSERT_TRUE(main.Run(2));
    writer.join();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].arg.size(), fill);
    EXPECT_EQ(console.Messages(LogLevel::Error),
              std::vector<std::string>{"Host channel: dropped a line longer than 1048576 bytes"});
}

TEST_F(ChannelHostTest, ABrokenPipeClosesTheChannelForLaterCalls) {
    auto host = Open();
    ScopedHost installed(host);
    fromLauncher.CloseRead();  // the host has gone
    EXPECT_TRUE(host->OutboundOpen());
    try {
        Bridge::CallActivity("unity_call_native", "lost");
        FAIL() << "no exception";
    } catch (const HostCallException& e) {
        EXPECT_EQ(e.Failure(), HostFailure::CallFailed);
        EXPECT_STREQ(e.what(), "The host channel closed: Broken pipe");
    }
    EXPECT_FALSE(host->OutboundOpen());
    EXPECT_EQ(host->CurrentActivity(), nullptr);
    EXPECT_EQ(Bridge::TryCallActivity("unity_call_native", "later"), HostFailure::NoCurrentActivity);
}

TEST_F(ChannelHostTest, EndOfInputEndsOnlyInboundCalls) {
    auto host = Open();
    ScopedHost installed(host);
    HostWrites(WriteInboundLine({"Boot", "NativeMessage", "last"}));  // no line ending before the end
    toLauncher.CloseWrite();
    ASSERT_TRUE(main.Run(1));
    EXPECT_EQ(delivered, (std::vector<InboundCall>{{"Boot", "NativeMessage", "last"}}));
    while (host->InboundOpen()) std::this_thread::yield();
    EXPECT_EQ(Bridge::TryCallActivity("unity_call_native", "still"), std::nullopt);
    EXPECT_EQ(HostReadsLine(), "{\"method\":\"unity_call_native\",\"arg\":\"still\"}\n");
}

TEST_F(ChannelHostTest, CallsPostedBeforeTheHostWentStillReachTheReceiver) {
    {
        auto host = Open();
        HostWrites(WriteInboundLine({"Boot", "NativeMessage", "a"}) + "\n");
        toLauncher.CloseWrite();
        while (host->InboundOpen()) std::this_thread::yield();
    }
    ASSERT_TRUE(main.Run(1));
    EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(ChannelHostTest, NeedsAPoster) {
    EXPECT_THROW(ChannelHost(toLauncher.read, fromLauncher.write, nullptr), platform::ArgumentException);
}

}  // namespace
