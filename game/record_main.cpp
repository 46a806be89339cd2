// numberguess-record FILE: the game, exactly as numberguess plays it, with
// everything it receives recorded into FILE, so the session can be replayed
// headless (tools/replay.cpp, or a test). The game itself reads no command
// line; recording is this separate program's job.

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "game/game.hpp"
#include "game/game_recording.hpp"
#include "game/save_file.hpp"
#include <rgui/display/backends/recording.hpp>
#include <rgui/display/display.hpp>

int main(int argc, char** argv) {
    // A word starting with '-' is an option, never the file (write ./-name
    // for a file of such a name).
    if (argc != 2 || argv[1][0] == '-') {
        const bool help = argc == 2 && std::string(argv[1]) == "--help";
        std::fputs("usage: numberguess-record FILE\n", help ? stdout : stderr);
        return help ? 0 : 2;
    }
    const std::string path = argv[1];
    if (numberguess::isGameFile(path, numberguess::SaveFileName)) {
        std::fprintf(stderr, "numberguess-record: %s is the game's own save file; record into another file\n",
                     path.c_str());
        return 2;
    }
    // A recording that cannot be written stops; the game goes on.
    std::signal(SIGPIPE, SIG_IGN);
    const std::uint64_t seed = numberguess::RandomSource::clockSeed();
    std::string failure;
    auto status = std::make_shared<rgui::RecordingStatus>();
    auto recorder = rgui::makeRecordingBackend(rgui::makeDefaultBackend(), path,
                                               numberguess::gameRecordingNotes(seed, numberguess::SaveFileName),
                                               &failure, status);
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
    rgui::closeScreen();  // writes the last line
    if (!status->complete) {
        std::fprintf(stderr, "numberguess-record: the recording is incomplete: %s\n", status->failure.c_str());
        return 1;
    }
    return 0;
}
