#include "demo/gallery_screen.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include <rgui/display/accessibility.hpp>
#include <rgui/display/display.hpp>
#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/arrow_button.hpp>
#include <rgui/gui/widgets/check_box.hpp>
#include <rgui/gui/widgets/label.hpp>
#include <rgui/gui/widgets/list_box.hpp>
#include <rgui/gui/widgets/list_view.hpp>
#include <rgui/gui/widgets/menu_bar.hpp>
#include <rgui/gui/widgets/message_box.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/gui/widgets/scroll_bar.hpp>
#include <rgui/gui/widgets/slider.hpp>
#include <rgui/gui/widgets/text_field.hpp>
#include <rgui/gui/widgets/toggle_button.hpp>

namespace gallery {
namespace {

using rgui::Widget;

// --- Small helpers every page uses ------------------------------------------

// Replaces `cells` characters of text at (x, y): erase them in the face
// colour, then draw. Texts that change are drawn this way.
void showText(int x, int y, int cells, const std::string& text) {
    rgui::fillBox(x, y, x + 8 * cells - 1, y + rgui::FontHeight - 1, rgui::SchemeFace);
    rgui::drawText(x, y, text);
}

// Writes a widget's state or value to its right, `cells` characters wide.
void showBeside(const Widget* widget, int cells, const std::string& text) {
    if (widget)
        showText(widget->x + widget->width + 8, widget->y + (widget->height - rgui::FontHeight) / 2, cells, text);
}

void show(Widget* widget) {
    if (widget) rgui::widgetShow(*widget);
}

// Disabled widgets are listed so that the "Ansicht" menu can hide them.
void showAsDisabled(Gallery& gallery, Widget* widget) {
    if (!widget) return;
    gallery.disabledWidgets.push_back(widget);
    if (gallery.values.showDisabled) rgui::widgetDisable(*widget);
}

bool is(const Widget* clicked, const Widget* widget) { return clicked && clicked == widget; }

// The name a screen reader speaks for a widget without a caption of its own:
// the text drawn beside it on the screen.
void name(Widget* widget, const char* utf8Name) {
    if (widget) rgui::widgetSetAccessibleName(*widget, utf8Name);
}

// --- The menu bar -----------------------------------------------------------

int enabledItem(bool checked) { return rgui::MenuEnabled | (checked ? rgui::MenuChecked : 0); }

// Redefining an item replaces its flags: this sets or clears the check mark.
void setShowDisabledItem(rgui::GuiRoot& root, int checked) {
    rgui::menuSet(root, MenuView, ItemShowDisabled, enabledItem(checked), "Gesperrte zeigen");
}

// Every page's root carries the same menus: menus belong to a root, and each
// page has a root of its own. The page on show and the view option carry
// check marks.
void defineMenus(const Gallery& gallery, rgui::GuiRoot& root, int page) {
    rgui::menuSet(root, MenuPage, 0, rgui::MenuEnabled, "Seite");
    rgui::menuSet(root, MenuPage, PageButtons, enabledItem(page == PageButtons), "Kn\x94pfe und Felder");
    rgui::menuSet(root, MenuPage, PageValues, enabledItem(page == PageValues), "Pfeile, Regler, Leisten");
    rgui::menuSet(root, MenuPage, PageLists, enabledItem(page == PageLists), "Listen");
    rgui::menuSet(root, MenuPage, PageCharacters, enabledItem(page == PageCharacters), "Zeichensatz");
    rgui::menuSet(root, MenuPage, 5, rgui::MenuSeparator, "");
    rgui::menuSet(root, MenuPage, ItemQuit, rgui::MenuEnabled, "Beenden");

    rgui::menuSet(root, MenuView, 0, rgui::MenuEnabled, "Ansicht");
    setShowDisabledItem(root, gallery.values.showDisabled);
    rgui::menuSet(root, MenuView, ItemMessage, rgui::MenuEnabled, "Meldung zeigen");

    // A disabled menu: its title is greyed and it opens greyed, nothing in it
    // can be chosen.
    rgui::menuSet(root, MenuHelp, 0, 0, "Hilfe");
    rgui::menuSet(root, MenuHelp, 1, rgui::MenuEnabled,
                  "\x9A"
                  "ber rgui");
    rgui::menuBarShow(root);
}

void toggleDisabledWidgets(Gallery& gallery) {
    gallery.values.showDisabled = !gallery.values.showDisabled;
    for (Widget* widget : gallery.disabledWidgets) {
        if (gallery.values.showDisabled)
            rgui::widgetDisable(*widget);
        else
            rgui::widgetHide(*widget);  // puts back the screen saved under it
    }
    setShowDisabledItem(*gallery.root, gallery.values.showDisabled);
}

void drawFooter(int page) {
    rgui::drawText(
        8, rgui::ScreenHeight - 20,
        "Page " + std::to_string(page) + " of " + std::to_string(PageCount) + ". The menu \"Seite\" turns the page.");
}

// --- Page 1: push buttons, text field, toggle buttons, check boxes ------------

const char* onOff(int value) { return value ? "on" : "off"; }
const char* checkedText(int value) { return value ? "checked" : "unchecked"; }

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
    name(page.textField, "Text field");
    show(page.textField);
    showText(8, 144, 62, values.fieldText);

