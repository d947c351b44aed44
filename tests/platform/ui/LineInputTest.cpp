#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/LineInput.h"
#include "tests/support/Pipe.h"

namespace uitest {
namespace {

using platform::ui::LineInput;
using ::testing::ElementsAre;

class Collected {
public:
    LineInput::OnLine Sink() {
        return [this](std::string line) {
            std::lock_guard lock(_mutex);
            _lines.push_back(std::move(line));
        };
    }
    // The lines once `count` have arrived (or what arrived within a generous bound).
    std::vector<std::string> Wait(std::size_t count) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            {
                std::lock_guard lock(_mutex);
                if (_lines.size() >= count || std::chrono::steady_clock::now() > deadline) return _lines;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

private:
    std::mutex _mutex;
    std::vector<std::string> _lines;
};

TEST(LineInputTest, SplitsLinesAndKeepsALastLineWithoutItsLineFeed) {
    testsupport::Pipe pipe;
    Collected lines;
    LineInput input(pipe.ReadFd(), lines.Sink());
    pipe.Write("first\r\n\nsec");
    pipe.Write("ond\nlast");
    pipe.CloseWrite();
    EXPECT_THAT(lines.Wait(4), ElementsAre("first", "", "second", "last"));
}

TEST(LineInputTest, CutsOverlongLinesButStillCountsThemOnce) {
    testsupport::Pipe pipe;
    Collected lines;
    LineInput input(pipe.ReadFd(), lines.Sink());
    std::thread writer([&] {
        pipe.Write(std::string(LineInput::kMaxLine + 5000, 'x') + "\nnext\n");
        pipe.CloseWrite();
    });
    auto got = lines.Wait(2);
    writer.join();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::string(LineInput::kMaxLine, 'x'));
    EXPECT_EQ(got[1], "next");
}

TEST(LineInputTest, DestroyingTheReaderWhileItWaitsReturns) {
    testsupport::Pipe pipe;
    Collected lines;
    {
        LineInput input(pipe.ReadFd(), lines.Sink());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // let it block in its wait
    }
    pipe.Write("after\n");  // nobody reads any more; the descriptor is still the caller's
    EXPECT_TRUE(lines.Wait(0).empty());
}

}  // namespace
}  // namespace uitest
