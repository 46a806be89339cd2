// numberguess-record FILE: the game, exactly as numberguess plays it, with
// everything it receives recorded into FILE, so the session can be replayed
// headless (tools/replay.cpp, or a test). The game itself reads no command
// line; recording is this separate program's job.

#include <cstdio>
#include <string>

#include <rgui/display/display.hpp>
#include <rgui/display/recording.hpp>
#include "game/game.hpp"
#include "game/game_recording.hpp"
#include "game/save_file.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: numberguess-record FILE\n");
        return 2;
    }
    const std::uint64_t seed = numberguess::RandomSource::clockSeed();
    std::string failure;
    auto recorder = rgui::makeRecordingBackend(rgui::makeDefaultBackend(), argv[1],
                                               numberguess::gameRecordingNotes(seed, numberguess::SaveFileName),
                                               &failure);
    if (!recorder) {
        std::fprintf(stderr, "numberguess-record: %s\n", failure.c_str());
        return 1;
    }
    rgui::useDisplayBackend(std::move(recorder));
    rgui::setWindowTitle("Zahlenraten");
    numberguess::Game game(numberguess::RandomSource(seed), numberguess::SaveFileName);
    if (!rgui::openScreen(&failure)) {
        std::fprintf(stderr, "numberguess-record: %s\n", failure.c_str());
        return 1;
    }
    if (!game.start()) {
        std::fprintf(stderr, "numberguess-record: not enough memory to start\n");
        rgui::closeScreen();
        return 1;
    }
    game.run();
    rgui::closeScreen();
    return 0;
}