    // Toggle buttons flip at each click; the second shows one caption in both
    // states.
    rgui::drawText(8, 168, "Toggle buttons:");
    page.toggles[0] = rgui::toggleButtonCreate(root, 8, 186, 100, 26, values.toggles[0], "Ton aus", "Ton an");
    page.toggles[1] = rgui::toggleButtonCreate(root, 176, 186, 100, 26, values.toggles[1], "Licht", "");
    page.disabledToggle = rgui::toggleButtonCreate(root, 344, 186, 100, 26, 1, "Gesperrt", "Gesperrt");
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
        rgui::announce(clicks);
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

// --- Page 2: arrow buttons, sliders, scroll bars ------------------------------

void showStepper(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%2d", number);
    showText(28, 44, 2, text);
}

void buildValuesPage(Gallery& gallery, rgui::GuiRoot& root) {
    ValuesPage& page = gallery.valueWidgets;
    GalleryValues& values = gallery.values;

    // Arrow buttons report a click when pressed and repeat it while held; all
    // of these step the one number between the first two.
    rgui::drawText(8, 24, "Arrow buttons step the number: normal, small, disabled");
    page.left = rgui::arrowButtonCreate(root, 8, 44, rgui::ArrowLeft);
    page.right = rgui::arrowButtonCreate(root, 48, 44, rgui::ArrowRight);
    page.up = rgui::arrowButtonCreate(root, 76, 43, rgui::ArrowUp);
    page.down = rgui::arrowButtonCreate(root, 93, 43, rgui::ArrowDown);
    page.smallLeft = rgui::smallArrowButtonCreate(root, 128, 47, rgui::ArrowLeft);
    page.smallRight = rgui::smallArrowButtonCreate(root, 140, 47, rgui::ArrowRight);
    page.disabledLeft = rgui::arrowButtonCreate(root, 176, 44, rgui::ArrowLeft);
    page.disabledRight = rgui::arrowButtonCreate(root, 194, 44, rgui::ArrowRight);
    for (Widget* arrow : {page.left, page.down, page.smallLeft, page.disabledLeft}) name(arrow, "Step down");
    for (Widget* arrow : {page.right, page.up, page.smallRight, page.disabledRight}) name(arrow, "Step up");
    for (Widget* arrow : {page.left, page.right, page.up, page.down, page.smallLeft, page.smallRight})
        show(arrow);
    showAsDisabled(gallery, page.disabledLeft);
    showAsDisabled(gallery, page.disabledRight);
    showStepper(values.stepper);

    // Sliders: a press beside the thumb steps by one, dragging sets the value.
    rgui::drawText(8, 76, "Slider, 0 to 100:");
    page.horizontalSlider = rgui::sliderCreate(root, 8, 96, 220, SliderMin, SliderMax, values.horizontalSlider, 0);
    page.disabledHorizontalSlider = rgui::sliderCreate(root, 8, 124, 220, SliderMin, SliderMax, 60, 0);
    name(page.horizontalSlider, "Slider, 0 to 100");
    name(page.disabledHorizontalSlider, "Slider, 0 to 100");
    show(page.horizontalSlider);
    showAsDisabled(gallery, page.disabledHorizontalSlider);
    showBeside(page.horizontalSlider, 3, std::to_string(values.horizontalSlider));

    rgui::drawText(300, 76, "Vertical slider and bar:");
    page.verticalSlider = rgui::sliderCreate(root, 300, 96, 200, SliderMin, SliderMax, values.verticalSlider, 1);
    page.disabledVerticalSlider = rgui::sliderCreate(root, 356, 96, 200, SliderMin, SliderMax, 40, 1);
    name(page.verticalSlider, "Vertical slider");
    name(page.disabledVerticalSlider, "Vertical slider");
    show(page.verticalSlider);
    showAsDisabled(gallery, page.disabledVerticalSlider);
    showBeside(page.verticalSlider, 3, std::to_string(values.verticalSlider));

    // Scroll bars: the thumb's length shows the page of 10 out of 100, so the
    // value runs from 1 to 91; a press beside the thumb moves a page.
    rgui::drawText(8, 164, "Scroll bar, 1 to 100, page 10:");
    page.horizontalBar =
        rgui::scrollBarCreate(root, 8, 184, 220, ScrollMin, ScrollMax, values.horizontalScroll, ScrollPage, 0);
    page.disabledHorizontalBar = rgui::scrollBarCreate(root, 8, 208, 220, ScrollMin, ScrollMax, 46, ScrollPage, 0);
    name(page.horizontalBar, "Scroll bar, 1 to 100, page 10");
    name(page.disabledHorizontalBar, "Scroll bar, 1 to 100, page 10");
    show(page.horizontalBar);
    showAsDisabled(gallery, page.disabledHorizontalBar);
    showBeside(page.horizontalBar, 3, std::to_string(values.horizontalScroll));

    page.verticalBar =
        rgui::scrollBarCreate(root, 400, 96, 200, ScrollMin, ScrollMax, values.verticalScroll, ScrollPage, 1);
    page.disabledVerticalBar = rgui::scrollBarCreate(root, 452, 96, 200, ScrollMin, ScrollMax, 1, ScrollPage, 1);
    name(page.verticalBar, "Vertical scroll bar");
    name(page.disabledVerticalBar, "Vertical scroll bar");
    show(page.verticalBar);
    showAsDisabled(gallery, page.disabledVerticalBar);
    showBeside(page.verticalBar, 3, std::to_string(values.verticalScroll));
}

void handleValuesPage(Gallery& gallery, const Widget* clicked) {
    ValuesPage& page = gallery.valueWidgets;
    GalleryValues& values = gallery.values;
    int step = 0;
    if (is(clicked, page.left) || is(clicked, page.down) || is(clicked, page.smallLeft)) step = -1;
    if (is(clicked, page.right) || is(clicked, page.up) || is(clicked, page.smallRight)) step = 1;
    if (step) {
        values.stepper = std::clamp(values.stepper + step, StepperMin, StepperMax);
        showStepper(values.stepper);
        rgui::announce(std::to_string(values.stepper));
    }
    if (is(clicked, page.horizontalSlider)) {
        values.horizontalSlider = rgui::sliderGetValue(*page.horizontalSlider);
        showBeside(page.horizontalSlider, 3, std::to_string(values.horizontalSlider));
    }
    if (is(clicked, page.verticalSlider)) {
        values.verticalSlider = rgui::sliderGetValue(*page.verticalSlider);
        showBeside(page.verticalSlider, 3, std::to_string(values.verticalSlider));
    }
    if (is(clicked, page.horizontalBar)) {
        values.horizontalScroll = rgui::scrollBarGetValue(*page.horizontalBar);
        showBeside(page.horizontalBar, 3, std::to_string(values.horizontalScroll));
    }
    if (is(clicked, page.verticalBar)) {
        values.verticalScroll = rgui::scrollBarGetValue(*page.verticalBar);
        showBeside(page.verticalBar, 3, std::to_string(values.verticalScroll));
    }
}

// --- Page 3: list box, scrolled list view -------------------------------------

// Windows-1252 bytes, as a program reads them from a file; the list widgets
// convert the German letters to code page 437 when they draw.
rgui::StringList wordList() {
    return {"",
            "Apfel",
            "\xC4pfel",
            "\xC4rger",
            "B\xE4"
            "cker",
            "B\xE4r",
            "Br\xF6tchen",
            "Br\xFC"
            "cke",
            "B\xFCro",
            "F\xE4hre",
            "Fl\xF6te",
            "Fr\xFChling",
            "Fu\xDF",
            "Gem\xFCse",
            "Gr\xF6\xDF"
            "e",
            "Gr\xFC\xDF"
            "e",
            "H\xE4hnchen",
            "H\xF6hle",
            "K\xE4se",
            "K\xF6ln",
            "K\xFC"
            "che",
            "L\xF6we",
            "M\xE4"
            "dchen",
            "M\xE4rchen",
            "M\xF6we",
            "M\xFCller",
            "N\xFCsse",
            "\xD6l",
            "\xD6sterreich",
            "Schl\xFCssel",
            "Schnee",
            "Spa\xDF",
            "Stra\xDF"
            "e",
            "T\xFCr",
            "\xDC"
            "bung",
            "W\xFCrfel",
            "Z\xFCrich"};
}

rgui::StringList longText() {
    return {"",
            "01 The list view shows a text the program keeps as a list of strings.",
            "02 Element 0 is never shown; elements 1 to N are the lines, read at",
            "03 every redraw and never copied, so the list must outlive the view.",
            "04",
            "05 Scroll with the arrows, drag a thumb, or press a bar beside its",
            "06 thumb to move by a page. The view never reports itself as clicked:",
            "07 ask it where it stands (listViewFirstRow, listViewFirstColumn).",
            "08",
            "09 The bottom bar scrolls sideways: its range is the longest line, measured when the list is set.",
            "10",
            "11 What the toolkit offers, page by page of this gallery:",
            "12   push buttons, reported as clicked when released over them;",
            "13   a text field that takes the keyboard focus and reports Enter;",
            "14   toggle buttons and check boxes, read with widgetPressed();",
            "15   arrow buttons that step, and repeat the step while held;",
            "16   sliders, 22 pixels thick, for a whole number from min to max;",
            "17   scroll bars whose thumb shows the visible part of a range;",
            "18   the list box with its selection, and this list view;",
            "19   a menu bar with check marks, separators and disabled entries.",
            "20",
            "21 A frame of the program: guiUpdate(root, 0, 1) polls the mouse and the keyboard once,",
            "22 runs the widgets' callbacks and leaves what happened in the root: clickedWidget, key,",
            "23 chosenItem. The program compares them with its own widgets and menu numbers.",
            "24",
            "25 Widgets save the screen under them when they are created. Draw the labels first,",
            "26 then create the widgets; widgetHide() puts the saved screen back.",
            "27",
            "28 Texts are code page 437 bytes. toCodePage437() converts the German letters",
            "29 from Windows-1252, which is how the list box on the left shows its words.",
            "30",
            "31 There is no way to remove a single widget. The gallery builds each page on a",
            "32 root of its own and destroys the old root when the page changes.",
            "33",
            "34 The look comes from one colour scheme: set the Scheme values and SchemeSetByProgram,",
            "35 then call guiApplyScheme(), and every widget draws in the new colours.",
            "36",
            "37 Tests run the same code on the headless display: scripted frames in, pixels out,",
            "38 on a virtual clock that never sleeps.",
            "39",
            "40 This is the last line."};
}

void showSelection(const Gallery& gallery) {
    const int selected = gallery.values.listSelection;
    showText(8, 312, 22,
             selected ? "Selected: " + rgui::toCodePage437(gallery.words[static_cast<std::size_t>(selected)])
                      : std::string("Selected: none"));
}

void showViewPosition(ListsPage& page) {
    page.shownRow = rgui::listViewFirstRow(*page.listView);
    page.shownColumn = rgui::listViewFirstColumn(*page.listView);
    showText(190, 312, 30, "Top row " + std::to_string(page.shownRow) + ", column " + std::to_string(page.shownColumn));
}

void buildListsPage(Gallery& gallery, rgui::GuiRoot& root) {
    ListsPage& page = gallery.lists;
    if (gallery.words.empty()) gallery.words = wordList();
    if (gallery.text.empty()) gallery.text = longText();

    rgui::drawText(8, 24, "List box:");
    page.listBox = rgui::listBoxCreate(root, 8, 44, 18, 16, &gallery.words);
    name(page.listBox, "List box");
    if (page.listBox) {
        rgui::widgetShow(*page.listBox);
        rgui::listBoxSelect(*page.listBox, gallery.values.listSelection);
    }
    showSelection(gallery);

    rgui::drawText(190, 24, "List view, scrolled both ways:");
    page.listView = rgui::listViewCreate(root, 190, 44, 37, 15, &gallery.text);
    name(page.listView, "List view");
    if (page.listView) {
        rgui::widgetShow(*page.listView);
        showViewPosition(page);
    }
}

void handleListsPage(Gallery& gallery, const Widget* clicked) {
    ListsPage& page = gallery.lists;
    if (is(clicked, page.listBox)) {
        gallery.values.listSelection = rgui::listBoxGetSelection(*page.listBox);
        showSelection(gallery);
    }
    // The view is never reported; its position is read in every frame.
    if (page.listView && (rgui::listViewFirstRow(*page.listView) != page.shownRow ||
                          rgui::listViewFirstColumn(*page.listView) != page.shownColumn))
        showViewPosition(page);
}

// --- Page 4: the code page 437 table -----------------------------------------

void buildCharactersPage() {
    rgui::drawText(8, 24, "Code page 437, the font's 256 characters:");
    for (int code = 0; code < 256; ++code) {
        const int row = code / 32, column = code % 32;
        if (column == 0) {
            const char hex[] = "0123456789ABCDEF";
            rgui::drawText(8, 48 + 20 * row, std::string{hex[row * 2], '0'});
        }
        const char character = static_cast<char>(code);
        rgui::drawText(40 + 14 * column, 48 + 20 * row, std::string_view(&character, 1));
    }
    // The seven German letters as Windows-1252 bytes, drawn unconverted and
    // converted.
    const std::string windows1252 = "\xE4\xF6\xFC\xC4\xD6\xDC\xDF";
    rgui::drawText(8, 224, "Windows-1252 bytes as they are: " + windows1252);
    rgui::drawText(8, 244, "after toCodePage437():          " + rgui::toCodePage437(windows1252));
}

}  // namespace

// --- Switching pages ----------------------------------------------------------

bool galleryShowPage(Gallery& gallery, int page) {
    if (page < 1 || page > PageCount) return false;
    rgui::OwnedRoot root(rgui::guiCreateRoot());
    if (!root) return false;
    // The old page's widgets are left to its root, destroyed below; nothing
    // of them is drawn again.
    if (gallery.buttons.textField) gallery.values.fieldText = rgui::textFieldText(*gallery.buttons.textField);
    gallery.buttons = {};
    gallery.valueWidgets = {};
    gallery.lists = {};
    gallery.disabledWidgets.clear();
    gallery.page = page;

    rgui::clearScreen();
    switch (page) {
        case PageButtons: buildButtonsPage(gallery, *root); break;
        case PageValues: buildValuesPage(gallery, *root); break;
        case PageLists: buildListsPage(gallery, *root); break;
        case PageCharacters: buildCharactersPage(); break;
    }
    drawFooter(page);
    defineMenus(gallery, *root, page);
    gallery.root = std::move(root);
    return true;
}

bool galleryHandle(Gallery& gallery) {
    if (!gallery.root) return false;
    rgui::GuiRoot& root = *gallery.root;
    if (root.quitRequested) return false;

    if (root.chosenItem) {
        const int menu = root.chosenMenuNumber, item = root.chosenItemNumber;
        // The choice stays in the root until a frame with the button up; the
        // gallery takes it, so a quick press after the release cannot
        // repeat it.
        root.chosenItem = nullptr;
        root.chosenMenuNumber = root.chosenItemNumber = 0;
        if (menu == MenuPage && item == ItemQuit) return false;
        if (menu == MenuPage && item != gallery.page) {
            galleryShowPage(gallery, item);
            return true;
        }
        if (menu == MenuView && item == ItemShowDisabled) toggleDisabledWidgets(gallery);
        // The box takes the input until a button is chosen, then puts back
        // the page under it; the choice itself changes nothing.
        if (menu == MenuView && item == ItemMessage)
            rgui::messageBox(root, "Meldung", GalleryMessageText, {"OK", "Abbrechen"});
        return true;
    }

    const Widget* clicked = root.clickedWidget;
    switch (gallery.page) {
        case PageButtons: handleButtonsPage(gallery, clicked); break;
        case PageValues: handleValuesPage(gallery, clicked); break;
        case PageLists: handleListsPage(gallery, clicked); break;
    }
    return true;
}

bool galleryRunPass(Gallery& gallery) {
    rgui::guiUpdate(*gallery.root, 0, 1);
    rgui::sleepMs(10);
    return galleryHandle(gallery);
}

}  // namespace gallery
