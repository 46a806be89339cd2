// A session of hello.cpp recorded in the real window ("hello --record
// hello_greeting.rec": a click into the field, "Ada", Enter, a click on the
// button, the close button), kept as a regression test: replayed headless,
// the screen and loop it was recorded with must show every
// picture the window showed, in the same polls, and end with the greeting.
// Exits 0 when it does.

#include <cstdio>
#include <string>

#include <rgui/rgui.hpp>
#include <rgui/testing.hpp>

namespace {

// hello.cpp's screen as it was when the session was recorded: a text drawn
// above a text field and a button, the greeting drawn below them.
struct RecordedScreen {
    rgui::OwnedRoot root;
    rgui::Widget* name = nullptr;
    rgui::Widget* greet = nullptr;
};

// Builds the screen on the open display; false when memory is short.
inline bool buildRecordedScreen(RecordedScreen& screen) {
    rgui::guiApplyScheme();  // default colours; clears the screen
    screen.root.reset(rgui::guiCreateRoot());
    if (!screen.root) return false;
    // Texts are code-page-437 bytes; utf8ToCodePage437 makes them from UTF-8 source.
    rgui::drawText(30, 40, rgui::utf8ToCodePage437("Your name (ä, ö, ü welcome):"));
    // 30 visible cells, at most 40 characters, any character, Enter gives up the focus.
    screen.name = rgui::textFieldCreate(*screen.root, 30, 60, 30, 40, "", 0, rgui::InputAny, 0);
    screen.greet = rgui::buttonCreate(*screen.root, 30, 100, 160, 32, "Greet");
    if (!screen.name || !screen.greet) return false;
    rgui::widgetShow(*screen.name);  // widgets start hidden
    rgui::widgetShow(*screen.greet);
    return true;
}

// One pass of the program's loop: the frame update, the greeting when the
// button or Enter asked for it, and a pause. False once the window's close
// button was used.
inline bool runRecordedPass(RecordedScreen& screen) {
    rgui::guiUpdate(*screen.root, 0, 1);
    if (screen.root->clickedWidget == screen.greet || screen.root->clickedWidget == screen.name) {
        rgui::fillRect(30, 150, 450, 16, rgui::SchemeFace);
        rgui::drawText(30, 150, "Hello, " + rgui::textFieldText(*screen.name) + "!");
    }
    rgui::sleepMs(10);  // about a hundred frames a second
    return !screen.root->quitRequested;
}

}  // namespace

// Where the recording is; the build passes the folder beside this file.
#ifndef REFERENCE_DIR
#define REFERENCE_DIR "reference"
#endif

int main() {
    rgui::HeadlessBackend& display = rgui::useHeadlessBackend();
    RecordedScreen screen;
    // The screen is built once the replay has opened the display.
    const rgui::testing::Comparison replayed = rgui::testing::replayRecording(
        display, REFERENCE_DIR "/hello_greeting.rec", [&](const rgui::Recording&) { return buildRecordedScreen(screen); },
        [&] { return runRecordedPass(screen); });
    int failures = 0;
    if (!replayed) {
        std::fprintf(stderr, "FAILED: %s\n", replayed.message.c_str());  // names the first frame and line that differ
        ++failures;
    }
    if (rgui::testing::textAt(30, 150, 11, rgui::SchemeText) != "Hello, Ada!") {
        std::fprintf(stderr, "FAILED: the greeting is not shown\n");
        ++failures;
    }
    screen.root.reset();
    rgui::closeScreen();
    return failures == 0 ? 0 : 1;
}
