#pragma once

// Plays the number-guessing game with frames decoded from arbitrary bytes
// and checks after every pass that the game is still sound. The same driver
// serves the libFuzzer target and a fixed-seed run in the test suite.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fuzz/frame_decoder.hpp"
#include "game/game.hpp"
#include <rgui/display/backends/headless_backend.hpp>

namespace numberguess::fuzzing {

enum class Screen { Offer, Playing, Solved, Lost, Unknown };
inline constexpr int ScreenCount = 5;

// Which screen the widgets' states make up; Unknown for any other mix.
Screen screenOf(const GameWidgets& widgets);
const char* screenName(Screen screen);

// How far a run got, so a test can tell that the input reached every part
// of the game.
struct GameFuzzCounts {
    long long passes = 0;
    long long programStarts = 0;
    long long guessesJudged = 0;
    long long saves = 0;
    std::array<long long, ScreenCount> passesOn{};  // indexed by Screen
};

class GameFuzzDriver {
public:
    // Plays on `display`, which must be the open screen's backend, and keeps
    // the save file in `directory`.
    GameFuzzDriver(rgui::HeadlessBackend& display, std::filesystem::path directory);
    ~GameFuzzDriver();
    GameFuzzDriver(const GameFuzzDriver&) = delete;
    GameFuzzDriver& operator=(const GameFuzzDriver&) = delete;

    // Starts from an empty directory and plays every frame the bytes give,
    // starting the program anew whenever it ends. Returns the first broken
    // rule as a sentence naming the pass, or an empty string.
    std::string run(std::span<const std::uint8_t> bytes);

    const GameFuzzCounts& counts() const { return counts_; }

private:
    // Ends the program, if one runs, and starts it anew; false when it could not start.
    bool startProgram();
    std::vector<rgui::fuzzing::Point> hotspots() const;
    // Types a text the driver knows (the secret, a number just beside it...) into the frame.
    void typeText(int action, rgui::InputFrame& frame);
    std::string checkAfterStart() const;
    std::string checkPass(const GameState& before, Screen screenBefore, bool savedBefore) const;
    std::string checkGuessField() const;

    rgui::HeadlessBackend& display_;
    std::filesystem::path directory_;
    std::filesystem::path saveFile_;
    std::unique_ptr<Game> game_;
    std::uint64_t seed_ = 0;
    GameFuzzCounts counts_;
};

}  // namespace numberguess::fuzzing
