#include "platform/assets/ResourceDownloader.h"

#include <system_error>

#include "platform/assets/Crc32.h"

namespace platform::assets {

namespace stdfs = std::filesystem;

ResourceDownloader::ResourceDownloader(std::shared_ptr<PackageContext> context, std::vector<ManifestFile> files,
                                       int maxNumber, int failedTryAgain, int timeoutSeconds)
    : FileTransferOperation(std::move(context), std::move(files), maxNumber, failedTryAgain),
      _timeoutSeconds(timeoutSeconds) {}

ResourceDownloader::~ResourceDownloader() { CancelAll(); }

std::shared_ptr<ResourceDownloader> ResourceDownloader::Failing(std::shared_ptr<PackageContext> context, std::string error) {
    auto downloader = std::make_shared<ResourceDownloader>(std::move(context), std::vector<ManifestFile>{}, 1, 0, 0);
    downloader->SetSetupError(std::move(error));
    return downloader;
}

void ResourceDownloader::StartAttempt(std::size_t index, int attempt) {
    const auto& file = _files[index];
    std::string url;
    try {
        url = attempt % 2 == 0 ? _context->remote->GetRemoteMainURL(file.FileName)
                               : _context->remote->GetRemoteFallbackURL(file.FileName);
    } catch (const std::exception&) {
        url.clear();  // the transfer then fails with curl's own text, as a failed attempt
    }
    http::FileDownloadOptions options;
    options.url = url;
    options.path = TemporaryPath(_context->cache.Temp(), file.FileName);
    options.stallTimeout = std::chrono::seconds(std::max(0, _timeoutSeconds));
    options.maxBytes = file.FileSize;
    options.onProgress = [this, index](http::FileDownload&, std::int64_t bytes) { SetActiveBytes(index, bytes); };
    options.onComplete = [this, index](http::FileDownload& download) { Finished(index, download); };
    _downloads[index] = http::FileDownload::Start(std::move(options));
}

void ResourceDownloader::Finished(std::size_t index, http::FileDownload& download) {
    const auto& file = _files[index];
    bool ok = false;
    std::string error;
    if (download.GetResult() != http::Result::Success) {
        error = download.Url() + ": " + download.Error();
    } else if (download.BytesReceived() != file.FileSize) {
        error = download.Url() + ": received " + std::to_string(download.BytesReceived()) + " bytes, expected " +
                std::to_string(file.FileSize);
    } else if (Crc32Text(download.Crc32()) != file.FileCRC32) {
        error = download.Url() + ": CRC32 " + Crc32Text(download.Crc32()) + ", expected " + file.FileCRC32;
    } else {
        std::error_code ec;
        stdfs::rename(download.Path(), _context->cache.File(file.FileName), ec);
        if (ec)
            error = "Cannot move " + download.Path().string() + " into the cache: " + ec.message();
        else
            ok = true;
    }
    if (!ok) {
        std::error_code ignored;
        stdfs::remove(download.Path(), ignored);
    }
    // The transfer object stays alive until its completion has returned.
    auto keep = std::move(_downloads[index]);
    _downloads.erase(index);
    Completed(index, ok, error);
    (void)keep;
}

void ResourceDownloader::CancelAll() {
    auto downloads = std::move(_downloads);
    _downloads.clear();
    for (auto& [index, download] : downloads)
        if (download) download->Abort();
}

}  // namespace platform::assets
