#include "platform/fs/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "platform/fs/IOException.h"

namespace platform::fs {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// A missing file is its own kind only where the caller asked for an existing file.
[[noreturn]] void ThrowErrno(std::string_view what, const std::filesystem::path& path, int error,
                             bool mustExist = false) {
    if (mustExist && error == ENOENT) throw FileNotFoundException(fmt::format("Could not find file '{}'", path.string()));
    throw IOException(fmt::format("{} '{}': {}", what, path.string(), std::strerror(error)));
}

void WriteFully(int fd, const std::uint8_t* data, std::size_t size, const std::filesystem::path& path) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            ThrowErrno("Cannot write file", path, errno);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

std::vector<std::uint8_t> WithBom(std::string_view text, Bom bom) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() + (bom == Bom::With ? kUtf8Bom.size() : 0));
    if (bom == Bom::With) bytes.insert(bytes.end(), kUtf8Bom.begin(), kUtf8Bom.end());
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

}  // namespace

bool FileExists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool DirectoryExists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

void CreateDirectory(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec || !DirectoryExists(path))
        throw IOException(fmt::format("Cannot create folder '{}': {}", path.string(),
                                      ec ? ec.message() : "a file of that name exists"));
}

std::vector<std::string> GetFiles(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        throw IOException(fmt::format("Could not find a part of the path '{}'", folder.string()));
    std::vector<std::string> files;
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) files.push_back(it->path().string());
    }
    if (ec) throw IOException(fmt::format("Cannot list folder '{}': {}", folder.string(), ec.message()));
    std::sort(files.begin(), files.end());
    return files;
}

std::string Combine(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string path(folder);
    if (path.back() != '/') path += '/';
    path += name;
    return path;
}

std::int64_t FileLength(const std::filesystem::path& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec) ThrowErrno("Cannot read the size of file", path, ec.value(), true);
    return static_cast<std::int64_t>(size);
}

void DeleteFile(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) ThrowErrno("Cannot delete file", path, errno);
}

std::vector<std::uint8_t> ReadAllBytes(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) ThrowErrno("Cannot open file", path, errno, true);
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            int error = errno;
            ::close(fd);
            ThrowErrno("Cannot read file", path, error);
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    return bytes;
}

std::string ReadAllText(const std::filesystem::path& path) {
    auto bytes = ReadAllBytes(path);
    std::string text(bytes.begin(), bytes.end());
    if (text.starts_with(kUtf8Bom)) text.erase(0, kUtf8Bom.size());
    return text;
}

void WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) ThrowErrno("Cannot open file", path, errno);
    try {
        WriteFully(fd, bytes.data(), bytes.size(), path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0) ThrowErrno("Cannot write file", path, errno);
}

void WriteAllText(const std::filesystem::path& path, std::string_view text, Bom bom) {
    WriteAllBytes(path, WithBom(text, bom));
}

void WriteAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp = path;
    temp += fmt::format(".tmp-{}-{}", ::getpid(), counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) ThrowErrno("Cannot create file", temp, errno);
    try {
        WriteFully(fd, bytes.data(), bytes.size(), temp);
        if (::fsync(fd) != 0) ThrowErrno("Cannot flush file", temp, errno);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        ThrowErrno("Cannot write file", temp, error);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        ThrowErrno("Cannot replace file", path, error);
    }
}

void WriteAtomicText(const std::filesystem::path& path, std::string_view text, Bom bom) {
    WriteAtomic(path, WithBom(text, bom));
}

}  // namespace platform::fs
