#include <rgui/gui/widgets/list_box.hpp>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <string_view>

#include <rgui/display/text_encoding.hpp>
#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/arrow_button.hpp>
#include <rgui/gui/widgets/scroll_bar.hpp>
#include <rgui/gui/widgets/text_field.hpp>  // toCodePage437

namespace rgui {
namespace {

// The children's slots in the box's group.
constexpr int BodySlot = 0;
constexpr int UpArrowSlot = 1;
constexpr int BarSlot = 2;
constexpr int DownArrowSlot = 3;

// The outer widget's use of the general-purpose fields: the top entry as
// last taken from the scroll bar.
int& shownFirstRow(Widget& box) { return box.aux1; }
int shownFirstRow(const Widget& box) { return box.aux1; }

// The list body's.
int& selection(Widget& body) { return body.value; }
int& columns(Widget& body) { return body.aux1; }
int& rows(Widget& body) { return body.aux2; }
const StringList*& entries(Widget& body) { return body.strings; }
// The list's last index when it was set; the rows reach no further.
int& entryCount(Widget& body) { return body.aux4; }
int& firstRow(Widget& body) { return body.aux5; }
// 1 while the box around the body shows the keyboard focus mark.
int& focusMarked(Widget& body) { return body.aux8; }

Widget& child(const Widget& box, int slot) { return *box.group->children[static_cast<std::size_t>(slot)]; }

int clampPixels(long long pixels) {
    return static_cast<int>(std::clamp<long long>(pixels, -MaxListPixels, MaxListPixels));
}

// The box itself has no look: the body, drawn right after it, carries the
// box's focus mark.
void drawListBox(Widget* box) {
    if (box->group && box->group->children[BodySlot])
        focusMarked(child(*box, BodySlot)) = widgetShowsFocusMark(*box) ? 1 : 0;
}

void drawListBody(Widget* widget) {
    Widget& body = *widget;
    if (!widgetBeginDraw(body)) return;
    const int x = body.x, y = body.y, w = body.width, h = body.height;
    const bool active = body.state == WidgetActive;
    drawFrame(x, y, w, h, 1);
    fillRect(x + 1, y + 1, w - 2, h - 2, active ? 0x00FFFFFF : SchemeFace);
    const int fh = FontHeight;
    const int rowWidth = columns(body) * 8;
    const int screenHeight = screenInfo().height;
    for (int i = 0; i < rows(body); ++i) {
        const long long top = static_cast<long long>(y) + ListInset + static_cast<long long>(i) * fh;
        if (top >= screenHeight) break;
        if (top + fh <= 0) continue;
        const int rowTop = static_cast<int>(top);
        const long long entry = static_cast<long long>(firstRow(body)) + i;
        if (entry < 1 || entry > entryCount(body)) {
            if (active) fillRect(x + ListInset, rowTop, rowWidth, fh, 0x00FFFFFF);
            continue;
        }
        const bool selected = entry == selection(body);
        Colour rowColour = 0x00FFFFFF;
        Colour textColour = SchemeText;
        if (active && selected) {
            rowColour = SchemeSelection;
            textColour = 0x00FFFFFF;
        } else if (!active) {
            rowColour = selected ? shadeColour(SchemeFace, -(SchemeShadeStep / 8)) : SchemeFace;
            textColour = shadeColour(SchemeFace, -(SchemeShadeStep / 2));
        }
        fillRect(x + ListInset, rowTop, rowWidth, fh, rowColour);
        drawText(x + ListInset, rowTop, listEntryText(entries(body), static_cast<int>(entry), 1, columns(body)),
                 textColour);
    }
    if (active && focusMarked(body) != 0) drawFocusMark(x + 1, y + 1, w - 2, h - 2, SchemeFocus);
    widgetEndDraw();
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
    if (entry < 1 || entry > entryCount(body)) return 0;
    selection(body) = static_cast<int>(entry);
    widgetRedraw(body);
    return ReportClick;
}

int ignoreEvent(Widget*, Widget*) { return 0; }

// The box's press, drag and release: runs one frame of the children's own
// root, which polls the pointer itself, and turns what its children
// reported into the box's answer. Only a selected row is reported.
int forwardToChildren(Widget* widget, Widget*) {
    if (!widget || !widget->group) return 0;
    Widget& box = *widget;
    int first = shownFirstRow(box);
    GuiRoot& children = *box.group->childRoot;
    guiUpdateChildren(children, *box.root);
    const Widget* clicked = children.clickedWidget;
    if (!clicked) return 0;

    Widget& body = child(box, BodySlot);
    Widget& bar = child(box, BarSlot);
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
    const int first = scrollBarStep(child(box, BarSlot), before, wheelDistance(stepsY, ListWheelRows));
    listBodySetFirstRow(body, first);
    shownFirstRow(box) = first;
    if (first != before) widgetRedraw(body);
}

// Up, Down, Page Up, Page Down, Home and End move the selection (Down and
// Home from no selection go to the first entry) and scroll it into view;
// Space and Enter choose the selected entry, reported as a click on its row.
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
    selection(body) = static_cast<int>(target);
    // Scrolled just far enough that the selection is in view.
    long long first = shownFirstRow(box);
    if (target < first) first = target;
    if (target >= first + rows(body)) first = target - rows(body) + 1;
    Widget& bar = child(box, BarSlot);
    scrollBarSetValue(bar, static_cast<int>(first));
    shownFirstRow(box) = scrollBarGetValue(bar);
    listBodySetFirstRow(body, shownFirstRow(box));
    widgetRedraw(body);
    return 0;
}

Widget* listBodyCreate(GuiRoot& root, int x, int y, int columnCount, int rowCount, const StringList* list) {
    const int width = clampPixels(static_cast<long long>(columnCount) * 8 + 2 * ListInset);
    const int height = clampPixels(static_cast<long long>(rowCount) * FontHeight + 2 * ListInset);
    Widget* body = guiNewWidget(root, x, y, width, height);
    if (!body) return nullptr;
    columns(*body) = columnCount;
    rows(*body) = rowCount;
    entries(*body) = list;
    entryCount(*body) = listLastIndex(list);
    firstRow(*body) = entryCount(*body) != 0 ? 1 : 0;
    body->onDraw = drawListBody;
    body->onPress = pressListBody;
    body->onDrag = ignoreEvent;
    body->onRelease = ignoreEvent;
    return guiFinishWidget(*body);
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
        if (selectable && selection(body) == entry) row.states |= access::Selected;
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
    const int first = firstRow(body);
    if (part < first || part >= static_cast<long long>(first) + rows(body)) {
        listBoxSelect(*box, part);
    } else {
        selection(body) = part;
        widgetRedraw(body);
    }
    return ReportClick;
}

}  // namespace

