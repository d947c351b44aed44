#include "platform/http/FileDownload.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>

namespace platform::http {

FileDownload::FileDownload(Tag, FileDownloadOptions options)
    : Transfer(options.url), _options(std::move(options)), _crc(static_cast<std::uint32_t>(crc32(0L, Z_NULL, 0))) {}

FileDownload::~FileDownload() {
    if (GetResult() == Result::InProgress) CloseFile(false);
}

std::shared_ptr<FileDownload> FileDownload::Start(FileDownloadOptions options) {
    auto download = std::make_shared<FileDownload>(Tag{}, std::move(options));
    download->_file = std::fopen(download->_options.path.c_str(), "wb");
    if (!download->_file) {
        download->FailBeforeStart(Result::DataProcessingError,
                                  "Cannot write " + download->_options.path.string() + ": " + std::strerror(errno));
        return download;
    }
    download->_opened = true;
    download->StartTransfer(std::chrono::milliseconds{0}, download->_options.stallTimeout, true);
    return download;
}

bool FileDownload::OnBody(const char* data, std::size_t size) {
    if (ErrorStatus()) return true;  // the server's error page is not the file
    if (_options.maxBytes && _bytes + static_cast<std::int64_t>(size) > *_options.maxBytes) {
        SetDataError("Body longer than the expected " + std::to_string(*_options.maxBytes) + " bytes");
        return false;
    }
    if (std::fwrite(data, 1, size, _file) != size) {
        SetDataError("Cannot write " + _options.path.string() + ": " + std::strerror(errno));
        return false;
    }
    if (_options.computeCrc)
        _crc = static_cast<std::uint32_t>(crc32(_crc, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(size)));
    _bytes += static_cast<std::int64_t>(size);
    return true;
}

void FileDownload::CloseFile(bool keep) {
    if (_file) {
        bool closed = std::fclose(_file) == 0;
        _file = nullptr;
        if (keep && !closed) {
            SetOutcome(Result::DataProcessingError, "Cannot write " + _options.path.string());
            keep = false;
        }
    }
    if (!keep && _opened) {
        _opened = false;
        std::error_code ignored;
        std::filesystem::remove(_options.path, ignored);
    }
}

void FileDownload::OnFinished() { CloseFile(GetResult() == Result::Success); }

void FileDownload::ReportProgress() {
    if (_bytes == _reported) return;
    _reported = _bytes;
    if (_options.onProgress) _options.onProgress(*this, _bytes);
}

void FileDownload::InvokeCompletion() {
    if (_bytes != _reported && _options.onProgress && GetResult() == Result::Success) {
        _reported = _bytes;
        _options.onProgress(*this, _bytes);
    }
    auto callback = std::move(_options.onComplete);
    _options.onComplete = nullptr;
    if (callback) callback(*this);
}

}  // namespace platform::http
