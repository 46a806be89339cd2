// The gallery's first page: push buttons in their three states, a label that
// counts the clicks, the text field, toggle buttons and check boxes, each
// writing its state beside it.

#include "demo/pages/pages.hpp"

#include <string>

#include <rgui/display/accessibility.hpp>
#include <rgui/gui/widgets/check_box.hpp>
#include <rgui/gui/widgets/label.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/gui/widgets/text_field.hpp>
#include <rgui/gui/widgets/toggle_button.hpp>

namespace gallery {

using rgui::Widget;

namespace {

const char* onOff(int value) { return value ? "on" : "off"; }
const char* checkedText(int value) { return value ? "checked" : "unchecked"; }

}  // namespace

void buildButtonsPage(Gallery& gallery, rgui::GuiRoot& root) {
    ButtonsPage& page = gallery.buttons;
    GalleryValues& values = gallery.values;
    // Widgets save the screen under them when created: draw what lies
    // beneath first, and it comes back when a widget is hidden.
    rgui::drawText(8, 24, "Push buttons: active, pressed, disabled");
    page.activeButton = rgui::buttonCreate(root, 8, 42, 150, 30, "Klick mich");
    page.pressedButton = rgui::buttonCreate(root, 176, 42, 150, 30,
                                            "Gedr\x81"
                                            "ckt");
    page.disabledButton = rgui::buttonCreate(root, 344, 42, 150, 30, "Gesperrt");
    show(page.activeButton);
    if (page.pressedButton) {
        rgui::widgetShow(*page.pressedButton);
        rgui::widgetSetPressed(*page.pressedButton, 1);  // drawn sunken, as while held
    }
    showAsDisabled(gallery, page.disabledButton);
    // A label keeps its text: labelSetText erases the old one.
    page.clicksLabel = rgui::labelCreate(root, 8, 76, "Clicks: " + std::to_string(values.clicks));
    show(page.clicksLabel);

    // A text field: 40 cells, up to 60 characters, any character, and Enter
    // reports it as clicked while it keeps the focus.
    rgui::drawText(8, 100, "Text field (Enter copies it below):");
    page.textField = rgui::textFieldCreate(root, 8, 118, 40, 60, values.fieldText, 0, rgui::InputAny, 1);
    name(page.textField, u8"Text field");
    show(page.textField);
    showText(8, 144, 62, values.fieldText);

    // Toggle buttons flip at each click; the second shows one caption in both
    // states.
    rgui::drawText(8, 168, "Toggle buttons:");
    constexpr int ToggleHeight = rgui::ToggleButtonHeight;
    page.toggles[0] = rgui::toggleButtonCreate(root, 8, 186, 100, ToggleHeight, values.toggles[0], "Ton aus", "Ton an");
    page.toggles[1] = rgui::toggleButtonCreate(root, 176, 186, 100, ToggleHeight, values.toggles[1], "Licht", "");
    page.disabledToggle = rgui::toggleButtonCreate(root, 344, 186, 100, ToggleHeight, 1, "Gesperrt", "Gesperrt");
    for (int i = 0; i < 2; ++i) {
        show(page.toggles[i]);
        showBeside(page.toggles[i], 3, onOff(values.toggles[i]));
    }
    showAsDisabled(gallery, page.disabledToggle);

    // Check boxes tick and untick at each click on the box or its caption.
    rgui::drawText(8, 222, "Check boxes:");
    page.checks[0] = rgui::checkBoxCreate(root, 8, 240, values.checks[0], "Fett");
    page.checks[1] = rgui::checkBoxCreate(root, 176, 240, values.checks[1], "Kursiv");
    page.disabledCheck = rgui::checkBoxCreate(root, 344, 240, 1, "Gesperrt");
    for (int i = 0; i < 2; ++i) {
        show(page.checks[i]);
        showBeside(page.checks[i], 9, checkedText(values.checks[i]));
    }
    showAsDisabled(gallery, page.disabledCheck);
}

void handleButtonsPage(Gallery& gallery, const Widget* clicked) {
    ButtonsPage& page = gallery.buttons;
    GalleryValues& values = gallery.values;
    if (is(clicked, page.activeButton)) {
        const std::string clicks = "Clicks: " + std::to_string(++values.clicks);
        if (page.clicksLabel) rgui::labelSetText(*page.clicksLabel, clicks);
        rgui::announce(rgui::asUtf8(clicks));
    }
    if (is(clicked, page.textField)) {
        values.fieldText = rgui::textFieldText(*page.textField);
        showText(8, 144, 62, values.fieldText);
    }
    for (int i = 0; i < 2; ++i) {
        if (is(clicked, page.toggles[i])) {
            values.toggles[i] = rgui::widgetPressed(*page.toggles[i]);
            showBeside(page.toggles[i], 3, onOff(values.toggles[i]));
        }
        if (is(clicked, page.checks[i])) {
            values.checks[i] = rgui::widgetPressed(*page.checks[i]);
            showBeside(page.checks[i], 9, checkedText(values.checks[i]));
        }
    }
}

}  // namespace gallery
