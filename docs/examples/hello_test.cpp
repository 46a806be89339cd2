// The screen of hello.cpp tested on the headless display with the helpers of
// <rgui/testing.hpp>: a player clicks the field, types a name and presses
// Enter; the test reads the greeting back off the screen and compares the
// whole screen with a reviewed picture, reference/hello_greeted.png.
// The screen and the loop are the program's own (hello_screen.hpp).
// Exits 0 when everything matched.

#include <cstdio>
#include <string>

#include <rgui/rgui.hpp>
#include <rgui/testing.hpp>

#include "hello_screen.hpp"

// Where the reviewed pictures are; the build passes the folder beside this file.
#ifndef REFERENCE_DIR
#define REFERENCE_DIR "reference"
#endif

namespace {

int failures = 0;

void check(bool condition, const std::string& what) {
    if (!condition) {
        std::fprintf(stderr, "FAILED: %s\n", what.c_str());
        ++failures;
    }
}

}  // namespace

int main() {
    rgui::HeadlessBackend& display = rgui::useHeadlessBackend();
    if (!rgui::openScreen()) return 1;
    HelloScreen screen;
    if (!buildHelloScreen(screen)) return 1;

    // The player queues input frames; the program's own loop consumes them
    // (the clock is virtual: its pauses do not really wait).
    rgui::testing::Player player(display);
    player.click(*screen.name).type(u8"Ada").press(rgui::testing::Enter);
    while (!display.scriptFinished())
        runHelloPass(screen);
    check(rgui::textFieldText(*screen.name) == "Ada", "the typed name is the field's text");
    check(rgui::labelTextUtf8(*screen.greeting) == "Hello, Ada!", "the greeting is the label's text");
    check(rgui::testing::textAtUtf8(screen.greeting->x, screen.greeting->y, 11, rgui::SchemeText) == "Hello, Ada!",
          "the greeting is shown");

    // The whole screen against the reviewed picture. A missing picture fails
    // too; RGUI_UPDATE_REFERENCES=1 writes it (look at it before keeping it).
    const rgui::testing::Comparison same = rgui::testing::compareScreen(REFERENCE_DIR "/hello_greeted.png");
    check(bool(same), same.message);

    screen.root.reset();
    rgui::closeScreen();
    return failures == 0 ? 0 : 1;
}
