// The gallery's third page: a list box of German words with its selection
// written below it, and a list view over a text wider and longer than
// itself, with its position written below it.

#include "demo/pages/pages.hpp"

#include <string>

#include <rgui/display/text_encoding.hpp>
#include <rgui/gui/widgets/list_box.hpp>
#include <rgui/gui/widgets/list_view.hpp>

namespace gallery {

using rgui::Widget;

namespace {

// Windows-1252 bytes, as a program reads them from a file; the list widgets
// convert the German letters to code page 437 when they draw.
rgui::StringList wordList() {
    // Index 0 stands for no selection, so an empty string fills it and the words start at index 1:
    // selection 1 is Apfel, selection 2 the first word with an umlaut. Some literals are split
    // because a hex escape takes in every hex digit that follows it. Unsplit, the c of "cker"
    // would join \xE4 and form one value too large for a char, while the p after \xC4 is no hex
    // digit and needs no split.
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
            "34 The look follows the colours the user asked of the system (dark, higher contrast),",
            "35 live; guiFixScheme() keeps a scheme, guiFollowSystemScheme() offers one's own.",
            "36",
            "37 Tests run the same code on the headless display: scripted frames in, pixels out,",
            "38 on a virtual clock that never sleeps.",
            "39",
            "40 This is the last line."};
}

void showSelection(const Gallery& gallery) {
    const int selected = gallery.values.listSelection;
    // The selection comes from gallery.values, not from the list box, so this also works when the
    // box could not be created. A non-zero value indexes words directly and must stay below its
    // size. The 22 cells cover x 8 to 183 and end before the position text at 190. "Selected: "
    // takes 10 of them and the longest word, Österreich, another 10.
    showText(8, 312, 22,
             selected ? "Selected: " + rgui::toCodePage437(gallery.words[static_cast<std::size_t>(selected)])
                      : std::string("Selected: none"));
}

void showViewPosition(ListsPage& page) {
    // The position is remembered as it is drawn, and handleListsPage compares the view against it.
    // After a scroll from row 1 to row 2 the text is drawn once, then shownRow is 2 and later
    // frames draw nothing until the view moves again. The view must exist, since it is
    // dereferenced here.
    page.shownRow = rgui::listViewFirstRow(*page.listView);
    page.shownColumn = rgui::listViewFirstColumn(*page.listView);
    showText(190, 312, 30, "Top row " + std::to_string(page.shownRow) + ", column " + std::to_string(page.shownColumn));
}

}  // namespace

void buildListsPage(Gallery& gallery, rgui::GuiRoot& root) {
    ListsPage& page = gallery.lists;
    // Both lists live in the gallery because the widgets below are given their addresses. They are
    // filled on the first visit only. Element 0 makes a filled list non-empty, so later visits
    // keep the same strings.
    if (gallery.words.empty()) gallery.words = wordList();
    if (gallery.text.empty()) gallery.text = longText();

    rgui::drawText(8, 24, "List box:");
    page.listBox = rgui::listBoxCreate(root, 8, 44, 18, 16, &gallery.words);
    name(page.listBox, u8"List box");
    if (page.listBox) {
        rgui::widgetShow(*page.listBox);
        // The new box takes over the selection kept in gallery.values, so a choice made on an
        // earlier visit returns when the page is rebuilt.
        rgui::listBoxSelect(*page.listBox, gallery.values.listSelection);
    }
    showSelection(gallery);

    rgui::drawText(190, 24, "List view, scrolled both ways:");
    page.listView = rgui::listViewCreate(root, 190, 44, 37, 15, &gallery.text);
    name(page.listView, u8"List view");
    if (page.listView) {
        rgui::widgetShow(*page.listView);
        // The first call sets shownRow and shownColumn for this new view, replacing what an
        // earlier visit left there.
        showViewPosition(page);
    }
}

void handleListsPage(Gallery& gallery, const Widget* clicked) {
    ListsPage& page = gallery.lists;
    // A press on a row is a click; the keys change the selection without one.
    const Widget* changed = gallery.root ? gallery.root->changedWidget : nullptr;
    // is() is false for a null report, so inside this branch page.listBox is known to exist and
    // can be dereferenced.
    if (is(clicked, page.listBox) || is(changed, page.listBox)) {
        // Store first, then draw: showSelection reads the stored value and would otherwise show
        // the previous word.
        gallery.values.listSelection = rgui::listBoxGetSelection(*page.listBox);
        showSelection(gallery);
    }
    // The view is never reported; its position is read in every frame.
    if (page.listView && (rgui::listViewFirstRow(*page.listView) != page.shownRow ||
                          rgui::listViewFirstColumn(*page.listView) != page.shownColumn))
        showViewPosition(page);
}

}  // namespace gallery