Widget* listBoxCreate(GuiRoot& root, int x, int y, int columnCount, int rowCount, const StringList* list) {
    columnCount = std::clamp(columnCount, 1, MaxListCells);
    rowCount = std::clamp(rowCount, 1, MaxListCells);
    x = std::clamp(x, -MaxListPixels, MaxListPixels);
    y = std::clamp(y, -MaxListPixels, MaxListPixels);
    const int bodyWidth = columnCount * 8 + 2 * ListInset;
    const int bodyHeight = clampPixels(static_cast<long long>(rowCount) * FontHeight) + 2 * ListInset;

    // Owned here until it stands in the caller's root, so a failed child
    // takes the group and every child made so far with it.
    std::unique_ptr<Widget> box(guiNewWidget(root, x, y, bodyWidth + ScrollBarThickness, bodyHeight));
    if (!box) return nullptr;
    shownFirstRow(*box) = 1;
    box->onDraw = drawListBox;
    box->onPress = forwardToChildren;
    box->onDescribe = describeListBox;
    box->onAction = actOnListBox;
    box->onDrag = forwardToChildren;
    box->onRelease = forwardToChildren;
    box->onWheel = scrollWithWheel;
    box->onKey = keyListBox;
    box->group = guiCreateGroup();
    if (!box->group) return nullptr;

    GuiRoot& children = *box->group->childRoot;
    auto& slots = box->group->children;
    slots[BodySlot] = listBodyCreate(children, x, y, columnCount, rowCount, list);
    const ListScroller side =
        listScrollerCreate(children, x + bodyWidth, y, bodyHeight, listLastIndex(list), rowCount, 1);
    slots[UpArrowSlot] = side.towardsStart;
    slots[BarSlot] = side.bar;
    slots[DownArrowSlot] = side.towardsEnd;
    for (int slot : {BodySlot, UpArrowSlot, BarSlot, DownArrowSlot})
        if (!slots[static_cast<std::size_t>(slot)]) return nullptr;
    return guiFinishWidget(*box.release());
}

void listBoxSetList(Widget& box, const StringList* list) {
    if (!box.group) return;
    Widget& body = child(box, BodySlot);
    Widget& bar = child(box, BarSlot);
    entries(body) = list;
    entryCount(body) = listLastIndex(list);
    firstRow(body) = entryCount(body) != 0 ? 1 : 0;
    selection(body) = 0;
    scrollBarSetRange(bar, 1, entryCount(body));
    scrollBarSetValue(bar, 1);
    const int first = scrollBarGetValue(bar);
    listBodySetFirstRow(body, first);
    shownFirstRow(box) = first;
    widgetRedraw(body);
}

