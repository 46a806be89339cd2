#pragma once

// The gallery: a tour of every widget kind of the toolkit on five pages,
// switched from a menu bar (gallery_screen.cpp). Each page is a file of its
// own under demo/pages/: the function that builds it on a fresh root, next to
// the function that reacts to its widgets. The gallery keeps what the user
// set across page switches. main() in gallery.cpp runs it in the window; the
// tests run it headless.

#include <string>
#include <vector>

#include <rgui/gui/gui.hpp>

namespace gallery {

// The pages, in the order of the "Seite" menu.
inline constexpr int PageButtons = 1;     // push buttons, a label, text field, toggle buttons, check boxes
inline constexpr int PageValues = 2;      // arrow buttons, sliders, scroll bars
inline constexpr int PageLists = 3;       // list box, scrolled list view
inline constexpr int PageCharacters = 4;  // the code page 437 table and the scripts beyond it
inline constexpr int PageChoices = 5;     // drop-downs, spin boxes
inline constexpr int PageCount = 5;

// The menu bar every page carries: menu 1 holds the pages (items 1 ... PageCount),
// a separator and the quit item; menu 2 the checked item that shows or hides
// the disabled widgets and the item that shows a message box; menu 3 is
// disabled.
inline constexpr int MenuPage = 1;
inline constexpr int ItemQuit = PageCount + 2;
inline constexpr int MenuView = 2;
inline constexpr int ItemShowDisabled = 1;
inline constexpr int ItemMessage = 2;
inline constexpr int MenuHelp = 3;

// The ranges of the value widgets.
inline constexpr int StepperMin = 0;  // the number the arrow buttons step
inline constexpr int StepperMax = 99;
inline constexpr int SliderMin = 0;
inline constexpr int SliderMax = 100;
inline constexpr int ScrollMin = 1;
inline constexpr int ScrollMax = 100;
inline constexpr int ScrollPage = 10;
inline constexpr int CountMin = 0;  // the spin boxes' ranges
inline constexpr int CountMax = 99;
inline constexpr int TemperatureMin = -20;
inline constexpr int TemperatureMax = 40;

// What the user set, kept while pages come and go.
struct GalleryValues {
    int showDisabled = 1;
    int clicks = 0;
    std::string fieldText =
        "Gr\x94\xE1"
        "e";
    int toggles[2] = {0, 1};
    int checks[2] = {1, 0};
    int stepper = 50;
    int horizontalSlider = 25;
    int verticalSlider = 75;
    int horizontalScroll = 1;
    int verticalScroll = 41;
    int listSelection = 0;
    std::string scriptsText = "Łukasz, 東京";  // UTF-8: the characters page's field
    int category = 2;  // the choices page's drop-downs and spin boxes
    int month = 3;
    int count = 7;
    int temperature = 20;
};

// The widgets of each page; null while another page is shown, and where
// memory was short.
struct ButtonsPage {
    rgui::Widget* activeButton = nullptr;
    rgui::Widget* pressedButton = nullptr;
    rgui::Widget* disabledButton = nullptr;
    rgui::Widget* clicksLabel = nullptr;  // "Clicks: n" under the buttons
    rgui::Widget* textField = nullptr;
    rgui::Widget* toggles[2] = {};
    rgui::Widget* disabledToggle = nullptr;
    rgui::Widget* checks[2] = {};
    rgui::Widget* disabledCheck = nullptr;
};

struct ValuesPage {
    rgui::Widget* left = nullptr;  // normal arrow buttons around the number
    rgui::Widget* right = nullptr;
    rgui::Widget* up = nullptr;
    rgui::Widget* down = nullptr;
    rgui::Widget* smallLeft = nullptr;
    rgui::Widget* smallRight = nullptr;
    rgui::Widget* disabledLeft = nullptr;
    rgui::Widget* disabledRight = nullptr;
    rgui::Widget* horizontalSlider = nullptr;
    rgui::Widget* verticalSlider = nullptr;
    rgui::Widget* disabledHorizontalSlider = nullptr;
    rgui::Widget* disabledVerticalSlider = nullptr;
    rgui::Widget* horizontalBar = nullptr;
    rgui::Widget* verticalBar = nullptr;
    rgui::Widget* disabledHorizontalBar = nullptr;
    rgui::Widget* disabledVerticalBar = nullptr;
};

struct CharactersPage {
    rgui::Widget* fieldLabel = nullptr;  // "Eingabe:"
    rgui::Widget* textField = nullptr;   // takes any character
};

struct ListsPage {
    rgui::Widget* listBox = nullptr;
    rgui::Widget* listView = nullptr;
    int shownRow = 0;  // the view's position as last written below it
    int shownColumn = 0;
};

struct ChoicesPage {
    rgui::Widget* category = nullptr;  // a short drop-down
    rgui::Widget* month = nullptr;     // a drop-down whose list scrolls
    rgui::Widget* count = nullptr;     // spin boxes
    rgui::Widget* temperature = nullptr;
    rgui::Widget* disabledDropDown = nullptr;
    rgui::Widget* disabledSpinBox = nullptr;
};
struct Gallery {
    // The lists the list widgets show; they outlive every root.
    rgui::StringList words;
    rgui::StringList text;
    GalleryValues values;
    int page = 0;
    ButtonsPage buttons;
    ValuesPage valueWidgets;
    ListsPage lists;
    CharactersPage characters;
    ChoicesPage choices;
    // The page's disabled widgets, which the "Ansicht" menu shows or hides.
    std::vector<rgui::Widget*> disabledWidgets;
    // The root of the page on show; replaced at every page switch.
    rgui::OwnedRoot root;
};

// Clears the screen and builds `page` (one of Page…) on a fresh root with
// the menu bar, replacing the page on show. Returns false, keeping the old
// page, when memory is short or the page does not exist. The scheme must
// have been applied.
bool galleryShowPage(Gallery& gallery, int page);

// Reacts to what the last guiUpdate() on gallery.root reported; may switch
// pages, which replaces gallery.root, or show the message box, which runs
// its own frames until a button is chosen. False once the user quits.
bool galleryHandle(Gallery& gallery);

// One pass of the gallery's main loop: a frame update, a pause of 10 ms and
// the reaction to what the frame reported. False once the user quits.
bool galleryRunPass(Gallery& gallery);

// The text of the message box the "Ansicht" menu shows (code page 437).
inline constexpr const char* GalleryMessageText =
    "Eine Meldung nimmt die Eingabe,\n"
    "bis ein Knopf gew\x84hlt ist.";

// The value of the "program" note of the gallery's recordings.
inline constexpr const char* GalleryProgramName = "rgui-gallery";

}  // namespace gallery
