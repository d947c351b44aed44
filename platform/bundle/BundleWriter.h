#pragma once
// Builds a bundle in memory (the package builder writes it out, scrambled or not).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform::bundle {

class BundleWriter {
public:
    // Throws ArgumentException for an empty, over-long or repeated name.
    void Add(std::string name, std::vector<std::uint8_t> bytes);
    std::vector<std::uint8_t> ToBytes() const;

private:
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> _assets;
};

}  // namespace platform::bundle
