// rgui-replay fed scripts and recordings made from a fixed seed: the game's
// and the gallery's, with extreme values, damaged notes and lines, cut
// endings (replay_fuzz_driver.hpp). Built where rgui-replay is (giflib found).

#ifdef RGUI_REPLAY_FUZZ_DRIVER

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include <unistd.h>

#include "fuzz/replay_fuzz_driver.hpp"

namespace replaytool::fuzzing {
namespace {

// A script or recording that is mostly sound, so that replays get far, with
// now and then something wrong in it.
std::string randomReplayText(std::mt19937_64& random) {
    const auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    const auto between = [&](long long low, long long high) {
        return low + static_cast<long long>(random() % static_cast<std::uint64_t>(high - low + 1));
    };
    std::string text;
    if (chance(20)) text += "# rgui recording: one line per poll\n";
    const bool game = chance(60);
    text += game ? "@program numberguess\n" : chance(90) ? "@program rgui-gallery\n" : "@program other\n";
    if (game) {
        text += chance(95) ? "@seed " + std::to_string(random()) + "\n" : "@seed 18446744073709551616\n";
        if (chance(30)) {
            text += "@save-file-found yes\n@save-file " + std::to_string(between(0, 99)) + "\\r\\n" +
                    std::to_string(between(0, 20)) + "\\r\\n" + std::to_string(between(-5, 99)) + "\\r\\n1\\r\\n" +
                    std::to_string(between(0, 400)) + "\\r\\n" + std::to_string(between(-1, 1000000)) + "\\r\\n\n";
        } else {
            text += "@save-file-found no\n";
        }
    }
    if (chance(5)) text += "@ damaged\n";
    const int frames = static_cast<int>(between(0, 250));
    double seconds = 0;
    // The pointer wanders over the screen's places with buttons, mostly.
    int x = 100, y = 95;
    for (int i = 0; i < frames; ++i) {
        if (chance(30)) {
            x = static_cast<int>(between(-5, 520));
            y = static_cast<int>(between(-5, 390));
        }
        const int buttons = chance(70) ? 0 : chance(80) ? 1 : static_cast<int>(between(0, 7));
        text += std::to_string(x) + ' ' + std::to_string(y) + ' ' + std::to_string(buttons);
        if (chance(40)) {
            seconds += chance(95) ? static_cast<double>(between(0, 500)) / 1000 : 1e17;
            text += " t=" + std::to_string(chance(2) ? -seconds : seconds);
        }
        if (chance(5)) text += " wy=" + std::to_string(between(-3, 3));
        if (chance(3)) text += " wx=" + std::to_string(between(-3, 3));
        if (chance(3)) text += " clock=" + std::to_string(seconds);
        if (chance(3)) text += " picture=0123456789abcdef";
        for (int key = 0; key < 3 && chance(25); ++key) {
            static const char* const Keys[] = {"49", "50", "55", "48", "13", "8", "27", "9", "255+72", "255+80",
                                               "255+75", "255+77", "132", "97", "32", "U+20AC", "U+0142",
                                               "U+8A9E", "U+1F600"};
            text += ' ';
            text += Keys[random() % std::size(Keys)];
        }
        if (chance(1)) text += " 1+";
        text += '\n';
    }
    if (chance(10) && !text.empty()) text.pop_back();  // the last line cut
    return text;
}

TEST(ReplayFuzz, FixedSeedScriptsReplaySoundly) {
    const auto directory = std::filesystem::temp_directory_path() / ("rgui-replay-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    std::mt19937_64 random(20261216);
    int agreed = 0, failed = 0;
    for (int i = 0; i < 60; ++i) {
        const std::string text = randomReplayText(random);
        const ReplayFuzzResult result = replayFuzzInput(text, directory);
        ASSERT_EQ(result.problem, "") << "script " << i << ":\n" << text;
        (result.status == 0 ? agreed : failed) += 1;
    }
    // Both ends were reached, many times: GIFs written, failures reported.
    EXPECT_GE(agreed, 15);
    EXPECT_GE(failed, 10);
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace replaytool::fuzzing

#endif  // RGUI_REPLAY_FUZZ_DRIVER
