#pragma once
// The downloader (private to platform/assets): every file of the active manifest that is
// neither cached nor built in, fetched from the CDN into a temporary file, checked against
// size and CRC32 while it arrives, then renamed into the cache. Attempts alternate between
// the main and the fallback address; a transfer that receives nothing for the time-out fails.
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

    int _timeoutSeconds;
    std::map<std::size_t, std::shared_ptr<http::FileDownload>> _downloads;
    std::map<std::size_t, std::filesystem::path> _checking;  // temporary files being checked
    std::map<std::size_t, std::string> _urls;
    std::unique_ptr<FileChecker> _checker;
};

}  // namespace platform::assets
