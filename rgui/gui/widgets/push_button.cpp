#include <rgui/gui/widgets/push_button.hpp>

#include <algorithm>
#include <cstdint>

#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/display/text_encoding.hpp>
#include <rgui/gui/widgets/internal/widget_text.hpp>

namespace rgui {
namespace {

void drawPushButton(Widget* button) {
    if (!widgetBeginDraw(*button)) return;
    const int x = button->x, y = button->y, w = button->width, h = button->height;
    // Centred on an 8-pixel character width; the display rounds halves away from zero.
    const double captionX = x + (w - 8.0 * widget_text::cells(button->caption)) / 2.0;
    const double captionY = y + (h - FontHeight) / 2.0;
    const bool active = button->state == WidgetActive;
    const int pressed = active ? button->pressed : 0;
    // A caption wider than the button reaches past its edges, so it is drawn
    // even where the button itself is off the screen.
    // Frame and face stay within a few pixels of the button's rectangle, even
    // a rectangle of no or negative size.
    if (rectangleNearScreen(x, y, w, h)) {
        drawFrame(x, y, w, h, pressed);
        drawButtonFace(x + 1, y + 1, w - 2, h - 2, active ? SchemeAccent : SchemeFace, pressed);
    }
    drawText(captionX, captionY, widget_text::drawable(button->caption),
             active ? SchemeButtonText : disabledTextColour());
    if (rectangleNearScreen(x, y, w, h)) widgetDrawFocusMark(*button, x + 3, y + 3, w - 6, h - 6);
    widgetEndDraw();
}

int pressPushButton(Widget* button, Widget*) {
    widgetSetPressed(*button, 1);
    return 0;
}

// Kinds that take the mouse fill all four mouse slots; a held button stays
// sunken wherever the pointer goes, so dragging has nothing to do.
int dragPushButton(Widget*, Widget*) { return 0; }

int releasePushButton(Widget* button, Widget* underPointer) {
    if (!button) return 0;  // push buttons never hold the focus
    widgetSetPressed(*button, 0);
    return underPointer == button ? ReportClick : 0;
}

// Space presses the button as a click does.
int keyPushButton(Widget*, int keyCode, int keyExtended) { return isSpaceKey(keyCode, keyExtended) ? ReportClick : 0; }

void describePushButton(const Widget* button, AccessNode& node) {
    node.role = AccessRole::PushButton;
    node.name = button->caption;
    if (button->pressed) node.states |= access::Pressed;
}

// A reader's click is a completed click: reported at once.
int actOnPushButton(Widget*, const AccessAction& action, int) {
    return action.kind == AccessActionKind::Press ? ReportClick : 0;
}

constexpr WidgetKind PushButtonKind{
    .onDraw = drawPushButton,
    .onPress = pressPushButton,
    .onDrag = dragPushButton,
    .onRelease = releasePushButton,
    .onKey = keyPushButton,
    .onDescribe = describePushButton,
    .onAction = actOnPushButton,
};

}  // namespace

Widget* buttonCreate(GuiRoot& root, int x, int y, int width, int height, std::u8string_view caption) {
    Widget* button = guiNewWidget(root, x, y, width, height);
    if (!button) return nullptr;
    button->caption = widget_text::fromUtf8(caption);
    widgetSetKind(*button, PushButtonKind);
    return guiFinishWidget(*button);
}

Widget* buttonCreate(GuiRoot& root, int x, int y, int width, int height, std::string_view caption) {
    return buttonCreate(root, x, y, width, height, widget_text::drawable(widget_text::fromBytes(caption)));
}

Widget* buttonCreate(GuiRoot& root, const PixelRect& area, std::string_view caption) {
    return buttonCreate(root, area.x, area.y, area.width, area.height, caption);
}

Widget* buttonCreate(GuiRoot& root, const PixelRect& area, std::u8string_view caption) {
    return buttonCreate(root, area.x, area.y, area.width, area.height, caption);
}

}  // namespace rgui
