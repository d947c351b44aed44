#pragma once
// The soak's only source of chance: splitmix64 from the seed, with its own ranges, so that a
// seed plays the same on every machine and standard library.
#include <cstdint>
#include <utility>
#include <vector>

namespace soak {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : _state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1 (n > 0).
    std::uint64_t Below(std::uint64_t n) { return Next() % n; }
    // lo .. hi, both included.
    std::int64_t Range(std::int64_t lo, std::int64_t hi) {
        return lo + static_cast<std::int64_t>(Below(static_cast<std::uint64_t>(hi - lo) + 1));
    }
    // true with probability `p` (0..1).
    bool Chance(double p) { return static_cast<double>(Next() >> 11) * 0x1.0p-53 < p; }
    template <typename T>
    const T& Pick(const std::vector<T>& items) {
        return items[Below(items.size())];
    }
    // A fresh generator for one part of the plan, so that parts do not shift each other.
    Rng Fork() { return Rng(Next()); }

private:
    std::uint64_t _state;
};

}  // namespace soak
