/*
 * Schedules a list of files through a limited number of transfer slots, with retries, and reports
 * to the user's callbacks. An index goes from `_pending` to `_active`, optionally to `_checking`,
 * and leaves through Completed, which counts it as done, queues it again or fails the run. Fill
 * tops up the free slots after each such step, while the user's callbacks wait for
 * InternalOnUpdate. The run ends in the update pass that finds Over true.
 */
#include "platform/assets/FileTransferOperation.h"

#include <algorithm>
#include <exception>

#include "platform/assets/OperationSystem.h"
#include "platform/console/Console.h"
#include "platform/engine/Player.h"

namespace platform::assets {

namespace {

// A callback's exception must not stop the download's bookkeeping.
template <class F, class... Args>
void Call(const F& callback, const char* what, Args&&... args) {
    // Calling an empty std::function throws, and that would be logged as a failed callback.
    if (!callback) return;
    try {
        callback(std::forward<Args>(args)...);
    } catch (const std::exception& error) {
        console::Console::LogError(std::string("The downloader's ") + what + " callback failed: " + error.what());
    }
}

}  // namespace

// The two vectors take their size from the member `_files`, not from the parameter, which has been
// moved from by then; this needs `_files` to stay declared before them.
FileTransferOperation::FileTransferOperation(std::shared_ptr<PackageContext> context, std::vector<ManifestFile> files,
                                             int maxNumber, int failedTryAgain)
    : _context(std::move(context)),
      _files(std::move(files)),
      _maxNumber(std::max(1, maxNumber)),
      _failedTryAgain(std::max(0, failedTryAgain)),
      _attempts(_files.size(), 0),
      _activeBytes(_files.size(), 0) {
    for (std::size_t i = 0; i < _files.size(); ++i) {
        _totalBytes += _files[i].FileSize;
        _pending.push_back(i);
    }
}

// Finished files and files being checked count in full, those in flight by the bytes received so
// far. The sum can go down: when an attempt fails, its bytes drop out until the retry brings them
// again.
std::int64_t FileTransferOperation::CurrentDownloadBytes() const {
    std::int64_t bytes = _doneBytes;
    for (auto index : _active) bytes += _activeBytes[index];
    for (auto index : _checking) bytes += _files[index].FileSize;
    return bytes;
}

void FileTransferOperation::BeginDownload() {
    if (_begun) return;
    _begun = true;
    OperationSystem::Start(shared_from_this());
}

// With a setup error nothing is started, so the first update finds the run over and ends it.
void FileTransferOperation::InternalOnStart() {
    if (!_setupError) Fill();
}

void FileTransferOperation::Fill() {
    while (!_failed && !_pending.empty() && static_cast<int>(_active.size()) < _maxNumber &&
           _status == EOperationStatus::Processing) {
        auto index = _pending.front();
        _pending.pop_front();
        _active.insert(index);
        _activeBytes[index] = 0;
        _maxActive = std::max(_maxActive, static_cast<int>(_active.size()));
        // Only the first attempt is announced; a retry does not call the file-start callback
        // again.
        if (_attempts[index] == 0) _startedFiles.push_back(index);
        StartAttempt(index, _attempts[index]);
    }
}

// Moving the index out of `_active` lets the next transfer begin while this file is still being
// checked. With a limit of 2, two files can be in transfer while others are in `_checking`.
void FileTransferOperation::Checking(std::size_t index) {
    if (_active.erase(index) == 0) return;
    _checking.insert(index);
    Fill();
}

void FileTransferOperation::Completed(std::size_t index, bool succeeded, const std::string& error) {
    // An index in neither set is ignored, so a second report for one attempt, or one that comes
    // after an abort, does not change the counts.
    if (_active.erase(index) == 0 && _checking.erase(index) == 0) return;
    _activeBytes[index] = 0;
    if (succeeded) {
        _context->verifier.Remember(_files[index]);  // checked on its way in
        ++_doneCount;
        _doneBytes += _files[index].FileSize;
    } else if (++_attempts[index] <= _failedTryAgain) {
        _pending.push_front(index);
    } else if (!_failed) {
        _failed = true;
        _failedFile = _files[index].FileName;
        _failedError = error;
    }
    Fill();
    if (Over() && _status == EOperationStatus::Processing) engine::Player::RequestFrame();
}

// After a failure the pending files no longer matter, but transfers and checks under way must
// still end first.
bool FileTransferOperation::Over() const { return _active.empty() && _checking.empty() && (_failed || _pending.empty()); }

void FileTransferOperation::Report() {
    // The list is taken out before the callbacks run, so the loop does not walk a vector that a
    // newly started file could grow.
    for (auto index : std::exchange(_startedFiles, {}))
        Call(OnStartDownloadFileCallback, "file-start", _files[index].FileName, _files[index].FileSize);
    auto bytes = CurrentDownloadBytes();
    // The reported values begin at -1, so the first pass reports progress even when it is still
    // zero.
    if (_doneCount != _reportedCount || bytes != _reportedBytes) {
        _reportedCount = _doneCount;
        _reportedBytes = bytes;
        Call(OnDownloadProgressCallback, "progress", TotalDownloadCount(), _doneCount, _totalBytes, bytes);
    }
    // Files that are all empty have no bytes to measure by, so the share of files counts instead:
    // one of four done gives 0.25. An empty list is complete at once.
    _progress = _totalBytes > 0
                    ? static_cast<float>(static_cast<double>(bytes) / static_cast<double>(_totalBytes))
                    : (_files.empty() ? 1.0f : static_cast<float>(_doneCount) / static_cast<float>(_files.size()));
}

void FileTransferOperation::InternalOnUpdate() {
    if (_setupError) {
        _failed = true;
        _failedError = *_setupError;
    } else {
        Poll();
        Fill();
        Report();
    }
    if (!Over()) return;
    if (_failed) {
        // The callbacks run before `_status` changes, so a callback that looks at the operation
        // does not yet see it as ended.
        Call(OnDownloadErrorCallback, "error", _failedFile, _failedError);
        Call(OnDownloadOverCallback, "over", false);
        _error = _failedFile.empty() ? _failedError
                                     : "Failed to bring \"" + _failedFile + "\" into the cache: " + _failedError;
        _status = EOperationStatus::Failed;
    } else {
        Call(OnDownloadOverCallback, "over", true);
        _progress = 1.0f;
        _status = EOperationStatus::Succeeded;
    }
}

// Emptying the sets makes a late Completed or Checking return at its first line.
void FileTransferOperation::InternalOnAbort() {
    CancelAll();
    _active.clear();
    _checking.clear();
    _pending.clear();
}

}  // namespace platform::assets
