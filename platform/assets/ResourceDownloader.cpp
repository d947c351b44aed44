#include "platform/assets/ResourceDownloader.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include "platform/assets/Crc32.h"
#include "platform/http/TransferDriver.h"

namespace platform::assets {

namespace stdfs = std::filesystem;

namespace {
constexpr std::int64_t kCheckOnWorkerBytes = 256 * 1024;
}  // namespace

ResourceDownloader::ResourceDownloader(std::shared_ptr<PackageContext> context, std::vector<ManifestFile> files,
                                       int maxNumber, int failedTryAgain, int timeoutSeconds)
    : FileTransferOperation(std::move(context), std::move(files), maxNumber, failedTryAgain),
      _timeoutSeconds(timeoutSeconds) {}

ResourceDownloader::~ResourceDownloader() { CancelAll(); }

std::shared_ptr<ResourceDownloader> ResourceDownloader::Failing(std::shared_ptr<PackageContext> context,
                                                                std::string error) {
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
    // Large files are checked on a worker thread once complete, small ones as they arrive (a
    // hand-over would cost more than their CRC).
    options.computeCrc = file.FileSize < kCheckOnWorkerBytes;
    _urls[index] = url;
    options.onProgress = [this, index](http::FileDownload&, std::int64_t bytes) { SetActiveBytes(index, bytes); };
    options.onComplete = [this, index](http::FileDownload& download) { Finished(index, download); };
    _downloads[index] = http::FileDownload::Start(std::move(options));
}

void ResourceDownloader::Finished(std::size_t index, http::FileDownload& download) {
    const auto& file = _files[index];
    std::string error;
    if (download.GetResult() != http::Result::Success) {
        error = download.Url() + ": " + download.Error();
    } else if (download.BytesReceived() != file.FileSize) {
        error = download.Url() + ": received " + std::to_string(download.BytesReceived()) + " bytes, expected " +
                std::to_string(file.FileSize);
    }
    auto path = download.Path();
    // The transfer object stays alive until its completion has returned.
    auto keep = std::move(_downloads[index]);
    _downloads.erase(index);
    if (error.empty() && file.FileSize < kCheckOnWorkerBytes) {
        if (Crc32Text(download.Crc32()) != file.FileCRC32) {
            error = download.Url() + ": CRC32 " + Crc32Text(download.Crc32()) + ", expected " + file.FileCRC32;
        } else {
            std::error_code ec;
            stdfs::rename(path, _context->cache.File(file.FileName), ec);
            if (!ec) {
                Completed(index, true, {});
                return;
            }
            error = "Cannot move " + path.string() + " into the cache: " + ec.message();
        }
    }
    if (!error.empty()) {
        std::error_code ignored;
        stdfs::remove(path, ignored);
        Completed(index, false, error);
        return;
    }
    if (!_checker) {
        // A result comes back through the HTTP driver, which runs it inside the socket wait:
        // the rename and the count do not wait for the next frame.
        std::weak_ptr<FileTransferOperation> weak = weak_from_this();
        _checker = std::make_unique<FileChecker>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u), [weak] {
            http::TransferDriver::Instance().Post([weak] {
                if (auto self = weak.lock()) static_cast<ResourceDownloader&>(*self).TakeChecked();
            });
        });
    }
    _checking[index] = path;
    _checker->Check(index, path, file.FileSize, file.FileCRC32);
    Checking(index);
}

void ResourceDownloader::Poll() { TakeChecked(); }

void ResourceDownloader::TakeChecked() {
    if (!_checker) return;
    for (auto& result : _checker->Take()) {
        auto found = _checking.find(result.index);
        if (found == _checking.end()) continue;
        auto path = found->second;
        _checking.erase(found);
        const auto& file = _files[result.index];
        std::string error = _urls[result.index] + ": " + result.error;
        if (result.ok) {
            std::error_code ec;
            stdfs::rename(path, _context->cache.File(file.FileName), ec);
            if (ec) {
                result.ok = false;
                error = "Cannot move " + path.string() + " into the cache: " + ec.message();
            }
        }
        if (!result.ok) {
            std::error_code ignored;
            stdfs::remove(path, ignored);
        }
        Completed(result.index, result.ok, result.ok ? std::string() : error);
    }
}

void ResourceDownloader::CancelAll() {
    _checker.reset();
    for (auto& [index, path] : _checking) {
        std::error_code ignored;
        stdfs::remove(path, ignored);
    }
    _checking.clear();
    auto downloads = std::move(_downloads);
    _downloads.clear();
    for (auto& [index, download] : downloads)
        if (download) download->Abort();
}

}  // namespace platform::assets
