#include "platform/bundle/Bundle.h"

#include "platform/bundle/FileReadStream.h"

#include <zlib.h>

#include <cstring>
#include <exception>
#include <limits>

namespace platform::bundle {
namespace {

std::string Hex(std::uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

// Reads exact byte counts from the stream through the loader's fixed buffer.
class BufferedReader {
public:
    BufferedReader(ReadStream& stream, std::vector<std::uint8_t>& buffer) : _stream(stream), _buffer(buffer) {}

    bool ReadExact(std::uint8_t* out, std::uint64_t count) {
        while (count > 0) {
            if (_position == _filled) {
                _position = 0;
                _filled = static_cast<std::size_t>(_stream.Read(_buffer, 0, static_cast<std::int32_t>(_buffer.size())));
                if (_filled == 0) return false;
            }
            std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(count, _filled - _position));
            if (out) {
                std::memcpy(out, _buffer.data() + _position, take);
                out += take;
            }
            _position += take;
            count -= take;
        }
        return true;
    }
    bool ReadU32(std::uint32_t& value) {
        std::uint8_t bytes[4];
        if (!ReadExact(bytes, 4)) return false;
        value = 0;
        for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[i];
        return true;
    }
    bool ReadU64(std::uint64_t& value) {
        std::uint8_t bytes[8];
        if (!ReadExact(bytes, 8)) return false;
        value = 0;
        for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[i];
        return true;
    }

private:
    ReadStream& _stream;
    std::vector<std::uint8_t>& _buffer;
    std::size_t _position = 0;
    std::size_t _filled = 0;
};

BundleLoadResult Fail(std::string error) { return BundleLoadResult{nullptr, "Bundle: " + std::move(error)}; }

BundleLoadResult Load(const std::shared_ptr<ReadStream>& stream, std::optional<std::uint32_t> crc,
                      std::size_t bufferSize) {
    if (!stream) return Fail("no stream");
    if (!stream->CanRead() || !stream->CanSeek()) return Fail("the stream cannot read and seek");
    if (bufferSize == 0 || bufferSize > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return Fail("read buffer size out of range");
    std::vector<std::uint8_t> buffer(bufferSize);
    const std::int64_t length = stream->Length();
    if (length < static_cast<std::int64_t>(kHeaderSize)) return Fail("too short (" + std::to_string(length) + " bytes)");

    // Content check first: nothing of a damaged file is interpreted.
    stream->Seek(0, SeekOrigin::Begin);
    uLong sum = crc32(0L, Z_NULL, 0);
    std::int64_t total = 0;
    for (;;) {
        std::int32_t n = stream->Read(buffer, 0, static_cast<std::int32_t>(bufferSize));
        if (n <= 0) break;
        sum = crc32(sum, buffer.data(), static_cast<uInt>(n));
        total += n;
    }
    if (total != length) return Fail("read " + std::to_string(total) + " of " + std::to_string(length) + " bytes");
    if (crc && static_cast<std::uint32_t>(sum) != *crc)
        return Fail("CRC mismatch: expected " + Hex(*crc) + ", content has " + Hex(static_cast<std::uint32_t>(sum)));

    stream->Seek(0, SeekOrigin::Begin);
    BufferedReader reader(*stream, buffer);
    char magic[sizeof kMagic];
    reader.ReadExact(reinterpret_cast<std::uint8_t*>(magic), sizeof magic);
    if (std::memcmp(magic, kMagic, sizeof kMagic) != 0) return Fail("not a bundle (bad magic)");
    std::uint32_t version = 0, count = 0;
    std::uint64_t indexSize = 0;
    reader.ReadU32(version);
    reader.ReadU32(count);
    reader.ReadU64(indexSize);
    if (version != kFormatVersion) return Fail("unknown format version " + std::to_string(version));
    const auto available = static_cast<std::uint64_t>(length) - kHeaderSize;
    if (indexSize > available) return Fail("index larger than the file");
    const std::uint64_t payloadStart = kHeaderSize + indexSize;
    const std::uint64_t payloadSize = static_cast<std::uint64_t>(length) - payloadStart;
    if (count > indexSize / 21) return Fail("more assets than the index can hold");

    std::vector<std::string> names;
    std::map<std::string, Bundle::Entry> entries;
    std::uint64_t consumed = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t nameLength = 0;
        if (indexSize - consumed < 4 || !reader.ReadU32(nameLength)) return Fail("index cut short");
        consumed += 4;
        if (nameLength == 0 || nameLength > kMaxNameLength || indexSize - consumed < nameLength + 16ull)
            return Fail("bad asset name length in entry " + std::to_string(i));
        std::string name(nameLength, '\0');
        reader.ReadExact(reinterpret_cast<std::uint8_t*>(name.data()), nameLength);
        Bundle::Entry entry;
        reader.ReadU64(entry.offset);
        reader.ReadU64(entry.size);
        consumed += nameLength + 16ull;
        if (entry.offset > payloadSize || entry.size > payloadSize - entry.offset)
            return Fail("asset \"" + name + "\" lies outside the payload");
        if (!entries.emplace(name, entry).second) return Fail("asset \"" + name + "\" listed twice");
        names.push_back(std::move(name));
    }
    if (consumed != indexSize) return Fail("index size does not match its entries");
    return BundleLoadResult{
        std::make_shared<Bundle>(stream, bufferSize, payloadStart, std::move(names), std::move(entries)), {}};
}

}  // namespace

Bundle::Bundle(std::shared_ptr<ReadStream> stream, std::size_t bufferSize, std::uint64_t payloadStart,
               std::vector<std::string> names, std::map<std::string, Entry> entries)
    : _stream(std::move(stream)),
      _buffer(bufferSize),
      _payloadStart(payloadStart),
      _names(std::move(names)),
      _entries(std::move(entries)) {}

BundleLoadResult Bundle::LoadFromStream(std::shared_ptr<ReadStream> stream, std::optional<std::uint32_t> crc,
                                        std::size_t readBufferSize) {
    try {
        return Load(stream, crc, readBufferSize);
    } catch (const std::exception& e) {
        return Fail(std::string("stream failed: ") + e.what());
    }
}

BundleLoadResult Bundle::LoadFromFile(const std::filesystem::path& path, std::optional<std::uint32_t> crc,
                                      std::size_t readBufferSize) {
    std::string error;
    auto stream = FileReadStream::Open(path, error);
    if (!stream) return Fail(error);
    auto result = LoadFromStream(stream, crc, readBufferSize);
    if (!result) stream->Close();
    return result;
}

std::optional<std::vector<std::uint8_t>> Bundle::LoadAssetBytes(const std::string& name, std::string& error) {
    auto found = _entries.find(name);
    if (found == _entries.end()) {
        error = "Bundle has no asset \"" + name + "\"";
        return std::nullopt;
    }
    if (!_stream) {
        error = "Bundle is unloaded";
        return std::nullopt;
    }
    try {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(found->second.size));
        _stream->Seek(static_cast<std::int64_t>(_payloadStart + found->second.offset), SeekOrigin::Begin);
        BufferedReader reader(*_stream, _buffer);
        if (!reader.ReadExact(bytes.data(), bytes.size())) {
            error = "Bundle asset \"" + name + "\" cut short";
            return std::nullopt;
        }
        return bytes;
    } catch (const std::exception& e) {
        error = "Bundle asset \"" + name + "\": " + e.what();
        return std::nullopt;
    }
}

std::optional<std::string> Bundle::LoadAssetText(const std::string& name, std::string& error) {
    auto bytes = LoadAssetBytes(name, error);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

void Bundle::Unload() {
    if (_stream) _stream->Close();
    _stream.reset();
}

}  // namespace platform::bundle
