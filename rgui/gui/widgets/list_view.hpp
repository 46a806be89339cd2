#pragma once

#include <cstddef>

#include <rgui/gui/gui.hpp>
#include <rgui/gui/widgets/list_box.hpp>
#include <rgui/gui/widgets/scroll_bar.hpp>

namespace rgui {

// A scrolled list view: a read-only window of `rows` rows by `columns`
// characters onto a caller's list of texts, with a vertical scroll bar and
// up and down arrows on the right and a horizontal scroll bar with left and
// right arrows along the bottom. It has no selection and is never reported
// as clicked: its arrows and bars only move the window over the text, by one
// row or character (a cell, in a UTF-8 list) per arrow step and by a page per press on a bar, and the
// mouse wheel by ListWheelRows rows per step (sideways, with Shift or a
// horizontal wheel, by ListWheelColumns characters). Tab stops at the view;
// with the keyboard focus Up and Down move the window by a row, Page Up and
// Page Down by a page, Home and End to the ends, Left and Right by a
// character. Every move of the window by the user (arrows, bars, wheel,
// keys) is reported as the root's changedWidget in its frame;
// listViewScrollTo and listViewSetList report nothing.
//
// A composite like the list box: its child root holds the view body (slot
// 0), the up arrow (1), the vertical bar (2), the down arrow (3), the left
// arrow (4), the horizontal bar (5) and the right arrow (6). The whole view
// is columns * 8 + 21 by rows * FontHeight + 21 pixels; with the 16-pixel
// font it needs 2 rows and 4 columns or more for both bars to have a length.
//
// The list has the contract of listBoxCreate (list_box.hpp): a StringList
// of code-page-437 entries or a Utf8StringList of UTF-8 ones, each drawn in
// its cells (a wide character in two, left out where an edge of the window
// would cut it, so the window scrolls sideways by cells), element 0 never
// shown, the view keeps the pointer and reads the strings at every
// redraw, the vector must outlive the view or be replaced with
// listViewSetList before it goes, and nothing is ever read past its current
// end. The horizontal range is the longest entry when the list was set; a
// text that grew longer since is reachable only after listViewSetList.
//
// columns and rows are clamped to 1 ... MaxListCells, x and y to
// -MaxListPixels ... MaxListPixels. Returns nullptr when memory is short.
// The view starts hidden, showing entry 1 from its first character.
Widget* listViewCreate(GuiRoot& root, int x, int y, int columns, int rows, const StringList* list);
Widget* listViewCreate(GuiRoot& root, int x, int y, int columns, int rows, const Utf8StringList* list);

// The view in `cell`, such as a cell of a Grid (layout.hpp): as many
// columns and rows as fit in it (at least one of each), at its top-left corner.
Widget* listViewCreate(GuiRoot& root, const PixelRect& cell, const StringList* list);
Widget* listViewCreate(GuiRoot& root, const PixelRect& cell, const Utf8StringList* list);
// What a list view adds to its rows' height: the frame, insets and bottom bar.
inline constexpr int ListViewFrameHeight = ListBoxFrameHeight + ScrollBarThickness;

// Takes a new list, scrolls so that entry `row` is the top row as far as the
// list allows, returns to the first character and redraws.
void listViewSetList(Widget& view, const StringList* list, int row);
void listViewSetList(Widget& view, const Utf8StringList* list, int row);

// Scrolls so that entry `row` is the top row as far as the list allows,
// returns to the first character and redraws.
void listViewScrollTo(Widget& view, int row);

// After the caller changed the list's entries (the same vector, or a new
// one), tells the view so without losing its place, unlike listViewSetList:
// the top row and the first character shown stay as far as the list still
// reaches, and the horizontal range follows the longest entry now.
void listViewEntriesChanged(Widget& view, const StringList* list);
void listViewEntriesChanged(Widget& view, const Utf8StringList* list);
// The same after one entry was inserted before entry n or entry n removed:
// the rows shown stay the same entries.
void listViewEntryInserted(Widget& view, const StringList* list, int entry);
void listViewEntryInserted(Widget& view, const Utf8StringList* list, int entry);
void listViewEntryRemoved(Widget& view, const StringList* list, int entry);
void listViewEntryRemoved(Widget& view, const Utf8StringList* list, int entry);

// nullptr, a list without entries, for the functions above.
inline Widget* listViewCreate(GuiRoot& root, int x, int y, int columns, int rows, std::nullptr_t) {
    return listViewCreate(root, x, y, columns, rows, static_cast<const StringList*>(nullptr));
}
inline void listViewSetList(Widget& view, std::nullptr_t, int row) {
    listViewSetList(view, static_cast<const StringList*>(nullptr), row);
}
inline void listViewEntriesChanged(Widget& view, std::nullptr_t) {
    listViewEntriesChanged(view, static_cast<const StringList*>(nullptr));
}

// The entry in the view's top row (0 for a list without entries) and the
// first cell shown (1-based; 0 when every entry is empty): for a
// code-page-437 list the first character position.
int listViewFirstRow(const Widget& view);
int listViewFirstColumn(const Widget& view);

// Stores the view body's top entry and first character position, each
// clamped so that the last page is full (as the scroll bars clamp). Does not
// redraw. `body` is the view's slot 0.
void listViewSetOffsets(Widget& body, int row, int column);

// The cells of the longest of entries 1 ... size() - 1 (for a
// code-page-437 list its length in characters); 0 for nullptr, a list
// without entries or only empty ones.
int longestEntry(const StringList* list);
int longestEntry(const Utf8StringList* list);
inline int longestEntry(std::nullptr_t) { return 0; }

}  // namespace rgui
