#pragma once

// What the list box and the list view share: the outer widget that runs its
// children's frame, the list body's fields, size and rows, the caller's list
// as the rows read it, and the arrows and bar beside a body. Used only by
// list_box.cpp and list_view.cpp; not installed, and hidden from the shared
// library's interface.

#include <memory>
#include <string>

#include <rgui/gui/gui.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/list_box.hpp>

namespace rgui {
struct AccessNode;
}

namespace rgui::listing {

// The slots of a list's group: the body, then the up arrow, the vertical
// bar and the down arrow along its right side (the list view's horizontal
// arrows and bar follow).
inline constexpr int BodySlot = 0;
inline constexpr int UpArrowSlot = 1;
inline constexpr int VerticalBarSlot = 2;
inline constexpr int DownArrowSlot = 3;

// The rows of text stand this far inside the body's edges: the sunken frame
// and a margin.
inline constexpr int ListInset = 3;

// The caller's list a body reads: code-page-437 bytes or UTF-8, one of the
// two pointers set (neither for a list without entries).
struct ListSource {
    const StringList* bytes = nullptr;
    const Utf8StringList* utf8 = nullptr;
    ListSource(const StringList* list) : bytes(list) {}
    ListSource(const Utf8StringList* list) : utf8(list) {}
};

// The outer widget's use of the general-purpose fields: the top entry as
// last taken from the vertical bar.
inline int& shownFirstRow(Widget& list) { return list.aux1; }
inline int shownFirstRow(const Widget& list) { return list.aux1; }

// The body's use of them (the list view adds its own from aux6 on).
inline int& columns(Widget& body) { return body.aux1; }
inline int& rows(Widget& body) { return body.aux2; }
inline ListSource entries(const Widget& body) {
    return body.utf8Strings ? ListSource(body.utf8Strings) : ListSource(body.strings);
}
// Points the body at the list, without touching its rows.
inline void setEntries(Widget& body, ListSource list) {
    body.strings = list.bytes;
    body.utf8Strings = list.utf8;
}
// The list's last index when it was set; the rows reach no further.
inline int& entryCount(Widget& body) { return body.aux4; }
inline int& firstRow(Widget& body) { return body.aux5; }
// 1 while the list around the body shows the keyboard focus mark.
inline int& focusMarked(Widget& body) { return body.aux8; }

// A child of the list's group.
[[gnu::visibility("hidden")]] Widget& child(const Widget& list, int slot);

// A list's place and size as created: columns and rows clamped to
// 1 ... MaxListCells, x and y to -MaxListPixels ... MaxListPixels, and the
// body's size in pixels.
struct ListLayout {
    int x;
    int y;
    int columns;
    int rows;
    int bodyWidth;
    int bodyHeight;
};
[[gnu::visibility("hidden")]] ListLayout listLayout(int x, int y, int columns, int rows);
// The columns and rows of a list filling `cell`: as many as fit beside the
// frame and bars (`frameHeight` pixels of the height), at least one.
[[gnu::visibility("hidden")]] int cellsAcross(const PixelRect& cell);
[[gnu::visibility("hidden")]] int cellsDown(const PixelRect& cell, int frameHeight);

// The onDraw of a list's outer widget: it has no look of its own (its body,
// drawn right after it, carries its focus mark).
[[gnu::visibility("hidden")]] void drawListWidget(Widget* list);

// The drag and release of a body, and the list view body's press: a body
// answers nothing there, but a kind that takes the mouse fills all four
// mouse slots.
inline int ignoreEvent(Widget*, Widget*) { return 0; }

// The outer widget of a list, `width` by `height` with its group, of the
// list's kind, showing the entry 1 at the top. nullptr when memory is short.
// Owned by the caller until it stands in `root`.
[[gnu::visibility("hidden")]] std::unique_ptr<Widget> createListWidget(GuiRoot& root, const ListLayout& layout,
                                                                       int width, int height, const WidgetKind& kind);

// Runs one frame of the list's children in their own root, inside the
// caller's frame. The children poll the pointer again themselves, as every
// root's frame does; it reads the same press the caller's frame saw. The
// child that reported a click, or nullptr (also for no list, or a list
// without its group).
[[gnu::visibility("hidden")]] const Widget* runChildrenFrame(Widget* list);

// A body of the given kind in `root` with the layout's size, showing `list`
// from entry 1. Not yet finished (guiFinishWidget), so the caller may add
// its own fields.
[[gnu::visibility("hidden")]] Widget* newBody(GuiRoot& root, const ListLayout& layout, ListSource list,
                                              const WidgetKind& kind);

// The body shows `list` from entry 1.
[[gnu::visibility("hidden")]] void takeList(Widget& body, ListSource list);

// Stores the body's top entry, clamped to 1 ... entries - rows + 1 (0 for a
// list without entries).
[[gnu::visibility("hidden")]] void setFirstRow(Widget& body, int entry);

// Begins drawing the body: its sunken frame and, inside, white when active,
// else the face. False when the body is not to be drawn.
[[gnu::visibility("hidden")]] bool beginBody(Widget& body);

// Ends drawing the body: the list's focus mark inside the frame while the
// list shows it, then widgetEndDraw().
[[gnu::visibility("hidden")]] void endBody(Widget& body);

// Calls drawRow(top, entry) for each of the body's rows that reaches the
// screen, with the row's top pixel and the entry it shows (which may lie
// outside the list).
template <typename DrawRow>
void forEachRowOnScreen(Widget& body, DrawRow drawRow) {
    const int fh = FontHeight;
    const int screenHeight = screenInfo().height;
    for (int i = 0; i < rows(body); ++i) {
        const long long top = static_cast<long long>(body.y) + ListInset + static_cast<long long>(i) * fh;
        if (top >= screenHeight) break;
        if (top + fh <= 0) continue;
        drawRow(static_cast<int>(top), static_cast<long long>(firstRow(body)) + i);
    }
}

// Whether an entry number lies in the list.
inline bool inList(Widget& body, long long entry) { return entry >= 1 && entry <= entryCount(body); }

// The rows of a list body for screen readers: every entry it reaches, those
// in its window showing where they stand on the screen; with `selectable`,
// the entry in the body's `value` is the selected one.
[[gnu::visibility("hidden")]] void describeRows(Widget& body, const Widget& list, AccessNode& node, bool selectable);

// The caller's list as the rows read it: its last index (-1 for no list);
// entry n as a reader hears it, in UTF-8 (broken bytes as U+FFFD); and
// entry n drawn at (x, y) in `width` cells from cell `from` (1-based) on: a
// code-page-437 entry a byte a cell, a UTF-8 one each character in its cells,
// a wide character cut by either edge left out (its cells blank). Nothing
// is read where the list or the entry does not reach (a list that shrank is
// never read past its end).
[[gnu::visibility("hidden")]] int listLastIndex(ListSource list);
[[gnu::visibility("hidden")]] std::string listEntryName(ListSource list, int entry);
[[gnu::visibility("hidden")]] void drawListEntry(int x, int y, ListSource list, int entry, int from, int width,
                                                 Colour colour);
// The entry in code page 437 ('?' for what the code page lacks) and in
// UTF-8; empty where the list does not reach.
[[gnu::visibility("hidden")]] std::string listEntryBytes(ListSource list, int entry);
[[gnu::visibility("hidden")]] std::string listEntryUtf8(ListSource list, int entry);
// The cells of the longest entry.
[[gnu::visibility("hidden")]] int longestEntryCells(ListSource list);

// steps * perStep, saturated to the int range.
[[gnu::visibility("hidden")]] int wheelDistance(int steps, int perStep);

// An arrow, a scroll bar and an arrow along one side of a body: from (x, y)
// over `sideLength` pixels down (vertical nonzero) or to the right, the bar
// between the two arrows over a range of 1 ... count with `page` units
// visible at once, at value 1. Made in this order in `root`; a part is
// nullptr when memory was short.
struct ListScroller {
    Widget* towardsStart;  // the up or left arrow
    Widget* bar;
    Widget* towardsEnd;  // the down or right arrow
};
[[gnu::visibility("hidden")]] ListScroller listScrollerCreate(GuiRoot& root, int x, int y, int sideLength, int count,
                                                              int page, int vertical);

}  // namespace rgui::listing
