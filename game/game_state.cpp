/*
 * Turns a seed into a repeatable series of secrets, by drawing a fraction from the engine and
 * mapping it onto 1 to the upper bound, and provides the number formatting and clamped addition
 * for the game's counters.
 */
#include "game/game_state.hpp"

#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>

namespace numberguess {

RandomSource::RandomSource(std::uint64_t seed) : engine_(seed) {}

RandomSource RandomSource::fromClock() { return RandomSource(clockSeed()); }

std::uint64_t RandomSource::clockSeed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

// Dropping 11 of 64 bits leaves 53, which a double holds exactly, so the conversion never rounds.
double RandomSource::nextUniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

int secretFromUniform(double r, int upperBound) {
    if (upperBound < 1) return 1;
    if (!(r > 0.0))  // also catches NaN
        return 1;
    // The product can round up to upperBound itself for r just below 1, so
    // the result is clamped rather than trusted.
    const double scaled = std::floor(r * static_cast<double>(upperBound));
    if (scaled >= static_cast<double>(upperBound)) return upperBound;
    // With a bound of 200, r = 0.5 gives 100 + 1 = 101.
    return static_cast<int>(scaled) + 1;
}

int drawSecret(RandomSource& random, int upperBound) { return secretFromUniform(random.nextUniform(), upperBound); }

std::string formatNumber(int value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

int saturatingAdd(int a, int b) {
    // Added in 64 bits, since overflow of a plain int is undefined.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

}  // namespace numberguess
