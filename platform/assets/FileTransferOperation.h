#pragma once
// What the downloader and the importer share (private to platform/assets): a list of package
// files brought into the cache a few at a time, with retries, counts, and the callbacks of
// DownloaderOperation run in the manager's update pass. A subclass moves one file (one
// attempt) and reports its end through Completed, which may come between frames: the freed
// slot is refilled at once, and the end of the last file asks for a frame at once, so the
// end is reported without waiting for the frame cap.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/assets/DownloaderOperation.h"
#include "platform/assets/PackageContext.h"

namespace platform::assets {

class FileTransferOperation : public DownloaderOperation, public std::enable_shared_from_this<FileTransferOperation> {
public:
    ~FileTransferOperation() override = default;

    const std::string& PackageName() const override { return _context->name; }
    std::int32_t TotalDownloadCount() const override { return static_cast<std::int32_t>(_files.size()); }
    std::int64_t TotalDownloadBytes() const override { return _totalBytes; }
    std::int32_t CurrentDownloadCount() const override { return _doneCount; }
    std::int64_t CurrentDownloadBytes() const override;
    void BeginDownload() override;

    // The most files in flight at any moment so far (tests and benchmarks look at it).
    int MaxActive() const { return _maxActive; }

protected:
    FileTransferOperation(std::shared_ptr<PackageContext> context, std::vector<ManifestFile> files, int maxNumber,
                          int failedTryAgain);
    // Fails at the first update with `error` and no file (a package without a manifest).
    void SetSetupError(std::string error) { _setupError = std::move(error); }

    // Starts attempt `attempt` (0 first) of file `index`. Must not call Completed inside.
    virtual void StartAttempt(std::size_t index, int attempt) = 0;
    // Stops every attempt in flight without reporting it.
    virtual void CancelAll() = 0;
    // Called at the start of each update pass.
    virtual void Poll() {}

    // The end of an attempt; on success the file is in the cache under its final name.
    void Completed(std::size_t index, bool succeeded, const std::string& error);
    // The attempt's transfer is over but its file is still being checked: the slot is free,
    // the file not done yet (Completed follows).
    void Checking(std::size_t index);
    void SetActiveBytes(std::size_t index, std::int64_t bytes) { _activeBytes[index] = bytes; }

    std::shared_ptr<PackageContext> _context;
    std::vector<ManifestFile> _files;

private:
    void InternalOnStart() override;
    void InternalOnUpdate() override;
    void InternalOnAbort() override;
    void Fill();
    void Report();
    // Nothing in flight and nothing more to start: the next update pass ends the operation.
    bool Over() const;

    int _maxNumber;
    int _failedTryAgain;
    std::int64_t _totalBytes = 0;
    std::int32_t _doneCount = 0;
    std::int64_t _doneBytes = 0;
    std::vector<int> _attempts;
    std::vector<std::int64_t> _activeBytes;
    std::deque<std::size_t> _pending;
    std::set<std::size_t> _active;
    std::set<std::size_t> _checking;
    std::vector<std::size_t> _startedFiles;  // file-start callbacks due in the next pass
    int _maxActive = 0;
    bool _begun = false;
    bool _failed = false;
    std::string _failedFile;
    std::string _failedError;
    std::optional<std::string> _setupError;
    std::int32_t _reportedCount = -1;
    std::int64_t _reportedBytes = -1;
};

}  // namespace platform::assets
