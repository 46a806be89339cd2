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

// The outer widget's use of the general-purpose fields: the top entry as
// last taken from the vertical bar.
inline int& shownFirstRow(Widget& list) { return list.aux1; }
inline int shownFirstRow(const Widget& list) { return list.aux1; }

// The body's use of them (the list view adds its own from aux6 on).
inline int& columns(Widget& body) { return body.aux1; }
inline int& rows(Widget& body) { return body.aux2; }
inline const StringList*& entries(Widget& body) { return body.strings; }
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
[[gnu::visibility("hidden")]] Widget* newBody(GuiRoot& root, const ListLayout& layout, const StringList* list,
                                              const WidgetKind& kind);

// The body shows `list` from entry 1.
[[gnu::visibility("hidden")]] void takeList(Widget& body, const StringList* list);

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

// The caller's list as the rows read it: its last index (-1 for no list),
// and entry n as a row shows it: at most `width` characters from character
// position `from` (1-based) on, in code page 437, or empty where the list or
// the entry does not reach (a list that shrank is never read past its end).
[[gnu::visibility("hidden")]] int listLastIndex(const StringList* list);
[[gnu::visibility("hidden")]] std::string listEntryText(const StringList* list, int entry, int from, int width);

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
