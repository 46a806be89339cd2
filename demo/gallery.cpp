// rgui-gallery: every widget kind of the toolkit on one screen, written to
// be read. Copy from here: each block creates, shows and reacts to one kind.

#include <cstdio>
#include <string>

#include "display/display.hpp"
#include "gui/gui.hpp"
#include "gui/look.hpp"
#include "gui/widgets/push_button.hpp"
#include "gui/widgets/text_field.hpp"

namespace {

// The 256 code-page-437 characters as a 32 x 8 table.
void drawCharacterTable(int left, int top) {
    for (int code = 0; code < 256; ++code) {
        const char character = static_cast<char>(code);
        rgui::drawText(left + 8 * (code % 32), top + 16 * (code / 32), std::string_view(&character, 1));
    }
}

}  // namespace

int main() {
    std::string failure;
    if (!rgui::openScreen(&failure)) {
        std::fprintf(stderr, "rgui-gallery: %s\n", failure.c_str());
        return 1;
    }
    // Default look: grey face, orange accent. Set colours before this call to theme it.
    rgui::guiApplyScheme();

    rgui::GuiRoot* root = rgui::guiCreateRoot();
    if (!root) return 1;

    // Widgets save the screen under themselves when created, so text drawn
    // first reappears when a widget is hidden.
    rgui::drawText(8, 4, "Push buttons: active, pressed, disabled");
    rgui::Widget* active = rgui::buttonCreate(*root, 8, 24, 150, 30, "Klick mich");
    rgui::Widget* pressed = rgui::buttonCreate(*root, 176, 24, 150, 30,
                                               "Gedr\x81"
                                               "ckt");
    rgui::Widget* disabled = rgui::buttonCreate(*root, 344, 24, 150, 30, "Gesperrt");
    rgui::widgetShow(*active);
    rgui::widgetShow(*pressed);
    rgui::widgetSetPressed(*pressed, 1);  // drawn sunken, as while held
    rgui::widgetDisable(*disabled);

    rgui::drawText(8, 64, "Text field (Enter copies it below):");
    rgui::Widget* field = rgui::textFieldCreate(*root, 8, 84, 40, 60,
                                                "Gr\x81\xE1"
                                                "e",
                                                0, rgui::InputAny, 1);
    rgui::widgetShow(*field);

    rgui::drawText(8, 120, "Code page 437:");
    drawCharacterTable(8, 140);

    rgui::Widget* quit = rgui::buttonCreate(*root, 394, 342, 110, 30, "Beenden");
    rgui::widgetShow(*quit);

    int clicks = 0;
    while (!root->quitRequested) {
        rgui::guiUpdate(*root, 0, 1);
        if (root->clickedWidget == quit) break;
        if (root->clickedWidget == active) {
            const std::string text = "Geklickt: " + std::to_string(++clicks);
            rgui::fillBox(8, 280, 300, 295, rgui::SchemeFace);
            rgui::drawText(8, 280, text);
        }
        if (root->clickedWidget == field) {
            rgui::fillBox(8, 300, 511, 315, rgui::SchemeFace);
            rgui::drawText(8, 300, rgui::textFieldText(*field));
        }
        rgui::sleepMs(10);
    }
    rgui::guiDestroyRoot(root);
    rgui::closeScreen();
    return 0;
}
