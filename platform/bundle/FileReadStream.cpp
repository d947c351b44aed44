#include "platform/bundle/FileReadStream.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace platform::bundle {

std::shared_ptr<FileReadStream> FileReadStream::Open(const std::filesystem::path& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "Cannot open " + path.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::make_shared<FileReadStream>(file);
}

std::int32_t FileReadStream::Read(std::vector<std::uint8_t>& array, std::int32_t offset, std::int32_t count) {
    if (!_file) throw std::runtime_error("Read on a closed stream");
    if (offset < 0 || count < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(count) > array.size())
        throw std::out_of_range("Read outside the array");
    std::size_t n = std::fread(array.data() + offset, 1, static_cast<std::size_t>(count), _file);
    if (n < static_cast<std::size_t>(count) && std::ferror(_file)) throw std::runtime_error("Read error");
    return static_cast<std::int32_t>(n);
}

std::int64_t FileReadStream::Seek(std::int64_t offset, SeekOrigin origin) {
    if (!_file) throw std::runtime_error("Seek on a closed stream");
    int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
    if (fseeko(_file, static_cast<off_t>(offset), whence) != 0) throw std::runtime_error("Seek error");
    return static_cast<std::int64_t>(ftello(_file));
}

std::int64_t FileReadStream::Length() const {
    if (!_file) throw std::runtime_error("Length of a closed stream");
    off_t here = ftello(_file);
    fseeko(_file, 0, SEEK_END);
    off_t end = ftello(_file);
    fseeko(_file, here, SEEK_SET);
    return static_cast<std::int64_t>(end);
}

void FileReadStream::Close() {
    if (_file) std::fclose(_file);
    _file = nullptr;
}

}  // namespace platform::bundle
