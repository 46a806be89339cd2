// A program for readers to probe: the cases that are hard for the desktop's
// reader bridge, done at a reader's word. A reader presses
//   'Klick'   counted; each press announces "Klicks: <count>"
//   'Weiter'  once: the menu's separator becomes the item 'Zwei' (the same
//             node, other interfaces), the item 'Gitter' gets its check mark
//             (the same object, another role), this button's name gets bytes
//             that are not UTF-8, and 10,000 lines are announced in one frame
// The field 'Probe' holds two sentences for reading by character, word,
// sentence and line; the empty field 'Zeichen ж€' takes characters of any
// script; the slider 'Regler' takes values. The window's close button ends
// the program.

#include <cstdio>
#include <memory>
#include <string>

#include <rgui/display/accessibility.hpp>
#include <rgui/display/display.hpp>
#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/gui.hpp>
#include <rgui/gui/widgets/menu_bar.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/gui/widgets/slider.hpp>
#include <rgui/gui/widgets/text_field.hpp>

namespace {

void changeEverything(rgui::GuiRoot& root, rgui::Widget& next) {
    rgui::menuSet(root, 1, 2, rgui::MenuEnabled, "Zwei");
    rgui::menuSet(root, 1, 3, rgui::MenuEnabled | rgui::MenuChecked, "Gitter");
    rgui::widgetSetAccessibleName(next, u8"Weiter \xFF\xC3");
    for (int line = 1; line <= 10000; ++line) rgui::announce(rgui::asUtf8("Zeile " + std::to_string(line)));
}

}  // namespace

int main() {
    rgui::setWindowTitle("Leseprobe");
    std::string failure;
    if (!rgui::openScreen(&failure)) {
        std::fprintf(stderr, "reader_probe: %s\n", failure.c_str());
        return 1;
    }
    {
        rgui::OwnedRoot root(rgui::guiCreateRoot());
        rgui::Widget* click = rgui::buttonCreate(*root, 10, 30, 120, 30, "Klick");
        rgui::Widget* next = rgui::buttonCreate(*root, 140, 30, 120, 30, "Weiter");
        rgui::Widget* field =
            rgui::textFieldCreate(*root, 10, 80, 40, 200, "Hallo Welt. Zweiter Satz!", 0, rgui::InputAny, 1);
        rgui::Widget* slider = rgui::sliderCreate(*root, 10, 120, 200, 0, 100, 50, 0);
        rgui::Widget* characters = rgui::textFieldCreate(*root, 10, 160, 40, 20, "", 0, rgui::InputAny, 1);
        if (!click || !next || !field || !slider || !characters) return 1;
        rgui::widgetSetAccessibleName(*field, u8"Probe");
        rgui::widgetSetAccessibleName(*slider, u8"Regler");
        rgui::widgetSetAccessibleName(*characters, u8"Zeichen \u0436\u20AC");
        for (rgui::Widget* widget : {click, next, field, slider, characters}) rgui::widgetShow(*widget);
        rgui::menuSet(*root, 1, 0, rgui::MenuEnabled, "Datei");
        rgui::menuSet(*root, 1, 1, rgui::MenuEnabled, "Eins");
        rgui::menuSet(*root, 1, 2, rgui::MenuSeparator, "");
        rgui::menuSet(*root, 1, 3, rgui::MenuEnabled, "Gitter");
        rgui::menuBarShow(*root);

        int clicks = 0;
        bool changed = false;
        while (!root->quitRequested) {
            rgui::guiUpdate(*root, 0, 1);
            if (root->clickedWidget == click) rgui::announce(rgui::asUtf8("Klicks: " + std::to_string(++clicks)));
            if (root->clickedWidget == next && !changed) {
                changeEverything(*root, *next);
                changed = true;
            }
            rgui::sleepMs(10);
        }
    }
    rgui::closeScreen();
    return 0;
}
