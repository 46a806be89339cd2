// A window with a text field and a button: type a name, press the button (or
// Enter), and the program greets you. Close the window to quit.

#include <cstdio>
#include <string>

#include <rgui/rgui.hpp>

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
    rgui::guiApplyScheme();  // default colours; clears the screen
    rgui::OwnedRoot root(rgui::guiCreateRoot());
    if (!root) return 1;

    // A grid hands out the rectangles: rows 28 pixels high, a 160-pixel
    // column for the button and the rest of the 450 pixels beside it.
    const rgui::Grid form{.x = 30, .y = 36, .width = 450, .columns = {160, 0}, .rowHeight = 28};
    // Texts may be UTF-8 (u8"...") or code-page-437 bytes; the font has ä, ö, ü.
    rgui::Widget* prompt = rgui::labelCreate(*root, form.cell(0, 0, 2), u8"Your name (ä, ö, ü welcome):");
    // 30 visible cells, at most 40 characters; Enter gives up the focus.
    const rgui::PixelRect field = form.cell(1, 0, 2);
    rgui::Widget* name = rgui::textFieldCreate(*root, {.x = field.x, .y = field.y, .visibleChars = 30, .maxLength = 40});
    rgui::Widget* greet = rgui::buttonCreate(*root, form.cell(2, 0), u8"Greet");
    // A label keeps its text: labelSetText erases the old one.
    rgui::Widget* greeting = rgui::labelCreate(*root, form.cell(3, 0, 2), u8"");
    if (!prompt || !name || !greet || !greeting) return 1;
    for (rgui::Widget* widget : {prompt, name, greet, greeting}) rgui::widgetShow(*widget);  // widgets start hidden

    while (!root->quitRequested) {  // set by the window's close button
        rgui::guiUpdate(*root, 0, 1);
        if (root->clickedWidget == greet || root->clickedWidget == name) {
            // The field's text is code-page-437 bytes, as a label takes them.
            rgui::labelSetText(*greeting, "Hello, " + rgui::textFieldText(*name) + "!");
            if (rgui::textFieldTextUtf8(*name) == "Björk") rgui::messageBox(*root, u8"Hello", u8"Welcome back!");
        }
        rgui::sleepMs(10);  // about a hundred frames a second
    }
    root.reset();  // frees every widget
    rgui::closeScreen();
    return 0;
}
