#pragma once
// A read-only file stream: opened by path with an open mode, an access and a sharing mode;
// reads into a byte array, seeks, tells its length and position, closes. Small reads are
// served from an internal buffer (as a platform file stream does), large ones go straight
// to the file. Read is virtual so that a derived stream can transform what it delivers
// (ReadByte goes through it too); ReadWith lets it do so while the bytes are moved, in the
// same pass.
//
// POSIX has no mandatory sharing modes: FileShare is checked and kept, and any number of
// readers may open the same file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace platform::fs {

enum class FileMode { CreateNew = 1, Create = 2, Open = 3, OpenOrCreate = 4, Truncate = 5, Append = 6 };
enum class FileAccess { Read = 1, Write = 2, ReadWrite = 3 };
enum class FileShare { None = 0, Read = 1, Write = 2, ReadWrite = 3, Delete = 4, Inheritable = 16 };
enum class SeekOrigin { Begin = 0, Current = 1, End = 2 };

class FileStream {
public:
    // Only FileMode::Open with FileAccess::Read is offered: this stream never writes. Other
    // modes or accesses throw platform::NotSupportedException; a missing file throws
    // FileNotFoundException, any other failure to open IOException.
    FileStream(const std::filesystem::path& path, FileMode mode, FileAccess access, FileShare share);
    // Read access and read sharing.
    FileStream(const std::filesystem::path& path, FileMode mode);
    virtual ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Reads up to `count` bytes into array[offset...]; returns how many were delivered, 0 at
    // the end of the file. offset + count beyond the array throws ArgumentOutOfRangeException.
    virtual std::size_t Read(std::span<std::uint8_t> array, std::size_t offset, std::size_t count);
    // The same, for a raw array of at least offset + count bytes.
    std::size_t Read(std::uint8_t* array, std::size_t offset, std::size_t count);
    // The next byte, or -1 at the end of the file.
    int ReadByte();

    // Moves the position; returns the new one. Before the start throws IOException; past the
    // end is allowed (a read there delivers 0 bytes).
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin);
    std::int64_t Length() const;
    std::int64_t Position() const;
    void SetPosition(std::int64_t position) { Seek(position, SeekOrigin::Begin); }

    void Close();
    bool CanRead() const { return _fd >= 0; }
    bool CanSeek() const { return _fd >= 0; }
    bool CanWrite() const { return false; }

    const std::string& Name() const { return _name; }
    FileShare Share() const { return _share; }

protected:
    // Moves `count` delivered bytes to `destination`, transforming them on the way. `source`
    // is the stream's buffer, or `destination` itself for bytes read straight from the file.
    using Transfer = void (*)(std::uint8_t* destination, const std::uint8_t* source, std::size_t count);
    // The array read, with `transfer` in place of the plain copy.
    std::size_t ReadWith(std::span<std::uint8_t> array, std::size_t offset, std::size_t count, Transfer transfer);
    // From now on reads copy out of a mapping of the file (as long as it was when mapped), so
    // a transforming reader touches each byte once; bytes past it still come from the file.
    // Without a mapping (it failed, or the file is empty) reads go on as before. The file
    // must not be truncated while the stream is open: the mapping would lose its pages.
    void MapForReading();

private:
    void EnsureOpen() const;
    std::size_t ReadFromFile(std::uint8_t* destination, std::size_t count);
    std::size_t ReadFromMapping(std::uint8_t* destination, std::size_t count, Transfer transfer);
    void Unmap();

    static constexpr std::size_t kBufferSize = 64 * 1024;

    std::string _name;
    FileShare _share;
    int _fd = -1;
    std::int64_t _filePosition = 0;  // of the file descriptor: end of the buffered bytes
    // Cache-line aligned: reads in whole blocks (the engine reads 1024 bytes) copy out of it
    // with loads that do not split a cache line.
    struct alignas(64) Buffer {
        std::uint8_t bytes[kBufferSize];
    };
    std::unique_ptr<Buffer> _buffer;
    std::size_t _bufferStart = 0;  // next unread byte in _buffer
    std::size_t _bufferEnd = 0;
    const std::uint8_t* _mapping = nullptr;
    std::size_t _mappingLength = 0;
    std::size_t _populatedFrom = 0;  // the mapped bytes whose page tables are filled in
    std::size_t _populated = 0;
    bool _mappingRead = false;  // the descriptor's offset lags behind the position
};

}  // namespace platform::fs
