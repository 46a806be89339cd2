#include <rgui/gui/widgets/push_button.hpp>

#include <rgui/gui/look.hpp>

namespace rgui {
namespace {

void drawPushButton(Widget* button) {
    if (!widgetBeginDraw(*button)) return;
    const int x = button->x, y = button->y, w = button->width, h = button->height;
    // Centred on an 8-pixel character width; the display rounds halves away from zero.
    const double captionX = x + (w - 8.0 * static_cast<double>(button->caption.size())) / 2.0;
    const double captionY = y + (h - FontHeight) / 2.0;
    if (button->state == WidgetActive) {
        drawFrame(x, y, w, h, button->pressed);
        drawButtonFace(x + 1, y + 1, w - 2, h - 2, SchemeAccent, button->pressed);
        drawText(captionX, captionY, button->caption, SchemeButtonText);
    } else {
        drawFrame(x, y, w, h, 0);
        drawButtonFace(x + 1, y + 1, w - 2, h - 2, SchemeFace, 0);
        drawText(captionX, captionY, button->caption, shadeColour(SchemeFace, -(SchemeShadeStep / 2)));
    }
    widgetEndDraw();
}

int pressPushButton(Widget* button, Widget*) {
    widgetSetPressed(*button, 1);
    return 0;
}

int dragPushButton(Widget*, Widget*) { return 0; }

int releasePushButton(Widget* button, Widget* underPointer) {
    if (!button) return 0;  // push buttons never hold the focus
    widgetSetPressed(*button, 0);
    return underPointer == button ? ReportClick : 0;
}

}  // namespace

Widget* buttonCreate(GuiRoot& root, int x, int y, int width, int height, std::string_view caption) {
    Widget* button = guiNewWidget(root, x, y, width, height);
    if (!button) return nullptr;
    button->caption = caption;
    button->onDraw = drawPushButton;
    button->onPress = pressPushButton;
    button->onDrag = dragPushButton;
    button->onRelease = releasePushButton;
    return guiFinishWidget(*button);
}

}  // namespace rgui
