#pragma once
// What the bundle loader reads from: a seekable stream with an array read. The launcher's
// scrambled-bundle stream (a read-only file stream of platform/fs) is adapted to it; the loader
// uses only Read, Seek and Length.
#include <cstdint>
#include <vector>

namespace platform::bundle {

enum class SeekOrigin { Begin, Current, End };

class ReadStream {
public:
    virtual ~ReadStream() = default;
    virtual bool CanRead() const = 0;
    virtual bool CanSeek() const = 0;
    // Up to `count` bytes into `array` from index `offset`; the number delivered, 0 at the end.
    virtual std::int32_t Read(std::vector<std::uint8_t>& array, std::int32_t offset, std::int32_t count) = 0;
    // The new position.
    virtual std::int64_t Seek(std::int64_t offset, SeekOrigin origin) = 0;
    virtual std::int64_t Length() const = 0;
    virtual void Close() {}
};

}  // namespace platform::bundle
