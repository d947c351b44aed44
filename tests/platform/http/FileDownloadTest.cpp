/*
 * Downloads files from a local HTTP server to a temporary folder and compares what arrives with
 * what the server holds. The server can be told to stall, cut, corrupt or refuse a file, which
 * produces the failures on demand. A test starts a download and then drives the transfers until it
 * is done, because completion callbacks are delivered from the driver's passes and not from Start.
 * Failed or abandoned downloads are checked to leave no target file, and the last test chains
 * downloads through their completion callbacks.
 */
#include "platform/http/FileDownload.h"

#include "platform/http/TransferDriver.h"
#include "tests/support/HttpTestServer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

using platform::http::FileDownload;
using platform::http::FileDownloadOptions;
using platform::http::Result;
using platform::http::TransferDriver;

namespace {

// Computes the checksum in one go over the whole content, as a reference for the value the
// download reports. The inner crc32 call with Z_NULL yields zlib's starting value.
std::uint32_t Crc(const std::string& bytes) {
    return static_cast<std::uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

class FileDownloadTest : public httptest::ServerSuite {
protected:
    testsupport::TempDir _target;

    // Returns once the download is done, whatever its result. The caller's pointer keeps the
    // object alive, so its result, error and path can still be read.
    std::shared_ptr<FileDownload> Download(const std::string& file, std::chrono::milliseconds stall = {}) {
        FileDownloadOptions options;
        options.url = Url(file);
        options.path = _target / (file + ".tmp");
        options.stallTimeout = stall;
        auto download = FileDownload::Start(std::move(options));
        DriveUntil([&] { return download->IsDone(); });
        return download;
    }
};

TEST_F(FileDownloadTest, WritesTheFileWithSizeCrcAndProgress) {
    std::vector<std::int64_t> progress;
    bool completed = false;
    FileDownloadOptions options;
    options.url = Url("big.bin");
    options.path = _target / "big.bin.tmp";
    options.onProgress = [&](FileDownload&, std::int64_t bytes) { progress.push_back(bytes); };
    options.onComplete = [&](FileDownload& done) {
        completed = true;
        // The result is already final when the completion callback runs.
        EXPECT_EQ(done.GetResult(), Result::Success);
    };
    auto download = FileDownload::Start(std::move(options));
    DriveUntil([&] { return download->IsDone(); });

    auto expected = testsupport::ReadFile(*Folder() / "big.bin");
    EXPECT_TRUE(completed);
    EXPECT_EQ(download->GetResult(), Result::Success);
    EXPECT_EQ(download->BytesReceived(), static_cast<std::int64_t>(expected.size()));
    EXPECT_EQ(download->Crc32(), Crc(expected));
    EXPECT_EQ(testsupport::ReadFile(_target / "big.bin.tmp"), expected);
    // This has to be an ASSERT, since back() on an empty vector below would be undefined.
    ASSERT_FALSE(progress.empty());
    // The callback gets the running total and not the size of each piece, so the values never fall
    // and the last one equals the file size.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), static_cast<std::int64_t>(expected.size()));
}

// An empty fault leaves the server's behaviour alone, as for "NotFound", where the missing file is
// failure enough. The errorPart needs only to occur somewhere in the message.
struct FailureCase {
    const char* name;
    const char* file;
    const char* fault;
    Result result;
    const char* errorPart;
};

class FileDownloadFailureTest : public FileDownloadTest, public testing::WithParamInterface<FailureCase> {};

// Every failure leaves no file behind, so nothing partial can be renamed into a cache.
TEST_P(FileDownloadFailureTest, FailsAndRemovesItsFile) {
    const auto& param = GetParam();
    if (*param.fault) Server()->SetFault(param.file, param.fault);
    // The limit of 1000 ms must stay below the 4000 ms stalls in the table, or the server would
    // resume before the download gives up. The expected text "No data received for 1000 ms" also
    // depends on this number.
    auto download = Download(param.file, std::chrono::milliseconds(1000));
    EXPECT_EQ(download->GetResult(), param.result) << download->Error();
    EXPECT_NE(download->Error().find(param.errorPart), std::string::npos) << download->Error();
    EXPECT_FALSE(std::filesystem::exists(download->Path()));
}

// The body faults strike at different points: "StallMidBody" after 100000 bytes and "CutBody"
// after 70000, so a part of the file has already arrived, while "StallBeforeBody" sets no such
// offset. The names become test name suffixes and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Faults, FileDownloadFailureTest,
    testing::Values(FailureCase{"NotFound", "nothing.bin", "", Result::ProtocolError, "HTTP/1.1 404 Not Found"},
                    FailureCase{"ServerError", "f2.bin", R"("status":500)", Result::ProtocolError, "500"},
                    FailureCase{"StallMidBody", "big.bin", R"("stallMs":4000,"stallAfter":100000)",
                                Result::ConnectionError, "No data received for 1000 ms"},
                    FailureCase{"StallBeforeBody", "f3.bin", R"("stallMs":4000)", Result::ConnectionError,
                                "No data received"},
                    FailureCase{"CutBody", "big.bin", R"("cutAfter":70000)", Result::ConnectionError, "remaining"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileDownloadTest, WrongBytesArriveWithTheirOwnCrc) {
    Server()->SetFault("f4.bin", R"("corrupt":true)");
    auto download = Download("f4.bin");
    auto expected = testsupport::ReadFile(*Folder() / "f4.bin");
    // Corruption does not fail the download: the size is right and the result is Success. Only the
    // checksum tells the caller, and it describes the bytes written to disk, not the ones
    // expected.
    EXPECT_EQ(download->GetResult(), Result::Success);
    EXPECT_EQ(download->BytesReceived(), static_cast<std::int64_t>(expected.size()));
    EXPECT_NE(download->Crc32(), Crc(expected));
    EXPECT_EQ(download->Crc32(), Crc(testsupport::ReadFile(download->Path())));
}

TEST_F(FileDownloadTest, LongerBodyThanExpectedStopsAtOnce) {
    FileDownloadOptions options;
    options.url = Url("big.bin");
    options.path = _target / "big.tmp";
    // The file is far longer than 1000 bytes, so the limit is crossed during the transfer, and the
    // error message must name it.
    options.maxBytes = 1000;
    auto download = FileDownload::Start(std::move(options));
    DriveUntil([&] { return download->IsDone(); });
    EXPECT_EQ(download->GetResult(), Result::DataProcessingError);
    EXPECT_NE(download->Error().find("1000"), std::string::npos) << download->Error();
    EXPECT_FALSE(std::filesystem::exists(_target / "big.tmp"));
}

TEST_F(FileDownloadTest, UnwritableTargetFailsInTheNextPassNotInsideStart) {
    bool completed = false;
    FileDownloadOptions options;
    options.url = Url("hello.txt");
    options.path = _target / "no-such-folder" / "x.tmp";
    options.onComplete = [&](FileDownload&) { completed = true; };
    auto download = FileDownload::Start(std::move(options));
    // The result is set as soon as Start returns, but the callback waits for the next Perform. A
    // caller thus holds the returned pointer before its callback can run.
    EXPECT_FALSE(completed);
    EXPECT_EQ(download->GetResult(), Result::DataProcessingError);
    TransferDriver::Instance().Perform();
    EXPECT_TRUE(completed);
    EXPECT_NE(download->Error().find("Cannot write"), std::string::npos);
}

TEST_F(FileDownloadTest, DestroyedInFlightRemovesItsFile) {
    // Holding the body for 3000 ms after 100000 bytes keeps the transfer in flight while the test
    // looks at the partial file and drops the download.
    Server()->SetFault("big.bin", R"("stallMs":3000,"stallAfter":100000)");
    FileDownloadOptions options;
    options.url = Url("big.bin");
    options.path = _target / "big.tmp";
    auto download = FileDownload::Start(std::move(options));
    DriveUntil([&] { return download->BytesReceived() >= 100000; });
    EXPECT_TRUE(std::filesystem::exists(_target / "big.tmp"));
    // This was the last reference, so the driver does not keep a download alive: destruction ends
    // the transfer and deletes the file.
    download.reset();
    EXPECT_FALSE(std::filesystem::exists(_target / "big.tmp"));
    EXPECT_EQ(TransferDriver::Instance().ActiveTransfers(), 0u);
}

// A pool of slots refilled from the completion callbacks, as the downloader does: never more
// transfers at once than slots, and every file arrives.
TEST_F(FileDownloadTest, CompletionRefillsSlotsInsideTheWait) {
    constexpr int kSlots = 3;
    std::deque<std::string> queue;
    for (int i = 0; i < 24; ++i) queue.push_back("f" + std::to_string(i) + ".bin");
    std::set<std::shared_ptr<FileDownload>> running;
    std::vector<std::string> done;
    int maxRunning = 0;
    // A named std::function, because the completion callback has to call it again. The callbacks
    // hold references to these locals, so the downloads must finish before the test returns.
    std::function<void()> refill = [&] {
        while (static_cast<int>(running.size()) < kSlots && !queue.empty()) {
            std::string file = queue.front();
            queue.pop_front();
            FileDownloadOptions options;
            options.url = Url(file);
            options.path = _target / file;
            // The file name is captured by copy, since the local variable ends with each turn of
            // the loop.
            options.onComplete = [&, file](FileDownload& finished) {
                EXPECT_EQ(finished.GetResult(), Result::Success) << finished.Error();
                done.push_back(file);
                // The callback receives a plain reference while the set holds shared pointers, so
                // the entry is found by comparing addresses.
                for (auto it = running.begin(); it != running.end(); ++it)
                    if (it->get() == &finished) {
                        running.erase(it);  // destroys the finished download inside its callback
                        break;
                    }
                // The slot must be freed first: with 3 running, the erase leaves 2, so the loop
                // starts exactly one more. Calling refill before the erase would find the pool
                // full and start nothing.
                refill();
            };
            // Relies on completion not running inside Start. Otherwise the callback would look for
            // its download before it was inserted, and the entry would stay in the set.
            running.insert(FileDownload::Start(std::move(options)));
            maxRunning = std::max(maxRunning, static_cast<int>(running.size()));
        }
    };
    refill();
    // An empty queue alone is not enough, since the last downloads are still running when the
    // final name is taken.
    DriveUntil([&] { return running.empty() && queue.empty(); });
    EXPECT_EQ(done.size(), 24u);
    EXPECT_LE(maxRunning, kSlots);
    // The server's own count of overlapping requests confirms the limit independently of the
    // test's bookkeeping.
    EXPECT_LE(Server()->GetStats().maxInFlight, kSlots);
    for (const auto& file : done)
        EXPECT_EQ(testsupport::ReadFile(_target / file), testsupport::ReadFile(*Folder() / file));
}

}  // namespace
