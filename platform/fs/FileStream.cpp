#include "platform/fs/FileStream.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <limits>

#include <fmt/format.h>

#include "platform/errors/Exceptions.h"
#include "platform/fs/IOException.h"

namespace platform::fs {
namespace {

constexpr int kKnownShareBits = 0x17;
// The page tables of a mapping are filled in ahead of the reads, this much at a time: one
// call instead of a page fault every few pages, and never much more than is read.
constexpr std::size_t kPopulateWindow = 4u << 20;

}  // namespace

FileStream::FileStream(const std::filesystem::path& path, FileMode mode)
    : FileStream(path, mode, FileAccess::Read, FileShare::Read) {}

FileStream::FileStream(const std::filesystem::path& path, FileMode mode, FileAccess access, FileShare share)
    : _name(path.string()), _share(share) {
    if (_name.empty()) throw ArgumentException("Empty path name is not legal.");
    if (mode != FileMode::Open) throw NotSupportedException("FileStream is read-only: only FileMode.Open is supported.");
    if (access != FileAccess::Read)
        throw NotSupportedException("FileStream is read-only: only FileAccess.Read is supported.");
    if ((static_cast<int>(share) & ~kKnownShareBits) != 0)
        throw ArgumentOutOfRangeException("Enum value was out of legal range. (share)");

    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        int error = errno;
        if (error == ENOENT) throw FileNotFoundException(fmt::format("Could not find file '{}'", _name));
        throw IOException(fmt::format("Cannot open file '{}': {}", _name, std::strerror(error)));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw IOException(fmt::format("Cannot open '{}': not a regular file", _name));
    }
    _fd = fd;
    _buffer = std::make_unique<Buffer>();
}

FileStream::~FileStream() { Close(); }

void FileStream::Close() {
    Unmap();
    if (_fd >= 0) {
        ::close(_fd);
        _fd = -1;
    }
    _buffer.reset();
    _bufferStart = _bufferEnd = 0;
}

void FileStream::MapForReading() {
    EnsureOpen();
    if (_mapping) return;
    struct stat info {};
    if (::fstat(_fd, &info) != 0 || info.st_size <= 0 ||
        static_cast<std::uint64_t>(info.st_size) > std::numeric_limits<std::size_t>::max())
        return;
    auto length = static_cast<std::size_t>(info.st_size);
    void* mapping = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, _fd, 0);
    if (mapping == MAP_FAILED) return;
    _mapping = static_cast<const std::uint8_t*>(mapping);
    _mappingLength = length;
    _populatedFrom = _populated = 0;
}

void FileStream::Unmap() {
    if (!_mapping) return;
    ::munmap(const_cast<std::uint8_t*>(_mapping), _mappingLength);
    _mapping = nullptr;
    _mappingLength = _populatedFrom = _populated = 0;
}

std::size_t FileStream::ReadFromMapping(std::uint8_t* destination, std::size_t count, Transfer transfer) {
    auto position = static_cast<std::size_t>(_filePosition);
    std::size_t take = std::min(count, _mappingLength - position);
    std::size_t end = position + take;
    if (position < _populatedFrom || end > _populated) {
        // Whole windows on from the one holding `position` (or on from those done already).
        // Older kernels lack the advice: the pages are then faulted in as they are read.
        bool onward = position >= _populatedFrom && position <= _populated;
        std::size_t from = onward ? _populated : position / kPopulateWindow * kPopulateWindow;
        std::size_t to = std::min(_mappingLength, (end + kPopulateWindow - 1) / kPopulateWindow * kPopulateWindow);
        ::madvise(const_cast<std::uint8_t*>(_mapping) + from, to - from, MADV_POPULATE_READ);
        if (!onward) _populatedFrom = from;
        _populated = to;
    }
    if (transfer != nullptr)
        transfer(destination, _mapping + position, take);
    else
        std::memcpy(destination, _mapping + position, take);
    _filePosition += static_cast<std::int64_t>(take);
    _mappingRead = true;
    return take;
}

void FileStream::EnsureOpen() const {
    if (_fd < 0) throw InvalidOperationException("Cannot access a closed file.");
}

std::size_t FileStream::ReadFromFile(std::uint8_t* destination, std::size_t count) {
    std::size_t total = 0;
    while (total < count) {
        std::size_t chunk = std::min<std::size_t>(count - total, SSIZE_MAX);
        ssize_t got = ::read(_fd, destination + total, chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw IOException(fmt::format("Cannot read file '{}': {}", _name, std::strerror(errno)));
        }
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
        _filePosition += got;
    }
    return total;
}

