#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "fuzz/game_fuzz_driver.hpp"
#include <rgui/testing/gtest.hpp>

namespace numberguess::fuzzing {
namespace {

class GameFuzzTest : public rgui::testing::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        directory = std::filesystem::temp_directory_path() / ("numberguess-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
    }
    void TearDown() override {
        std::filesystem::remove_all(directory);
        HeadlessTest::TearDown();
    }

    std::filesystem::path directory;
};

std::vector<std::uint8_t> randomBytes(std::uint64_t seed, std::size_t count) {
    std::mt19937_64 random(seed);
    std::vector<std::uint8_t> bytes(count);
    for (std::uint8_t& byte : bytes)
        byte = static_cast<std::uint8_t>(random() >> 56);
    return bytes;
}

// The frames of the libFuzzer target, from a fixed seed: a long session of
// random play after which every pass must have left the game sound.
TEST_F(GameFuzzTest, LongRandomSessionKeepsTheGameSound) {
    GameFuzzDriver driver(display(), directory);
    EXPECT_EQ(driver.run(randomBytes(20261216, 800'000)), "");

    const GameFuzzCounts& counts = driver.counts();
    EXPECT_GE(counts.passes, 200'000);
    // The session reached every screen and every kind of event, many times.
    for (const Screen screen : {Screen::Offer, Screen::Playing, Screen::Solved, Screen::Lost})
        EXPECT_GE(counts.passesOn[static_cast<std::size_t>(screen)], 500) << screenName(screen);
    EXPECT_GE(counts.guessesJudged, 1000);
    EXPECT_GE(counts.saves, 20);
    EXPECT_GE(counts.programStarts, 20);
}

TEST_F(GameFuzzTest, SameBytesGiveTheSameSession) {
    const std::vector<std::uint8_t> bytes = randomBytes(7, 5'000);
    GameFuzzDriver first(display(), directory);
    GameFuzzDriver second(display(), directory);
    ASSERT_EQ(first.run(bytes), "");
    ASSERT_EQ(second.run(bytes), "");
    EXPECT_EQ(first.counts().passesOn, second.counts().passesOn);
    EXPECT_EQ(first.counts().guessesJudged, second.counts().guessesJudged);
}

}  // namespace
}  // namespace numberguess::fuzzing
