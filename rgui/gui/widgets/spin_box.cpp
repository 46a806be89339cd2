#include <rgui/gui/widgets/spin_box.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>

#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/layout.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/arrow_button.hpp>
#include <rgui/gui/widgets/text_field.hpp>

namespace rgui {
namespace {

// The spin box's use of the widget's general-purpose fields; `value` is
// the number.
int& minimum(Widget& box) { return box.aux1; }
int minimum(const Widget& box) { return box.aux1; }
int& maximum(Widget& box) { return box.aux2; }
int maximum(const Widget& box) { return box.aux2; }
int& step(Widget& box) { return box.aux3; }
int& pageStep(Widget& box) { return box.aux4; }
// 1 from a press on an arrow until its release: the drag goes to the
// arrow, which repeats while held.
int& arrowHeld(Widget& box) { return box.aux5; }

constexpr int FieldSlot = 0;
constexpr int UpSlot = 1;
constexpr int DownSlot = 2;
constexpr int MaxColumns = 64;
// The arrows' column right of the field: a small arrow 9 pixels wide with a
// pixel on each side.
constexpr int ArrowColumn = 11;
// A sign and the ten digits of any int.
constexpr int MaxTextLength = 11;

Widget* part(const Widget& box, int slot) {
    return box.group ? box.group->children[static_cast<std::size_t>(slot)] : nullptr;
}

// The box has no look of its own: its field and arrows draw it, and the
// pixels between them stay as the screen was.
void drawSpinBox(Widget*) {}

// Puts the field's cursor behind the text, where typing goes on from.
void cursorToEnd(Widget& box) {
    // Places beyond the text count as its end.
    if (Widget* field = part(box, FieldSlot)) textFieldSelect(*field, INT_MAX, INT_MAX);
}

// Shows the number in the field, dropping what was typed.
void showNumber(Widget& box) {
    if (Widget* field = part(box, FieldSlot)) {
        textFieldSetText(*field, std::to_string(box.value));
        cursorToEnd(box);
    }
}

// Takes a number the user gave: clamped, shown, and reported when it changed.
void takeByUser(Widget& box, long long number) {
    const int clamped = static_cast<int>(std::clamp<long long>(number, minimum(box), maximum(box)));
    const bool changed = clamped != box.value;
    box.value = clamped;
    showNumber(box);
    if (changed) widgetReportChange(box);
}

// The typed text as a whole number: an optional minus and digits, nothing
// else; a number past the range of int stops at its end.
bool parseNumber(const std::string& text, long long& number) {
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) at = 1;
    if (at >= text.size()) return false;
    long long magnitude = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') return false;
        magnitude = std::min<long long>(magnitude * 10 + (text[at] - '0'), 1LL << 40);
    }
    number = negative ? -magnitude : magnitude;
    return true;
}

// Takes the typed text as the number when it is one; otherwise the number
// it had comes back.
void takeTypedText(Widget& box) {
    Widget* field = part(box, FieldSlot);
    if (!field) return;
    long long number = 0;
    if (parseNumber(textFieldText(*field), number))
        takeByUser(box, number);
    else
        showNumber(box);
}

// Steps from the number (after taking what was typed) by `delta`.
void stepByUser(Widget& box, long long delta) {
    takeTypedText(box);
    takeByUser(box, static_cast<long long>(box.value) + delta);
}

// The field shows the focus as a text field of its own does: its cursor
// and colours, and the focus mark while the root draws marks.
void gainFocus(Widget* widget) {
    Widget& box = *widget;
    Widget* field = part(box, FieldSlot);
    if (!field) return;
    GuiRoot& children = *box.group->childRoot;
    children.focusShown = box.root->focusShown;
    children.focusWidget = field;
    if (field->onFocusGained) field->onFocusGained(field);
    cursorToEnd(box);
}

// One frame of the parts, and what an arrow's report means.
void runPartsFrame(Widget& box) {
    GuiRoot& children = *box.group->childRoot;
    guiUpdateChildren(children, *box.root);
    if (children.clickedWidget == part(box, UpSlot)) stepByUser(box, step(box));
    if (children.clickedWidget == part(box, DownSlot)) stepByUser(box, -static_cast<long long>(step(box)));
}

// A press on the field takes the focus to type; a press on an arrow steps
// and, held, repeats, the focus coming with its release.
int pressSpinBox(Widget* widget, Widget*) {
    Widget& box = *widget;
    if (!box.group) return 0;
    runPartsFrame(box);
    GuiRoot& children = *box.group->childRoot;
    if (children.focusWidget == part(box, FieldSlot)) {
        children.focusShown = box.root->focusShown;
        return TakeFocus;
    }
    arrowHeld(box) = 1;
    return 0;
}

int dragSpinBox(Widget* widget, Widget*) {
    if (arrowHeld(*widget) != 0 && widget->group) runPartsFrame(*widget);
    return 0;
}

// The release of a held arrow; with no widget, the notice that the focus
// left, which takes the typed text.
int releaseSpinBox(Widget* widget, Widget* other) {
    if (!widget) {
        Widget& box = *other;
        Widget* field = part(box, FieldSlot);
        if (!field) return 0;
        takeTypedText(box);
        if (field->onRelease) field->onRelease(nullptr, field);
        box.group->childRoot->focusWidget = nullptr;
        return 0;
    }
    Widget& box = *widget;
    if (arrowHeld(box) == 0 || !box.group) return 0;
    arrowHeld(box) = 0;
    runPartsFrame(box);
    guiSetFocus(*box.root, &box, 0);
    return 0;
}

bool isKey(int keyCode, int keyExtended, char scanCode) { return isExtendedKey(keyCode, keyExtended, scanCode); }

