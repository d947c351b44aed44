#include "platform/bundle/BundleWriter.h"

#include "platform/bundle/BundleFormat.h"
#include "platform/errors/Exceptions.h"

#include <cstring>

namespace platform::bundle {
namespace {

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
void PutU64(std::vector<std::uint8_t>& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

void BundleWriter::Add(std::string name, std::vector<std::uint8_t> bytes) {
    if (name.empty() || name.size() > kMaxNameLength)
        throw ArgumentException("Bundle asset name must hold 1 to 65535 bytes: \"" + name.substr(0, 64) + "\"");
    for (const auto& [existing, data] : _assets)
        if (existing == name) throw ArgumentException("Bundle asset added twice: \"" + name + "\"");
    _assets.emplace_back(std::move(name), std::move(bytes));
}

std::vector<std::uint8_t> BundleWriter::ToBytes() const {
    std::vector<std::uint8_t> index;
    std::uint64_t offset = 0;
    for (const auto& [name, data] : _assets) {
        PutU32(index, static_cast<std::uint32_t>(name.size()));
        index.insert(index.end(), name.begin(), name.end());
        PutU64(index, offset);
        PutU64(index, data.size());
        offset += data.size();
    }
    std::vector<std::uint8_t> out(kMagic, kMagic + sizeof kMagic);
    PutU32(out, kFormatVersion);
    PutU32(out, static_cast<std::uint32_t>(_assets.size()));
    PutU64(out, index.size());
    out.insert(out.end(), index.begin(), index.end());
    for (const auto& [name, data] : _assets) out.insert(out.end(), data.begin(), data.end());
    return out;
}

}  // namespace platform::bundle
