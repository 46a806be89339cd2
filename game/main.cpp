// numberguess: guess the secret number, level by level. Reads no command
// line, environment or settings; its only state on disk is Savefile.sav in
// the working directory.

#include <cstdio>
#include <string>

#include <rgui/display/display.hpp>
#include "game/game.hpp"
#include "game/save_file.hpp"

int main() {
    numberguess::Game game(numberguess::RandomSource::fromClock(), numberguess::SaveFileName);
    rgui::setWindowTitle("Zahlenraten");
    std::string failure;
    if (!rgui::openScreen(&failure)) {
        std::fprintf(stderr, "numberguess: %s\n", failure.c_str());
        return 1;
    }
    if (!game.start()) {
        std::fprintf(stderr, "numberguess: not enough memory to start\n");
        rgui::closeScreen();
        return 1;
    }
    game.run();
    rgui::closeScreen();
    return 0;
}
