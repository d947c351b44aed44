// The bundle container, read from a stream as the bundle loader reads a package file. Input:
// one byte for the loader's buffer size, then the file. A bundle that loads serves every asset
// of its index; loading never throws.
#include <string>
#include <vector>

#include <zlib.h>

#include "FuzzSupport.h"
#include "platform/bundle/Bundle.h"
#include "platform/bundle/MemoryReadStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietConsole();
    if (size < 1) return 0;
    const std::size_t bufferSize = data[0] == 0 ? platform::bundle::kDefaultReadBufferSize : data[0];
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    // The manifest's CRC of the content is right here; the container itself is what is fuzzed.
    const auto crc = static_cast<std::uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
    auto stream = std::make_shared<platform::bundle::MemoryReadStream>(std::move(bytes));

    auto loaded = platform::bundle::Bundle::LoadFromStream(stream, crc, bufferSize);
    if (!loaded) {
        fuzz::Check(!loaded.error.empty(), "a bundle failed without a reason");
        return 0;
    }
    auto& bundle = *loaded.bundle;
    for (const std::string& name : bundle.AssetNames()) {
        fuzz::Check(bundle.Contains(name), "an asset of the index is not contained");
        std::string error;
        fuzz::Check(bundle.LoadAssetBytes(name, error).has_value(), "an asset of the index cannot be read");
    }
    bundle.Unload();
    fuzz::Check(stream->Closed(), "unloading leaves the stream open");
    for (const std::string& name : bundle.AssetNames()) {
        std::string error;
        fuzz::Check(!bundle.LoadAssetBytes(name, error) && !error.empty(), "an unloaded bundle serves an asset");
    }
    return 0;
}
