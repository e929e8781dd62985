/*
 * Steps a 64-bit state and scrambles it into 32-bit numbers; both range functions draw through
 * next(), so the same seed and order of calls repeat the same results.
 */
#include "engine/Random.h"

namespace engine {

void Random::reseed(std::uint64_t seed) {
    state_ = 0;
    // Odd for any seed, which gives the state its full period of 2^64.
    inc_ = (seed << 1u) | 1u;
    next();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    next();
    draws_ = 0;
}

std::uint32_t Random::next() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask keeps the left shift at 0 when rot is 0; shifting by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Counted once per call, however many numbers the rejection below takes.
    ++draws_;
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-and-reject: uniform without modulo bias.
    std::uint64_t m = std::uint64_t(next()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // Equals 2^32 mod span: for a span of 6 it is 4, so a low of 0 to 3 is drawn again.
        std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = std::uint64_t(next()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(m >> 32));
}

float Random::range(float a, float b) {
    ++draws_;
    // 24 random bits over 2^24 - 1 steps reach both ends exactly.
    std::uint32_t bits = next() >> 8;
    float t = static_cast<float>(bits) / 16777215.0f;
    return a + (b - a) * t;
}

}  // namespace engine
