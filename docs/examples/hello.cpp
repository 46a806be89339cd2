// A window with a text field and a button: type a name, press the button (or
// Enter), and the program greets you. Close the window to quit.

#include <cstdio>
#include <string>

#include <rgui/rgui.hpp>

int main(int argc, char** argv) {
    rgui::setWindowTitle("Hello");  // else the window is named after the executable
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

    // Texts are code-page-437 bytes; utf8ToCodePage437 makes them from UTF-8 source.
    rgui::drawText(30, 40, rgui::utf8ToCodePage437("Your name (ä, ö, ü welcome):"));
    // 30 visible cells, at most 40 characters, any character, Enter gives up the focus.
    rgui::Widget* name = rgui::textFieldCreate(*root, 30, 60, 30, 40, "", 0, rgui::InputAny, 0);
    rgui::Widget* greet = rgui::buttonCreate(*root, 30, 100, 160, 32, "Greet");
    if (!name || !greet) return 1;
    rgui::widgetShow(*name);  // widgets start hidden
    rgui::widgetShow(*greet);

    while (!root->quitRequested) {  // set by the window's close button
        rgui::guiUpdate(*root, 0, 1);
        if (root->clickedWidget == greet || root->clickedWidget == name) {
            rgui::fillRect(30, 150, 450, 16, rgui::SchemeFace);
            rgui::drawText(30, 150, "Hello, " + rgui::textFieldText(*name) + "!");
        }
        rgui::sleepMs(10);  // about a hundred frames a second
    }
    root.reset();  // frees every widget
    rgui::closeScreen();
    return 0;
}