// The step keys act on the number; Enter takes the typed text, Escape drops
// it; every other key edits the text in the field.
int tickSpinBox(Widget* widget) {
    Widget& box = *widget;
    Widget* field = part(box, FieldSlot);
    GuiRoot& root = *box.root;
    if (!field || box.state != WidgetActive || root.keyTaken != 0) return 0;
    const int code = root.keyCode, extended = root.keyExtended;
    box.group->childRoot->focusShown = root.focusShown;
    const long long small = step(box), large = pageStep(box);
    if (isKey(code, extended, scan::Up)) {
        stepByUser(box, small);
    } else if (isKey(code, extended, scan::Down)) {
        stepByUser(box, -small);
    } else if (isKey(code, extended, scan::PageUp)) {
        stepByUser(box, large);
    } else if (isKey(code, extended, scan::PageDown)) {
        stepByUser(box, -large);
    } else if (isKey(code, extended, scan::Home)) {
        takeByUser(box, minimum(box));
    } else if (isKey(code, extended, scan::End)) {
        takeByUser(box, maximum(box));
    } else if (extended == 0 && code == KeyEnter) {
        takeTypedText(box);
    } else if (extended == 0 && code == KeyEscape) {
        showNumber(box);
    } else {
        GuiRoot& children = *box.group->childRoot;
        children.key = root.key;
        children.keyCode = code;
        children.keyExtended = extended;
        children.keyModifiers = root.keyModifiers;
        children.focusWidget = field;
        if (field->onFocusTick) field->onFocusTick(field);
    }
    return 0;
}

// A spin button with its number and bounds.
void describeSpinBox(const Widget* widget, AccessNode& node) {
    const Widget& box = *widget;
    node.role = AccessRole::SpinButton;
    node.hasValue = true;
    node.value = box.value;
    node.minimum = minimum(box);
    node.maximum = maximum(box);
}

// A reader's value is taken as a typed number is; its focus is a press on
// the field.
int actOnSpinBox(Widget* widget, const AccessAction& action, int) {
    Widget& box = *widget;
    if (action.kind == AccessActionKind::Focus || action.kind == AccessActionKind::Press) {
        gainFocus(widget);
        return TakeFocus;
    }
    if (!(action.value == action.value)) return 0;  // not a number
    takeByUser(box, static_cast<long long>(std::round(std::clamp(action.value, -4.0e9, 4.0e9))));
    return 0;
}

constexpr WidgetKind SpinBoxKind{
    .onDraw = drawSpinBox,
    .onPress = pressSpinBox,
    .onDrag = dragSpinBox,
    .onRelease = releaseSpinBox,
    .onFocusTick = tickSpinBox,
    .onFocusGained = gainFocus,
    .onDescribe = describeSpinBox,
    .onAction = actOnSpinBox,
};

Widget* createSpinBox(GuiRoot& root, const SpinBoxOptions& o) {
    const int columns = std::clamp(o.columns, 1, MaxColumns);
    const int fieldWidth = columns * 8 + 6;
    const int height = guiFontHeight() + 6;
    std::unique_ptr<Widget> box(guiNewWidget(root, o.x, o.y, fieldWidth + ArrowColumn, height));
    if (!box) return nullptr;
    widgetSetKind(*box, SpinBoxKind);
    minimum(*box) = o.min;
    maximum(*box) = std::max(o.max, o.min);
    box->value = std::clamp(o.value, minimum(*box), maximum(*box));
    step(*box) = std::max(o.step, 1);
    pageStep(*box) = std::max(o.pageStep, 1);
    box->group = guiCreateGroup();
    if (!box->group) return nullptr;
    GuiRoot& children = *box->group->childRoot;
    auto& slots = box->group->children;
    const long long arrowX = static_cast<long long>(o.x) + fieldWidth + 1;
    const int arrowLeft = static_cast<int>(std::clamp<long long>(arrowX, INT_MIN, INT_MAX));
    const int middle = static_cast<int>(std::clamp<long long>(static_cast<long long>(o.y) + height / 2, INT_MIN, INT_MAX));
    slots[FieldSlot] = textFieldCreate(children, o.x, o.y, columns, MaxTextLength, std::to_string(box->value), 1,
                                       minimum(*box) >= 0 ? InputDigits : InputAny, 1);
    slots[UpSlot] = smallArrowButtonCreate(children, arrowLeft, middle - 10, ArrowUp);
    slots[DownSlot] = smallArrowButtonCreate(children, arrowLeft, middle, ArrowDown);
    for (int slot : {FieldSlot, UpSlot, DownSlot})
        if (!slots[static_cast<std::size_t>(slot)]) return nullptr;
    return guiFinishWidget(*box.release());
}

}  // namespace

Widget* spinBoxCreate(GuiRoot& root, int x, int y, int columns, int min, int max, int value, int step) {
    const long long page = std::clamp<long long>(static_cast<long long>(step) * 10, 1, INT_MAX);
    return createSpinBox(root, {x, y, columns, min, max, value, step, static_cast<int>(page)});
}

Widget* spinBoxCreate(GuiRoot& root, const SpinBoxOptions& options) { return createSpinBox(root, options); }

Widget* spinBoxCreate(GuiRoot& root, const PixelRect& cell, int min, int max, int value, int step) {
    const PixelRect place = centredIn(cell, guiFontHeight() + 6);
    const int columns = std::max((place.width - ArrowColumn - 6) / 8, 1);
    return spinBoxCreate(root, place.x, place.y, columns, min, max, value, step);
}

int spinBoxGetValue(const Widget& spinBox) { return spinBox.value; }

void spinBoxSetValue(Widget& spinBox, int value) {
    spinBox.value = std::clamp(value, minimum(spinBox), maximum(spinBox));
    showNumber(spinBox);
}

}  // namespace rgui
