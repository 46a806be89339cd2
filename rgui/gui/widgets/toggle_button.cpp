#include <rgui/gui/widgets/toggle_button.hpp>

#include <string>

#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/display/text_encoding.hpp>
#include <rgui/gui/widgets/internal/widget_text.hpp>

namespace rgui {
namespace {

// The toggle button keeps its state in `pressed` and its two captions in the
// two texts; it uses none of the general-purpose fields.
int isOn(const Widget& button) { return button.pressed != 0; }
const std::string& offCaption(const Widget& button) { return button.caption; }
const std::string& onCaption(const Widget& button) { return button.caption2; }

void drawToggleButton(Widget* widget) {
    const Widget& button = *widget;
    if (!widgetBeginDraw(button)) return;
    const int x = button.x, y = button.y, w = button.width, h = button.height;
    const int on = isOn(button);
    const std::string& caption = on ? onCaption(button) : offCaption(button);
    // Centred on an 8-pixel character width; the display rounds halves away from zero.
    const double captionX = x + (w - 8.0 * widget_text::cells(caption)) / 2.0;
    const double captionY = y + (h - static_cast<double>(FontHeight)) / 2.0;
    const bool active = button.state == WidgetActive;
    const Colour face = active ? SchemeAccent : SchemeFace;
    const Colour text = active ? SchemeButtonText : disabledTextColour();
    // The caption may reach past the edges, so it is drawn even when the
    // button itself is off the screen.
    if (rectangleOnScreen(x, y, w, h)) {
        drawFrame(x, y, w, h, on);
        drawButtonFace(x + 1, y + 1, w - 2, h - 2, face, on);
    }
    // The on caption is drawn twice, one pixel apart, which makes it bold.
    if (on) drawText(captionX + 1, captionY, widget_text::drawable(caption), text);
    drawText(captionX, captionY, widget_text::drawable(caption), text);
    if (rectangleOnScreen(x, y, w, h)) widgetDrawFocusMark(button, x + 3, y + 3, w - 6, h - 6);
    widgetEndDraw();
}

// Kinds that take the mouse fill all four mouse slots; a toggle button
// acts only on release.
int pressToggleButton(Widget*, Widget*) { return 0; }

int dragToggleButton(Widget*, Widget*) { return 0; }

// Named by the caption it shows: the on caption while on.
void describeToggleButton(const Widget* button, AccessNode& node) {
    node.role = AccessRole::ToggleButton;
    node.name = isOn(*button) ? onCaption(*button) : offCaption(*button);
    node.states |= access::Checkable;
    if (isOn(*button)) node.states |= access::Checked | access::Pressed;
}

// A reader's click flips it as a completed click does.
int actOnToggleButton(Widget* button, const AccessAction& action, int) {
    if (action.kind != AccessActionKind::Press) return 0;
    return widgetReleaseFlipsPressed(button, button);
}

constexpr WidgetKind ToggleButtonKind{
    .onDraw = drawToggleButton,
    .onPress = pressToggleButton,
    .onDrag = dragToggleButton,
    .onRelease = widgetReleaseFlipsPressed,
    .onKey = widgetKeyFlipsPressed,
    .onDescribe = describeToggleButton,
    .onAction = actOnToggleButton,
};

}  // namespace

Widget* toggleButtonCreate(GuiRoot& root, int x, int y, int width, int height, int value,
                           std::u8string_view offText, std::u8string_view onText) {
    Widget* button = guiNewWidget(root, x, y, width, height);
    if (!button) return nullptr;
    button->pressed = value;
    button->caption = widget_text::fromUtf8(offText);
    button->caption2 = onText.empty() ? button->caption : widget_text::fromUtf8(onText);
    widgetSetKind(*button, ToggleButtonKind);
    return guiFinishWidget(*button);
}

Widget* toggleButtonCreate(GuiRoot& root, int x, int y, int width, int height, int value, std::string_view offText,
                           std::string_view onText) {
    const std::string off = widget_text::fromBytes(offText), on = widget_text::fromBytes(onText);
    return toggleButtonCreate(root, x, y, width, height, value, widget_text::drawable(off), widget_text::drawable(on));
}

Widget* toggleButtonCreate(GuiRoot& root, const ToggleButtonOptions& o, std::string_view offCaption,
                           std::string_view onCaption) {
    return toggleButtonCreate(root, o.x, o.y, o.width, o.height, o.value, offCaption, onCaption);
}

Widget* toggleButtonCreate(GuiRoot& root, const ToggleButtonOptions& o, std::u8string_view offCaption,
                           std::u8string_view onCaption) {
    return toggleButtonCreate(root, o.x, o.y, o.width, o.height, o.value, offCaption, onCaption);
}

Widget* toggleButtonCreate(GuiRoot& root, const PixelRect& cell, int value, std::string_view offCaption,
                           std::string_view onCaption) {
    return toggleButtonCreate(root, cell.x, cell.y, cell.width, cell.height, value, offCaption, onCaption);
}

Widget* toggleButtonCreate(GuiRoot& root, const PixelRect& cell, int value, std::u8string_view offCaption,
                           std::u8string_view onCaption) {
    return toggleButtonCreate(root, cell.x, cell.y, cell.width, cell.height, value, offCaption, onCaption);
}

}  // namespace rgui
