#pragma once

#include <rgui/gui/gui.hpp>
#include <rgui/gui/widgets/list_box.hpp>

namespace rgui {

// A scrolled list view: a read-only window of `rows` rows by `columns`
// characters onto a caller's list of texts, with a vertical scroll bar and
// up and down arrows on the right and a horizontal scroll bar with left and
// right arrows along the bottom. It has no selection and is never reported
// as clicked: its arrows and bars only move the window over the text, by one
// row or character per arrow step and by a page per press on a bar, and the
// mouse wheel by ListWheelRows rows per step (sideways, with Shift or a
// horizontal wheel, by ListWheelColumns characters). Tab stops at the view;
// with the keyboard focus Up and Down move the window by a row, Page Up and
// Page Down by a page, Home and End to the ends, Left and Right by a
// character.
//
// A composite like the list box: its child root holds the view body (slot
// 0), the up arrow (1), the vertical bar (2), the down arrow (3), the left
// arrow (4), the horizontal bar (5) and the right arrow (6). The whole view
// is columns * 8 + 21 by rows * FontHeight + 21 pixels; with the 16-pixel
// font it needs 2 rows and 4 columns or more for both bars to have a length.
//
// The list has the contract of listBoxCreate (list_box.hpp): element 0 is
// never shown, the view keeps the pointer and reads the strings at every
// redraw, the vector must outlive the view or be replaced with
// listViewSetList before it goes, and nothing is ever read past its current
// end. The horizontal range is the longest entry when the list was set; a
// text that grew longer since is reachable only after listViewSetList.
//
// columns and rows are clamped to 1 ... MaxListCells, x and y to
// -MaxListPixels ... MaxListPixels. Returns nullptr when memory is short.
// The view starts hidden, showing entry 1 from its first character.
Widget* listViewCreate(GuiRoot& root, int x, int y, int columns, int rows, const StringList* list);

// Takes a new list, scrolls so that entry `row` is the top row as far as the
// list allows, returns to the first character and redraws.
void listViewSetList(Widget& view, const StringList* list, int row);

// Scrolls so that entry `row` is the top row as far as the list allows,
// returns to the first character and redraws.
void listViewScrollTo(Widget& view, int row);

// After the caller changed the list's entries (the same vector, or a new
// one), tells the view so without losing its place, unlike listViewSetList:
// the top row and the first character shown stay as far as the list still
// reaches, and the horizontal range follows the longest entry now.
void listViewEntriesChanged(Widget& view, const StringList* list);
// The same after one entry was inserted before entry n or entry n removed:
// the rows shown stay the same entries.
void listViewEntryInserted(Widget& view, const StringList* list, int entry);
void listViewEntryRemoved(Widget& view, const StringList* list, int entry);

// The entry in the view's top row (0 for a list without entries) and the
// first character position shown (1-based; 0 when every entry is empty).
int listViewFirstRow(const Widget& view);
int listViewFirstColumn(const Widget& view);

// Stores the view body's top entry and first character position, each
// clamped so that the last page is full (as the scroll bars clamp). Does not
// redraw. `body` is the view's slot 0.
void listViewSetOffsets(Widget& body, int row, int column);

// The length in characters of the longest of entries 1 ... size() - 1; 0
// for nullptr, a list without entries or only empty ones.
int longestEntry(const StringList* list);

}  // namespace rgui
