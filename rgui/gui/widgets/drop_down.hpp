#pragma once

#include <cstddef>

#include <rgui/display/display.hpp>
#include <rgui/gui/gui.hpp>
#include <rgui/gui/widgets/list_box.hpp>  // StringList makers: stringList, stringListUtf8

namespace rgui {

// A drop-down (combo box): a field showing the chosen entry of a caller's
// list, with a button bearing a down arrow at its right end. A press on it,
// or Space, Enter or Alt+Down while it holds the keyboard focus, opens the
// list of all entries below it (above it where the screen has no room
// below), the chosen one lit; the open list shows at most DropDownRows
// entries at once, with an up arrow, a scroll bar and a down arrow beside
// them when there are more, and the mouse wheel scrolls it.
//
// With the list open, Up, Down, Page Up, Page Down, Home and End move the
// light; Enter, Space or Alt+Up choose the lit entry and close the list, a
// press on an entry chooses that one; Escape, a press on the field or
// anywhere outside the list, and the focus leaving close it keeping the
// choice it had. With the list closed, Up, Down, Home and End choose the
// entry before, after, first or last at once. A typed character lights
// (closed: chooses) the next entry after the current one that begins with
// it, ignoring case, wrapping around.
//
// Every choice the user makes is reported as the root's changedWidget in
// that frame (a choice of the entry already chosen is none); the program's
// own dropDownChoose reports nothing. The drop-down is never clickedWidget.
//
// The open list stands over whatever is below it: it saves the screen it
// covers when it opens and puts it back when it closes, and while it is
// open it takes every press of the root (GuiRoot::pointerGrab), so the
// widgets under it get none. Hiding or disabling the drop-down closes it.
//
// The list: entry n (1 ... size() - 1) is (*list)[n], element 0 is never
// shown, as the list box reads it (list_box.hpp): a StringList of
// code-page-437 entries or a Utf8StringList of UTF-8 ones, every character
// kept, the caller's vector read at every redraw and never copied; it must
// outlive the drop-down or be replaced with dropDownSetList. nullptr is a
// list without entries, where nothing is chosen and the list opens empty.
//
// The field shows `columns` cells (clamped to 1 ... MaxListCells) and is
// columns * 8 + 21 by DropDownHeight pixels with the 16-pixel font (the
// font's height + 6). Readers hear a combo box, named by the program or by
// a label, with the chosen entry as its text and its list of entries
// (showing while open; the lit entry selected). It starts hidden, with
// entry 1 chosen. Returns nullptr when memory is short.
Widget* dropDownCreate(GuiRoot& root, int x, int y, int columns, const StringList* list);
Widget* dropDownCreate(GuiRoot& root, int x, int y, int columns, const Utf8StringList* list);
// The drop-down filling a layout cell's width (as many cells as fit, at
// least one), centred in its height.
Widget* dropDownCreate(GuiRoot& root, const PixelRect& cell, const StringList* list);
Widget* dropDownCreate(GuiRoot& root, const PixelRect& cell, const Utf8StringList* list);

inline Widget* dropDownCreate(GuiRoot& root, int x, int y, int columns, std::nullptr_t) {
    return dropDownCreate(root, x, y, columns, static_cast<const StringList*>(nullptr));
}

// The field's height with the 16-pixel font, and the most entries the open
// list shows at once.
inline constexpr int DropDownHeight = 22;
inline constexpr int DropDownRows = 8;

// Takes a new list (same contract as dropDownCreate), closes the list if it
// is open, chooses entry 1 (nothing for a list without entries) and
// redraws. Reports nothing.
void dropDownSetList(Widget& dropDown, const StringList* list);
void dropDownSetList(Widget& dropDown, const Utf8StringList* list);
inline void dropDownSetList(Widget& dropDown, std::nullptr_t) {
    dropDownSetList(dropDown, static_cast<const StringList*>(nullptr));
}

// The chosen entry's number, 0 when nothing is chosen.
int dropDownGetChoice(const Widget& dropDown);
// Chooses entry n (0: nothing) and redraws; n below 0 or past the last
// entry changes nothing. Reports nothing.
void dropDownChoose(Widget& dropDown, int entry);
// The chosen entry's text in code page 437 ('?' for what the code page
// lacks), or exactly as UTF-8; empty when nothing is chosen.
std::string dropDownChosenText(const Widget& dropDown);
std::string dropDownChosenTextUtf8(const Widget& dropDown);

// Whether the list is open, and the entry lit in it (0 while closed).
bool dropDownIsOpen(const Widget& dropDown);
int dropDownLitEntry(const Widget& dropDown);
// Opens or closes the list as the user would, without choosing anything.
void dropDownOpen(Widget& dropDown);
void dropDownClose(Widget& dropDown);

}  // namespace rgui
