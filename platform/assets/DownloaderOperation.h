#pragma once
// Brings package files into the cache: the downloader fetches from the CDN, the importer
// copies files the host downloaded in advance. Both count files (int32) and bytes (int64),
// begin once (a second begin is ignored), work in the manager's update passes (transfers also
// between frames), call none of their callbacks inside BeginDownload, and end Succeeded or
// Failed. The error callback is called once, at the end of a failed run, with the first file
// that failed; the over callback once, at the end.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/assets/Operation.h"

namespace platform::assets {

class DownloaderOperation : public AsyncOperationBase {
public:
    using OnDownloadError = std::function<void(const std::string& fileName, const std::string& error)>;
    using OnDownloadProgress = std::function<void(std::int32_t totalDownloadCount, std::int32_t currentDownloadCount,
                                                  std::int64_t totalDownloadBytes, std::int64_t currentDownloadBytes)>;
    using OnDownloadOver = std::function<void(bool isSucceed)>;
    using OnStartDownloadFile = std::function<void(const std::string& fileName, std::int64_t sizeBytes)>;

    // Settable at any time; an empty function is no callback.
    OnDownloadError OnDownloadErrorCallback;
    OnDownloadProgress OnDownloadProgressCallback;
    OnDownloadOver OnDownloadOverCallback;
    OnStartDownloadFile OnStartDownloadFileCallback;

    virtual const std::string& PackageName() const = 0;
    virtual std::int32_t TotalDownloadCount() const = 0;
    virtual std::int64_t TotalDownloadBytes() const = 0;
    virtual std::int32_t CurrentDownloadCount() const = 0;
    virtual std::int64_t CurrentDownloadBytes() const = 0;

    // Starts the work in the manager's operation system; later calls do nothing.
    virtual void BeginDownload() = 0;
};

}  // namespace platform::assets
