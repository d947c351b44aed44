#pragma once
// A GET written straight into a file, for the downloader: the caller names the file (its
// temporary name), checks size and CRC32 (computed while the bytes arrive) and renames it.
// A download that does not succeed removes its file; so does one destroyed in flight.
// Downloads come in bursts to one host, so their connections are set up in turn.
#include "platform/http/Transfer.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::http {

class FileDownload;

struct FileDownloadOptions {
    std::string url;
    std::filesystem::path path;                                         // created or truncated
    std::chrono::milliseconds stallTimeout{0};                          // fail after this long without data; zero: never
    std::optional<std::int64_t> maxBytes;                               // a longer body fails at once
    bool computeCrc = true;                                             // false: the caller checks the file itself
    std::function<void(FileDownload&, std::int64_t bytes)> onProgress;  // between curl passes
    std::function<void(FileDownload&)> onComplete;                      // once, never inside Start
};

class FileDownload final : public Transfer {
    struct Tag {};

public:
    FileDownload(Tag, FileDownloadOptions options);
    ~FileDownload() override;
    static std::shared_ptr<FileDownload> Start(FileDownloadOptions options);

    const std::filesystem::path& Path() const { return _options.path; }
    std::int64_t BytesReceived() const { return _bytes; }
    // Of the bytes received; 0 unless computeCrc.
    std::uint32_t Crc32() const { return _crc; }

private:
    bool OnBody(const char* data, std::size_t size) override;
    void OnFinished() override;
    void InvokeCompletion() override;
    void ReportProgress() override;
    void CloseFile(bool keep);

    FileDownloadOptions _options;
    std::FILE* _file = nullptr;
    bool _opened = false;  // only a file this download created is removed
    std::int64_t _bytes = 0;
    std::int64_t _reported = 0;
    std::uint32_t _crc = 0;
};

}  // namespace platform::http
