#include "demo/gallery_screen.hpp"

#include <string>

#include <rgui/display/display.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/gui/widgets/text_field.hpp>

namespace gallery {
namespace {

// The 256 code-page-437 characters as a table of 32 x 8.
void drawCharacterTable(int left, int top) {
    for (int code = 0; code < 256; ++code) {
        const char character = static_cast<char>(code);
        rgui::drawText(left + 8 * (code % 32), top + 16 * (code / 32), std::string_view(&character, 1));
    }
}

// Replaces one line of text: erase it in the face colour, then draw.
void showLine(int y, const std::string& text) {
    rgui::fillBox(8, y, rgui::ScreenWidth - 1, y + 15, rgui::SchemeFace);
    rgui::drawText(8, y, text);
}

}  // namespace

GalleryScreen galleryCreate(rgui::GuiRoot& root) {
    GalleryScreen screen;
    // Widgets save the screen under them when created: draw what lies
    // beneath first, and it comes back when a widget is hidden.
    rgui::drawText(8, 4, "Push buttons: active, pressed, disabled");
    screen.activeButton = rgui::buttonCreate(root, 8, 24, 150, 30, "Klick mich");
    screen.pressedButton = rgui::buttonCreate(root, 176, 24, 150, 30,
                                              "Gedr\x81"
                                              "ckt");
    screen.disabledButton = rgui::buttonCreate(root, 344, 24, 150, 30, "Gesperrt");
    if (screen.activeButton) rgui::widgetShow(*screen.activeButton);
    if (screen.pressedButton) {
        rgui::widgetShow(*screen.pressedButton);
        rgui::widgetSetPressed(*screen.pressedButton, 1);  // drawn sunken, as while held
    }
    if (screen.disabledButton) rgui::widgetDisable(*screen.disabledButton);

    // A text field: 40 cells, up to 60 characters, any character, and Enter
    // reports it as clicked while it keeps the focus.
    rgui::drawText(8, 64, "Text field (Enter copies it below):");
    screen.textField = rgui::textFieldCreate(root, 8, 84, 40, 60,
                                             "Gr\x94\xE1"
                                             "e",
                                             0, rgui::InputAny, 1);
    if (screen.textField) rgui::widgetShow(*screen.textField);

    rgui::drawText(8, 120, "Code page 437:");
    drawCharacterTable(8, 140);

    screen.quitButton = rgui::buttonCreate(root, 394, 342, 110, 30, "Beenden");
    if (screen.quitButton) rgui::widgetShow(*screen.quitButton);
    return screen;
}

bool galleryHandle(GalleryScreen& screen, const rgui::GuiRoot& root) {
    if (root.quitRequested) return false;
    rgui::Widget* clicked = root.clickedWidget;
    if (!clicked) return true;
    if (clicked == screen.quitButton) return false;
    if (clicked == screen.activeButton) showLine(280, "Geklickt: " + std::to_string(++screen.clicks));
    if (clicked == screen.textField) showLine(300, rgui::textFieldText(*screen.textField));
    return true;
}

}  // namespace gallery
