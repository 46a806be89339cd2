#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "fuzz/gallery_fuzz_driver.hpp"
#include <rgui/testing/gtest.hpp>

namespace gallery::fuzzing {
namespace {

using GalleryFuzzTest = rgui::testing::HeadlessTest;

std::vector<std::uint8_t> randomBytes(std::uint64_t seed, std::size_t count) {
    std::mt19937_64 random(seed);
    std::vector<std::uint8_t> bytes(count);
    for (std::uint8_t& byte : bytes)
        byte = static_cast<std::uint8_t>(random() >> 56);
    return bytes;
}

// The frames of the libFuzzer target, from a fixed seed: a long session of
// random use after which every pass must have left the gallery sound.
TEST_F(GalleryFuzzTest, LongRandomSessionKeepsTheGallerySound) {
    GalleryFuzzDriver driver(display());
    EXPECT_EQ(driver.run(randomBytes(20261216, 300'000)), "");

    const GalleryFuzzCounts& counts = driver.counts();
    EXPECT_GE(counts.passes, 100'000);
    // The session reached every page and moved every kind of widget, many times.
    for (int page = PageButtons; page <= PageCount; ++page)
        EXPECT_GE(counts.passesOn[static_cast<std::size_t>(page)], 2000) << "page " << page;
    EXPECT_GE(counts.pageSwitches, 200);
    EXPECT_GE(counts.disabledToggles, 20);
    EXPECT_GE(counts.valueChanges, 200);  // one page of seven
    EXPECT_GE(counts.listChanges, 300);
    EXPECT_GE(counts.textEdits, 200);
    EXPECT_GE(counts.programStarts, 20);
    // The message box came up over the pages and was answered with a button.
    EXPECT_GE(counts.messagesAnswered, 100);
}

TEST_F(GalleryFuzzTest, SameBytesGiveTheSameSession) {
    const std::vector<std::uint8_t> bytes = randomBytes(7, 5'000);
    GalleryFuzzDriver first(display());
    GalleryFuzzDriver second(display());
    ASSERT_EQ(first.run(bytes), "");
    ASSERT_EQ(second.run(bytes), "");
    EXPECT_EQ(first.counts().passesOn, second.counts().passesOn);
    EXPECT_EQ(first.counts().valueChanges, second.counts().valueChanges);
}

}  // namespace
}  // namespace gallery::fuzzing
