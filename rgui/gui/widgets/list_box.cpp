#include <rgui/gui/widgets/list_box.hpp>

#include <algorithm>
#include <memory>
#include <string>

#include <rgui/display/text_encoding.hpp>
#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/scroll_bar.hpp>
#include <rgui/gui/widgets/internal/list_body.hpp>

namespace rgui {

using namespace listing;

namespace {

// The list body's selection.
int& selection(Widget& body) { return body.value; }

void drawListBody(Widget* widget) {
    Widget& body = *widget;
    if (!beginBody(body)) return;
    const bool active = body.state == WidgetActive;
    const int rowWidth = columns(body) * 8;
    forEachRowOnScreen(body, [&](int rowTop, long long entry) {
        if (!inList(body, entry)) {
            if (active) fillRect(body.x + ListInset, rowTop, rowWidth, FontHeight, SchemeField);
            return;
        }
        const bool selected = entry == selection(body);
        Colour rowColour = SchemeField;
        Colour textColour = SchemeFieldText;
        if (active && selected) {
            rowColour = SchemeSelection;
            textColour = SchemeSelectionText;
        } else if (!active) {
            rowColour = selected ? shadeColour(SchemeFace, -(SchemeShadeStep / 8)) : SchemeFace;
            textColour = disabledTextColour();
        }
        fillRect(body.x + ListInset, rowTop, rowWidth, FontHeight, rowColour);
        drawListEntry(body.x + ListInset, rowTop, entries(body), static_cast<int>(entry), 1, columns(body), textColour);
    });
    endBody(body);
}

// Selects the entry under the pointer; the pointer's x does not matter, so
// the margins and the frame beside a row count as that row.
int pressListBody(Widget* widget, Widget*) {
    Widget& body = *widget;
    const long long pointerY = body.root->mouseY;
    const long long rowsTop = static_cast<long long>(body.y) + ListInset;
    const long long fh = FontHeight;
    if (entryCount(body) <= 0 || pointerY < rowsTop || pointerY >= rowsTop + rows(body) * fh) return 0;
    const long long entry = (pointerY - rowsTop) / fh + firstRow(body);
    if (!inList(body, entry)) return 0;
    selection(body) = static_cast<int>(entry);
    widgetRedraw(body);
    return ReportClick;
}

// The box's press, drag and release: runs one frame of the children's own
// root (see runChildrenFrame) and turns what its children reported into the
// box's answer. Only a selected row is reported, and a new choice as a change.
int forwardToChildren(Widget* widget, Widget*) {
    const int chosenBefore = widget ? listBoxGetSelection(*widget) : 0;
    const Widget* clicked = runChildrenFrame(widget);
    if (!clicked) return 0;
    Widget& box = *widget;
    if (listBoxGetSelection(box) != chosenBefore) widgetReportChange(box);
    int first = shownFirstRow(box);
    Widget& body = child(box, BodySlot);
    Widget& bar = child(box, VerticalBarSlot);
    int result = 0;
    if (clicked == &body) {
        result = ReportClick;
    } else if (clicked == &child(box, UpArrowSlot)) {
        first = scrollBarStep(bar, first, -1);
        listBodySetFirstRow(body, first);
    } else if (clicked == &bar) {
        first = scrollBarGetValue(bar);
        listBodySetFirstRow(body, first);
    } else if (clicked == &child(box, DownArrowSlot)) {
        first = scrollBarStep(bar, first, 1);
        listBodySetFirstRow(body, first);
    }
    shownFirstRow(box) = first;
    widgetRedraw(body);
    return result;
}

// The wheel moves the list as the arrows do, a few entries per step.
void scrollWithWheel(Widget* widget, int, int stepsY) {
    if (!widget || !widget->group || stepsY == 0) return;
    Widget& box = *widget;
    Widget& body = child(box, BodySlot);
    const int before = shownFirstRow(box);
    const int first = scrollBarStep(child(box, VerticalBarSlot), before, wheelDistance(stepsY, ListWheelRows));
    listBodySetFirstRow(body, first);
    shownFirstRow(box) = first;
    if (first != before) widgetRedraw(body);
}

// Up, Down, Page Up, Page Down, Home and End move the selection (Down and
// Home from no selection go to the first entry) and scroll it into view;
// Space and Enter choose the selected entry, reported as a click on its row.
// A move of the selection is reported as a change.
int keyListBox(Widget* widget, int keyCode, int keyExtended) {
    if (!widget || !widget->group) return 0;
    Widget& box = *widget;
    Widget& body = child(box, BodySlot);
    const int count = entryCount(body);
    if (keyExtended == 0) return (keyCode == ' ' || keyCode == KeyEnter) && selection(body) >= 1 ? ReportClick : 0;
    if (count < 1) return 0;
    const long long current = selection(body);
    long long target = current;
    switch (static_cast<char>(keyCode)) {
        case scan::Up: target = current - 1; break;
        case scan::Down: target = current + 1; break;
        case scan::PageUp: target = current - rows(body); break;
        case scan::PageDown: target = current + rows(body); break;
        case scan::Home: target = 1; break;
        case scan::End: target = count; break;
        default: return 0;
    }
    target = std::clamp<long long>(target, 1, count);
    if (target != current) widgetReportChange(box);
    selection(body) = static_cast<int>(target);
    // Scrolled just far enough that the selection is in view.
    long long first = shownFirstRow(box);
    if (target < first) first = target;
    if (target >= first + rows(body)) first = target - rows(body) + 1;
    Widget& bar = child(box, VerticalBarSlot);
    scrollBarSetValue(bar, static_cast<int>(first));
    shownFirstRow(box) = scrollBarGetValue(bar);
    listBodySetFirstRow(body, shownFirstRow(box));
    widgetRedraw(body);
    return 0;
}

// A list of selectable rows; the program names the list itself.
void describeListBox(const Widget* box, AccessNode& node) {
    node.role = AccessRole::List;
    if (box->group) describeRows(child(*box, BodySlot), *box, node, true);
}

// A reader's choice of a row selects it as a press on it does, scrolling it
// into the window first when it is out of sight.
int actOnListBox(Widget* box, const AccessAction& action, int part) {
    if (!box->group || action.kind != AccessActionKind::Press || part < 1) return 0;
    Widget& body = child(*box, BodySlot);
    if (part > entryCount(body)) return 0;
    if (selection(body) != part) widgetReportChange(*box);
    const int first = firstRow(body);
    if (part < first || part >= static_cast<long long>(first) + rows(body)) {
        listBoxSelect(*box, part);
    } else {
        selection(body) = part;
        widgetRedraw(body);
    }
    return ReportClick;
}

// The box stands around its children and passes the mouse on to them.
constexpr WidgetKind ListBoxKind{
    .onDraw = drawListWidget,
    .onPress = forwardToChildren,
    .onDrag = forwardToChildren,
    .onRelease = forwardToChildren,
    .onWheel = scrollWithWheel,
    .onKey = keyListBox,
    .onDescribe = describeListBox,
    .onAction = actOnListBox,
};

// The box's body: a press chooses a row.
constexpr WidgetKind ListBoxBodyKind{
    .onDraw = drawListBody,
    .onPress = pressListBody,
    .onDrag = ignoreEvent,
    .onRelease = ignoreEvent,
};

}  // namespace

namespace {

Widget* createListBox(GuiRoot& root, int x, int y, int columnCount, int rowCount, ListSource list) {
    const ListLayout layout = listLayout(x, y, columnCount, rowCount);
    // Owned here until it stands in the caller's root, so a failed child
    // takes the group and every child made so far with it.
    std::unique_ptr<Widget> box =
        createListWidget(root, layout, layout.bodyWidth + ScrollBarThickness, layout.bodyHeight, ListBoxKind);
    if (!box) return nullptr;

    GuiRoot& children = *box->group->childRoot;
    auto& slots = box->group->children;
    Widget* body = newBody(children, layout, list, ListBoxBodyKind);
    slots[BodySlot] = body ? guiFinishWidget(*body) : nullptr;
    const ListScroller side = listScrollerCreate(children, layout.x + layout.bodyWidth, layout.y, layout.bodyHeight,
                                                 listLastIndex(list), layout.rows, 1);
    slots[UpArrowSlot] = side.towardsStart;
    slots[VerticalBarSlot] = side.bar;
    slots[DownArrowSlot] = side.towardsEnd;
    for (int slot : {BodySlot, UpArrowSlot, VerticalBarSlot, DownArrowSlot})
        if (!slots[static_cast<std::size_t>(slot)]) return nullptr;
    return guiFinishWidget(*box.release());
}

void setList(Widget& box, ListSource list) {
    if (!box.group) return;
    Widget& body = child(box, BodySlot);
    Widget& bar = child(box, VerticalBarSlot);
    takeList(body, list);
    selection(body) = 0;
    scrollBarSetRange(bar, 1, entryCount(body));
    scrollBarSetValue(bar, 1);
    const int first = scrollBarGetValue(bar);
    listBodySetFirstRow(body, first);
    shownFirstRow(box) = first;
    widgetRedraw(body);
}

// Takes the list anew, keeping the selection and the top row the caller
// asks for as far as the list now reaches.
void relist(Widget& box, ListSource list, int wantedSelection, int wantedFirst) {
    Widget& body = child(box, BodySlot);
    Widget& bar = child(box, VerticalBarSlot);
    setEntries(body, list);
    entryCount(body) = listLastIndex(list);
    const int count = std::max(entryCount(body), 0);
    selection(body) = wantedSelection >= 1 && wantedSelection <= count ? wantedSelection : 0;
    scrollBarSetRange(bar, 1, entryCount(body));
    scrollBarSetValue(bar, wantedFirst);
    const int first = scrollBarGetValue(bar);
    listBodySetFirstRow(body, first);
    shownFirstRow(box) = count != 0 ? first : 0;
    widgetRedraw(body);
}

void entriesChanged(Widget& box, ListSource list) {
    if (!box.group) return;
    relist(box, list, selection(child(box, BodySlot)), shownFirstRow(box));
}

void entryInserted(Widget& box, ListSource list, int entry) {
    if (!box.group) return;
    int chosen = selection(child(box, BodySlot));
    int first = shownFirstRow(box);
    if (chosen != 0 && chosen >= entry && chosen < INT_MAX) ++chosen;
    if (entry < first && first < INT_MAX) ++first;
    relist(box, list, chosen, first);
}

void entryRemoved(Widget& box, ListSource list, int entry) {
    if (!box.group) return;
    int chosen = selection(child(box, BodySlot));
    int first = shownFirstRow(box);
    if (chosen == entry)
        chosen = 0;
    else if (chosen > entry)
        --chosen;
    if (entry < first && first > 1) --first;
    relist(box, list, chosen, first);
}

}  // namespace

Widget* listBoxCreate(GuiRoot& root, int x, int y, int columnCount, int rowCount, const StringList* list) {
    return createListBox(root, x, y, columnCount, rowCount, list);
}
Widget* listBoxCreate(GuiRoot& root, int x, int y, int columnCount, int rowCount, const Utf8StringList* list) {
    return createListBox(root, x, y, columnCount, rowCount, list);
}
void listBoxSetList(Widget& box, const StringList* list) { setList(box, list); }
void listBoxSetList(Widget& box, const Utf8StringList* list) { setList(box, list); }
void listBoxEntriesChanged(Widget& box, const StringList* list) { entriesChanged(box, list); }
void listBoxEntriesChanged(Widget& box, const Utf8StringList* list) { entriesChanged(box, list); }
void listBoxEntryInserted(Widget& box, const StringList* list, int entry) { entryInserted(box, list, entry); }
void listBoxEntryInserted(Widget& box, const Utf8StringList* list, int entry) { entryInserted(box, list, entry); }
void listBoxEntryRemoved(Widget& box, const StringList* list, int entry) { entryRemoved(box, list, entry); }
void listBoxEntryRemoved(Widget& box, const Utf8StringList* list, int entry) { entryRemoved(box, list, entry); }

void listBoxScrollTo(Widget& box, int entry) {
    if (!box.group) return;
    Widget& body = child(box, BodySlot);
    if (entry < 1 || entry > entryCount(body)) return;
    const long long first = shownFirstRow(box);
    long long wanted = first;
    if (entry < first) wanted = entry;
    if (entry >= first + rows(body)) wanted = static_cast<long long>(entry) - rows(body) + 1;
    relist(box, entries(body), selection(body), static_cast<int>(wanted));
}

std::string listBoxSelectedText(const Widget& box) {
    if (!box.group) return {};
    const Widget& body = child(box, BodySlot);
    return body.value == 0 ? std::string() : listEntryBytes(entries(body), body.value);
}

std::string listBoxSelectedTextUtf8(const Widget& box) {
    if (!box.group) return {};
    const Widget& body = child(box, BodySlot);
    return body.value == 0 ? std::string() : listEntryUtf8(entries(body), body.value);
}

StringList stringList(std::initializer_list<std::u8string_view> texts) {
    StringList list{""};
    for (std::u8string_view text : texts) list.push_back(utf8ToCodePage437(text));
    return list;
}

Utf8StringList stringListUtf8(std::initializer_list<std::u8string_view> texts) {
    Utf8StringList list{u8""};
    for (std::u8string_view text : texts) list.emplace_back(text);
    return list;
}

int listBoxGetSelection(const Widget& box) { return box.group ? selection(child(box, BodySlot)) : 0; }

void listBoxSelect(Widget& box, int entry) {
    if (!box.group) return;
    Widget& body = child(box, BodySlot);
    Widget& bar = child(box, VerticalBarSlot);
    if (entry < 0 || entry > entryCount(body)) return;
    selection(body) = entry;
    listBodySetFirstRow(body, entry);
    scrollBarSetValue(bar, entry);
    shownFirstRow(box) = scrollBarGetValue(bar);
    widgetRedraw(body);
}

int listBoxFirstRow(const Widget& box) { return shownFirstRow(box); }

void listBodySetFirstRow(Widget& body, int entry) { setFirstRow(body, entry); }

Widget* listBoxCreate(GuiRoot& root, const PixelRect& cell, const StringList* list) {
    return createListBox(root, cell.x, cell.y, cellsAcross(cell), cellsDown(cell, ListBoxFrameHeight), list);
}
Widget* listBoxCreate(GuiRoot& root, const PixelRect& cell, const Utf8StringList* list) {
    return createListBox(root, cell.x, cell.y, cellsAcross(cell), cellsDown(cell, ListBoxFrameHeight), list);
}

}  // namespace rgui
