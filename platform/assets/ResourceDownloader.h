#pragma once
// The downloader (private to platform/assets): every file of the active manifest that is
// neither cached nor built in, fetched from the CDN into a temporary file, checked against
// size and CRC32 while it arrives (a large one on a worker thread once complete), then
// renamed into the cache, all in the HTTP driver's passes between frames. Attempts alternate
// between the main and the fallback address; a transfer that receives nothing for the
// time-out fails.
#include <map>
#include <memory>

#include "platform/assets/FileChecker.h"
#include "platform/assets/FileTransferOperation.h"
#include "platform/http/FileDownload.h"

namespace platform::assets {

class ResourceDownloader final : public FileTransferOperation {
public:
    ResourceDownloader(std::shared_ptr<PackageContext> context, std::vector<ManifestFile> files, int maxNumber,
                       int failedTryAgain, int timeoutSeconds);
    ~ResourceDownloader() override;
    static std::shared_ptr<ResourceDownloader> Failing(std::shared_ptr<PackageContext> context, std::string error);

private:
    void StartAttempt(std::size_t index, int attempt) override;
    void CancelAll() override;
    void Poll() override;
    void Finished(std::size_t index, http::FileDownload& download);
    // Renames the files the checker passed and ends their attempts (on the frame thread).
    void TakeChecked();

    int _timeoutSeconds;
    std::map<std::size_t, std::shared_ptr<http::FileDownload>> _downloads;
    std::map<std::size_t, std::filesystem::path> _checking;  // temporary files being checked
    std::map<std::size_t, std::string> _urls;
    std::unique_ptr<FileChecker> _checker;
};

}  // namespace platform::assets
