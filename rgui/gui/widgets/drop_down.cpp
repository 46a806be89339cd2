#include <rgui/gui/widgets/drop_down.hpp>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include <rgui/display/font.hpp>
#include <rgui/display/internal/utf8.hpp>
#include <rgui/display/text_encoding.hpp>
#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/layout.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/arrow_button.hpp>
#include <rgui/gui/widgets/internal/list_body.hpp>
#include <rgui/gui/widgets/scroll_bar.hpp>

namespace rgui {

using namespace listing;

namespace {

// The drop-down's use of the widget's general-purpose fields. `value` is
// the chosen entry, `strings` or `utf8Strings` the caller's list.
int& cells(Widget& dropDown) { return dropDown.aux1; }
// 1 from a press inside the open list until its release: the drag and the
// release go to the list's parts too (a scroll bar's thumb, an arrow held).
int& pressInList(Widget& dropDown) { return dropDown.aux2; }
int& choice(Widget& dropDown) { return dropDown.value; }
int choice(const Widget& dropDown) { return dropDown.value; }
// 1 while the list is open (the button is drawn pushed in).
int& openFlag(Widget& dropDown) { return dropDown.aux3; }
bool isOpen(const Widget& dropDown) { return dropDown.aux3 != 0; }
ListSource listOf(const Widget& dropDown) {
    return dropDown.utf8Strings ? ListSource(dropDown.utf8Strings) : ListSource(dropDown.strings);
}
int lastEntry(const Widget& dropDown) { return std::max(listLastIndex(listOf(dropDown)), 0); }

// The button with the arrow at the field's right end, as wide as a scroll
// bar, so the list's bar below lines up with it.
constexpr int ButtonWidth = ScrollBarThickness;
// The number of the list's node among the drop-down's parts for readers;
// the entries are parts 1 ... n.
constexpr int ListPart = AccessMaxPart;

// The open list's parts stand in the group's root, made in this order, and
// outside the group's slots, so that showing the drop-down leaves them
// hidden: the list's body (its `value` is the lit entry), the up arrow, the
// scroll bar and the down arrow.
struct Parts {
    Widget* body = nullptr;
    Widget* up = nullptr;
    Widget* bar = nullptr;
    Widget* down = nullptr;
    bool complete() const { return body && up && bar && down; }
};

Parts partsOf(const Widget& dropDown) {
    Parts parts;
    if (!dropDown.group) return parts;
    Widget* widget = dropDown.group->childRoot->firstWidget;
    for (Widget** part : {&parts.body, &parts.up, &parts.bar, &parts.down}) {
        if (!widget) break;
        *part = widget;
        widget = widget->next;
    }
    return parts;
}

int& lit(Widget& body) { return body.value; }

// --- Drawing ---------------------------------------------------------------

void drawListRows(Widget* widget) {
    Widget& body = *widget;
    if (!beginBody(body)) return;
    const int rowWidth = body.width - 2 * ListInset;
    forEachRowOnScreen(body, [&](int rowTop, long long entry) {
        if (!inList(body, entry)) return;
        const bool isLit = entry == lit(body);
        fillRect(body.x + ListInset, rowTop, rowWidth, FontHeight, isLit ? SchemeSelection : SchemeField);
        drawListEntry(body.x + ListInset, rowTop, entries(body), static_cast<int>(entry), 1, columns(body),
                      isLit ? SchemeSelectionText : SchemeFieldText);
    });
    endBody(body);
}

// Puts the open list's parts away, each putting back the screen it covered.
void hideParts(Widget& dropDown) {
    const Parts parts = partsOf(dropDown);
    for (Widget* part : {parts.down, parts.bar, parts.up, parts.body}) {
        if (!part) continue;
        part->pressed = 0;  // an arrow held when the list closed
        if (part->state != WidgetHidden) widgetHide(*part);
    }
    // What the parts reported is answered; none of them is active any more.
    if (dropDown.group) dropDown.group->childRoot->clickedWidget = nullptr;
    openFlag(dropDown) = 0;
    pressInList(dropDown) = 0;
    if (dropDown.root && dropDown.root->pointerGrab == &dropDown) dropDown.root->pointerGrab = nullptr;
}

void drawDropDown(Widget* widget) {
    Widget& dropDown = *widget;
    // Hidden or disabled, it cannot keep its list open.
    if (isOpen(dropDown) && dropDown.state != WidgetActive) hideParts(dropDown);
    if (!widgetBeginDraw(dropDown)) return;
    const int x = dropDown.x, y = dropDown.y, w = dropDown.width, h = dropDown.height;
    if (rectangleOnScreen(x, y, w, h) && w > ButtonWidth + 2 && h > 2) {
        const bool active = dropDown.state == WidgetActive;
        drawFrame(x, y, w, h, 1);
        const int fieldWidth = w - 2 - ButtonWidth;
        fillRect(x + 1, y + 1, fieldWidth, h - 2, active ? SchemeField : SchemeFace);
        drawListEntry(x + ListInset, y + (h - FontHeight) / 2, listOf(dropDown), choice(dropDown), 1,
                      cells(dropDown), active ? SchemeFieldText : disabledTextColour());
        const int buttonX = x + 1 + fieldWidth;
        const int pushed = active && isOpen(dropDown) ? 1 : 0;
        drawFrame(buttonX, y + 1, ButtonWidth, h - 2, pushed);
        drawButtonFace(buttonX + 1, y + 2, ButtonWidth - 2, h - 4, active ? SchemeAccent : SchemeFace, pushed);
        drawArrow(buttonX + 3, y + (h - 4) / 2 + pushed, 4, ArrowDown, active ? SchemeButtonText : disabledTextColour());
        widgetDrawFocusMark(dropDown, x + 2, y + 2, fieldWidth - 2, h - 4);
    }
    widgetEndDraw();
    // The open list stands on top of it, drawn again with it.
    if (isOpen(dropDown)) {
        const Parts parts = partsOf(dropDown);
        for (Widget* part : {parts.body, parts.up, parts.bar, parts.down})
            if (part && part->state != WidgetHidden) widgetRedraw(*part);
    }
}

// --- Opening and closing ------------------------------------------------------

// Scrolls the open list just far enough that entry n is in view.
void scrollToEntry(Widget& dropDown, int entry) {
    const Parts parts = partsOf(dropDown);
    Widget& body = *parts.body;
    long long first = firstRow(body);
    if (entry < first) first = entry;
    if (entry >= first + rows(body)) first = static_cast<long long>(entry) - rows(body) + 1;
    setFirstRow(body, static_cast<int>(first));
    if (parts.bar->state != WidgetHidden) scrollBarSetValue(*parts.bar, firstRow(body));
}

// Moves a part to (x, y), keeps what the screen shows there and shows it.
void showPartAt(Widget& part, int x, int y) {
    part.x = x;
    part.y = y;
    guiCaptureBackground(part);
    widgetShow(part);
}

void openList(Widget& dropDown) {
    const Parts parts = partsOf(dropDown);
    if (isOpen(dropDown) || dropDown.state != WidgetActive || !parts.complete() || !dropDown.root) return;
    Widget& body = *parts.body;
    takeList(body, listOf(dropDown));
    const int count = std::max(entryCount(body), 0);
    const bool scrolls = count > DropDownRows;
    rows(body) = std::clamp(count, 1, DropDownRows);
    body.height = rows(body) * FontHeight + 2 * ListInset;
    body.width = dropDown.width - (scrolls ? ScrollBarThickness : 0);
    // Below the field, or above it where the screen ends too soon below.
    const long long below = static_cast<long long>(dropDown.y) + dropDown.height;
    long long top = below;
    if (below + body.height > screenInfo().height && static_cast<long long>(dropDown.y) - body.height >= 0)
        top = static_cast<long long>(dropDown.y) - body.height;
    const int listTop = static_cast<int>(std::clamp<long long>(top, -MaxListPixels, MaxListPixels));
    lit(body) = count > 0 ? std::clamp(choice(dropDown), 1, count) : 0;
    setFirstRow(body, lit(body));
    body.x = dropDown.x;
    body.y = listTop;
    guiCaptureBackground(body);
    if (scrolls) {
        const int side = dropDown.x + body.width;
        showPartAt(*parts.up, side, listTop);
        parts.bar->x = side;
        parts.bar->y = listTop + ArrowButtonLength;
        guiCaptureBackground(*parts.bar);
        scrollBarSetRange(*parts.bar, 1, count);
        scrollBarSetValue(*parts.bar, firstRow(body));
        widgetShow(*parts.bar);
        showPartAt(*parts.down, side, listTop + body.height - ArrowButtonLength);
    }
    widgetShow(body);
    openFlag(dropDown) = 1;
    dropDown.root->pointerGrab = &dropDown;
    widgetRedraw(dropDown);
}

// The closed list's body holds the list and the chosen entry, as readers
// learn of them.
void matchBody(Widget& dropDown) {
    Widget* body = partsOf(dropDown).body;
    if (!body || isOpen(dropDown)) return;
    takeList(*body, listOf(dropDown));
    lit(*body) = choice(dropDown);
}

void closeList(Widget& dropDown) {
    if (!isOpen(dropDown)) return;
    hideParts(dropDown);
    matchBody(dropDown);
    widgetRedraw(dropDown);
}

// The user's choice: taken, shown and reported when it differs.
void chooseByUser(Widget& dropDown, int entry) {
    if (entry < 0 || entry > lastEntry(dropDown)) return;
    const bool changed = entry != choice(dropDown);
    choice(dropDown) = entry;
    closeList(dropDown);
    matchBody(dropDown);
    if (!changed) return;
    widgetRedraw(dropDown);
    widgetReportChange(dropDown);
}

// Lights entry n of the open list, scrolled into view.
void light(Widget& dropDown, int entry) {
    Widget& body = *partsOf(dropDown).body;
    lit(body) = entry;
    scrollToEntry(dropDown, entry);
    widgetRedraw(body);
}

// --- Mouse -------------------------------------------------------------------

bool inside(const Widget& part, int px, int py) {
    return part.state == WidgetActive && px >= part.x && py >= part.y &&
           px < static_cast<long long>(part.x) + part.width && py < static_cast<long long>(part.y) + part.height;
}

bool pointerInList(const Widget& dropDown) {
    const Parts parts = partsOf(dropDown);
    const int px = dropDown.root->mouseX, py = dropDown.root->mouseY;
    for (const Widget* part : {parts.body, parts.up, parts.bar, parts.down})
        if (part && inside(*part, px, py)) return true;
    return false;
}

// One frame of the list's parts, and what their report means: a row
// chooses its entry, the arrows and the bar scroll.
void runListFrame(Widget& dropDown) {
    const Widget* clicked = runChildrenFrame(&dropDown);
    if (!clicked || !isOpen(dropDown)) return;
    const Parts parts = partsOf(dropDown);
    Widget& body = *parts.body;
    if (clicked == parts.body) {
        chooseByUser(dropDown, lit(body));
        return;
    }
    int first = firstRow(body);
    if (clicked == parts.up) first = scrollBarStep(*parts.bar, first, -1);
    if (clicked == parts.down) first = scrollBarStep(*parts.bar, first, 1);
    if (clicked == parts.bar) first = scrollBarGetValue(*parts.bar);
    setFirstRow(body, first);
    widgetRedraw(body);
}

// A press on the closed drop-down opens the list. With the list open every
// press of the root comes here: inside the list it goes on to the list's
// parts, anywhere else it closes the list. The drop-down keeps the focus,
// except while a press on the list's scroll parts is held (their drag needs
// the press), after which it takes it back.
int pressDropDown(Widget* widget, Widget*) {
    Widget& dropDown = *widget;
    if (!isOpen(dropDown)) {
        openList(dropDown);
        return TakeFocus;
    }
    if (!pointerInList(dropDown)) {
        closeList(dropDown);
        return TakeFocus;
    }
    const Parts parts = partsOf(dropDown);
    const bool onRows = inside(*parts.body, dropDown.root->mouseX, dropDown.root->mouseY);
    pressInList(dropDown) = onRows ? 0 : 1;
    runListFrame(dropDown);
    return onRows ? TakeFocus : 0;
}

int dragDropDown(Widget* widget, Widget*) {
    if (pressInList(*widget) != 0 && isOpen(*widget)) runListFrame(*widget);
    return 0;
}

// The release of a press on the list's scroll parts; with no widget, the
// notice that the focus left, which closes the list.
int releaseDropDown(Widget* widget, Widget* other) {
    if (!widget) {
        closeList(*other);
        return 0;
    }
    Widget& dropDown = *widget;
    if (pressInList(dropDown) == 0) return 0;
    pressInList(dropDown) = 0;
    if (isOpen(dropDown)) {
        runListFrame(dropDown);
        guiSetFocus(*dropDown.root, &dropDown, 0);
    }
    return 0;
}

void wheelDropDown(Widget* widget, int, int stepsY) {
    Widget& dropDown = *widget;
    const Parts parts = partsOf(dropDown);
    if (!isOpen(dropDown) || stepsY == 0 || parts.bar->state == WidgetHidden) return;
    Widget& body = *parts.body;
    const int before = firstRow(body);
    setFirstRow(body, scrollBarStep(*parts.bar, before, wheelDistance(stepsY, ListWheelRows)));
    if (firstRow(body) != before) widgetRedraw(body);
}

// --- Keys --------------------------------------------------------------------

// The character as it compares in type-ahead: lower case where a capital
// letter has one in the scripts the font draws (Latin, Greek, Cyrillic).
char32_t folded(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x178) {
        // Latin Extended-A pairs capitals and small letters, shifting its
        // pairing by one over 0x139 ... 0x148 and 0x179 ... 0x17E.
        const bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        return oddPairs ? ((c % 2 == 1) ? c + 1 : c) : ((c % 2 == 0) ? c + 1 : c);
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

// The character a key types, or 0 for a key that types none.
char32_t typedCharacter(int keyCode, int keyExtended) {
    if (keyExtended == UnicodeKey && keyCode > 0x20) return static_cast<char32_t>(keyCode);
    if (keyExtended == 0 && keyCode > 0x20 && keyCode <= 0xFF && keyCode != 0x7F)
        return unicodeFromCp437(static_cast<unsigned char>(keyCode));
    return 0;
}

// The next entry after `from` whose first character is `typed`, ignoring
// case, wrapping around; `from` itself last; 0 when none is.
int nextStartingWith(const Widget& dropDown, int from, char32_t typed) {
    const int count = lastEntry(dropDown);
    const char32_t wanted = folded(typed);
    for (long long step = 1; step <= count; ++step) {
        const int entry = static_cast<int>((from + step - 1) % count + 1);
        const std::string text = listEntryUtf8(listOf(dropDown), entry);
        std::size_t at = 0;
        if (!text.empty() && folded(utf8::next(text, at)) == wanted) return entry;
    }
    return 0;
}

// The entry a move key leads to from `from`, or -1 for a key that moves
// nothing.
int movedEntry(const Widget& dropDown, int from, int keyCode, int keyExtended) {
    const int count = lastEntry(dropDown);
    if (count < 1 || keyExtended == 0 || keyExtended == UnicodeKey) return -1;
    long long target = from;
    switch (static_cast<char>(keyCode)) {
        case scan::Up: target = from - 1; break;
        case scan::Down: target = from + 1; break;
        case scan::PageUp: target = static_cast<long long>(from) - DropDownRows; break;
        case scan::PageDown: target = static_cast<long long>(from) + DropDownRows; break;
        case scan::Home: target = 1; break;
        case scan::End: target = count; break;
        default: return -1;
    }
    return static_cast<int>(std::clamp<long long>(target, 1, count));
}

int keyDropDown(Widget* widget, int keyCode, int keyExtended) {
    Widget& dropDown = *widget;
    const bool enterOrSpace = keyExtended == 0 && (keyCode == KeyEnter || keyCode == ' ');
    const bool altDown = isKeyWith(*dropDown.root, KeyAlt, scan::Down);
    const bool altUp = isKeyWith(*dropDown.root, KeyAlt, scan::Up);
    if (!isOpen(dropDown)) {
        if (enterOrSpace || altDown) {
            openList(dropDown);
        } else if (const char32_t typed = typedCharacter(keyCode, keyExtended); typed != 0) {
            if (const int entry = nextStartingWith(dropDown, choice(dropDown), typed); entry != 0)
                chooseByUser(dropDown, entry);
        } else if (!altUp) {
            if (const int entry = movedEntry(dropDown, choice(dropDown), keyCode, keyExtended); entry >= 0)
                chooseByUser(dropDown, entry);
        }
        return 0;
    }
    Widget& body = *partsOf(dropDown).body;
    if (enterOrSpace || altUp) {
        chooseByUser(dropDown, lit(body));
    } else if (keyExtended == 0 && keyCode == KeyEscape) {
        closeList(dropDown);
    } else if (const char32_t typed = typedCharacter(keyCode, keyExtended); typed != 0) {
        if (const int entry = nextStartingWith(dropDown, lit(body), typed); entry != 0) light(dropDown, entry);
    } else if (!altDown) {
        if (const int entry = movedEntry(dropDown, lit(body), keyCode, keyExtended); entry >= 0) light(dropDown, entry);
    }
    return 0;
}

// --- Readers -------------------------------------------------------------------

// A combo box: its text the chosen entry, holding its list of entries,
// which shows while open, the lit entry selected (the chosen one while
// closed).
void describeDropDown(const Widget* widget, AccessNode& node) {
    const Widget& dropDown = *widget;
    node.role = AccessRole::ComboBox;
    node.hasText = true;
    node.text = listEntryUtf8(listOf(dropDown), choice(dropDown));
    if (isOpen(dropDown)) node.states |= access::Expanded;
    const Parts parts = partsOf(dropDown);
    if (!parts.complete()) return;
    Widget& body = *parts.body;
    AccessNode list;
    list.id = accessPartId(node.id, ListPart);
    list.role = AccessRole::List;
    list.states = node.states & access::Enabled;
    describeRows(body, dropDown, list, true);
    if (isOpen(dropDown)) {
        list.states |= access::Showing;
        list.rect = {body.x, body.y, dropDown.width, body.height};
    }
    for (AccessNode& row : list.children)
        if (!isOpen(dropDown)) {
            row.states &= ~access::Showing;
            row.rect = {};
        }
    node.children.push_back(std::move(list));
}

// A reader's click opens or closes the list; its choice of an entry chooses
// it as a press on its row does.
int actOnDropDown(Widget* widget, const AccessAction& action, int part) {
    Widget& dropDown = *widget;
    if (action.kind == AccessActionKind::Focus) return part == 0 ? TakeFocus : 0;
    if (action.kind != AccessActionKind::Press) return 0;
    if (part == 0) {
        if (isOpen(dropDown))
            closeList(dropDown);
        else
            openList(dropDown);
        return TakeFocus;
    }
    if (part < 1 || part > lastEntry(dropDown)) return 0;
    chooseByUser(dropDown, part);
    return TakeFocus;
}

constexpr WidgetKind DropDownKind{
    .onDraw = drawDropDown,
    .onPress = pressDropDown,
    .onDrag = dragDropDown,
    .onRelease = releaseDropDown,
    .onWheel = wheelDropDown,
    .onKey = keyDropDown,
    .onDescribe = describeDropDown,
    .onAction = actOnDropDown,
};

// The open list's rows: a press lights the row under it and reports it to
// the drop-down, which chooses it.
int pressListRow(Widget* widget, Widget*) {
    Widget& body = *widget;
    const long long rowsTop = static_cast<long long>(body.y) + ListInset;
    const long long pointerY = body.root->mouseY;
    if (pointerY < rowsTop || pointerY >= rowsTop + static_cast<long long>(rows(body)) * FontHeight) return 0;
    const long long entry = (pointerY - rowsTop) / FontHeight + firstRow(body);
    if (!inList(body, entry)) return 0;
    lit(body) = static_cast<int>(entry);
    return ReportClick;
}

constexpr WidgetKind DropDownListKind{
    .onDraw = drawListRows,
    .onPress = pressListRow,
    .onDrag = ignoreEvent,
    .onRelease = ignoreEvent,
};

Widget* createDropDown(GuiRoot& root, int x, int y, int columnCount, ListSource list) {
    const ListLayout layout = listLayout(x, y, columnCount, DropDownRows);
    const int height = guiFontHeight() + 6;
    std::unique_ptr<Widget> dropDown(
        guiNewWidget(root, layout.x, layout.y, layout.bodyWidth + ButtonWidth, height));
    if (!dropDown) return nullptr;
    widgetSetKind(*dropDown, DropDownKind);
    cells(*dropDown) = layout.columns;
    setEntries(*dropDown, list);
    choice(*dropDown) = listLastIndex(list) >= 1 ? 1 : 0;
    dropDown->group = guiCreateGroup();
    if (!dropDown->group) return nullptr;
    GuiRoot& children = *dropDown->group->childRoot;
    Widget* body = newBody(children, layout, list, DropDownListKind);
    if (!body) return nullptr;
    lit(*body) = choice(*dropDown);
    guiFinishWidget(*body);
    const ListScroller side =
        listScrollerCreate(children, layout.x + layout.bodyWidth, layout.y, layout.bodyHeight, 1, DropDownRows, 1);
    if (!side.towardsStart || !side.bar || !side.towardsEnd) return nullptr;
    return guiFinishWidget(*dropDown.release());
}

void setList(Widget& dropDown, ListSource list) {
    closeList(dropDown);
    setEntries(dropDown, list);
    choice(dropDown) = listLastIndex(list) >= 1 ? 1 : 0;
    matchBody(dropDown);
    widgetRedraw(dropDown);
}

int cellsIn(int width) { return std::max((width - ButtonWidth - 2 * ListInset) / 8, 1); }

}  // namespace

Widget* dropDownCreate(GuiRoot& root, int x, int y, int columns, const StringList* list) {
    return createDropDown(root, x, y, columns, list);
}
Widget* dropDownCreate(GuiRoot& root, int x, int y, int columns, const Utf8StringList* list) {
    return createDropDown(root, x, y, columns, list);
}
Widget* dropDownCreate(GuiRoot& root, const PixelRect& cell, const StringList* list) {
    const PixelRect place = centredIn(cell, guiFontHeight() + 6);
    return createDropDown(root, place.x, place.y, cellsIn(place.width), list);
}
Widget* dropDownCreate(GuiRoot& root, const PixelRect& cell, const Utf8StringList* list) {
    const PixelRect place = centredIn(cell, guiFontHeight() + 6);
    return createDropDown(root, place.x, place.y, cellsIn(place.width), list);
}

void dropDownSetList(Widget& dropDown, const StringList* list) { setList(dropDown, list); }
void dropDownSetList(Widget& dropDown, const Utf8StringList* list) { setList(dropDown, list); }

int dropDownGetChoice(const Widget& dropDown) { return choice(dropDown); }

void dropDownChoose(Widget& dropDown, int entry) {
    if (entry < 0 || entry > lastEntry(dropDown)) return;
    choice(dropDown) = entry;
    matchBody(dropDown);
    if (isOpen(dropDown)) light(dropDown, entry);
    widgetRedraw(dropDown);
}

std::string dropDownChosenText(const Widget& dropDown) { return listEntryBytes(listOf(dropDown), choice(dropDown)); }
std::string dropDownChosenTextUtf8(const Widget& dropDown) {
    return listEntryUtf8(listOf(dropDown), choice(dropDown));
}

bool dropDownIsOpen(const Widget& dropDown) { return isOpen(dropDown); }
int dropDownLitEntry(const Widget& dropDown) {
    const Parts parts = partsOf(dropDown);
    return isOpen(dropDown) && parts.body ? parts.body->value : 0;
}
void dropDownOpen(Widget& dropDown) { openList(dropDown); }
void dropDownClose(Widget& dropDown) { closeList(dropDown); }

}  // namespace rgui