namespace {

// Takes the list anew, keeping the selection and the top row the caller
// asks for as far as the list now reaches.
void relist(Widget& box, const StringList* list, int wantedSelection, int wantedFirst) {
    Widget& body = child(box, BodySlot);
    Widget& bar = child(box, BarSlot);
    entries(body) = list;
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

}  // namespace

void listBoxEntriesChanged(Widget& box, const StringList* list) {
    if (!box.group) return;
    relist(box, list, selection(child(box, BodySlot)), shownFirstRow(box));
}

void listBoxEntryInserted(Widget& box, const StringList* list, int entry) {
    if (!box.group) return;
    int chosen = selection(child(box, BodySlot));
    int first = shownFirstRow(box);
    if (chosen != 0 && chosen >= entry && chosen < INT_MAX) ++chosen;
    if (entry < first && first < INT_MAX) ++first;
    relist(box, list, chosen, first);
}

void listBoxEntryRemoved(Widget& box, const StringList* list, int entry) {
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
    const int chosen = body.value;
    if (chosen == 0 || !body.strings || chosen >= static_cast<long long>(body.strings->size())) return {};
    return toCodePage437((*body.strings)[static_cast<std::size_t>(chosen)]);
}

std::string listBoxSelectedTextUtf8(const Widget& box) { return codePage437ToUtf8(listBoxSelectedText(box)); }

StringList stringList(std::initializer_list<std::u8string_view> texts) {
    StringList list{""};
    for (std::u8string_view text : texts) list.push_back(utf8ToCodePage437(text));
    return list;
}

int listBoxGetSelection(const Widget& box) { return box.group ? selection(child(box, BodySlot)) : 0; }

void listBoxSelect(Widget& box, int entry) {
    if (!box.group) return;
    Widget& body = child(box, BodySlot);
    Widget& bar = child(box, BarSlot);
    if (entry < 0 || entry > entryCount(body)) return;
    selection(body) = entry;
    listBodySetFirstRow(body, entry);
    scrollBarSetValue(bar, entry);
    shownFirstRow(box) = scrollBarGetValue(bar);
    widgetRedraw(body);
}

int listBoxFirstRow(const Widget& box) { return shownFirstRow(box); }

void listBodySetFirstRow(Widget& body, int entry) {
    const int count = entryCount(body);
    if (count == 0) {
        firstRow(body) = 0;
        return;
    }
    const long long lastTop = static_cast<long long>(count) + 1 - rows(body);
    firstRow(body) = static_cast<int>(std::max<long long>(std::min<long long>(entry, lastTop), 1));
}

ListScroller listScrollerCreate(GuiRoot& root, int x, int y, int sideLength, int count, int page, int vertical) {
    const int barLength = sideLength - 2 * ArrowButtonLength;
    const int endArrow = sideLength - ArrowButtonLength;
    ListScroller scroller{};
    if (vertical) {
        scroller.towardsStart = arrowButtonCreate(root, x, y, ArrowUp);
        scroller.bar = scrollBarCreate(root, x, y + ArrowButtonLength, barLength, 1, count, 1, page, 1);
        scroller.towardsEnd = arrowButtonCreate(root, x, y + endArrow, ArrowDown);
    } else {
        scroller.towardsStart = arrowButtonCreate(root, x, y, ArrowLeft);
        scroller.bar = scrollBarCreate(root, x + ArrowButtonLength, y, barLength, 1, count, 1, page, 0);
        scroller.towardsEnd = arrowButtonCreate(root, x + endArrow, y, ArrowRight);
    }
    return scroller;
}

int wheelDistance(int steps, int perStep) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(steps) * perStep, INT_MIN, INT_MAX));
}

int listLastIndex(const StringList* list) {
    if (!list) return -1;
    return static_cast<int>(std::min<long long>(static_cast<long long>(list->size()) - 1, INT_MAX));
}

std::string listEntryText(const StringList* list, int entry, int from, int width) {
    if (!list || entry < 1 || static_cast<std::size_t>(entry) >= list->size()) return {};
    const std::string& text = (*list)[static_cast<std::size_t>(entry)];
    if (from < 1 || static_cast<std::size_t>(from) > text.size()) return {};
    const std::string_view part =
        std::string_view(text).substr(static_cast<std::size_t>(from) - 1, static_cast<std::size_t>(std::max(width, 0)));
    return toCodePage437(part);
}

}  // namespace rgui
