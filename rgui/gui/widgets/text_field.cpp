#include <rgui/gui/widgets/text_field.hpp>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <utility>

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include <rgui/display/internal/unicode.hpp>
#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/internal/text_editing.hpp>
#include <rgui/gui/widgets/internal/widget_text.hpp>

namespace rgui {
namespace {

// What a field keeps beyond the widget's fields: its editing model (text,
// cursor, selection, history) and the press before, for a double click.
struct FieldState : WidgetKindState {
    TextEditing editing;
    bool dragging = false;  // the left button went down in the field and is held
    double lastPressSeconds = -1;
    int lastPressX = 0, lastPressY = 0;
    std::size_t lastPressPosition = 0;
};

// A second press on the same character, within this time and this many
// pixels of the first, is a double click, as the desktops count one.
constexpr double DoubleClickSeconds = 0.5;
constexpr int DoubleClickDistance = 4;

// The text field's use of the widget's general-purpose fields. `pressed` is
// its focus mark: 1 while it holds the keyboard focus.
int& visibleChars(Widget& field) { return field.aux1; }
int& maxLength(Widget& field) { return field.aux2; }
int& scroll(Widget& field) { return field.aux4; }
int scroll(const Widget& field) { return field.aux4; }
int& cursorAtEnd(Widget& field) { return field.aux5; }
int& filter(Widget& field) { return field.aux6; }
int& enterKeepsFocus(Widget& field) { return field.aux8; }
FieldState& fieldState(Widget& field) { return static_cast<FieldState&>(*field.kindState); }
const FieldState& fieldState(const Widget& field) { return static_cast<const FieldState&>(*field.kindState); }
TextEditing& editing(Widget& field) { return fieldState(field).editing; }
const TextEditing& editing(const Widget& field) { return fieldState(field).editing; }
// The text itself, UTF-8, edited as characters, one code point each.
const std::string& storedText(const Widget& field) { return editing(field).text(); }
int clampedInt(std::size_t value) { return static_cast<int>(std::min<std::size_t>(value, INT_MAX)); }
int length(const Widget& field) { return clampedInt(editing(field).length()); }
// The cursor, 1-based: length + 1 is behind the last character.
int cursor(const Widget& field) { return clampedInt(editing(field).caret() + 1); }
int hasFocusMark(Widget& field) { return field.pressed; }

// So that the cell count times 8 plus the frame never overflows.
constexpr int MaxVisibleChars = (INT_MAX - 6) / 8;

bool accepts(int filterKind, char32_t character, std::string_view current) {
    const bool digit = character >= '0' && character <= '9';
    const bool hexLetter = (character >= 'A' && character <= 'F') || (character >= 'a' && character <= 'f');
    switch (filterKind) {
        // Any character but the controls (C0, DEL shown as the code page's
        // house, C1).
        case InputAny: return character >= 0x20 && !(character >= 0x7F && character <= 0x9F) && character <= 0x10FFFF;
        case InputDigits: return digit;
        case InputDecimal: return digit || (character == '.' && current.find('.') == std::string_view::npos);
        case InputBinary: return character == '0' || character == '1';
        case InputHex: return digit || hexLetter;
        case InputHexPoint: return digit || hexLetter || character == '.';
        default: return false;
    }
}

// The characters of the text from 1-based `position` on, one at a time,
// each with the cells it takes; behind the text a blank of one cell.
class CharacterWalk {
public:
    CharacterWalk(const TextEditing& text, long long position)
        : text_(text.text()),
          byte_(text.byteOffset(static_cast<std::size_t>(std::max(position - 1, 0LL)))),
          position_(position) {}
    long long position() const { return position_; }
    bool inText() const { return byte_ < text_.size() && position_ >= 1; }
    char32_t character() const {
        if (!inText()) return U' ';
        std::size_t at = byte_;
        return utf8::next(text_, at);
    }
    int cells() const { return inText() ? characterCells(character()) : 1; }
    void next() {
        if (inText()) utf8::next(text_, byte_);
        ++position_;
    }

private:
    std::string_view text_;
    std::size_t byte_;
    long long position_;
};

// Scrolls so that the cursor's cell is in view: no further left than the
// cursor, and no further right than to show it whole.
void scrollToCursor(Widget& field) {
    if (cursor(field) < scroll(field) + 1) scroll(field) = std::max(cursor(field) - 1, 0);
    // The cells from the first shown character to the cursor's, both included.
    long long shown = 0;
    for (CharacterWalk walk(editing(field), scroll(field) + 1); walk.position() <= cursor(field); walk.next())
        shown += walk.cells();
    for (CharacterWalk first(editing(field), scroll(field) + 1);
         shown > visibleChars(field) && scroll(field) < cursor(field) - 1; first.next()) {
        shown -= first.cells();
        ++scroll(field);
    }
}

void placeCursor(Widget& field) {
    TextEditing& text = editing(field);
    text.setCaret(0);
    scroll(field) = 0;
    if (cursorAtEnd(field) == 1 && widget_text::cells(storedText(field)) >= visibleChars(field)) {
        text.setCaret(text.length());
        scrollToCursor(field);
    }
}

void storeText(Widget& field, const std::string& newText) {
    editing(field).setText(newText);
    placeCursor(field);
}

// The field with the focus tells the display how many characters it still
// takes, so that a paste brings no more than that.
void tellRoom(Widget& field) {
    if (!field.root || field.root->focusWidget != &field) return;
    const TextEditing& text = editing(field);
    // A paste replaces the selection, so the selected characters count as room.
    const int selected = clampedInt(text.selectionEnd() - text.selectionStart());
    setTextRoom(field.state == WidgetActive ? std::max(maxLength(field) - length(field) + selected, 0) : 0);
}

// The character a key types, or nothing: a code-page-437 key its character,
// a UnicodeKey key its code point.
std::optional<char32_t> typedCharacter(int code, int extended) {
    if (extended == UnicodeKey && code >= 0) return static_cast<char32_t>(code);
    // Codes below 32 are control keys (Backspace, Tab, Enter ...), not characters.
    if (extended == 0 && code >= 32 && code <= 255) return unicodeFromCp437(static_cast<std::uint8_t>(code));
    return std::nullopt;
}

// The frame and the two rings inside it, which show whether the field is
// disabled, focused or neither.
void drawFieldEdges(const Widget& field, bool focused, Colour cellColour) {
    const int x = field.x, y = field.y, w = field.width, h = field.height;
    drawFrame(x, y, w, h, 1);
    if (focused)
        drawBevel(x + 1, y + 1, w - 2, h - 2, shadeColour(SchemeAccent, roundHalfEven(SchemeShadeStep * 1.5)), 1);
    else
        outlineRect(x + 1, y + 1, w - 2, h - 2, cellColour);
    outlineRect(x + 2, y + 2, w - 4, h - 4, cellColour);
}

// The visible cells: each character in its one or two cells from the first
// shown on, blanks behind the text; selected characters in the text
// selection's colours, and, without a selection, the cursor's character in
// the selection colour. A wide character that does not fit whole leaves its
// cell blank.
void drawFieldCells(Widget& field, bool focused, Colour cellColour, Colour characterColour) {
    const int x = field.x, y = field.y;
    const TextEditing& text = editing(field);
    const long long selectedFrom = static_cast<long long>(text.selectionStart()) + 1;
    const long long selectedTo = static_cast<long long>(text.selectionEnd());  // both 1-based, inclusive
    CharacterWalk walk(text, static_cast<long long>(scroll(field)) + 1);
    for (int cell = 1; cell <= visibleChars(field); walk.next()) {
        const char32_t character = walk.character();
        const int cells = walk.cells();
        const int left = x + 3 + 8 * (cell - 1);
        if (cell + cells - 1 > visibleChars(field)) {
            fillBox(left, y + 3, left + 7, y + 3 + FontHeight - 1, cellColour);
            break;
        }
        const long long position = walk.position();
        const bool isSelected = walk.inText() && position >= selectedFrom && position <= selectedTo;
        const bool isCursorCell = focused && !text.hasSelection() && position == cursor(field);
        Colour ground = cellColour, ink = characterColour;
        if (isSelected) {
            ground = SchemeTextSelection;
            ink = SchemeTextSelectionText;
        } else if (isCursorCell) {
            ground = SchemeSelection;
            ink = SchemeSelectionText;
        }
        fillBox(left, y + 3, left + 8 * cells - 1, y + 3 + FontHeight - 1, ground);
        std::string glyph;
        utf8::append(glyph, character);
        drawText(left, y + 3, widget_text::drawable(glyph), ink);
        cell += cells;
    }
}

void drawTextField(Widget* widget) {
    Widget& field = *widget;
    if (!widgetBeginDraw(field)) return;
    // Only a field with pixels on the screen is drawn, which keeps its sums
    // like x + w - 2 inside the int range.
    if (rectangleOnScreen(field.x, field.y, field.width, field.height)) {
        const bool disabled = field.state == WidgetDisabled;
        const bool focused = !disabled && hasFocusMark(field);
        Colour cellColour = SchemeField;
        if (disabled) cellColour = SchemeFace;
        if (focused) cellColour = SchemeFieldFocused;
        drawFieldEdges(field, focused, cellColour);
        drawFieldCells(field, focused, cellColour, disabled ? SchemeFieldDisabledText : SchemeFieldText);
        // On the inner ring, around the cells.
        widgetDrawFocusMark(field, field.x + 2, field.y + 2, field.width - 4, field.height - 4);
    }
    widgetEndDraw();
}

// The 1-based place under the pointer: the character whose cells hold it;
// the last one shown whole when it is beyond them, the place behind the text
// when it is beyond that.
long long positionUnderPointer(const Widget& field) {
    const GuiRoot& root = *field.root;
    const long long end = static_cast<long long>(editing(field).length()) + 1;
    const long long pointerCell = (static_cast<long long>(root.mouseX) - field.x - 3) / 8;
    CharacterWalk walk(editing(field), static_cast<long long>(scroll(field)) + 1);
    long long position = walk.position();
    for (long long cellStart = 0;; walk.next()) {
        position = walk.position();
        const int cells = walk.cells();
        if (cellStart + cells > field.aux1) {  // beyond the visible cells
            --position;
            break;
        }
        if (pointerCell < cellStart + cells || position >= end) break;
        cellStart += cells;
    }
    return std::clamp(position, 1LL, end);
}

bool shiftHeld(const GuiRoot& root) { return (root.keyModifiers & KeyShift) != 0; }
bool controlHeld(const GuiRoot& root) { return (root.keyModifiers & KeyCtrl) != 0; }

int pressTextField(Widget* widget, Widget*) {
    Widget& field = *widget;
    FieldState& state = fieldState(field);
    const auto position = static_cast<std::size_t>(positionUnderPointer(field) - 1);
    const GuiRoot& root = *field.root;
    const double now = timerSeconds();
    const bool doubleClick = field.pressed && state.lastPressSeconds >= 0 &&
                             now - state.lastPressSeconds <= DoubleClickSeconds &&
                             std::abs(root.mouseX - state.lastPressX) <= DoubleClickDistance &&
                             std::abs(root.mouseY - state.lastPressY) <= DoubleClickDistance &&
                             position == state.lastPressPosition;
    if (doubleClick) {
        state.editing.selectWordAt(position);
        state.lastPressSeconds = -1;
    } else {
        state.editing.setCaret(position);
        state.lastPressSeconds = now;
        state.lastPressX = root.mouseX;
        state.lastPressY = root.mouseY;
        state.lastPressPosition = position;
    }
    state.dragging = !doubleClick;
    widgetSetPressed(field, 1);
    return TakeFocus;
}

// Kinds that take the mouse fill all four mouse slots; the field follows a
// drag in its focus tick (the press gave it the focus), so this one has
// nothing to do.
int dragTextField(Widget*, Widget*) { return 0; }

int releaseTextField(Widget* widget, Widget* other) {
    if (widget) return 0;
    Widget& field = *other;  // focus-lost notice
    placeCursor(field);
    fieldState(field).dragging = false;
    widgetSetPressed(field, 0);
    setTextRoom(NoTextRoom);
    return ReportClick;
}

// Tab brought the focus: the field shows it as after a press, with the
// cursor where it was.
void focusTextField(Widget* field) {
    widgetSetPressed(*field, 1);
    tellRoom(*field);
}

// While the button pressed in the field is held, the selection runs from
// where it went down to the character under the pointer.
bool followDrag(Widget& field) {
    FieldState& state = fieldState(field);
    const int button = field.root->buttonLeft;
    if (!state.dragging || button == ButtonPressed) return false;
    // The release's place counts as the last of the drag.
    state.dragging = button == ButtonHeld;
    if (button != ButtonHeld && button != ButtonReleased) return false;
    const auto position = static_cast<std::size_t>(positionUnderPointer(field) - 1);
    if (position == state.editing.caret()) return false;
    state.editing.setCaret(position, true);
    return true;
}

// The characters of a paste that follow its first key, which came as the
// frame's key: all of them come in this same frame, so that the key after
// the paste is answered in the next.
std::string restOfPaste() {
    std::string pasted;
    for (std::string key = pollPastedKey(); !key.empty(); key = pollPastedKey()) {
        int code = -1, extended = 0;
        if (!guiDecodeKey(key, code, extended)) continue;
        if (const std::optional<char32_t> character = typedCharacter(code, extended)) utf8::append(pasted, *character);
    }
    return pasted;
}

// Carries out the frame's key; true when it changed the text.
bool editByKey(Widget& field, int code, int extended) {
    TextEditing& text = editing(field);
    const TextKeyAction action = textKeyAction(code, extended, shiftHeld(*field.root), controlHeld(*field.root), false);
    if (action.command == TextCommand::Type) {
        const std::string rest = restOfPaste();
        if (rest.empty()) return text.type(action.character);
        std::string pasted;
        utf8::append(pasted, action.character);
        return text.insert(pasted + rest);
    }
    const bool backspaceAtCaret =
        action.command == TextCommand::DeleteBackward && !text.hasSelection() && text.caret() > 0;
    const TextActionResult result = applyTextAction(text, action);
    if (result.clipboard) setClipboardText(utf8::asUtf8(*result.clipboard));
    // Backspace brings back a character scrolled out at the left.
    if (backspaceAtCaret && scroll(field) > 0) --scroll(field);
    return result.textChanged;
}

int tickTextField(Widget* widget) {
    Widget& field = *widget;
    tellRoom(field);
    if (field.state != WidgetActive) return 0;
    const bool dragged = followDrag(field);
    const int extended = field.root->keyExtended;
    const int code = field.root->keyCode;
    const bool noKey = extended == 0 && code == -1;
    if (!noKey && code == KeyEnter) return enterKeepsFocus(field) != 0 ? KeepFocus : ReportClick;
    if (noKey && !dragged) return 0;
    if (!noKey && editByKey(field, code, extended)) widgetReportChange(field);
    scrollToCursor(field);
    widgetRedraw(field);
    tellRoom(field);
    return 0;
}


// A field has no caption: the program names it (widgetSetAccessibleName).
void describeTextField(const Widget* field, AccessNode& node) {
    const TextEditing& text = editing(*field);
    node.role = AccessRole::TextField;
    node.states |= access::Editable;
    node.hasText = true;
    node.text = storedText(*field);
    node.cursor = clampedInt(text.caret());
    node.selectionStart = clampedInt(text.selectionStart());
    node.selectionEnd = clampedInt(text.selectionEnd());
}

// A reader's click or focus takes the focus as a press does, the cursor
// staying where it was.
int actOnTextField(Widget* field, const AccessAction& action, int) {
    if (action.kind == AccessActionKind::SetValue) return 0;
    widgetSetPressed(*field, 1);
    return TakeFocus;
}

// The field reads its keys in onFocusTick, so it fills no onKey.
constexpr WidgetKind TextFieldKind{
    .onDraw = drawTextField,
    .onPress = pressTextField,
    .onDrag = dragTextField,
    .onRelease = releaseTextField,
    .onFocusTick = tickTextField,
    .onFocusGained = focusTextField,
    .onDescribe = describeTextField,
    .onAction = actOnTextField,
};


// Every form of the constructor and setter comes here with the text in
// its stored form (UTF-8).
Widget* createField(GuiRoot& root, int x, int y, int visibleCharCount, int maxLengthLimit, const std::string& text,
                    int cursorAtEndFlag, int filterKind, int enterKeepsFocusFlag) {
    visibleCharCount = std::clamp(visibleCharCount, 0, MaxVisibleChars);
    Widget* field = guiNewWidget(root, x, y, visibleCharCount * 8 + 6, guiFontHeight() + 6);
    if (!field) return nullptr;
    try {
        field->kindState = std::make_unique<FieldState>();
    } catch (const std::bad_alloc&) {
        delete field;
        return nullptr;
    }
    visibleChars(*field) = visibleCharCount;
    maxLength(*field) = std::max(maxLengthLimit, 0);
    TextEditing& model = editing(*field);
    model.setMaxLength(static_cast<std::size_t>(maxLength(*field)));
    // Any character is the model's own rule; only then do marks compose.
    if (filterKind != InputAny) {
        model.setFilter([filterKind](char32_t character, std::string_view current) {
            return accepts(filterKind, character, current);
        });
        model.setComposesMarks(false);
    }
    cursorAtEnd(*field) = cursorAtEndFlag;
    filter(*field) = filterKind;
    if (enterKeepsFocusFlag != 0) enterKeepsFocus(*field) = 1;
    storeText(*field, text);
    widgetSetKind(*field, TextFieldKind);
    return guiFinishWidget(*field);
}

void setFieldText(Widget& field, const std::string& text) {
    storeText(field, text);
    widgetRedraw(field);
    tellRoom(field);
}

}  // namespace

Widget* textFieldCreate(GuiRoot& root, int x, int y, int visibleChars, int maxLength, std::string_view text,
                        int cursorAtEnd, int filter, int enterKeepsFocus) {
    return createField(root, x, y, visibleChars, maxLength, widget_text::fromBytes(text), cursorAtEnd, filter,
                       enterKeepsFocus);
}

Widget* textFieldCreate(GuiRoot& root, int x, int y, int visibleChars, int maxLength, std::u8string_view text,
                        int cursorAtEnd, int filter, int enterKeepsFocus) {
    return createField(root, x, y, visibleChars, maxLength, widget_text::fromUtf8(text), cursorAtEnd, filter,
                       enterKeepsFocus);
}

Widget* textFieldCreate(GuiRoot& root, const TextFieldOptions& o, std::string_view text) {
    return textFieldCreate(root, o.x, o.y, o.visibleChars, o.maxLength, text, o.cursorAtEnd, o.filter,
                           o.enterKeepsFocus);
}

Widget* textFieldCreate(GuiRoot& root, const TextFieldOptions& o, std::u8string_view text) {
    return textFieldCreate(root, o.x, o.y, o.visibleChars, o.maxLength, text, o.cursorAtEnd, o.filter,
                           o.enterKeepsFocus);
}

std::string textFieldText(const Widget& field) { return widget_text::toBytes(storedText(field)); }
std::string textFieldTextUtf8(const Widget& field) { return storedText(field); }

void textFieldSetText(Widget& field, std::string_view text) { setFieldText(field, widget_text::fromBytes(text)); }
void textFieldSetText(Widget& field, std::u8string_view text) { setFieldText(field, widget_text::fromUtf8(text)); }

Widget& textFieldSetEnterKeepsFocus(Widget& field) {
    enterKeepsFocus(field) = 1;
    return field;
}

int textFieldCursor(const Widget& field) { return cursor(field); }

void textFieldSelect(Widget& field, int anchor, int cursorPosition) {
    const auto place = [](int position) { return static_cast<std::size_t>(std::max(position, 1) - 1); };
    editing(field).select(place(anchor), place(cursorPosition));
    scrollToCursor(field);
    widgetRedraw(field);
    tellRoom(field);
}

int textFieldSelectionAnchor(const Widget& field) { return clampedInt(editing(field).anchor() + 1); }

std::string textFieldSelectedTextUtf8(const Widget& field) { return editing(field).selectedText(); }
int textFieldScroll(const Widget& field) { return scroll(field); }

int textFieldCellsFor(int width) { return std::clamp((width - 6) / 8, 0, MaxVisibleChars); }

}  // namespace rgui
