#pragma once

#include <string>
#include <vector>

#include <rgui/gui/gui.hpp>
#include <rgui/gui/layout.hpp>

namespace rgui {

// Tabs: a row of tabs along the top of a rectangle, each owning a page of
// widgets in the rest of it; one page is shown at a time. The program makes
// a page's widgets as usual and hands them to their page with
// tabsAddToPage(); the tabs then show the shown page's widgets and hide the
// others', which take no input and are not read. Pages are numbered from 0
// in the order of the captions.
//
// A click on a tab shows its page. The row of tabs is one stop of Tab, at
// the shown tab; there Left and Right show the previous and next page
// (wrapping round), Home and End the first and last. Wherever the focus is
// in the root, Ctrl+Tab and Ctrl+Page Down show the next page, Ctrl+Shift+Tab
// and Ctrl+Page Up the previous one (the tabs holding the focus on their
// page answer first). Every change of the shown page by the user is
// reported as the root's changedWidget, and as clickedWidget, in its frame.
// When the page with the focus is hidden, the focus goes to the tabs.
// Readers hear a page tab list of page tabs, the shown one selected, and
// the shown page as a tab panel named by its tab and holding its widgets.
//
// The row is TabsHeight high with the 16-pixel font (FontHeight + 8); each
// tab is as wide as its caption plus 16 pixels. The page area below it is
// framed but not filled: the screen under it shows through.
//
// Returns nullptr when memory is short or there are no captions. The tabs
// start hidden; show them with widgetShow(), which also shows the shown
// page's widgets (widgetHide hides them).
inline constexpr int TabsHeight = 24;
Widget* tabsCreate(GuiRoot& root, int x, int y, int width, int height, const std::vector<std::u8string>& captions);
// Captions in code page 437.
Widget* tabsCreate(GuiRoot& root, int x, int y, int width, int height, const std::vector<std::string>& captions);
// The same filling a Grid cell (or any rectangle).
Widget* tabsCreate(GuiRoot& root, const PixelRect& cell, const std::vector<std::u8string>& captions);

// Puts the widget on the page (a widget of the tabs' root, not the tabs
// themselves; a page number outside the pages or another root's widget
// changes nothing) and shows or hides it with the page at once. A widget on
// a page is shown and hidden by the tabs only; to take it out of use, the
// program disables it.
void tabsAddToPage(Widget& tabs, int page, Widget& widget);
// The shown page's number.
int tabsShownPage(const Widget& tabs);
// Shows the page (clamped into the pages) and hides the one shown before.
// A program's own change: nothing is reported.
void tabsShowPage(Widget& tabs, int page);
int tabsCount(const Widget& tabs);
// The rectangle inside the page frame, where a page's widgets go (a Grid's
// area).
PixelRect tabsPageArea(const Widget& tabs);

}  // namespace rgui
