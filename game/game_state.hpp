#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace numberguess {

// The values that make up one game. The initial values are those of a fresh
// program start; a restarted game begins with PointsPerLevel points instead.
struct GameState {
    int upperBound = 200;
    int level = 1;
    int points = 12;
    int levelMoves = 0;
    int totalMoves = 0;
    int secretNumber = 0;
    std::string guessText;
};

// Points earned by solving a level, and the points a restarted game begins with.
inline constexpr int PointsPerLevel = 8;

// Uniform real numbers in [0, 1) from a 64-bit Mersenne Twister.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed);

    // Seeded from the wall clock, for the one generator of a game run.
    static RandomSource fromClock();
    // The seed fromClock() would use now; a recording keeps it.
    static std::uint64_t clockSeed();

    // The top 53 bits of one engine output scaled by 2^-53: every value is a
    // multiple of 2^-53 below 1, so 1.0 itself can never come out (unlike
    // generate_canonical on some library versions).
    double nextUniform();

private:
    std::mt19937_64 engine_;
};

// Maps r in [0, 1) onto 1..upperBound with equal shares (floor(r * bound) + 1).
// An upperBound below 1 gives 1; r outside [0, 1) is clamped into the range.
int secretFromUniform(double r, int upperBound);

// A whole number from 1 to upperBound, each equally likely; 1 when upperBound < 1.
int drawSecret(RandomSource& random, int upperBound);

// Decimal digits, a minus sign when negative, no leading zeros or blanks.
std::string formatNumber(int value);

// a + b clamped to INT_MIN..INT_MAX, for counters that may hold any loaded value.
int saturatingAdd(int a, int b);

}  // namespace numberguess
