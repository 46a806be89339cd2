#pragma once

// What the gallery's pages share: the small helpers that show widgets and
// write their state beside them, and each page's pair of functions. A page
// is one file in this folder: the function that builds it on a fresh root
// and the function that reacts to what a frame reported on it.
// gallery_screen.cpp calls them from its table of pages.

#include <string>

#include <rgui/display/display.hpp>
#include <rgui/display/text_encoding.hpp>
#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/gui.hpp>
#include <rgui/gui/look.hpp>

#include "demo/gallery_screen.hpp"

namespace gallery {

// Replaces `cells` characters of text at (x, y): erase them in the face
// colour, then draw. Texts that change are drawn this way.
inline void showText(int x, int y, int cells, const std::string& text) {
    rgui::fillBox(x, y, x + 8 * cells - 1, y + rgui::FontHeight - 1, rgui::SchemeFace);
    rgui::drawText(x, y, text);
}

// Writes a widget's state or value to its right, `cells` characters wide.
inline void showBeside(const rgui::Widget* widget, int cells, const std::string& text) {
    if (widget)
        showText(widget->x + widget->width + 8, widget->y + (widget->height - rgui::FontHeight) / 2, cells, text);
}

// Makers return null when memory is short; a page goes on without the widget.
inline void show(rgui::Widget* widget) {
    if (widget) rgui::widgetShow(*widget);
}

// Disabled widgets are listed so that the "Ansicht" menu can hide them.
inline void showAsDisabled(Gallery& gallery, rgui::Widget* widget) {
    if (!widget) return;
    gallery.disabledWidgets.push_back(widget);
    if (gallery.values.showDisabled) rgui::widgetDisable(*widget);
}

inline bool is(const rgui::Widget* clicked, const rgui::Widget* widget) { return clicked && clicked == widget; }

// The name a screen reader speaks for a widget without a caption of its own:
// the text drawn beside it on the screen.
inline void name(rgui::Widget* widget, const char8_t* utf8Name) {
    if (widget) rgui::widgetSetAccessibleName(*widget, utf8Name);
}

// Page 1: push buttons, a label, the text field, toggle buttons, check boxes
// (buttons_page.cpp).
void buildButtonsPage(Gallery& gallery, rgui::GuiRoot& root);
void handleButtonsPage(Gallery& gallery, const rgui::Widget* clicked);

// Page 2: arrow buttons, sliders, scroll bars (values_page.cpp).
void buildValuesPage(Gallery& gallery, rgui::GuiRoot& root);
void handleValuesPage(Gallery& gallery, const rgui::Widget* clicked);

// Page 3: the list box and the scrolled list view (lists_page.cpp).
void buildListsPage(Gallery& gallery, rgui::GuiRoot& root);
void handleListsPage(Gallery& gallery, const rgui::Widget* clicked);

// Page 4: the code page 437 table, drawn once; without widgets it has
// nothing to react to (characters_page.cpp).
void buildCharactersPage(Gallery& gallery, rgui::GuiRoot& root);

// Page 5: drop-downs and spin boxes (choices_page.cpp).
void buildChoicesPage(Gallery& gallery, rgui::GuiRoot& root);
void handleChoicesPage(Gallery& gallery, const rgui::Widget* clicked);
// Page 6: radio groups, tabs owning pages of widgets, progress bars
// (groups_page.cpp).
void buildGroupsPage(Gallery& gallery, rgui::GuiRoot& root);
void handleGroupsPage(Gallery& gallery, const rgui::Widget* clicked);

// Page 7: text areas, editable, read-only and disabled (text_page.cpp).
void buildTextPage(Gallery& gallery, rgui::GuiRoot& root);
void handleTextPage(Gallery& gallery, const rgui::Widget* clicked);

}  // namespace gallery
