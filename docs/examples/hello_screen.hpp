// The screen of hello.cpp, apart from its main() so that the program and its
// test (hello_test.cpp) build the same screen and run the same loop: a
// prompt, a text field for a name, a button that greets and the greeting.

#pragma once

#include <string>

#include <rgui/rgui.hpp>

struct HelloScreen {
    rgui::OwnedRoot root;
    rgui::Widget* prompt = nullptr;
    rgui::Widget* name = nullptr;
    rgui::Widget* greet = nullptr;
    rgui::Widget* greeting = nullptr;
};

// Builds the screen on the open display; false when memory is short.
inline bool buildHelloScreen(HelloScreen& screen) {
    rgui::guiApplyScheme();  // default colours; clears the screen
    screen.root.reset(rgui::guiCreateRoot());
    if (!screen.root) return false;
    rgui::GuiRoot& root = *screen.root;

    // A grid hands out the rectangles: rows 28 pixels high, a 160-pixel
    // column for the button and the rest of the 450 pixels beside it.
    const rgui::Grid form{.x = 30, .y = 36, .width = 450, .columns = {160, 0}, .rowHeight = 28};
    // Texts may be UTF-8 (u8"...") or code-page-437 bytes; the font has ä, ö, ü.
    screen.prompt = rgui::labelCreate(root, form.cell(0, 0, 2), u8"Your name (ä, ö, ü welcome):");
    // 30 visible cells, at most 40 characters; Enter gives up the focus.
    const rgui::PixelRect field = form.cell(1, 0, 2);
    screen.name = rgui::textFieldCreate(root, {.x = field.x, .y = field.y, .visibleChars = 30, .maxLength = 40});
    screen.greet = rgui::buttonCreate(root, form.cell(2, 0), u8"Greet");
    // A label keeps its text: labelSetText erases the old one.
    screen.greeting = rgui::labelCreate(root, form.cell(3, 0, 2), u8"");
    if (!screen.prompt || !screen.name || !screen.greet || !screen.greeting) return false;
    for (rgui::Widget* widget : {screen.prompt, screen.name, screen.greet, screen.greeting})
        rgui::widgetShow(*widget);  // widgets start hidden
    return true;
}

// One pass of the program's loop: the frame update, the greeting when the
// button or Enter asked for it, and a pause. False once the window's close
// button was used.
inline bool runHelloPass(HelloScreen& screen) {
    rgui::GuiRoot& root = *screen.root;
    rgui::guiUpdate(root, 0, 1);  // the close button sets root.quitRequested
    if (root.clickedWidget == screen.greet || root.clickedWidget == screen.name) {
        // The field's text is code-page-437 bytes, as a label takes them.
        rgui::labelSetText(*screen.greeting, "Hello, " + rgui::textFieldText(*screen.name) + "!");
        if (rgui::textFieldTextUtf8(*screen.name) == "Björk") rgui::messageBox(root, u8"Hello", u8"Welcome back!");
    }
    rgui::sleepMs(10);  // about a hundred frames a second
    return !root.quitRequested;
}
