#include "Scripts/AOT/PatchLogic/BundleReadStream.h"

#include <span>

#include "platform/errors/Exceptions.h"
#include "platform/fs/IOException.h"

using platform::fs::FileAccess;
using platform::fs::FileMode;
using platform::fs::FileShare;

std::shared_ptr<BundleReadStream> BundleReadStream::Open(const std::string& path) {
    try {
        return std::make_shared<BundleReadStream>(
            std::make_unique<BundleStream>(path, FileMode::Open, FileAccess::Read, FileShare::Read));
    } catch (const std::exception& e) {
        return std::make_shared<BundleReadStream>(std::string(e.what()));
    }
}

BundleStream& BundleReadStream::Stream() const {
    if (!_stream) throw platform::fs::IOException(_openError.empty() ? "The bundle stream is closed" : _openError);
    return *_stream;
}

bool BundleReadStream::CanRead() const { return _stream && _stream->CanRead(); }
bool BundleReadStream::CanSeek() const { return _stream && _stream->CanSeek(); }

std::int32_t BundleReadStream::Read(std::vector<std::uint8_t>& array, std::int32_t offset, std::int32_t count) {
    if (offset < 0 || count < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(count) > array.size())
        throw platform::ArgumentOutOfRangeException("offset and count must lie inside the array");
    return static_cast<std::int32_t>(
        Stream().Read(std::span<std::uint8_t>(array), static_cast<std::size_t>(offset), static_cast<std::size_t>(count)));
}

std::int64_t BundleReadStream::Seek(std::int64_t offset, platform::bundle::SeekOrigin origin) {
    platform::fs::SeekOrigin from = platform::fs::SeekOrigin::Begin;
    switch (origin) {
        case platform::bundle::SeekOrigin::Begin: from = platform::fs::SeekOrigin::Begin; break;
        case platform::bundle::SeekOrigin::Current: from = platform::fs::SeekOrigin::Current; break;
        case platform::bundle::SeekOrigin::End: from = platform::fs::SeekOrigin::End; break;
    }
    return Stream().Seek(offset, from);
}

std::int64_t BundleReadStream::Length() const { return Stream().Length(); }

void BundleReadStream::Close() {
    if (_stream) _stream->Close();
}
