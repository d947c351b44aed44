#pragma once
// The scrambled-bundle stream as the bundle loader's read stream. A stream whose file could
// not be opened is still a stream: every read fails with the open error, so the loader turns
// it into an error text instead of the service throwing into the manager.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/AOT/PatchLogic/FileStream.h"
#include "platform/bundle/ReadStream.h"

class BundleReadStream final : public platform::bundle::ReadStream {
public:
    explicit BundleReadStream(std::unique_ptr<BundleStream> stream) : _stream(std::move(stream)) {}
    // A stream that failed to open, with the reason.
    explicit BundleReadStream(std::string openError) : _openError(std::move(openError)) {}

    // Opens `path` (an existing file, read access, read sharing); never throws.
    static std::shared_ptr<BundleReadStream> Open(const std::string& path);

    bool CanRead() const override;
    bool CanSeek() const override;
    // Out-of-range offset or count: ArgumentOutOfRangeException, as the file stream does.
    std::int32_t Read(std::vector<std::uint8_t>& array, std::int32_t offset, std::int32_t count) override;
    std::int64_t Seek(std::int64_t offset, platform::bundle::SeekOrigin origin) override;
    std::int64_t Length() const override;
    void Close() override;

    const std::string& OpenError() const { return _openError; }

private:
    BundleStream& Stream() const;

    std::unique_ptr<BundleStream> _stream;
    std::string _openError;
};