std::size_t FileStream::Read(std::span<std::uint8_t> array, std::size_t offset, std::size_t count) {
    return ReadWith(array, offset, count, nullptr);
}

std::size_t FileStream::ReadWith(std::span<std::uint8_t> array, std::size_t offset, std::size_t count,
                                 Transfer transfer) {
    EnsureOpen();
    if (offset > array.size() || count > array.size() - offset)
        throw ArgumentOutOfRangeException(
            "Offset and length were out of bounds for the array or count is greater than the number of "
            "elements from index to the end of the source collection.");
    std::uint8_t* destination = array.data() + offset;
    std::size_t delivered = 0;
    if (_mapping && _bufferStart == _bufferEnd && _filePosition >= 0 &&
        static_cast<std::uint64_t>(_filePosition) < _mappingLength) {
        _bufferStart = _bufferEnd = 0;
        delivered = ReadFromMapping(destination, count, transfer);
        if (delivered == count) return delivered;
    }
    if (_mappingRead && delivered < count) {
        // Past the mapping (the file has grown since): on from the file at the position.
        if (::lseek(_fd, static_cast<off_t>(_filePosition), SEEK_SET) < 0)
            throw IOException(fmt::format("Cannot seek in '{}': {}", _name, std::strerror(errno)));
        _mappingRead = false;
    }
    while (delivered < count) {
        if (_bufferStart == _bufferEnd) {
            std::size_t remaining = count - delivered;
            // A large read goes straight into the caller's array: no copy.
            if (remaining >= kBufferSize) {
                _bufferStart = _bufferEnd = 0;  // the buffer no longer ends at the file position
                std::size_t got = ReadFromFile(destination + delivered, remaining);
                if (transfer != nullptr) transfer(destination + delivered, destination + delivered, got);
                delivered += got;
                break;
            }
            _bufferStart = _bufferEnd = 0;
            _bufferEnd = ReadFromFile(_buffer->bytes, kBufferSize);
            if (_bufferEnd == 0) break;
        }
        std::size_t take = std::min(count - delivered, _bufferEnd - _bufferStart);
        if (transfer != nullptr)
            transfer(destination + delivered, _buffer->bytes + _bufferStart, take);
        else
            std::memcpy(destination + delivered, _buffer->bytes + _bufferStart, take);
        _bufferStart += take;
        delivered += take;
    }
    return delivered;
}

std::size_t FileStream::Read(std::uint8_t* array, std::size_t offset, std::size_t count) {
    if (array == nullptr) throw ArgumentException("Buffer cannot be null.");
    if (offset > std::numeric_limits<std::size_t>::max() - count)
        throw ArgumentOutOfRangeException("Offset and count overflow.");
    return Read(std::span<std::uint8_t>(array, offset + count), offset, count);
}

int FileStream::ReadByte() {
    std::uint8_t byte = 0;
    return Read(std::span<std::uint8_t>(&byte, 1), 0, 1) == 1 ? byte : -1;
}

std::int64_t FileStream::Position() const {
    EnsureOpen();
    return _filePosition - static_cast<std::int64_t>(_bufferEnd - _bufferStart);
}

std::int64_t FileStream::Length() const {
    EnsureOpen();
    struct stat info {};
    if (::fstat(_fd, &info) != 0)
        throw IOException(fmt::format("Cannot read the length of '{}': {}", _name, std::strerror(errno)));
    return static_cast<std::int64_t>(info.st_size);
}

std::int64_t FileStream::Seek(std::int64_t offset, SeekOrigin origin) {
    EnsureOpen();
    std::int64_t base = 0;
    switch (origin) {
        case SeekOrigin::Begin: base = 0; break;
        case SeekOrigin::Current: base = Position(); break;
        case SeekOrigin::End: base = Length(); break;
        default: throw ArgumentException("Invalid seek origin.");
    }
    std::int64_t target = 0;
    if (__builtin_add_overflow(base, offset, &target) || target < 0)
        throw IOException("An attempt was made to move the position before the beginning of the stream.");

    // Inside the buffered bytes only the read position moves.
    std::int64_t bufferBegin = _filePosition - static_cast<std::int64_t>(_bufferEnd);
    if (_bufferEnd > 0 && target >= bufferBegin && target <= _filePosition) {
        _bufferStart = static_cast<std::size_t>(target - bufferBegin);
        return target;
    }
    if (::lseek(_fd, static_cast<off_t>(target), SEEK_SET) < 0)
        throw IOException(fmt::format("Cannot seek in '{}': {}", _name, std::strerror(errno)));
    _filePosition = target;
    _bufferStart = _bufferEnd = 0;
    _mappingRead = false;
    return target;
}

}  // namespace platform::fs
