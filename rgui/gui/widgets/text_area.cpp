#include <rgui/gui/widgets/text_area.hpp>

#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <string>

#include <rgui/display/internal/utf8.hpp>
#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/internal/list_body.hpp>
#include <rgui/gui/widgets/internal/text_editing.hpp>
#include <rgui/gui/widgets/internal/text_lines.hpp>
#include <rgui/gui/widgets/internal/widget_text.hpp>
#include <rgui/gui/widgets/scroll_bar.hpp>

namespace rgui {

using listing::BodySlot;
using listing::DownArrowSlot;
using listing::ListInset;
using listing::UpArrowSlot;
using listing::VerticalBarSlot;
using listing::child;

namespace {

// Two presses on the same place within this time select the word there.
constexpr double DoubleClickSeconds = 0.5;

// What the area keeps beside the widget record, on its text body: the
// editing model, the text's rows as wrapped, and where the view and the
// caret's column stand.
struct AreaState : WidgetKindState {
    TextEditing editing;
    text_lines::RowStarts rows;
    int columns = 1;
    int visibleRows = 1;
    std::size_t firstRow = 0;
    // The cell Up and Down aim for, kept over the rows they cross; -1 when
    // the next vertical move takes the caret's own.
    long long wantedCell = -1;
    bool readOnly = false;
    // The caret is drawn while the area holds the keyboard focus (from the
    // press that gives it on).
    bool editingShown = false;
    bool focusMarked = false;
    // The latest press on the text, for a double click; and whether the drag
    // after it grows a word selection, which it keeps.
    double lastPressSeconds = -1;
    std::size_t lastPressPlace = SIZE_MAX;
    bool wordPressed = false;
};

AreaState* stateOf(const Widget& body) { return static_cast<AreaState*>(body.kindState.get()); }
Widget* bodyOf(const Widget& area) {
    return area.group && area.group->children[BodySlot] ? area.group->children[BodySlot] : nullptr;
}
AreaState* areaState(const Widget& area) {
    const Widget* body = bodyOf(area);
    return body ? stateOf(*body) : nullptr;
}

std::size_t rowCount(const AreaState& state) { return std::max<std::size_t>(state.rows.size(), 1); }
std::size_t lastFirstRow(const AreaState& state) {
    const auto visible = static_cast<std::size_t>(state.visibleRows);
    return rowCount(state) > visible ? rowCount(state) - visible : 0;
}
int clampToInt(std::size_t value) { return static_cast<int>(std::min<std::size_t>(value, INT_MAX)); }

std::size_t characterCount(std::string_view utf8Text) {
    std::size_t count = 0;
    for (const char byte : utf8Text)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++count;
    return count;
}

// --- Drawing ------------------------------------------------------------------

// Each row from the top one shown: its characters in their cells (the
// spaces hanging past the edge unseen), the selected ones in the selection
// colours, a selected line feed as one selected cell; the caret a bar at
// the left of its cell while the area has the focus.
void drawRows(const Widget& body, const AreaState& state, Colour background, Colour textColour) {
    const std::string& text = state.editing.text();
    const std::size_t selectionStart = state.editing.selectionStart();
    const std::size_t selectionEnd = state.editing.selectionEnd();
    const bool active = body.state == WidgetActive;
    const int left = body.x + ListInset;
    const int screenHeight = screenInfo().height;
    for (int shown = 0; shown < state.visibleRows; ++shown) {
        const std::size_t row = state.firstRow + static_cast<std::size_t>(shown);
        if (row >= state.rows.size()) break;
        const long long top = static_cast<long long>(body.y) + ListInset + static_cast<long long>(shown) * FontHeight;
        if (top >= screenHeight) break;
        if (top + FontHeight <= 0) continue;
        const int y = static_cast<int>(top);
        text_lines::Place place = state.rows[row];
        const std::size_t endByte = row + 1 < state.rows.size() ? state.rows[row + 1].byte : text.size();
        long long cell = 0;
        while (place.byte < endByte && cell < state.columns) {
            std::size_t after = place.byte;
            const char32_t character = utf8::next(text, after);
            const int cells = characterCells(character);
            if (cell + cells > state.columns) break;
            const bool selected = active && place.position >= selectionStart && place.position < selectionEnd;
            const int x = left + static_cast<int>(cell) * GlyphWidth;
            if (selected) fillRect(x, y, cells * GlyphWidth, FontHeight, SchemeTextSelection);
            if (character != U'\n') {
                std::string glyph;
                utf8::append(glyph, character);
                drawText(x, y, widget_text::drawable(glyph), selected ? SchemeTextSelectionText : textColour);
            }
            cell += cells;
            place = {place.position + 1, after};
        }
    }
    if (!active || !state.editingShown) return;
    const std::size_t caret = state.editing.caret();
    const std::size_t caretRow = text_lines::rowOf(state.rows, caret);
    if (caretRow < state.firstRow || caretRow >= state.firstRow + static_cast<std::size_t>(state.visibleRows)) return;
    const long long cell = std::min<long long>(text_lines::cellOf(state.rows, text, caret), state.columns);
    const long long top = static_cast<long long>(body.y) + ListInset +
                          static_cast<long long>(caretRow - state.firstRow) * FontHeight;
    (void)background;
    fillRect(left + static_cast<int>(cell) * GlyphWidth, static_cast<int>(std::min<long long>(top, INT_MAX)), 1,
             FontHeight, SchemeFieldText);
}

// The text's body: a sunken frame around the rows; white (the field
// colour) while editable, the focused field colour while it has the focus,
// the face when disabled or read-only.
void drawBody(Widget* widget) {
    Widget& body = *widget;
    const AreaState* state = stateOf(body);
    if (!widgetBeginDraw(body)) return;
    if (state && rectangleOnScreen(body.x, body.y, body.width, body.height)) {
        const bool disabled = body.state == WidgetDisabled;
        Colour background = SchemeField;
        Colour textColour = SchemeFieldText;
        if (state->readOnly) {
            background = SchemeFace;
            textColour = SchemeText;
        }
        if (state->editingShown && !disabled && !state->readOnly) background = SchemeFieldFocused;
        if (disabled) {
            background = SchemeFace;
            textColour = SchemeFieldDisabledText;
        }
        drawFrame(body.x, body.y, body.width, body.height, 1);
        fillRect(body.x + 1, body.y + 1, body.width - 2, body.height - 2, background);
        drawRows(body, *state, background, textColour);
        if (!disabled && state->focusMarked)
            drawFocusMark(body.x + 1, body.y + 1, body.width - 2, body.height - 2, SchemeFocus);
    }
    widgetEndDraw();
}

// The area itself has no look: its children draw it, the body with the
// area's focus mark.
void drawArea(Widget* widget) {
    if (AreaState* state = areaState(*widget)) state->focusMarked = widgetShowsFocusMark(*widget);
}

// --- The view -----------------------------------------------------------------

// The bar follows the rows and the top row shown.
void syncBar(Widget& area, AreaState& state) {
    Widget& bar = child(area, VerticalBarSlot);
    state.firstRow = std::min(state.firstRow, lastFirstRow(state));
    scrollBarSetRange(bar, 1, clampToInt(rowCount(state)));
    scrollBarSetValue(bar, clampToInt(state.firstRow + 1));
}

void showFrom(Widget& area, AreaState& state, std::size_t firstRow) {
    state.firstRow = std::min(firstRow, lastFirstRow(state));
    syncBar(area, state);
    widgetRedraw(*bodyOf(area));
}

// Scrolls as little as needed for the row to be shown.
void scrollToRow(AreaState& state, std::size_t row) {
    const auto visible = static_cast<std::size_t>(state.visibleRows);
    if (row < state.firstRow) state.firstRow = row;
    if (row >= state.firstRow + visible) state.firstRow = row - visible + 1;
}

void scrollToCaret(AreaState& state) { scrollToRow(state, text_lines::rowOf(state.rows, state.editing.caret())); }

// After the model changed the text: the rows it touched are wrapped again.
void textChanged(AreaState& state) {
    const TextChange& change = state.editing.lastChange();
    text_lines::rewrap(state.rows, state.editing.text(), state.columns,
                       {change.at, characterCount(change.removed), change.removed.size(),
                        characterCount(change.inserted), change.inserted.size()});
}

// --- Keys and the mouse ---------------------------------------------------------

// Up, Down, Page Up and Page Down: `rows` rows on (negative: back), to the
// cell the moves aim for; a page also moves the view by as much.
void moveByRows(AreaState& state, long long rows, bool extend, bool page) {
    const std::string& text = state.editing.text();
    const std::size_t caret = state.editing.caret();
    if (state.wantedCell < 0) state.wantedCell = text_lines::cellOf(state.rows, text, caret);
    const auto from = static_cast<long long>(text_lines::rowOf(state.rows, caret));
    const long long last = static_cast<long long>(rowCount(state)) - 1;
    const long long to = std::clamp(from + rows, 0LL, last);
    if (page) {
        const long long first = std::clamp(static_cast<long long>(state.firstRow) + rows, 0LL,
                                           static_cast<long long>(lastFirstRow(state)));
        state.firstRow = static_cast<std::size_t>(first);
    }
    state.editing.setCaret(text_lines::placeAt(state.rows, text, static_cast<std::size_t>(to), state.wantedCell),
                           extend);
}

// The area's keys as the model maps them, with the moves over the drawn
// rows done here. Returns whether the text changed.
bool applyKey(AreaState& state, const TextKeyAction& action) {
    const bool edits = action.command == TextCommand::Type || action.command == TextCommand::NewLine ||
                       action.command == TextCommand::DeleteBackward ||
                       action.command == TextCommand::DeleteForward ||
                       action.command == TextCommand::DeleteWordBackward ||
                       action.command == TextCommand::DeleteWordForward || action.command == TextCommand::Cut ||
                       action.command == TextCommand::Undo || action.command == TextCommand::Redo;
    if (state.readOnly && edits) return false;
    const bool vertical = action.command == TextCommand::LineUp || action.command == TextCommand::LineDown ||
                          action.command == TextCommand::PageUp || action.command == TextCommand::PageDown;
    if (!vertical) state.wantedCell = -1;
    const std::string& text = state.editing.text();
    const std::size_t caretRow = text_lines::rowOf(state.rows, state.editing.caret());
    switch (action.command) {
        case TextCommand::LineUp: moveByRows(state, -1, action.extend, false); return false;
        case TextCommand::LineDown: moveByRows(state, 1, action.extend, false); return false;
        case TextCommand::PageUp: moveByRows(state, -state.visibleRows, action.extend, true); return false;
        case TextCommand::PageDown: moveByRows(state, state.visibleRows, action.extend, true); return false;
        case TextCommand::Move:
            if (action.move == TextMove::LineStart) {
                state.editing.setCaret(text_lines::rowStart(state.rows, caretRow).position, action.extend);
                return false;
            }
            if (action.move == TextMove::LineEnd) {
                state.editing.setCaret(text_lines::rowEnd(state.rows, text, caretRow).position, action.extend);
                return false;
            }
            break;
        default: break;
    }
    const TextActionResult result = applyTextAction(state.editing, action);
    if (result.clipboard) setClipboardText(utf8::asUtf8(*result.clipboard));
    if (result.textChanged) textChanged(state);
    return result.textChanged;
}

// The characters a typed key or a pasted run of keys brings, in UTF-8.
void appendTyped(std::string& text, const TextKeyAction& action) {
    if (action.command == TextCommand::Type) utf8::append(text, action.character);
    if (action.command == TextCommand::NewLine) text += '\n';
}

// A paste arrives as its first key, read by the root, and the rest of it
// in the same frame: the whole paste is one insertion, one step to undo.
// Returns whether there was more than the first key (then it was pasted).
bool paste(AreaState& state, const TextKeyAction& first, bool& changed) {
    std::string rest;
    for (std::string key = pollPastedKey(); !key.empty(); key = pollPastedKey()) {
        int code = -1, extended = 0;
        if (guiDecodeKey(key, code, extended)) appendTyped(rest, textKeyAction(code, extended, false, false, true));
    }
    if (rest.empty()) return false;
    std::string whole;
    appendTyped(whole, first);
    changed = !state.readOnly && state.editing.insert(whole + rest);
    if (changed) textChanged(state);
    return true;
}

// The focused area tells the display how many characters it still takes.
void tellRoom(const Widget& area, const AreaState& state) {
    if (!area.root || area.root->focusWidget != &area) return;
    const std::size_t room = state.editing.maxLength() - std::min(state.editing.maxLength(), state.editing.length());
    setTextRoom(area.state == WidgetActive && !state.readOnly ? clampToInt(room) : 0);
}

int tickArea(Widget* widget) {
    Widget& area = *widget;
    AreaState* state = areaState(area);
    if (!state) return 0;
    tellRoom(area, *state);
    GuiRoot& root = *area.root;
    if (area.state != WidgetActive || root.keyCode == -1 || root.keyTaken != 0) return 0;
    // Keys held with Alt belong to the program (menus, its own shortcuts).
    if ((root.keyModifiers & KeyAlt) != 0) return 0;
    const bool shift = (root.keyModifiers & KeyShift) != 0;
    const bool control = (root.keyModifiers & KeyCtrl) != 0;
    const TextKeyAction action = textKeyAction(root.keyCode, root.keyExtended, shift, control, true);
    if (action.command == TextCommand::None) return 0;
    bool changed = false;
    const bool typed = action.command == TextCommand::Type || action.command == TextCommand::NewLine;
    if (!typed || !paste(*state, action, changed)) changed = applyKey(*state, action);
    scrollToCaret(*state);
    syncBar(area, *state);
    widgetRedraw(*bodyOf(area));
    tellRoom(area, *state);
    if (changed) widgetReportChange(area);
    return 0;
}

// The place under the pointer: its row (one past the rows shown scrolls
// there), the nearest boundary between cells in it.
std::size_t placeUnderPointer(const Widget& body, AreaState& state) {
    const GuiRoot& root = *body.root;
    const long long fromTop = static_cast<long long>(root.mouseY) - body.y - ListInset;
    const long long shownRow = fromTop < 0 ? -1 : fromTop / std::max(FontHeight, 1);
    const long long row = std::clamp(static_cast<long long>(state.firstRow) + std::min<long long>(shownRow, state.visibleRows),
                                     0LL, static_cast<long long>(rowCount(state)) - 1);
    scrollToRow(state, static_cast<std::size_t>(row));
    const long long fromLeft = static_cast<long long>(root.mouseX) - body.x - ListInset;
    const long long cell = std::max((fromLeft + GlyphWidth / 2) / GlyphWidth, 0LL);
    return text_lines::placeAt(state.rows, state.editing.text(), static_cast<std::size_t>(row), cell);
}

// A press places the caret; a second press on the same place soon after
// selects the word there.
int pressBody(Widget* widget, Widget*) {
    Widget& body = *widget;
    AreaState* state = stateOf(body);
    if (!state) return 0;
    const std::size_t place = placeUnderPointer(body, *state);
    const double now = timerSeconds();
    const bool twice = place == state->lastPressPlace && now - state->lastPressSeconds <= DoubleClickSeconds;
    state->wantedCell = -1;
    state->wordPressed = twice;
    if (twice) {
        state->editing.selectWordAt(place);
        state->lastPressSeconds = -1;
    } else {
        state->editing.setCaret(place);
        state->lastPressSeconds = now;
        state->lastPressPlace = place;
    }
    state->editingShown = true;
    return ReportClick;
}

// Dragging grows the selection from where the press put the anchor.
int dragBody(Widget* widget, Widget*) {
    Widget& body = *widget;
    AreaState* state = stateOf(body);
    if (!state) return 0;
    if (state->wordPressed) return ReportClick;
    const std::size_t place = placeUnderPointer(body, *state);
    if (place != state->editing.caret()) state->editing.setCaret(place, true);
    return ReportClick;
}

// Reported, so that the area takes the focus after a press without a drag.
int releaseBody(Widget*, Widget*) { return ReportClick; }

// The area's press, drag and release: one frame of the children's own root
// (the arrows and the bar scroll; the body places the caret and selects),
// then the view follows. A press on the text gives the area the keyboard
// focus once the press is over (the root takes it away while it lasts).
int forwardToChildren(Widget* widget, Widget* other) {
    if (!widget) {
        // The focus-lost notice.
        if (AreaState* state = other ? areaState(*other) : nullptr) {
            state->editingShown = false;
            setTextRoom(NoTextRoom);
            widgetRedraw(*bodyOf(*other));
        }
        return 0;
    }
    Widget& area = *widget;
    AreaState* state = areaState(area);
    if (!state) return 0;
    GuiRoot& children = *area.group->childRoot;
    guiUpdateChildren(children, *area.root);
    const Widget* clicked = children.clickedWidget;
    Widget& body = *bodyOf(area);
    Widget& bar = child(area, VerticalBarSlot);
    const int shown = clampToInt(state->firstRow + 1);
    if (clicked == &body) {
        syncBar(area, *state);
        widgetRedraw(body);
        if (area.root->buttonLeft != ButtonPressed && area.root->focusWidget != &area)
            guiSetFocus(*area.root, &area, 0);
    } else if (clicked == &child(area, UpArrowSlot)) {
        showFrom(area, *state, static_cast<std::size_t>(scrollBarStep(bar, shown, -1) - 1));
    } else if (clicked == &bar) {
        showFrom(area, *state, static_cast<std::size_t>(scrollBarGetValue(bar) - 1));
    } else if (clicked == &child(area, DownArrowSlot)) {
        showFrom(area, *state, static_cast<std::size_t>(scrollBarStep(bar, shown, 1) - 1));
    }
    return 0;
}

void scrollWithWheel(Widget* widget, int, int stepsY) {
    AreaState* state = widget ? areaState(*widget) : nullptr;
    if (!state || stepsY == 0) return;
    const long long first = static_cast<long long>(state->firstRow) +
                            static_cast<long long>(stepsY) * TextAreaWheelRows;
    showFrom(*widget, *state, static_cast<std::size_t>(std::max(first, 0LL)));
}

// Tab or the program gave it the focus.
void focusArea(Widget* widget) {
    AreaState* state = areaState(*widget);
    if (!state) return;
    state->editingShown = true;
    tellRoom(*widget, *state);
    widgetRedraw(*bodyOf(*widget));
}

// --- Readers ------------------------------------------------------------------

// A text of several lines with its caret and selection; the program names it.
void describeArea(const Widget* area, AccessNode& node) {
    const AreaState* state = areaState(*area);
    node.role = AccessRole::TextField;
    node.states |= access::MultiLine;
    if (!state) return;
    node.states |= state->readOnly ? access::ReadOnly : access::Editable;
    node.hasText = true;
    node.text = state->editing.text();
    node.cursor = clampToInt(state->editing.caret());
    node.selectionStart = clampToInt(state->editing.selectionStart());
    node.selectionEnd = clampToInt(state->editing.selectionEnd());
}

// A reader's click or focus gives it the focus, the caret staying.
int actOnArea(Widget* area, const AccessAction& action, int) {
    if (action.kind == AccessActionKind::SetValue) return 0;
    if (AreaState* state = areaState(*area)) state->editingShown = true;
    return TakeFocus;
}

constexpr WidgetKind TextAreaKind{
    .onDraw = drawArea,
    .onPress = forwardToChildren,
    .onDrag = forwardToChildren,
    .onRelease = forwardToChildren,
    .onFocusTick = tickArea,
    .onWheel = scrollWithWheel,
    .onFocusGained = focusArea,
    .onDescribe = describeArea,
    .onAction = actOnArea,
};

constexpr WidgetKind TextAreaBodyKind{
    .onDraw = drawBody,
    .onPress = pressBody,
    .onDrag = dragBody,
    .onRelease = releaseBody,
};

// --- Making it ------------------------------------------------------------------

void takeText(AreaState& state, const std::string& utf8Text) {
    state.editing.setText(utf8Text);
    state.rows = text_lines::wrap(state.editing.text(), state.columns);
    state.firstRow = 0;
    state.wantedCell = -1;
}

Widget* createArea(GuiRoot& root, int x, int y, int columnCount, int rowTotal, int maxLength,
                   const std::string& utf8Text, bool readOnly) {
    const listing::ListLayout layout = listing::listLayout(x, y, columnCount, rowTotal);
    std::unique_ptr<Widget> area(
        guiNewWidget(root, layout.x, layout.y, layout.bodyWidth + ScrollBarThickness, layout.bodyHeight));
    if (!area) return nullptr;
    widgetSetKind(*area, TextAreaKind);
    area->group = guiCreateGroup();
    if (!area->group) return nullptr;

    GuiRoot& children = *area->group->childRoot;
    auto& slots = area->group->children;
    std::unique_ptr<Widget> body(guiNewWidget(children, layout.x, layout.y, layout.bodyWidth, layout.bodyHeight));
    if (!body) return nullptr;
    auto state = std::unique_ptr<AreaState>(new (std::nothrow) AreaState());
    if (!state) return nullptr;
    state->columns = layout.columns;
    state->visibleRows = layout.rows;
    state->readOnly = readOnly;
    state->editing.setMultiLine(true);
    state->editing.setMaxLength(static_cast<std::size_t>(std::max(maxLength, 0)));
    takeText(*state, utf8Text);
    body->kindState = std::move(state);
    widgetSetKind(*body, TextAreaBodyKind);
    slots[BodySlot] = guiFinishWidget(*body.release());
    const listing::ListScroller side =
        listing::listScrollerCreate(children, layout.x + layout.bodyWidth, layout.y, layout.bodyHeight,
                                    clampToInt(rowCount(*stateOf(*slots[BodySlot]))), layout.rows, 1);
    slots[UpArrowSlot] = side.towardsStart;
    slots[VerticalBarSlot] = side.bar;
    slots[DownArrowSlot] = side.towardsEnd;
    for (int slot : {BodySlot, UpArrowSlot, VerticalBarSlot, DownArrowSlot})
        if (!slots[static_cast<std::size_t>(slot)]) return nullptr;
    return guiFinishWidget(*area.release());
}

void setText(Widget& area, const std::string& utf8Text) {
    AreaState* state = areaState(area);
    if (!state) return;
    takeText(*state, utf8Text);
    syncBar(area, *state);
    widgetRedraw(*bodyOf(area));
    tellRoom(area, *state);
}

}  // namespace

Widget* textAreaCreate(GuiRoot& root, int x, int y, int columns, int rows, int maxLength, std::string_view text) {
    return createArea(root, x, y, columns, rows, maxLength, widget_text::fromBytes(text), false);
}

Widget* textAreaCreate(GuiRoot& root, int x, int y, int columns, int rows, int maxLength, std::u8string_view text) {
    return createArea(root, x, y, columns, rows, maxLength, widget_text::fromUtf8(text), false);
}

Widget* textAreaCreate(GuiRoot& root, const TextAreaOptions& o, std::string_view text) {
    return createArea(root, o.x, o.y, o.columns, o.rows, o.maxLength, widget_text::fromBytes(text), o.readOnly != 0);
}

Widget* textAreaCreate(GuiRoot& root, const TextAreaOptions& o, std::u8string_view text) {
    return createArea(root, o.x, o.y, o.columns, o.rows, o.maxLength, widget_text::fromUtf8(text), o.readOnly != 0);
}

Widget* textAreaCreate(GuiRoot& root, const PixelRect& cell, int maxLength, std::u8string_view text) {
    const int columns = (cell.width - 2 * ListInset - ScrollBarThickness) / GlyphWidth;
    const int rows = (cell.height - 2 * ListInset) / std::max(FontHeight, 1);
    return textAreaCreate(root, cell.x, cell.y, columns, rows, maxLength, text);
}

std::string textAreaText(const Widget& area) { return widget_text::toBytes(textAreaTextUtf8(area)); }

std::string textAreaTextUtf8(const Widget& area) {
    const AreaState* state = areaState(area);
    return state ? state->editing.text() : std::string();
}

void textAreaSetText(Widget& area, std::string_view text) { setText(area, widget_text::fromBytes(text)); }
void textAreaSetText(Widget& area, std::u8string_view text) { setText(area, widget_text::fromUtf8(text)); }

void textAreaSetReadOnly(Widget& area, int readOnly) {
    AreaState* state = areaState(area);
    if (!state) return;
    state->readOnly = readOnly != 0;
    widgetRedraw(*bodyOf(area));
    tellRoom(area, *state);
}

int textAreaReadOnly(const Widget& area) {
    const AreaState* state = areaState(area);
    return state && state->readOnly ? 1 : 0;
}

std::size_t textAreaCaret(const Widget& area) {
    const AreaState* state = areaState(area);
    return state ? state->editing.caret() : 0;
}

std::size_t textAreaAnchor(const Widget& area) {
    const AreaState* state = areaState(area);
    return state ? state->editing.anchor() : 0;
}

void textAreaSelect(Widget& area, std::size_t anchor, std::size_t caret) {
    AreaState* state = areaState(area);
    if (!state) return;
    state->editing.select(anchor, caret);
    state->wantedCell = -1;
    scrollToCaret(*state);
    syncBar(area, *state);
    widgetRedraw(*bodyOf(area));
}

std::string textAreaSelectedTextUtf8(const Widget& area) {
    const AreaState* state = areaState(area);
    return state ? state->editing.selectedText() : std::string();
}

int textAreaRowCount(const Widget& area) {
    const AreaState* state = areaState(area);
    return state ? clampToInt(rowCount(*state)) : 0;
}

int textAreaFirstRow(const Widget& area) {
    const AreaState* state = areaState(area);
    return state ? clampToInt(state->firstRow) : 0;
}

}  // namespace rgui
