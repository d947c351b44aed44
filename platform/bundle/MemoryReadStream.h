#pragma once
// Bytes in memory as a bundle stream: bundles built on the fly, and the tests' stand-in for a file.
#include "platform/bundle/ReadStream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace platform::bundle {

class MemoryReadStream : public ReadStream {
public:
    explicit MemoryReadStream(std::vector<std::uint8_t> bytes) : _bytes(std::move(bytes)) {}

    bool CanRead() const override { return !_closed; }
    bool CanSeek() const override { return !_closed; }
    std::int32_t Read(std::vector<std::uint8_t>& array, std::int32_t offset, std::int32_t count) override {
        if (_closed) throw std::runtime_error("Read on a closed stream");
        if (offset < 0 || count < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(count) > array.size())
            throw std::out_of_range("Read outside the array");
        auto left = _position < static_cast<std::int64_t>(_bytes.size())
                        ? _bytes.size() - static_cast<std::size_t>(_position)
                        : 0;
        auto n = std::min(left, static_cast<std::size_t>(count));
        if (n) std::memcpy(array.data() + offset, _bytes.data() + _position, n);
        _position += static_cast<std::int64_t>(n);
        return static_cast<std::int32_t>(n);
    }
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override {
        if (_closed) throw std::runtime_error("Seek on a closed stream");
        std::int64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? _position : Length();
        if (base + offset < 0) throw std::out_of_range("Seek before the start");
        _position = base + offset;
        return _position;
    }
    std::int64_t Length() const override { return static_cast<std::int64_t>(_bytes.size()); }
    void Close() override { _closed = true; }
    bool Closed() const { return _closed; }

private:
    std::vector<std::uint8_t> _bytes;
    std::int64_t _position = 0;
    bool _closed = false;
};

}  // namespace platform::bundle
