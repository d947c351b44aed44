/*
 * Holds the preferences in a map that is filled from the file once, at construction, and answers
 * reads from that map alone. A change goes into the map first and then Save writes the whole map
 * out, so a failed save loses nothing in memory and the next successful one carries the change.
 * Load and Save both pass broken text through the same UTF-8 repair.
 */
#include "platform/prefs/FilePrefs.h"

#include <fcntl.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/console/Console.h"
#include "platform/json/ObjectReader.h"
#include "platform/text/Unicode.h"

using platform::console::Console;

namespace platform::prefs {

using platform::console::Console;

namespace {

// One write may take less than it was given: of 10 bytes it may take 4, and the loop goes on with
// the remaining 6. On false, errno still tells the reason.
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

// Valid text is returned unchanged; other text makes a round trip through UTF-16, which yields
// well-formed UTF-8.
std::string Utf8(const std::string& text) {
    if (platform::json::IsValidUtf8(text)) return text;
    return platform::text::ToUtf8(platform::text::ToUtf16(text));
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
    // An absent key changes nothing, so the file is not rewritten.
    if (it == _values.end()) return;
    _values.erase(it);
    Save();
}

void FilePrefs::Load() {
    _values.clear();
    std::error_code ec;
    // A missing file is the normal first run and gives no warning.
    if (!std::filesystem::exists(_file, ec)) return;
    std::ifstream in(_file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that could not be opened has the fail bit without the end-of-file bit, so it ends up
    // here.
    if (!in.good() && !in.eof()) {
        Console::LogWarning("Preference file " + _file.string() + " cannot be read; starting with no preferences");
        return;
    }
    auto content = text.str();
    platform::json::TextError error;
    auto parsed = platform::json::ParsedText::Parse(content, error);
    if (!parsed && !platform::json::IsValidUtf8(content)) {
        // Earlier versions wrote texts as they were given: such a file is read with U+FFFD in
        // place of the broken bytes rather than lost as a whole.
        auto repaired = platform::json::ParsedText::Parse(Utf8(content), error);
        if (repaired) {
            Console::LogWarning("Preference file " + _file.string() +
                                " holds text that is not UTF-8; it is read with U+FFFD in its place");
            parsed = std::move(repaired);
        }
    }
    // The first half covers text that did not parse, even after the repair; the second covers
    // valid JSON with another root, such as [1].
    if (!parsed || !parsed->Root().IsObject()) {
        std::string why = parsed ? "not a JSON object" : error.reason;
        Console::LogWarning("Preference file " + _file.string() + " is corrupt (" + why +
                            "); starting with no preferences");
        return;
    }
    // Every member is an optional text, named by its key; a key named twice takes its last text.
    const auto root = parsed->Root();
    bool skipped = false;
    for (std::size_t i = 0; i < root.Size(); ++i) {
        auto value = root.MemberValue(i).AsString();
        // {"a":"x","b":5} loads only a. As Save writes just what is in the map, b is gone from the
        // file after the next change.
        if (!value) {
            skipped = true;
            continue;
        }
        _values.insert_or_assign(std::string(root.MemberName(i)), std::string(*value));
    }
    if (skipped)
        Console::LogWarning("Preference file " + _file.string() + " holds values that are not texts; they are ignored");
}

bool FilePrefs::Save() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (auto& [key, value] : _values) {
        // The file is read as UTF-8: a text that is not is written with U+FFFD in place of
        // its broken bytes, so that one bad value cannot make the whole file unreadable.
        const std::string keyText = Utf8(key), valueText = Utf8(value);
        writer.Key(keyText.data(), static_cast<rapidjson::SizeType>(keyText.size()));
        writer.String(valueText.data(), static_cast<rapidjson::SizeType>(valueText.size()));
    }
    writer.EndObject();

    auto fail = [&](const char* what) {
        Console::LogError("Cannot save preferences to " + _file.string() + ": " + what + ": " + std::strerror(errno));
        return false;
    };
    std::error_code ec;
    // With `ec` a failure does not throw; the open below then fails and reports the reason.
    if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ec);
    // The temporary file has to be in the same folder, because rename cannot cross file systems.
    // The suffix is added to the name itself: prefs.json becomes prefs.json.tmp.
    auto temporary = _file;
    temporary += ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail("open");
    // The flush has to come before the rename, or after a crash the new name could stand for
    // contents that never reached the disk. It is skipped when the write failed.
    bool ok = WriteAll(fd, buffer.GetString(), buffer.GetSize()) && ::fsync(fd) == 0;
    // close and unlink may change errno, which `fail` reads for its message, so the first error is
    // kept and put back.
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
