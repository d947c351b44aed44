#include "platform/prefs/FilePrefs.h"

#include <fcntl.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/engine/Console.h"

namespace platform::prefs {

using platform::engine::Console;

namespace {

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        auto written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

FilePrefs::FilePrefs(std::filesystem::path file) : _file(std::move(file)) { Load(); }

std::string FilePrefs::GetString(std::string_view key) const {
    auto it = _values.find(key);
    return it == _values.end() ? std::string() : it->second;
}

void FilePrefs::SetString(std::string_view key, std::string_view value) {
    _values.insert_or_assign(std::string(key), std::string(value));
    Save();
}

bool FilePrefs::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void FilePrefs::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    Save();
}

void FilePrefs::Load() {
    _values.clear();
    std::error_code ec;
    if (!std::filesystem::exists(_file, ec)) return;
    std::ifstream in(_file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        Console::LogWarning("Preference file " + _file.string() + " cannot be read; starting with no preferences");
        return;
    }
    auto content = text.str();
    rapidjson::Document doc;
    doc.Parse(content.data(), content.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        std::string why = doc.HasParseError() ? rapidjson::GetParseError_En(doc.GetParseError()) : "not a JSON object";
        Console::LogWarning("Preference file " + _file.string() + " is corrupt (" + why +
                            "); starting with no preferences");
        return;
    }
    bool skipped = false;
    for (auto& m : doc.GetObject()) {
        if (!m.value.IsString()) {
            skipped = true;
            continue;
        }
        _values.insert_or_assign(std::string(m.name.GetString(), m.name.GetStringLength()),
                                 std::string(m.value.GetString(), m.value.GetStringLength()));
    }
    if (skipped) Console::LogWarning("Preference file " + _file.string() + " holds values that are not texts; they are ignored");
}

bool FilePrefs::Save() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (auto& [key, value] : _values) {
        writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
        writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    }
    writer.EndObject();

    auto fail = [&](const char* what) {
        Console::LogError("Cannot save preferences to " + _file.string() + ": " + what + ": " + std::strerror(errno));
        return false;
    };
    std::error_code ec;
    if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ec);
    auto temporary = _file;
    temporary += ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail("open");
    bool ok = WriteAll(fd, buffer.GetString(), buffer.GetSize()) && ::fsync(fd) == 0;
    int savedErrno = errno;
    ::close(fd);
    if (!ok) {
        errno = savedErrno;
        ::unlink(temporary.c_str());
        return fail("write");
    }
    if (::rename(temporary.c_str(), _file.c_str()) != 0) {
        savedErrno = errno;
        ::unlink(temporary.c_str());
        errno = savedErrno;
        return fail("rename");
    }
    return true;
}

}  // namespace platform::prefs
