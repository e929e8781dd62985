// The game's one random number generator (PCG32). Seeded once, it gives the same numbers on
// every platform, so a seed reproduces a whole run.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);

    // Uniform over [minInclusive, maxExclusive); an empty range gives minInclusive.
    int range(int minInclusive, int maxExclusive);
    // Uniform over [a, b], both ends included.
    float range(float a, float b);

    std::uint32_t next();
    std::uint64_t draws() const { return draws_; }

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
    std::uint64_t draws_ = 0;
};

}  // namespace engine
