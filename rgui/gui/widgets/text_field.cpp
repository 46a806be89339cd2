#include <rgui/gui/widgets/text_field.hpp>

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/display/text_encoding.hpp>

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
std::string& text(Widget& field) { return field.caption; }
int length(Widget& field) { return static_cast<int>(field.caption.size()); }
int hasFocusMark(Widget& field) { return field.pressed; }

// So that the cell count times 8 plus the frame never overflows.
constexpr int MaxVisibleChars = (INT_MAX - 6) / 8;

bool accepts(int filterKind, int code, std::string_view current) {
    const bool digit = code >= '0' && code <= '9';
    const bool hexLetter = (code >= 'A' && code <= 'F') || (code >= 'a' && code <= 'f');
    switch (filterKind) {
        case InputAny: return code >= 32 && code <= 255;
        case InputDigits: return digit;
        case InputDecimal: return digit || (code == '.' && current.find('.') == std::string_view::npos);
        case InputBinary: return code == '0' || code == '1';
        case InputHex: return digit || hexLetter;
        case InputHexPoint: return digit || hexLetter || code == '.';
        default: return false;
    }
}

void placeCursor(Widget& field) {
    const int n = length(field);
    if (cursorAtEnd(field) == 1 && n >= visibleChars(field)) {
        cursor(field) = n + 1;
        scroll(field) = n - visibleChars(field) + 1;
    } else {
        cursor(field) = 1;
        scroll(field) = 0;
    }
}

void storeText(Widget& field, std::string_view newText) {
    text(field) = newText.substr(0, static_cast<std::size_t>(maxLength(field)));
    placeCursor(field);
}

// The field with the focus tells the display how many characters it still
// takes, so that a paste brings no more than that.
void tellRoom(Widget& field) {
    if (!field.root || field.root->focusWidget != &field) return;
    setTextRoom(field.state == WidgetActive ? std::max(maxLength(field) - length(field), 0) : 0);
}

// Inserts a typed character at the cursor when there is room and the filter
// takes it.
void insertCharacter(Widget& field, int code) {
    std::string& content = text(field);
    if (length(field) >= maxLength(field) || !accepts(filter(field), code, content)) return;
    const auto at = std::min(static_cast<std::size_t>(std::max(cursor(field) - 1, 0)), content.size());
    content.insert(at, 1, static_cast<char>(code));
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

// One cell per visible character; the cursor's cell in the selection colour.
void drawFieldCells(Widget& field, bool focused, Colour cellColour, Colour characterColour) {
    const int x = field.x, y = field.y;
    const std::string& content = text(field);
    for (int cell = 1; cell <= visibleChars(field); ++cell) {
        const long long position = static_cast<long long>(scroll(field)) + cell;
        const char character = position >= 1 && position <= static_cast<long long>(content.size())
                                   ? content[static_cast<std::size_t>(position - 1)]
                                   : ' ';
        const bool isCursorCell = focused && position == cursor(field);
        const int left = x + 3 + 8 * (cell - 1);
        fillBox(left, y + 3, left + 7, y + 3 + FontHeight - 1, isCursorCell ? SchemeSelection : cellColour);
        drawText(left, y + 3, std::string_view(&character, 1), isCursorCell ? SchemeSelectionText : characterColour);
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
    const long long underPointer = (static_cast<long long>(root.mouseX) - field.x - 3) / 8 + scroll(field) + 1;
    long long position = std::min<long long>(underPointer, static_cast<long long>(scroll(field)) + visibleChars(field));
    position = std::min<long long>(position, length(field) + 1LL);
    cursor(field) = static_cast<int>(position);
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

    std::string& content = text(field);
    if (extended != 0) {
        if (code == scan::Left && cursor(field) > 1) --cursor(field);
        if (code == scan::Right && cursor(field) < length(field) + 1) ++cursor(field);
    }
    if (cursor(field) > 1 && code == KeyBackspace) {
        const auto at = static_cast<std::size_t>(cursor(field) - 2);
        if (at < content.size()) content.erase(at, 1);
        if (scroll(field) > 0) --scroll(field);
        --cursor(field);
    }
    if (cursor(field) >= 1 && cursor(field) <= length(field) && extended != 0 && code == scan::Delete)
        content.erase(static_cast<std::size_t>(cursor(field) - 1), 1);
    if (extended == 0) insertCharacter(field, code);
    // The rest of a paste comes in this same frame, so that the key after
    // it is answered in the next; what does not fit is dropped.
    for (std::string key = pollPastedKey(); !key.empty(); key = pollPastedKey())
        if (key.size() == 1) insertCharacter(field, static_cast<unsigned char>(key[0]));
    if (cursor(field) < scroll(field) + 1) scroll(field) = cursor(field) - 1;
    if (cursor(field) > scroll(field) + visibleChars(field)) scroll(field) = cursor(field) - visibleChars(field);
    widgetRedraw(field);
    tellRoom(field);
    return 0;
}


// A field has no caption: the program names it (widgetSetAccessibleName).
void describeTextField(const Widget* field, AccessNode& node) {
    node.role = AccessRole::TextField;
    node.states |= access::Editable;
    node.hasText = true;
    node.text = accessText(field->caption);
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

}  // namespace

Widget* textFieldCreate(GuiRoot& root, int x, int y, int visibleCharCount, int maxLengthLimit, std::string_view text,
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

std::string textFieldText(const Widget& field) { return field.caption; }

void textFieldSetText(Widget& field, std::string_view newText) {
    storeText(field, newText);
    widgetRedraw(field);
    tellRoom(field);
}

Widget& textFieldSetEnterKeepsFocus(Widget& field) {
    enterKeepsFocus(field) = 1;
    return field;
}

int textFieldCursor(const Widget& field) { return cursor(field); }
int textFieldScroll(const Widget& field) { return scroll(field); }

Widget* textFieldCreate(GuiRoot& root, int x, int y, int visibleChars, int maxLength, std::u8string_view text,
                        int cursorAtEnd, int filter, int enterKeepsFocus) {
    return textFieldCreate(root, x, y, visibleChars, maxLength, utf8ToCodePage437(text), cursorAtEnd, filter,
                           enterKeepsFocus);
}

std::string textFieldTextUtf8(const Widget& field) { return codePage437ToUtf8(field.caption); }

void textFieldSetText(Widget& field, std::u8string_view text) { textFieldSetText(field, utf8ToCodePage437(text)); }

Widget* textFieldCreate(GuiRoot& root, const TextFieldOptions& o, std::string_view text) {
    return textFieldCreate(root, o.x, o.y, o.visibleChars, o.maxLength, text, o.cursorAtEnd, o.filter,
                           o.enterKeepsFocus);
}

Widget* textFieldCreate(GuiRoot& root, const TextFieldOptions& o, std::u8string_view text) {
    return textFieldCreate(root, o, utf8ToCodePage437(text));
}

int textFieldCellsFor(int width) { return std::clamp((width - 6) / 8, 0, MaxVisibleChars); }

}  // namespace rgui
