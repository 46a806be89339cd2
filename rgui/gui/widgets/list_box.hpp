#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include <rgui/display/display.hpp>
#include <rgui/gui/gui.hpp>

namespace rgui {

// A list box: `rows` rows of `columns` fixed-width characters showing the
// entries of a caller's list, with an up arrow, a vertical scroll bar and a
// down arrow along its right side. A press on a row selects that entry and
// reports the list box as its root's clickedWidget in that frame; the arrows,
// the scroll bar and the mouse wheel (ListWheelRows rows per step) only
// scroll and are never reported. Tab stops at the box; with the keyboard
// focus Up, Down, Page Up, Page Down, Home and End move the selection (and
// scroll it into view), and Space or Enter report the box as clicked while
// an entry is selected. Every new selection the user makes (press, keys, a
// reader's choice) is reported as the root's changedWidget in its frame;
// listBoxSelect and the other setters report nothing.
//
// It is a composite: the widget in `root` owns a group whose child root holds
// the list body (slot 0), the up arrow (1), the scroll bar (2) and the down
// arrow (3). widgetShow, widgetDisable and widgetHide act on all of them.
// The whole box is columns * 8 + 21 by rows * FontHeight + 6 pixels; with the
// 16-pixel font it needs 2 rows or more for its scroll bar to have a length.
//
// The list: entry n (1 ... size() - 1) is (*list)[n]; element 0 is never
// shown. A StringList holds code-page-437 entries, a Utf8StringList UTF-8
// ones, every character kept: each is drawn in its cells (a wide one in two,
// left out where the box's edge would cut it), and readers hear it exactly
// (broken bytes as U+FFFD). Every function taking a list has both forms, and
// nullptr stands for either. The box keeps the pointer, not a copy, and reads the strings at
// every redraw, so a changed text shows at the next redraw. The vector must
// outlive the list box or be replaced with listBoxSetList before it goes.
// After resizing it, call listBoxSetList again: until then rows beyond the
// vector's current end stay empty and rows it gained stay unreachable, but
// nothing reads past its end. nullptr is a list without entries.
//
// columns and rows are clamped to 1 ... MaxListCells, x and y to
// -MaxListPixels ... MaxListPixels. Returns nullptr when memory is short.
// The list box starts hidden, with nothing selected and entry 1 at the top.
Widget* listBoxCreate(GuiRoot& root, int x, int y, int columns, int rows, const StringList* list);
Widget* listBoxCreate(GuiRoot& root, int x, int y, int columns, int rows, const Utf8StringList* list);

// The box in `cell`, such as a cell of a Grid (layout.hpp): as many columns
// and rows as fit in it (at least one of each), at its top-left corner.
Widget* listBoxCreate(GuiRoot& root, const PixelRect& cell, const StringList* list);
Widget* listBoxCreate(GuiRoot& root, const PixelRect& cell, const Utf8StringList* list);
// What a list box or list view adds to its rows' height (the frame and
// insets; the list view's bottom bar on top of that) and to its columns'
// width (the frame, insets and the side bar), for sizing a cell.
inline constexpr int ListBoxFrameHeight = 6;
inline constexpr int ListFrameWidth = 21;

// Takes a new list (same contract as listBoxCreate), clears the selection,
// scrolls to entry 1 and redraws.
void listBoxSetList(Widget& box, const StringList* list);
void listBoxSetList(Widget& box, const Utf8StringList* list);

// After the caller changed the list's entries (the same vector, or a new
// one), tells the box so without losing its place, unlike listBoxSetList:
// the selection and the top row stay as far as those entries still exist
// (a selection past the new end is cleared, the top row comes back as far
// as the list needs), and the box redraws.
void listBoxEntriesChanged(Widget& box, const StringList* list);
void listBoxEntriesChanged(Widget& box, const Utf8StringList* list);
// The same after one entry was inserted before entry n (n = size() - 1 for
// one appended) or entry n was removed: the selection stays on the same
// entry (a removed one is cleared) and the rows shown stay the same entries.
void listBoxEntryInserted(Widget& box, const StringList* list, int entry);
void listBoxEntryInserted(Widget& box, const Utf8StringList* list, int entry);
void listBoxEntryRemoved(Widget& box, const StringList* list, int entry);
void listBoxEntryRemoved(Widget& box, const Utf8StringList* list, int entry);

// nullptr, a list without entries, for the functions above.
inline Widget* listBoxCreate(GuiRoot& root, int x, int y, int columns, int rows, std::nullptr_t) {
    return listBoxCreate(root, x, y, columns, rows, static_cast<const StringList*>(nullptr));
}
inline void listBoxSetList(Widget& box, std::nullptr_t) { listBoxSetList(box, static_cast<const StringList*>(nullptr)); }
inline void listBoxEntriesChanged(Widget& box, std::nullptr_t) {
    listBoxEntriesChanged(box, static_cast<const StringList*>(nullptr));
}

// Scrolls as little as needed for entry n to be shown, without selecting
// it, and redraws. n outside 1 ... the last entry changes nothing.
void listBoxScrollTo(Widget& box, int entry);

// The selected entry's text in code page 437 ('?' for what the code page
// lacks), or exactly as UTF-8; empty when nothing is selected.
std::string listBoxSelectedText(const Widget& box);
std::string listBoxSelectedTextUtf8(const Widget& box);

// A list for the list widgets from UTF-8 texts: element 0 empty, then the
// entries, in code page 437 ('?' for characters the code page lacks), or
// kept exactly as UTF-8.
StringList stringList(std::initializer_list<std::u8string_view> entries);
Utf8StringList stringListUtf8(std::initializer_list<std::u8string_view> entries);

// The selected entry number, 0 when nothing is selected.
int listBoxGetSelection(const Widget& box);

// Selects entry n (0 clears the selection) and scrolls so that it is the top
// row as far as the list allows, then redraws. n below 0 or above the last
// entry changes nothing.
void listBoxSelect(Widget& box, int entry);

// The entry shown in the box's top row (0 for a list without entries).
int listBoxFirstRow(const Widget& box);

// Stores the list body's top entry, clamped to 1 ... entries - rows + 1 (0
// for a list without entries). Does not redraw. `body` is the box's slot 0.
void listBodySetFirstRow(Widget& body, int entry);

// Rows the list widgets scroll per step of the mouse wheel, and characters
// the list view scrolls per step sideways.
inline constexpr int ListWheelRows = 3;
inline constexpr int ListWheelColumns = 3;

// Bounds of the list widgets' sizes and positions, far beyond any screen, so
// that no pixel arithmetic can overflow.
inline constexpr int MaxListCells = 1 << 16;
inline constexpr int MaxListPixels = 1 << 24;

}  // namespace rgui
