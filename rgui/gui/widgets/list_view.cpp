#include <rgui/gui/widgets/list_view.hpp>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/internal/list_body.hpp>
#include <rgui/gui/widgets/scroll_bar.hpp>

namespace rgui {

using namespace listing;

namespace {

// The children's slots in the view's group besides those of every list
// (list_body.hpp): the arrows and the bar along its bottom.
constexpr int LeftArrowSlot = 4;
constexpr int HorizontalBarSlot = 5;
constexpr int RightArrowSlot = 6;

// The outer widget's use of the general-purpose fields besides the top
// entry: the first character as last taken from the horizontal bar.
int& shownFirstColumn(Widget& view) { return view.aux2; }
int shownFirstColumn(const Widget& view) { return view.aux2; }

// The view body's, besides the list body's.
int& longest(Widget& body) { return body.aux6; }
// 1-based position of the first character shown.
int& firstColumn(Widget& body) { return body.aux7; }

void drawViewBody(Widget* widget) {
    Widget& body = *widget;
    if (!beginBody(body)) return;
    const bool active = body.state == WidgetActive;
    const Colour textColour = active ? SchemeFieldText : disabledTextColour();
    forEachRowOnScreen(body, [&](int rowTop, long long entry) {
        if (active) fillRect(body.x + ListInset, rowTop, columns(body) * 8, FontHeight, SchemeField);
        if (!inList(body, entry)) return;
        drawListEntry(body.x + ListInset, rowTop, entries(body), static_cast<int>(entry), firstColumn(body),
                      columns(body), textColour);
    });
    endBody(body);
}

// The view's press, drag and release: runs one frame of the children's own
// root (see runChildrenFrame) and follows whatever arrow or bar moved. The
// view itself is never reported as clicked; a move of its window is
// reported as its change.
int forwardToChildren(Widget* widget, Widget*) {
    const Widget* clicked = runChildrenFrame(widget);
    if (!clicked) return 0;
    Widget& view = *widget;
    int row = shownFirstRow(view);
    int column = shownFirstColumn(view);
    Widget& body = child(view, BodySlot);
    Widget& verticalBar = child(view, VerticalBarSlot);
    Widget& horizontalBar = child(view, HorizontalBarSlot);
    bool scrolled = true;
    if (clicked == &child(view, UpArrowSlot)) {
        row = scrollBarStep(verticalBar, row, -1);
    } else if (clicked == &verticalBar) {
        row = scrollBarGetValue(verticalBar);
    } else if (clicked == &child(view, DownArrowSlot)) {
        row = scrollBarStep(verticalBar, row, 1);
    } else if (clicked == &child(view, LeftArrowSlot)) {
        column = scrollBarStep(horizontalBar, column, -1);
    } else if (clicked == &horizontalBar) {
        column = scrollBarGetValue(horizontalBar);
    } else if (clicked == &child(view, RightArrowSlot)) {
        column = scrollBarStep(horizontalBar, column, 1);
    } else {
        scrolled = false;
    }
    if (scrolled) listViewSetOffsets(body, row, column);
    if (row != shownFirstRow(view) || column != shownFirstColumn(view)) widgetReportChange(view);
    shownFirstRow(view) = row;
    shownFirstColumn(view) = column;
    widgetRedraw(body);
    return 0;
}

// The wheel moves the window over the text as the arrows do, a few rows
// (or characters, sideways) per step.
void scrollWithWheel(Widget* widget, int stepsX, int stepsY) {
    if (!widget || !widget->group || (stepsX == 0 && stepsY == 0)) return;
    Widget& view = *widget;
    Widget& body = child(view, BodySlot);
    const int rowBefore = shownFirstRow(view);
    const int columnBefore = shownFirstColumn(view);
    int row = rowBefore;
    int column = columnBefore;
    if (stepsY != 0) row = scrollBarStep(child(view, VerticalBarSlot), row, wheelDistance(stepsY, ListWheelRows));
    if (stepsX != 0)
        column = scrollBarStep(child(view, HorizontalBarSlot), column, wheelDistance(stepsX, ListWheelColumns));
    listViewSetOffsets(body, row, column);
    shownFirstRow(view) = row;
    shownFirstColumn(view) = column;
    if (row == rowBefore && column == columnBefore) return;
    widgetRedraw(body);
    widgetReportChange(view);
}

// The view has no chosen row: its keys move the window over the text as
// its arrows and bars do. Up and Down by a row, Left and Right by a
// character, Page Up and Page Down by a page, Home and End to the first and
// the last entry. A move is reported as a change, as for the arrows.
int keyListView(Widget* widget, int keyCode, int keyExtended) {
    if (!widget || !widget->group || keyExtended == 0) return 0;
    Widget& view = *widget;
    Widget& body = child(view, BodySlot);
    Widget& verticalBar = child(view, VerticalBarSlot);
    Widget& horizontalBar = child(view, HorizontalBarSlot);
    int row = shownFirstRow(view);
    int column = shownFirstColumn(view);
    switch (static_cast<char>(keyCode)) {
        case scan::Up: row = scrollBarStep(verticalBar, row, -1); break;
        case scan::Down: row = scrollBarStep(verticalBar, row, 1); break;
        case scan::PageUp: row = scrollBarStep(verticalBar, row, -rows(body)); break;
        case scan::PageDown: row = scrollBarStep(verticalBar, row, rows(body)); break;
        case scan::Home: row = scrollBarStep(verticalBar, 1, 0); break;
        case scan::End: row = scrollBarStep(verticalBar, std::max(entryCount(body), 1), 0); break;
        case scan::Left: column = scrollBarStep(horizontalBar, column, -1); break;
        case scan::Right: column = scrollBarStep(horizontalBar, column, 1); break;
        default: return 0;
    }
    listViewSetOffsets(body, row, column);
    if (row != shownFirstRow(view) || column != shownFirstColumn(view)) widgetReportChange(view);
    shownFirstRow(view) = row;
    shownFirstColumn(view) = column;
    widgetRedraw(body);
    return 0;
}

// Moves both bars and the body to entry `row` at the first character and
// redraws the body.
void scrollToRow(Widget& view, int row) {
    Widget& body = child(view, BodySlot);
    Widget& verticalBar = child(view, VerticalBarSlot);
    Widget& horizontalBar = child(view, HorizontalBarSlot);
    scrollBarSetValue(verticalBar, row);
    const int first = scrollBarGetValue(verticalBar);
    scrollBarSetValue(horizontalBar, 1);
    const int column = scrollBarGetValue(horizontalBar);
    listViewSetOffsets(body, first, column);
    shownFirstRow(view) = first;
    shownFirstColumn(view) = column;
    widgetRedraw(body);
}

// A read-only list: rows without a choice.
void describeListView(const Widget* view, AccessNode& node) {
    node.role = AccessRole::List;
    if (view->group) describeRows(child(*view, BodySlot), *view, node, false);
}

// The view stands around its children and passes the mouse on to them.
constexpr WidgetKind ListViewKind{
    .onDraw = drawListWidget,
    .onPress = forwardToChildren,
    .onDrag = forwardToChildren,
    .onRelease = forwardToChildren,
    .onWheel = scrollWithWheel,
    .onKey = keyListView,
    .onDescribe = describeListView,
};

// The view's body takes no press; its arrows and bars do.
constexpr WidgetKind ListViewBodyKind{
    .onDraw = drawViewBody,
    .onPress = ignoreEvent,
    .onDrag = ignoreEvent,
    .onRelease = ignoreEvent,
};

Widget* createListView(GuiRoot& root, int x, int y, int columnCount, int rowCount, ListSource list) {
    const ListLayout layout = listLayout(x, y, columnCount, rowCount);
    const int longestLength = longestEntryCells(list);
    // Owned here until it stands in the caller's root, so a failed child
    // takes the group and every child made so far with it.
    std::unique_ptr<Widget> view = createListWidget(root, layout, layout.bodyWidth + ScrollBarThickness,
                                                    layout.bodyHeight + ScrollBarThickness, ListViewKind);
    if (!view) return nullptr;
    shownFirstColumn(*view) = 1;

    GuiRoot& children = *view->group->childRoot;
    auto& slots = view->group->children;
    Widget* body = newBody(children, layout, list, ListViewBodyKind);
    if (body) {
        longest(*body) = longestLength;
        firstColumn(*body) = 1;
        body = guiFinishWidget(*body);
    }
    slots[BodySlot] = body;
    const ListScroller right = listScrollerCreate(children, layout.x + layout.bodyWidth, layout.y,
                                                  layout.bodyHeight, listLastIndex(list), layout.rows, 1);
    slots[UpArrowSlot] = right.towardsStart;
    slots[VerticalBarSlot] = right.bar;
    slots[DownArrowSlot] = right.towardsEnd;
    const ListScroller bottom = listScrollerCreate(children, layout.x, layout.y + layout.bodyHeight, layout.bodyWidth,
                                                   longestLength, layout.columns, 0);
    slots[LeftArrowSlot] = bottom.towardsStart;
    slots[HorizontalBarSlot] = bottom.bar;
    slots[RightArrowSlot] = bottom.towardsEnd;
    for (int slot = BodySlot; slot <= RightArrowSlot; ++slot)
        if (!slots[static_cast<std::size_t>(slot)]) return nullptr;

    // The view has no look of its own, so it keeps no background.
    Widget& created = *view.release();
    guiAddWidget(root, created);
    return &created;
}

void setList(Widget& view, ListSource list, int row) {
    if (!view.group) return;
    Widget& body = child(view, BodySlot);
    takeList(body, list);
    body.value = 0;
    longest(body) = longestEntryCells(list);
    scrollBarSetRange(child(view, VerticalBarSlot), 1, entryCount(body));
    scrollBarSetRange(child(view, HorizontalBarSlot), 1, longest(body));
    scrollToRow(view, row);
}

void relist(Widget& view, ListSource list, int wantedRow, int wantedColumn) {
    Widget& body = child(view, BodySlot);
    Widget& verticalBar = child(view, VerticalBarSlot);
    Widget& horizontalBar = child(view, HorizontalBarSlot);
    setEntries(body, list);
    entryCount(body) = listLastIndex(list);
    longest(body) = longestEntryCells(list);
    scrollBarSetRange(verticalBar, 1, entryCount(body));
    scrollBarSetRange(horizontalBar, 1, longest(body));
    scrollBarSetValue(verticalBar, wantedRow);
    scrollBarSetValue(horizontalBar, wantedColumn);
    const int row = scrollBarGetValue(verticalBar);
    const int column = scrollBarGetValue(horizontalBar);
    listViewSetOffsets(body, row, column);
    shownFirstRow(view) = row;
    shownFirstColumn(view) = column;
    widgetRedraw(body);
}

void entryInserted(Widget& view, ListSource list, int entry) {
    if (!view.group) return;
    int row = shownFirstRow(view);
    if (entry < row && row < INT_MAX) ++row;
    relist(view, list, row, shownFirstColumn(view));
}

void entryRemoved(Widget& view, ListSource list, int entry) {
    if (!view.group) return;
    int row = shownFirstRow(view);
    if (entry < row && row > 1) --row;
    relist(view, list, row, shownFirstColumn(view));
}

}  // namespace

Widget* listViewCreate(GuiRoot& root, const PixelRect& cell, const StringList* list) {
    return createListView(root, cell.x, cell.y, cellsAcross(cell), cellsDown(cell, ListViewFrameHeight), list);
}
Widget* listViewCreate(GuiRoot& root, const PixelRect& cell, const Utf8StringList* list) {
    return createListView(root, cell.x, cell.y, cellsAcross(cell), cellsDown(cell, ListViewFrameHeight), list);
}
Widget* listViewCreate(GuiRoot& root, int x, int y, int columnCount, int rowCount, const StringList* list) {
    return createListView(root, x, y, columnCount, rowCount, list);
}
Widget* listViewCreate(GuiRoot& root, int x, int y, int columnCount, int rowCount, const Utf8StringList* list) {
    return createListView(root, x, y, columnCount, rowCount, list);
}
void listViewSetList(Widget& view, const StringList* list, int row) { setList(view, list, row); }
void listViewSetList(Widget& view, const Utf8StringList* list, int row) { setList(view, list, row); }
void listViewEntriesChanged(Widget& view, const StringList* list) {
    if (view.group) relist(view, list, shownFirstRow(view), shownFirstColumn(view));
}
void listViewEntriesChanged(Widget& view, const Utf8StringList* list) {
    if (view.group) relist(view, list, shownFirstRow(view), shownFirstColumn(view));
}
void listViewEntryInserted(Widget& view, const StringList* list, int entry) { entryInserted(view, list, entry); }
void listViewEntryInserted(Widget& view, const Utf8StringList* list, int entry) { entryInserted(view, list, entry); }
void listViewEntryRemoved(Widget& view, const StringList* list, int entry) { entryRemoved(view, list, entry); }
void listViewEntryRemoved(Widget& view, const Utf8StringList* list, int entry) { entryRemoved(view, list, entry); }

void listViewScrollTo(Widget& view, int row) {
    if (view.group) scrollToRow(view, row);
}

int listViewFirstRow(const Widget& view) { return shownFirstRow(view); }
int listViewFirstColumn(const Widget& view) { return shownFirstColumn(view); }

void listViewSetOffsets(Widget& body, int row, int column) {
    setFirstRow(body, row);
    const int length = longest(body);
    if (length != 0) {
        const long long lastStart = static_cast<long long>(length) - columns(body) + 1;
        firstColumn(body) = static_cast<int>(std::max<long long>(std::min<long long>(column, lastStart), 1));
    } else {
        firstColumn(body) = 0;
    }
}

int longestEntry(const StringList* list) { return longestEntryCells(list); }
int longestEntry(const Utf8StringList* list) { return longestEntryCells(list); }

}  // namespace rgui
