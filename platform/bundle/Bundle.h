#pragma once
// A loaded bundle: its index, read from a stream whose content CRC has been checked; the
// assets are read from the stream when asked for. Unload closes the stream.
#include "platform/bundle/BundleFormat.h"
#include "platform/bundle/ReadStream.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::bundle {

class Bundle;

// Either a bundle or the reason there is none.
struct BundleLoadResult {
    std::shared_ptr<Bundle> bundle;
    std::string error;
    explicit operator bool() const { return bundle != nullptr; }
};

class Bundle {
public:
    // Reads the whole stream through a buffer of `readBufferSize` bytes, checks its CRC32
    // against `crc` (when given) and its index. Never throws: a bad stream is an error text.
    static BundleLoadResult LoadFromStream(std::shared_ptr<ReadStream> stream, std::optional<std::uint32_t> crc,
                                           std::size_t readBufferSize = kDefaultReadBufferSize);
    static BundleLoadResult LoadFromFile(const std::filesystem::path& path, std::optional<std::uint32_t> crc,
                                         std::size_t readBufferSize = kDefaultReadBufferSize);

    struct Entry {
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
    };

    // In index order.
    const std::vector<std::string>& AssetNames() const { return _names; }
    bool Contains(const std::string& name) const { return _entries.count(name) != 0; }
    // The asset's bytes, or nullopt with `error` set (unknown name, unloaded, read failure).
    std::optional<std::vector<std::uint8_t>> LoadAssetBytes(const std::string& name, std::string& error);
    std::optional<std::string> LoadAssetText(const std::string& name, std::string& error);

    bool Loaded() const { return _stream != nullptr; }
    void Unload();

    Bundle(std::shared_ptr<ReadStream> stream, std::size_t bufferSize, std::uint64_t payloadStart,
           std::vector<std::string> names, std::map<std::string, Entry> entries);

private:
    std::shared_ptr<ReadStream> _stream;
    std::vector<std::uint8_t> _buffer;
    std::uint64_t _payloadStart;
    std::vector<std::string> _names;
    std::map<std::string, Entry> _entries;
};

}  // namespace platform::bundle
