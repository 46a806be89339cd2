#include <rgui/gui/widgets/list_view.hpp>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <string_view>

#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/scroll_bar.hpp>

namespace rgui {
namespace {

// The children's slots in the view's group.
constexpr int BodySlot = 0;
constexpr int UpArrowSlot = 1;
constexpr int VerticalBarSlot = 2;
constexpr int DownArrowSlot = 3;
constexpr int LeftArrowSlot = 4;
constexpr int HorizontalBarSlot = 5;
constexpr int RightArrowSlot = 6;

// The outer widget's use of the general-purpose fields: the offsets as last
// taken from the scroll bars.
int& shownFirstRow(Widget& view) { return view.aux1; }
int shownFirstRow(const Widget& view) { return view.aux1; }
int& shownFirstColumn(Widget& view) { return view.aux2; }
int shownFirstColumn(const Widget& view) { return view.aux2; }

// The view body's.
int& columns(Widget& body) { return body.aux1; }
int& rows(Widget& body) { return body.aux2; }
const StringList*& entries(Widget& body) { return body.strings; }
// The list's last index when it was set; the rows reach no further.
int& entryCount(Widget& body) { return body.aux4; }
int& firstRow(Widget& body) { return body.aux5; }
int& longest(Widget& body) { return body.aux6; }
// 1-based position of the first character shown.
int& firstColumn(Widget& body) { return body.aux7; }
// 1 while the view around the body shows the keyboard focus mark.
int& focusMarked(Widget& body) { return body.aux8; }

Widget& child(const Widget& view, int slot) { return *view.group->children[static_cast<std::size_t>(slot)]; }

int clampPixels(long long pixels) {
    return static_cast<int>(std::clamp<long long>(pixels, -MaxListPixels, MaxListPixels));
}

// The view itself has no look: the body, drawn right after it, carries the
// view's focus mark.
void drawListView(Widget* view) {
    if (view->group && view->group->children[BodySlot])
        focusMarked(child(*view, BodySlot)) = widgetShowsFocusMark(*view) ? 1 : 0;
}

void drawViewBody(Widget* widget) {
    Widget& body = *widget;
    if (!widgetBeginDraw(body)) return;
    const int x = body.x, y = body.y, w = body.width, h = body.height;
    const bool active = body.state == WidgetActive;
    drawFrame(x, y, w, h, 1);
    fillRect(x + 1, y + 1, w - 2, h - 2, active ? 0x00FFFFFF : SchemeFace);
    const Colour textColour = active ? SchemeText : shadeColour(SchemeFace, -(SchemeShadeStep / 2));
    const int fh = FontHeight;
    const int screenHeight = screenInfo().height;
    for (int i = 0; i < rows(body); ++i) {
        const long long top = static_cast<long long>(y) + ListInset + static_cast<long long>(i) * fh;
        if (top >= screenHeight) break;
        if (top + fh <= 0) continue;
        const int rowTop = static_cast<int>(top);
        if (active) fillRect(x + ListInset, rowTop, columns(body) * 8, fh, 0x00FFFFFF);
        const long long entry = static_cast<long long>(firstRow(body)) + i;
        if (entry < 1 || entry > entryCount(body)) continue;
        drawText(x + ListInset, rowTop,
                 listEntryText(entries(body), static_cast<int>(entry), firstColumn(body), columns(body)), textColour);
    }
    if (active && focusMarked(body) != 0) drawFocusMark(x + 1, y + 1, w - 2, h - 2, SchemeFocus);
    widgetEndDraw();
}

int ignoreEvent(Widget*, Widget*) { return 0; }

// The view's press, drag and release: runs one frame of the children's own
// root, which polls the pointer itself, and follows whatever arrow or bar
// moved. The view itself is never reported.
int forwardToChildren(Widget* widget, Widget*) {
    if (!widget || !widget->group) return 0;
    Widget& view = *widget;
    int row = shownFirstRow(view);
    int column = shownFirstColumn(view);
    GuiRoot& children = *view.group->childRoot;
    guiUpdateChildren(children, *view.root);
    const Widget* clicked = children.clickedWidget;
    if (!clicked) return 0;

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
    if (row != rowBefore || column != columnBefore) widgetRedraw(body);
}

// The view has no chosen row: its keys move the window over the text as
// its arrows and bars do. Up and Down by a row, Left and Right by a
// character, Page Up and Page Down by a page, Home and End to the first and
// the last entry. Nothing is reported, as for the arrows.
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
    shownFirstRow(view) = row;
    shownFirstColumn(view) = column;
    widgetRedraw(body);
    return 0;
}

Widget* viewBodyCreate(GuiRoot& root, int x, int y, int columnCount, int rowCount, const StringList* list,
                       int longestLength) {
    const int width = clampPixels(static_cast<long long>(columnCount) * 8 + 2 * ListInset);
    const int height = clampPixels(static_cast<long long>(rowCount) * FontHeight + 2 * ListInset);
    Widget* body = guiNewWidget(root, x, y, width, height);
    if (!body) return nullptr;
    columns(*body) = columnCount;
    rows(*body) = rowCount;
    entries(*body) = list;
    entryCount(*body) = listLastIndex(list);
    firstRow(*body) = entryCount(*body) != 0 ? 1 : 0;
    longest(*body) = longestLength;
    firstColumn(*body) = 1;
    body->onDraw = drawViewBody;
    body->onPress = ignoreEvent;
    body->onDrag = ignoreEvent;
    body->onRelease = ignoreEvent;
    return guiFinishWidget(*body);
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

// The rows of a list body for readers: every entry it reaches, those in its
// window showing where they stand on the screen.
void describeRows(Widget& body, const Widget& list, AccessNode& node, bool selectable) {
    const int count = entryCount(body);
    const int first = firstRow(body);
    node.children.reserve(static_cast<std::size_t>(std::clamp(count, 0, AccessMaxPart)));
    for (int entry = 1; entry <= count && entry <= AccessMaxPart; ++entry) {
        AccessNode row;
        row.id = accessPartId(node.id, entry);
        row.role = AccessRole::ListItem;
        row.name = accessText(listEntryText(entries(body), entry, 1, INT_MAX));
        row.states = node.states & access::Enabled;
        if (selectable) row.states |= access::Selectable;
                if (list.state == WidgetActive || list.state == WidgetDisabled) {
            const long long shownRow = static_cast<long long>(entry) - first;
            if (first > 0 && shownRow >= 0 && shownRow < rows(body)) {
                row.states |= access::Showing;
                row.rect = {body.x + ListInset, clampPixels(body.y + ListInset + shownRow * FontHeight),
                            columns(body) * 8, FontHeight};
            }
        }
        node.children.push_back(std::move(row));
    }
}

// A read-only list: rows without a choice.
void describeListView(const Widget* view, AccessNode& node) {
    node.role = AccessRole::List;
    if (view->group) describeRows(child(*view, BodySlot), *view, node, false);
}

}  // namespace

Widget* listViewCreate(GuiRoot& root, int x, int y, int columnCount, int rowCount, const StringList* list) {
    columnCount = std::clamp(columnCount, 1, MaxListCells);
    rowCount = std::clamp(rowCount, 1, MaxListCells);
    x = std::clamp(x, -MaxListPixels, MaxListPixels);
    y = std::clamp(y, -MaxListPixels, MaxListPixels);
    const int longestLength = longestEntry(list);
    const int bodyWidth = columnCount * 8 + 2 * ListInset;
    const int bodyHeight = clampPixels(static_cast<long long>(rowCount) * FontHeight) + 2 * ListInset;

    // Owned here until it stands in the caller's root, so a failed child
    // takes the group and every child made so far with it.
    std::unique_ptr<Widget> view(
        guiNewWidget(root, x, y, bodyWidth + ScrollBarThickness, bodyHeight + ScrollBarThickness));
    if (!view) return nullptr;
    shownFirstRow(*view) = 1;
    shownFirstColumn(*view) = 1;
    view->onDraw = drawListView;
    view->onPress = forwardToChildren;
    view->onDescribe = describeListView;
    view->onDrag = forwardToChildren;
    view->onRelease = forwardToChildren;
    view->onWheel = scrollWithWheel;
    view->onKey = keyListView;
    view->group = guiCreateGroup();
    if (!view->group) return nullptr;

    GuiRoot& children = *view->group->childRoot;
    auto& slots = view->group->children;
    slots[BodySlot] = viewBodyCreate(children, x, y, columnCount, rowCount, list, longestLength);
    const ListScroller right =
        listScrollerCreate(children, x + bodyWidth, y, bodyHeight, listLastIndex(list), rowCount, 1);
    slots[UpArrowSlot] = right.towardsStart;
    slots[VerticalBarSlot] = right.bar;
    slots[DownArrowSlot] = right.towardsEnd;
    const ListScroller bottom =
        listScrollerCreate(children, x, y + bodyHeight, bodyWidth, longestLength, columnCount, 0);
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

void listViewSetList(Widget& view, const StringList* list, int row) {
    if (!view.group) return;
    Widget& body = child(view, BodySlot);
    entries(body) = list;
    entryCount(body) = listLastIndex(list);
    firstRow(body) = entryCount(body) != 0 ? 1 : 0;
    body.value = 0;
    longest(body) = longestEntry(list);
    scrollBarSetRange(child(view, VerticalBarSlot), 1, entryCount(body));
    scrollBarSetRange(child(view, HorizontalBarSlot), 1, longest(body));
    scrollToRow(view, row);
}

namespace {

void relist(Widget& view, const StringList* list, int wantedRow, int wantedColumn) {
    Widget& body = child(view, BodySlot);
    Widget& verticalBar = child(view, VerticalBarSlot);
    Widget& horizontalBar = child(view, HorizontalBarSlot);
    entries(body) = list;
    entryCount(body) = listLastIndex(list);
    longest(body) = longestEntry(list);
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

}  // namespace

void listViewEntriesChanged(Widget& view, const StringList* list) {
    if (view.group) relist(view, list, shownFirstRow(view), shownFirstColumn(view));
}

void listViewEntryInserted(Widget& view, const StringList* list, int entry) {
    if (!view.group) return;
    int row = shownFirstRow(view);
    if (entry < row && row < INT_MAX) ++row;
    relist(view, list, row, shownFirstColumn(view));
}

void listViewEntryRemoved(Widget& view, const StringList* list, int entry) {
    if (!view.group) return;
    int row = shownFirstRow(view);
    if (entry < row && row > 1) --row;
    relist(view, list, row, shownFirstColumn(view));
}

void listViewScrollTo(Widget& view, int row) {
    if (view.group) scrollToRow(view, row);
}

int listViewFirstRow(const Widget& view) { return shownFirstRow(view); }
int listViewFirstColumn(const Widget& view) { return shownFirstColumn(view); }

void listViewSetOffsets(Widget& body, int row, int column) {
    const int count = entryCount(body);
    if (count != 0) {
        const long long lastTop = static_cast<long long>(count) + 1 - rows(body);
        firstRow(body) = static_cast<int>(std::max<long long>(std::min<long long>(row, lastTop), 1));
    } else {
        firstRow(body) = 0;
    }
    const int length = longest(body);
    if (length != 0) {
        const long long lastStart = static_cast<long long>(length) - columns(body) + 1;
        firstColumn(body) = static_cast<int>(std::max<long long>(std::min<long long>(column, lastStart), 1));
    } else {
        firstColumn(body) = 0;
    }
}

int longestEntry(const StringList* list) {
    if (!list || list->size() < 2) return 0;
    std::size_t length = 0;
    for (auto entry = list->begin() + 1; entry != list->end(); ++entry)
        length = std::max(length, entry->size());
    return static_cast<int>(std::min<std::size_t>(length, INT_MAX));
}

}  // namespace rgui
