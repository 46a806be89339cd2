// A session of hello.cpp recorded in the real window ("hello --record
// hello_greeting.rec": a click into the field, "Ada", Enter, a click on the
// button, the close button), kept as a regression test: replayed headless,
// the same screen must show every picture the window showed, in the same
// polls, and end with the greeting. Exits 0 when it does.

#include <cstdio>
#include <string>

#include <rgui/rgui.hpp>
#include <rgui/testing.hpp>

// Where the recording is; the build passes the folder beside this file.
#ifndef REFERENCE_DIR
#define REFERENCE_DIR "reference"
#endif

int main() {
    rgui::HeadlessBackend& display = rgui::useHeadlessBackend();
    rgui::OwnedRoot root;
    rgui::Widget* name = nullptr;
    rgui::Widget* greet = nullptr;

    // hello.cpp's screen, built once the replay has opened the screen.
    auto start = [&](const rgui::Recording&) {
        rgui::guiApplyScheme();
        root.reset(rgui::guiCreateRoot());
        if (!root) return false;
        rgui::drawText(30, 40, "Your name:");
        name = rgui::textFieldCreate(*root, 30, 60, 30, 40, "", 0, rgui::InputAny, 0);
        greet = rgui::buttonCreate(*root, 30, 100, 160, 32, "Greet");
        if (!name || !greet) return false;
        rgui::widgetShow(*name);
        rgui::widgetShow(*greet);
        return true;
    };
    // One pass of hello.cpp's loop; false once the window's close button was used.
    auto pass = [&] {
        rgui::guiUpdate(*root, 0, 1);
        if (root->clickedWidget == greet || root->clickedWidget == name) {
            rgui::fillRect(30, 150, 450, 16, rgui::SchemeFace);
            rgui::drawText(30, 150, "Hello, " + rgui::textFieldText(*name) + "!");
        }
        rgui::sleepMs(10);
        return !root->quitRequested;
    };

    const rgui::testing::Comparison replayed =
        rgui::testing::replayRecording(display, REFERENCE_DIR "/hello_greeting.rec", start, pass);
    int failures = 0;
    if (!replayed) {
        std::fprintf(stderr, "FAILED: %s\n", replayed.message.c_str());  // names the first frame and line that differ
        ++failures;
    }
    if (rgui::testing::textAt(30, 150, 11, rgui::SchemeText) != "Hello, Ada!") {
        std::fprintf(stderr, "FAILED: the greeting is not shown\n");
        ++failures;
    }
    root.reset();
    rgui::closeScreen();
    return failures == 0 ? 0 : 1;
}
