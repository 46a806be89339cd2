// The screen of hello.cpp tested on the headless display with the helpers of
// <rgui/testing.hpp>: a player clicks the field, types a name and presses
// Enter; the test reads the greeting back off the screen and compares the
// whole screen with a reviewed picture, reference/hello_greeted.png.
// Exits 0 when everything matched.

#include <cstdio>
#include <string>

#include <rgui/rgui.hpp>
#include <rgui/testing.hpp>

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
    rgui::guiApplyScheme();
    rgui::OwnedRoot root(rgui::guiCreateRoot());
    const rgui::Grid form{.x = 30, .y = 36, .width = 450, .columns = {160, 0}, .rowHeight = 28};
    rgui::Widget* prompt = rgui::labelCreate(*root, form.cell(0, 0, 2), u8"Your name (ä, ö, ü welcome):");
    const rgui::PixelRect field = form.cell(1, 0, 2);
    rgui::Widget* name = rgui::textFieldCreate(*root, {.x = field.x, .y = field.y, .visibleChars = 30, .maxLength = 40});
    rgui::Widget* greet = rgui::buttonCreate(*root, form.cell(2, 0), u8"Greet");
    rgui::Widget* greeting = rgui::labelCreate(*root, form.cell(3, 0, 2), u8"");
    for (rgui::Widget* widget : {prompt, name, greet, greeting}) rgui::widgetShow(*widget);

    // The player queues input frames; the loop below, hello.cpp's own, consumes them.
    rgui::testing::Player player(display);
    player.click(*name).type(u8"Ada").press(rgui::testing::Enter);
    while (!display.scriptFinished()) {
        rgui::guiUpdate(*root, 0, 1);
        if (root->clickedWidget == greet || root->clickedWidget == name)
            rgui::labelSetText(*greeting, "Hello, " + rgui::textFieldText(*name) + "!");
        rgui::sleepMs(10);  // the clock is virtual: no real waiting
    }
    check(rgui::textFieldText(*name) == "Ada", "the typed name is the field's text");
    check(rgui::labelTextUtf8(*greeting) == "Hello, Ada!", "the greeting is the label's text");
    check(rgui::testing::textAtUtf8(greeting->x, greeting->y, 11, rgui::SchemeText) == "Hello, Ada!",
          "the greeting is shown");

    // The whole screen against the reviewed picture. A missing picture fails
    // too; RGUI_UPDATE_REFERENCES=1 writes it (look at it before keeping it).
    const rgui::testing::Comparison same = rgui::testing::compareScreen(REFERENCE_DIR "/hello_greeted.png");
    check(bool(same), same.message);

    root.reset();
    rgui::closeScreen();
    return failures == 0 ? 0 : 1;
}
