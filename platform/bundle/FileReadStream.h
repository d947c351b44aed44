#pragma once
// A plain read-only file as a bundle stream: bundles that are not scrambled are read straight
// from their files.
#include "platform/bundle/ReadStream.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace platform::bundle {

class FileReadStream final : public ReadStream {
public:
    // nullptr with `error` set when the file cannot be opened.
    static std::shared_ptr<FileReadStream> Open(const std::filesystem::path& path, std::string& error);
    explicit FileReadStream(std::FILE* file) : _file(file) {}
    ~FileReadStream() override { Close(); }
    FileReadStream(const FileReadStream&) = delete;
    FileReadStream& operator=(const FileReadStream&) = delete;

    bool CanRead() const override { return _file != nullptr; }
    bool CanSeek() const override { return _file != nullptr; }
    std::int32_t Read(std::vector<std::uint8_t>& array, std::int32_t offset, std::int32_t count) override;
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    std::int64_t Length() const override;
    void Close() override;

private:
    std::FILE* _file;
};

}  // namespace platform::bundle
