// The screen of hello.cpp, apart from its main() so that the program and its
// tests (hello_test.cpp, hello_replay_test.cpp) build the same screen and
// run the same loop: a text field for a name and a button that greets.

#pragma once

#include <string>

#include <rgui/rgui.hpp>

struct HelloScreen {
    rgui::OwnedRoot root;
    rgui::Widget* name = nullptr;
    rgui::Widget* greet = nullptr;
};

// Builds the screen on the open display; false when memory is short.
inline bool buildHelloScreen(HelloScreen& screen) {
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
inline bool runHelloPass(HelloScreen& screen) {
    rgui::guiUpdate(*screen.root, 0, 1);
    if (screen.root->clickedWidget == screen.greet || screen.root->clickedWidget == screen.name) {
        rgui::fillRect(30, 150, 450, 16, rgui::SchemeFace);
        rgui::drawText(30, 150, "Hello, " + rgui::textFieldText(*screen.name) + "!");
    }
    rgui::sleepMs(10);  // about a hundred frames a second
    return !screen.root->quitRequested;
}
