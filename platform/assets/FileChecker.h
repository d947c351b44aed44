#pragma once
// Checks downloaded files against size and CRC32 on worker threads (private to
// platform/assets), so the frame loop's thread only moves bytes from sockets to files.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::assets {

class FileChecker {
public:
    struct Result {
        std::size_t index = 0;
        bool ok = false;
        std::string error;
    };
    // `onResult` runs on the worker thread after each result is ready to Take, outside the
    // checker's lock: it tells the owner's thread to come and take it.
    FileChecker(unsigned threads, std::function<void()> onResult);
    // Drops the checks not yet begun and waits for the ones under way.
    ~FileChecker();
    FileChecker(const FileChecker&) = delete;
    FileChecker& operator=(const FileChecker&) = delete;

    void Check(std::size_t index, std::filesystem::path path, std::int64_t size, std::string crc);
    // The checks finished since the last call.
    std::vector<Result> Take();

private:
    struct Job {
        std::size_t index;
        std::filesystem::path path;
        std::int64_t size;
        std::string crc;
    };
    void Work();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    std::vector<Result> _results;
    std::function<void()> _onResult;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

}  // namespace platform::assets
