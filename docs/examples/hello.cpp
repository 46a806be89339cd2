// A window with a text field and a button: type a name, press the button (or
// Enter), and the program greets you. Close the window to quit. The screen
// and the loop's pass are in hello_screen.hpp, which the tests share.

#include <cstdio>
#include <string>

#include <rgui/rgui.hpp>

#include "hello_screen.hpp"

int main(int argc, char** argv) {
    rgui::setWindowTitle(u8"Hello");  // else the window is named after the executable
    std::string failure;
    // "hello --record FILE" records everything the program receives into FILE,
    // for a headless replay (see hello_replay_test.cpp).
    if (argc == 3 && std::string(argv[1]) == "--record") {
        auto recorder = rgui::makeRecordingBackend(rgui::makeDefaultBackend(), argv[2], {{"program", "hello"}}, &failure);
        if (!recorder) {
            std::fprintf(stderr, "hello: %s\n", failure.c_str());
            return 1;
        }
        rgui::useDisplayBackend(std::move(recorder));
    }
    if (!rgui::openScreen(&failure)) {  // the SDL window: 512 x 384 pixels
        std::fprintf(stderr, "hello: %s\n", failure.c_str());
        return 1;
    }
    HelloScreen screen;
    if (!buildHelloScreen(screen)) return 1;
    while (runHelloPass(screen)) {
    }
    screen.root.reset();  // frees every widget
    rgui::closeScreen();
    return 0;
}
