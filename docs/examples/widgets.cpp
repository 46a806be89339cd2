// Every widget kind and the menu bar on one screen, used the way a person
// would on the headless backend: check the box, type a number, pick a list
// entry, turn the wheel over the list view and choose a menu item. The
// program prints what it read back after each frame and exits 0 when every
// report came in the frame the widget reference says.

#include <cstdio>
#include <string>
#include <vector>

#include <rgui/rgui.hpp>

int main() {
    rgui::HeadlessBackend& display = rgui::useHeadlessBackend();
    if (!rgui::openScreen()) return 1;
    rgui::guiApplyScheme();
    rgui::OwnedRoot root(rgui::guiCreateRoot());
    if (!root) return 1;

    // The menu bar: titles and items by number, then shown.
    rgui::menuSet(*root, 1, 0, rgui::MenuEnabled, "Datei");
    rgui::menuSet(*root, 1, 1, rgui::MenuEnabled, "Neu");
    rgui::menuSet(*root, 1, 2, rgui::MenuSeparator, "");
    rgui::menuSet(*root, 1, 3, rgui::MenuEnabled, "Beenden");
    rgui::menuBarShow(*root);

    // Lists: entry 0 is never shown; the widgets keep a pointer to them.
    const rgui::StringList fruit{"", "Apfel", "Birne", "Kirsche", "Pflaume", "Quitte", "Traube", "Zitrone"};
    rgui::StringList lines{""};
    for (int line = 1; line <= 9; ++line) lines.push_back("Zeile " + std::to_string(line) + " von 9");

    using namespace rgui;
    Widget* ok = buttonCreate(*root, 20, 40, 96, 28, "OK");
    Widget* number = textFieldCreate(*root, 130, 44, 16, 30, "", 0, InputDigits, 0);
    Widget* sound = toggleButtonCreate(*root, 20, 80, 96, 28, 0, "Ton aus", "Ton an");
    Widget* grid = checkBoxCreate(*root, 130, 86, 0, utf8ToCodePage437("Gitter zeigen"));
    Widget* left = arrowButtonCreate(*root, 20, 124, ArrowLeft);
    Widget* right = smallArrowButtonCreate(*root, 40, 127, ArrowRight);
    Widget* volume = sliderCreate(*root, 60, 120, 120, 0, 100, 20, 0);
    Widget* bar = scrollBarCreate(*root, 200, 124, 120, 1, 20, 1, 5, 0);
    Widget* list = listBoxCreate(*root, 20, 160, 12, 5, &fruit);
    Widget* view = listViewCreate(*root, 160, 160, 20, 4, &lines);
    Widget* label = labelCreate(*root, 340, 128, u8"Größe:");  // texts may be UTF-8 too
    const std::vector<Widget*> all{ok, number, sound, grid, left, right, volume, bar, list, view, label};
    for (Widget* widget : all) {
        if (!widget) return 1;  // memory was short
        widgetShow(*widget);    // every widget starts hidden
    }

    // The script, one frame per poll. A list box pressed, held or released
    // polls once more inside the frame (its parts are widgets of their own),
    // so those frames come twice.
    const int gridX = grid->x + 4, gridY = grid->y + 4;
    const int fieldX = number->x + 10, fieldY = number->y + 5;
    const int rowX = list->x + 20, rowY = list->y + 3 + 2 * FontHeight + 4;  // the third row
    const int viewX = view->x + 40, viewY = view->y + 20;
    display.queue({
        {gridX, gridY, MouseLeftBit, {}, {}},  // 1: check box pressed: nothing yet
        {gridX, gridY, 0, {}, {}},             // 2: released over it: clicked, checked
        {fieldX, fieldY, MouseLeftBit, {}, {}},  // 3: the field takes the focus
        {fieldX, fieldY, 0, {"2"}, {}},          // 4: typed 2
        {fieldX, fieldY, 0, {"1"}, {}},          // 5: typed 1
        {fieldX, fieldY, 0, {"\r"}, {}},         // 6: Enter: clicked, focus given up
        {rowX, rowY, MouseLeftBit, {}, {}},  // 7: the row pressed: clicked, selected
        {rowX, rowY, MouseLeftBit, {}, {}},
        {rowX, rowY, 0, {}, {}},  // 8: released: nothing more
        {rowX, rowY, 0, {}, {}},
        {viewX, viewY, 0, {}, {}, 0, 1},  // 9: one wheel step down: three rows on
        {24, 6, MouseLeftBit, {}, {}},    // 10: "Datei" pressed
        {24, 6, MouseLeftBit, {}, {}},    // 11: first held frame: the drop-down opens
        {40, 28, MouseLeftBit, {}, {}},   // 12: slid onto "Neu"
        {40, 28, 0, {}, {}},              // 13: released over it: chosen
        {40, 28, 0, {}, {}},              // 14: the next frame with the button up clears it
    });

    std::vector<std::string> reports;
    while (!display.scriptFinished()) {
        guiUpdate(*root, 0, 1);
        std::string report;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (root->clickedWidget == all[i]) report = "widget " + std::to_string(i) + " clicked";
        if (root->openMenu) report += "menu open";
        if (root->chosenItem)
            report += "menu " + std::to_string(root->chosenMenuNumber) + " item " + std::to_string(root->chosenItemNumber);
        std::printf("frame %zu: %s\n", reports.size() + 1, report.c_str());
        reports.push_back(report);
    }

    const std::vector<std::string> expected{
        "", "widget 3 clicked", "", "", "", "widget 1 clicked", "widget 8 clicked", "", "",
        "", "menu open", "menu open", "menu 1 item 1", ""};
    const bool rightReports = reports == expected;
    // A message box runs frames of its own until a button is chosen; Enter
    // chooses the first, and the screen under the box comes back.
    display.queue({{40, 28, 0, {"\r"}, {}}});
    const int answer = messageBox(*root, u8"Fertig", u8"Alles geprüft.", {u8"OK", u8"Abbrechen"});

    const bool rightValues = answer == 1 && labelTextUtf8(*label) == "Größe:" &&
                             widgetPressed(*grid) == 1 && textFieldText(*number) == "21" &&
                             listBoxGetSelection(*list) == 3 && listViewFirstRow(*view) == 4 &&
                             sliderGetValue(*volume) == 20 && scrollBarGetValue(*bar) == 1;
    if (!rightReports || !rightValues) std::fprintf(stderr, "FAILED: unexpected reports or values\n");

    root.reset();  // frees every widget and the menus
    closeScreen();
    return rightReports && rightValues ? 0 : 1;
}
