#include <rgui/gui/widgets/text_field.hpp>

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

#include <cstdint>
#include <optional>
#include <string>

#include <rgui/display/internal/unicode.hpp>
#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/layout.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/internal/widget_text.hpp>

namespace rgui {
namespace {

// The text field's use of the widget's general-purpose fields. `pressed` is
// its focus mark: 1 while it holds the keyboard focus.
int& visibleChars(Widget& field) { return field.aux1; }
int& maxLength(Widget& field) { return field.aux2; }
int& cursor(Widget& field) { return field.aux3; }
int cursor(const Widget& field) { return field.aux3; }
int& scroll(Widget& field) { return field.aux4; }
int scroll(const Widget& field) { return field.aux4; }
int& cursorAtEnd(Widget& field) { return field.aux5; }
int& filter(Widget& field) { return field.aux6; }
int& enterKeepsFocus(Widget& field) { return field.aux8; }
// The text itself, UTF-8 (widget_text.hpp); the functions below edit it as
// characters, one code point each.
const std::string& storedText(const Widget& field) { return field.caption; }
std::u32string characters(const Widget& field) { return widget_text::characters(field.caption); }
int length(const Widget& field) { return static_cast<int>(std::min<std::size_t>(characters(field).size(), INT_MAX)); }
void keep(Widget& field, std::u32string_view content) { field.caption = widget_text::encoded(content); }
int hasFocusMark(Widget& field) { return field.pressed; }

// So that the cell count times 8 plus the frame never overflows.
constexpr int MaxVisibleChars = (INT_MAX - 6) / 8;

bool accepts(int filterKind, char32_t character, std::u32string_view current) {
    const bool digit = character >= '0' && character <= '9';
    const bool hexLetter = (character >= 'A' && character <= 'F') || (character >= 'a' && character <= 'f');
    switch (filterKind) {
        // Any character but the controls (C0, DEL shown as the code page's
        // house, C1).
        case InputAny: return character >= 0x20 && !(character >= 0x7F && character <= 0x9F) && character <= 0x10FFFF;
        case InputDigits: return digit;
        case InputDecimal: return digit || (character == '.' && current.find(U'.') == std::u32string_view::npos);
        case InputBinary: return character == '0' || character == '1';
        case InputHex: return digit || hexLetter;
        case InputHexPoint: return digit || hexLetter || character == '.';
        default: return false;
    }
}

// The cells the character at 1-based `position` takes; the place behind the
// text takes one.
int cellsAt(std::u32string_view content, long long position) {
    return position >= 1 && position <= static_cast<long long>(content.size())
               ? characterCells(content[static_cast<std::size_t>(position - 1)])
               : 1;
}

// Scrolls so that the cursor's cell is in view: no further left than the
// cursor, and no further right than to show it whole.
void scrollToCursor(Widget& field, std::u32string_view content) {
    if (cursor(field) < scroll(field) + 1) scroll(field) = std::max(cursor(field) - 1, 0);
    long long shown = 0;  // the cells from the first shown character to the cursor's, both included
    for (long long position = scroll(field) + 1; position <= cursor(field); ++position)
        shown += cellsAt(content, position);
    while (shown > visibleChars(field) && scroll(field) < cursor(field) - 1) {
        shown -= cellsAt(content, scroll(field) + 1);
        ++scroll(field);
    }
}

void placeCursor(Widget& field) {
    const std::u32string content = characters(field);
    const int n = static_cast<int>(std::min<std::size_t>(content.size(), INT_MAX));
    cursor(field) = 1;
    scroll(field) = 0;
    if (cursorAtEnd(field) == 1 && widget_text::cells(storedText(field)) >= visibleChars(field)) {
        cursor(field) = n + 1;
        scrollToCursor(field, content);
    }
}

void storeText(Widget& field, const std::string& newText) {
    std::u32string content = widget_text::characters(newText);
    if (content.size() > static_cast<std::size_t>(maxLength(field))) content.resize(static_cast<std::size_t>(maxLength(field)));
    keep(field, content);
    placeCursor(field);
}

// The field with the focus tells the display how many characters it still
// takes, so that a paste brings no more than that.
void tellRoom(Widget& field) {
    if (!field.root || field.root->focusWidget != &field) return;
    setTextRoom(field.state == WidgetActive ? std::max(maxLength(field) - length(field), 0) : 0);
}

// The character a key types, or nothing: a code-page-437 key its character,
// a UnicodeKey key its code point.
std::optional<char32_t> typedCharacter(int code, int extended) {
    if (extended == UnicodeKey && code >= 0) return static_cast<char32_t>(code);
    // Codes below 32 are control keys (Backspace, Tab, Enter ...), not characters.
    if (extended == 0 && code >= 32 && code <= 255) return unicodeFromCp437(static_cast<std::uint8_t>(code));
    return std::nullopt;
}

// Inserts a typed character at the cursor when there is room and the filter
// takes it. A combining mark typed after a letter becomes one character with
// it where Unicode has the composed form (a dead key sends them so).
void insertCharacter(Widget& field, std::u32string& content, int code, int extended) {
    const std::optional<char32_t> character = typedCharacter(code, extended);
    if (!character) return;
    // Cursor 0 and below, or beyond the text, counts as its nearest end.
    const auto at = std::min(static_cast<std::size_t>(std::max(cursor(field) - 1, 0)), content.size());
    if (at > 0 && filter(field) == InputAny)
        if (const char32_t composed = unicode::composed(content[at - 1], *character); composed != 0) {
            content[at - 1] = composed;
            return;
        }
    if (content.size() >= static_cast<std::size_t>(maxLength(field)) || !accepts(filter(field), *character, content))
        return;
    content.insert(at, 1, *character);
    ++cursor(field);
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
// shown on, blanks behind the text; the cursor's character in the selection
// colour. A wide character that does not fit whole leaves its cell blank.
void drawFieldCells(Widget& field, bool focused, Colour cellColour, Colour characterColour) {
    const int x = field.x, y = field.y;
    const std::u32string content = characters(field);
    long long position = static_cast<long long>(scroll(field)) + 1;
    for (int cell = 1; cell <= visibleChars(field); ++position) {
        const bool inText = position >= 1 && position <= static_cast<long long>(content.size());
        const char32_t character = inText ? content[static_cast<std::size_t>(position - 1)] : U' ';
        const int cells = characterCells(character);
        const int left = x + 3 + 8 * (cell - 1);
        if (cell + cells - 1 > visibleChars(field)) {
            fillBox(left, y + 3, left + 7, y + 3 + FontHeight - 1, cellColour);
            break;
        }
        const bool isCursorCell = focused && position == cursor(field);
        fillBox(left, y + 3, left + 8 * cells - 1, y + 3 + FontHeight - 1, isCursorCell ? SchemeSelection : cellColour);
        std::string glyph;
        utf8::append(glyph, character);
        drawText(left, y + 3, widget_text::drawable(glyph), isCursorCell ? SchemeSelectionText : characterColour);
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

int pressTextField(Widget* widget, Widget*) {
    Widget& field = *widget;
    const GuiRoot& root = *field.root;
    const std::u32string content = characters(field);
    const long long end = static_cast<long long>(content.size()) + 1;
    // The character whose cells hold the pointer; the last one shown whole
    // when it is beyond them, the place behind the text when it is beyond that.
    const long long pointerCell = (static_cast<long long>(root.mouseX) - field.x - 3) / 8;
    long long position = static_cast<long long>(scroll(field)) + 1;
    for (long long cellStart = 0;; ++position) {
        const int cells = cellsAt(content, position);
        if (cellStart + cells > visibleChars(field)) {
            --position;
            break;
        }
        if (pointerCell < cellStart + cells || position >= end) break;
        cellStart += cells;
    }
    cursor(field) = static_cast<int>(std::min(position, end));
    widgetSetPressed(field, 1);
    return TakeFocus;
}

// Kinds that take the mouse fill all four mouse slots; a field selects
// nothing by dragging, so this one has nothing to do.
int dragTextField(Widget*, Widget*) { return 0; }

int releaseTextField(Widget* widget, Widget* other) {
    if (widget) return 0;
    Widget& field = *other;  // focus-lost notice
    placeCursor(field);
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

int tickTextField(Widget* widget) {
    Widget& field = *widget;
    tellRoom(field);
    if (field.state != WidgetActive) return 0;
    const int extended = field.root->keyExtended;
    const int code = field.root->keyCode;
    if (extended == 0 && code == -1) return 0;
    if (code == KeyEnter) return enterKeepsFocus(field) != 0 ? KeepFocus : ReportClick;

    const std::string textBefore = storedText(field);
    std::u32string content = characters(field);
    const int length = static_cast<int>(std::min<std::size_t>(content.size(), INT_MAX));
    if (extended != 0 && extended != UnicodeKey) {
        if (code == scan::Left && cursor(field) > 1) --cursor(field);
        if (code == scan::Right && cursor(field) < length + 1) ++cursor(field);
    }
    if (cursor(field) > 1 && extended == 0 && code == KeyBackspace) {
        const auto at = static_cast<std::size_t>(cursor(field) - 2);
        if (at < content.size()) content.erase(at, 1);
        if (scroll(field) > 0) --scroll(field);
        --cursor(field);
    }
    if (cursor(field) >= 1 && cursor(field) <= length && isExtendedKey(code, extended, scan::Delete))
        content.erase(static_cast<std::size_t>(cursor(field) - 1), 1);
    insertCharacter(field, content, code, extended);
    // The rest of a paste comes in this same frame, so that the key after
    // it is answered in the next; what does not fit is dropped.
    for (std::string key = pollPastedKey(); !key.empty(); key = pollPastedKey()) {
        int pastedCode = -1, pastedExtended = 0;
        if (guiDecodeKey(key, pastedCode, pastedExtended)) insertCharacter(field, content, pastedCode, pastedExtended);
    }
    keep(field, content);
    if (storedText(field) != textBefore) widgetReportChange(field);
    scrollToCursor(field, content);
    widgetRedraw(field);
    tellRoom(field);
    return 0;
}


// A field has no caption: the program names it (widgetSetAccessibleName).
void describeTextField(const Widget* field, AccessNode& node) {
    node.role = AccessRole::TextField;
    node.states |= access::Editable;
    node.hasText = true;
    node.text = storedText(*field);
    node.cursor = std::max(cursor(*field) - 1, 0);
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
    visibleChars(*field) = visibleCharCount;
    maxLength(*field) = std::max(maxLengthLimit, 0);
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
int textFieldScroll(const Widget& field) { return scroll(field); }

int textFieldCellsFor(int width) { return std::clamp((width - 6) / 8, 0, MaxVisibleChars); }

Widget* textFieldCreate(GuiRoot& root, const PixelRect& cell, std::u8string_view text, int maxLength, int filter) {
    const PixelRect place = centredIn(cell, guiFontHeight() + 6);
    return textFieldCreate(root, place.x, place.y, textFieldCellsFor(place.width), maxLength, text, 0, filter, 0);
}

Widget* textFieldCreate(GuiRoot& root, const PixelRect& cell, std::string_view text, int maxLength, int filter) {
    const PixelRect place = centredIn(cell, guiFontHeight() + 6);
    return textFieldCreate(root, place.x, place.y, textFieldCellsFor(place.width), maxLength, text, 0, filter, 0);
}

}  // namespace rgui
