#include <rgui/gui/widgets/check_box.hpp>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/layout.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/display/text_encoding.hpp>
#include <rgui/gui/widgets/internal/widget_text.hpp>

namespace rgui {
namespace {

// The check box keeps its value in `pressed`; it uses none of the
// general-purpose fields.
int isChecked(const Widget& box) { return box.pressed != 0; }

constexpr int BoxSize = 12;
constexpr int CaptionLeft = 20;  // from the widget's left edge

// `caption` is the stored (UTF-8) form.
int widthFor(std::string_view caption) {
    if (caption.empty()) return 16;
    // 64-bit, so that no caption length can overflow the width.
    const long long width = 8LL * widget_text::cells(caption) + CaptionLeft;
    return static_cast<int>(std::min<long long>(width, INT_MAX));
}

int heightFor(int fontHeight) { return fontHeight == 8 ? BoxSize : fontHeight; }

void drawCheckBox(Widget* widget) {
    const Widget& box = *widget;
    if (!widgetBeginDraw(box)) return;
    const int x = box.x, y = box.y;
    // Box and caption are centred vertically; the divisions truncate toward zero.
    const int textOffset = (box.height - FontHeight) / 2;
    const int boxOffset = (box.height - BoxSize) / 2;
    const int checked = isChecked(box);
    // The box draws no background of its own; once focus marks are shown,
    // the screen under it is put back first, which erases a mark it lost.
    if (box.root && box.root->focusShown != 0 && box.background) blitImage(x, y, *box.background);
    // Box and caption stay within a few pixels of the widget's rectangle (the
    // 16-pixel glyphs reach below a 12-pixel widget).
    if (rectangleNearScreen(x, y, box.width, box.height)) {
        const bool active = box.state == WidgetActive;
        const Colour disabledText = disabledTextColour();
        drawKnobFace(x + boxOffset, y + boxOffset, BoxSize, BoxSize, active ? SchemeAccent : SchemeFace,
                     active ? checked : 0);
        if (checked) drawCheckMark(x + boxOffset + 2, y + boxOffset + 2, active ? SchemeButtonText : disabledText);
        drawText(x + CaptionLeft, y + textOffset, widget_text::drawable(box.caption), active ? SchemeText : disabledText);
        // Around the caption, or around the box when there is none.
        if (box.caption.empty())
            widgetDrawFocusMark(box, x + boxOffset - 2, y + boxOffset - 2, BoxSize + 4, BoxSize + 4);
        else
            widgetDrawFocusMark(box, x + CaptionLeft - 2, y, box.width - CaptionLeft + 2, box.height);
    }
    widgetEndDraw();
}

// Kinds that take the mouse fill all four mouse slots; a check box acts
// only on release.
int pressCheckBox(Widget*, Widget*) { return 0; }

int dragCheckBox(Widget*, Widget*) { return 0; }

void describeCheckBox(const Widget* box, AccessNode& node) {
    node.role = AccessRole::CheckBox;
    node.name = box->caption;
    node.states |= access::Checkable;
    if (isChecked(*box)) node.states |= access::Checked;
}

// A reader's click flips it as a completed click does.
int actOnCheckBox(Widget* box, const AccessAction& action, int) {
    if (action.kind != AccessActionKind::Press) return 0;
    return widgetReleaseFlipsPressed(box, box);
}

constexpr WidgetKind CheckBoxKind{
    .onDraw = drawCheckBox,
    .onPress = pressCheckBox,
    .onDrag = dragCheckBox,
    .onRelease = widgetReleaseFlipsPressed,
    .onKey = widgetKeyFlipsPressed,
    .onDescribe = describeCheckBox,
    .onAction = actOnCheckBox,
};

}  // namespace

Widget* checkBoxCreate(GuiRoot& root, int x, int y, int value, std::u8string_view caption) {
    std::string stored = widget_text::fromUtf8(caption);
    Widget* box = guiNewWidget(root, x, y, widthFor(stored), heightFor(FontHeight));
    if (!box) return nullptr;
    box->pressed = value;
    box->caption = std::move(stored);
    widgetSetKind(*box, CheckBoxKind);
    return guiFinishWidget(*box);
}

Widget* checkBoxCreate(GuiRoot& root, int x, int y, int value, std::string_view caption) {
    return checkBoxCreate(root, x, y, value, widget_text::drawable(widget_text::fromBytes(caption)));
}

Widget* checkBoxCreate(GuiRoot& root, const PixelRect& cell, int value, std::u8string_view caption) {
    const PixelRect place = centredIn(cell, heightFor(FontHeight));
    return checkBoxCreate(root, place.x, place.y, value, caption);
}

Widget* checkBoxCreate(GuiRoot& root, const PixelRect& cell, int value, std::string_view caption) {
    const PixelRect place = centredIn(cell, heightFor(FontHeight));
    return checkBoxCreate(root, place.x, place.y, value, caption);
}

}  // namespace rgui
