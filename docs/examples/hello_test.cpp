// The screen of hello.cpp driven on the headless backend: a scripted player
// clicks the field, types a name, presses Enter, and the program checks the
// greeting pixel by pixel against a picture it saved earlier. Exits 0 when
// everything matched.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include <rgui/rgui.hpp>

namespace {

int failures = 0;

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

// Pictures read back from PNG files carry no alpha, so compare colours only.
bool samePicture(const rgui::Image& a, const rgui::Image& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFFu) != (b.pixel(x, y) & 0xFFFFFFu)) return false;
    return true;
}

}  // namespace

int main() {
    rgui::HeadlessBackend& display = rgui::useHeadlessBackend();
    if (!rgui::openScreen()) return 1;
    rgui::guiApplyScheme();
    rgui::OwnedRoot root(rgui::guiCreateRoot());
    rgui::Widget* name = rgui::textFieldCreate(*root, 30, 60, 30, 40, "", 0, rgui::InputAny, 0);
    rgui::Widget* greet = rgui::buttonCreate(*root, 30, 100, 160, 32, "Greet");
    rgui::widgetShow(*name);
    rgui::widgetShow(*greet);

    // One frame per poll: x, y, mouse buttons, keys typed in that frame.
    const int fieldX = name->x + 5, fieldY = name->y + 5;
    display.queue({{fieldX, fieldY, rgui::MouseLeftBit, {}, {}},  // press on the field
                   {fieldX, fieldY, 0, {}, {}},                   // release: it has the focus
                   {fieldX, fieldY, 0, {"A", "d", "a"}, {}},
                   {fieldX, fieldY, 0, {"\r"}, {}}});
    bool greeted = false;
    while (!display.scriptFinished()) {
        rgui::guiUpdate(*root, 0, 1);
        if (root->clickedWidget == name) {
            rgui::drawText(30, 150, "Hello, " + rgui::textFieldText(*name) + "!");
            greeted = true;
        }
        rgui::sleepMs(10);  // the clock is virtual: no real waiting
    }
    check(greeted, "Enter in the field reports it as clicked");
    check(rgui::textFieldText(*name) == "Ada", "the typed name is the field's text");
    check(rgui::timerSeconds() > 0.0, "sleeping moved the virtual clock");

    // Time passes without input, for instance to let a cursor blink.
    const double before = rgui::timerSeconds();
    display.advanceClock(2.0);
    check(rgui::timerSeconds() == before + 2.0, "advanceClock moves the clock");

    // A reference picture: written on the first run, compared on later ones.
    const std::string reference = "hello_greeted.png";
    if (!std::filesystem::exists(reference)) {
        check(rgui::writePng(rgui::screenImage(), reference), "the reference picture can be written");
    } else {
        const std::optional<rgui::Image> expected = rgui::readPng(reference);
        check(expected && samePicture(*expected, rgui::screenImage()), "the screen matches the reference picture");
    }

    root.reset();
    rgui::closeScreen();
    return failures == 0 ? 0 : 1;
}
