/*
 * Runs file checks on a pool of threads that share one job queue and one result list under the
 * same mutex. Check queues a job and wakes a worker, Work reads the file with the lock released
 * and stores the outcome, and Take hands over what has gathered. Results come in the order the
 * checks finish, so the index tells the owner which file each belongs to.
 */
#include "platform/assets/FileChecker.h"

#include "platform/assets/Crc32.h"

#include <algorithm>
#include <utility>

namespace platform::assets {

FileChecker::FileChecker(unsigned threads, std::function<void()> onResult) : _onResult(std::move(onResult)) {
    // At least one worker, since with none the queued jobs would never run.
    for (unsigned i = 0; i < std::max(1u, threads); ++i) _threads.emplace_back([this] { Work(); });
}

FileChecker::~FileChecker() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        _jobs.clear();
    }
    _wake.notify_all();
    // A worker in the middle of a file still stores its result and calls `_onResult`, so whatever
    // that callback uses must live until this join returns.
    for (auto& thread : _threads) thread.join();
}

void FileChecker::Check(std::size_t index, std::filesystem::path path, std::int64_t size, std::string crc) {
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back({index, std::move(path), size, std::move(crc)});
    }
    _wake.notify_one();
}

std::vector<FileChecker::Result> FileChecker::Take() {
    std::lock_guard lock(_mutex);
    return std::exchange(_results, {});
}

void FileChecker::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [&] { return _stopping || !_jobs.empty(); });
            if (_stopping) return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        Result result{job.index, false, {}};
        auto check = CheckFile(job.path);
        // The CRC is compared as text, so an expected value in upper case does not match.
        if (!check)
            result.error = "Cannot read " + job.path.string();
        else if (check->size != job.size)
            result.error = std::to_string(check->size) + " bytes, expected " + std::to_string(job.size);
        else if (Crc32Text(check->crc) != job.crc)
            result.error = "CRC32 " + Crc32Text(check->crc) + ", expected " + job.crc;
        else
            result.ok = true;
        {
            std::lock_guard lock(_mutex);
            _results.push_back(std::move(result));
        }
        if (_onResult) _onResult();
    }
}

}  // namespace platform::assets
