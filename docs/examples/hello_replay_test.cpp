// A session of hello.cpp recorded in the real window ("hello --record
// hello_greeting.rec": a click into the field, "Ada", Enter, a click on the
// button, the close button), kept as a regression test: replayed headless,
// the program's own screen and loop (hello_screen.hpp) must show every
// picture the window showed, in the same polls, and end with the greeting.
// Exits 0 when it does.

#include <cstdio>
#include <string>

#include <rgui/rgui.hpp>
#include <rgui/testing.hpp>

#include "hello_screen.hpp"

// Where the recording is; the build passes the folder beside this file.
#ifndef REFERENCE_DIR
#define REFERENCE_DIR "reference"
#endif

int main() {
    rgui::HeadlessBackend& display = rgui::useHeadlessBackend();
    HelloScreen screen;
    // The screen is built once the replay has opened the display.
    const rgui::testing::Comparison replayed = rgui::testing::replayRecording(
        display, REFERENCE_DIR "/hello_greeting.rec", [&](const rgui::Recording&) { return buildHelloScreen(screen); },
        [&] { return runHelloPass(screen); });
    int failures = 0;
    if (!replayed) {
        std::fprintf(stderr, "FAILED: %s\n", replayed.message.c_str());  // names the first frame and line that differ
        ++failures;
    }
    if (!screen.greeting ||
        rgui::testing::textAtUtf8(screen.greeting->x, screen.greeting->y, 11, rgui::SchemeText) != "Hello, Ada!") {
        std::fprintf(stderr, "FAILED: the greeting is not shown\n");
        ++failures;
    }
    screen.root.reset();
    rgui::closeScreen();
    return failures == 0 ? 0 : 1;
}
