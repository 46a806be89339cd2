#include <rgui/gui/widgets/label.hpp>

#include <algorithm>
#include <cstdint>

#include <rgui/display/text_encoding.hpp>
#include <rgui/gui/widgets/internal/widget_text.hpp>
#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>

namespace rgui {
namespace {

// The label keeps its text in `caption` and the widget it names in
// `labelledWidget`; it uses none of the general-purpose fields.

// At most MaxLabelChars characters of the stored (UTF-8) text.
std::string cut(const std::string& text) {
    std::size_t at = 0;
    for (std::size_t count = 0; at < text.size() && count < static_cast<std::size_t>(MaxLabelChars); ++count)
        utf8::next(text, at);
    return text.substr(0, at);
}

int widthFor(std::string_view text) { return 8 * widget_text::cells(text); }


void drawLabel(Widget* widget) {
    const Widget& label = *widget;
    if (!widgetBeginDraw(label)) return;
    // The text stays inside the label's rectangle, so a label off the screen
    // has nothing to draw, and skipping it keeps its sums inside the int range.
    if (rectangleOnScreen(label.x, label.y, label.width, label.height)) {
        // The screen under the label first, so a changed text leaves nothing
        // of the old one behind.
        if (label.background) blitImage(label.x, label.y, *label.background);
        drawText(label.x, label.y, widget_text::drawable(label.caption), label.state == WidgetActive ? SchemeText : disabledTextColour());
    }
    widgetEndDraw();
}

// A reader hears the text; the widget it names is linked by the core,
// which knows every widget's id.
void describeLabel(const Widget* label, AccessNode& node) {
    node.role = AccessRole::Label;
    node.name = label->caption;
}

// A label takes no input: only drawing and describing.
constexpr WidgetKind LabelKind{
    .onDraw = drawLabel,
    .onDescribe = describeLabel,
};


Widget* createLabel(GuiRoot& root, int x, int y, const std::string& stored) {
    std::string text = cut(stored);
    Widget* label = guiNewWidget(root, x, y, widthFor(text), guiFontHeight());
    if (!label) return nullptr;
    label->caption = std::move(text);
    widgetSetKind(*label, LabelKind);
    return guiFinishWidget(*label);
}

void setLabelText(Widget& label, const std::string& stored) {
    std::string text = cut(stored);
    // Lock, so the erased old text and the new one appear as one change.
    lockScreen();
    if (label.state != WidgetHidden && label.background) blitImage(label.x, label.y, *label.background);
    label.width = widthFor(text);
    label.caption = std::move(text);
    label.height = guiFontHeight();
    // The screen under the new rectangle, now that the old text is gone.
    guiCaptureBackground(label);
    widgetRedraw(label);
    unlockScreen();
}

int centredTop(const PixelRect& cell) {
    const std::int64_t top = std::int64_t{cell.y} + (std::int64_t{cell.height} - guiFontHeight()) / 2;
    return static_cast<int>(std::clamp<std::int64_t>(top, INT32_MIN, INT32_MAX));
}

}  // namespace

Widget* labelCreate(GuiRoot& root, int x, int y, std::string_view text) {
    return createLabel(root, x, y, widget_text::fromBytes(text));
}

Widget* labelCreate(GuiRoot& root, int x, int y, std::u8string_view text) {
    return createLabel(root, x, y, widget_text::fromUtf8(text));
}

Widget* labelCreate(GuiRoot& root, const PixelRect& cell, std::string_view text) {
    return labelCreate(root, cell.x, centredTop(cell), text);
}

Widget* labelCreate(GuiRoot& root, const PixelRect& cell, std::u8string_view text) {
    return labelCreate(root, cell.x, centredTop(cell), text);
}

void labelSetText(Widget& label, std::string_view text) { setLabelText(label, widget_text::fromBytes(text)); }
void labelSetText(Widget& label, std::u8string_view text) { setLabelText(label, widget_text::fromUtf8(text)); }

std::string labelText(const Widget& label) { return widget_text::toBytes(label.caption); }
std::string labelTextUtf8(const Widget& label) { return label.caption; }

void labelSetFor(Widget& label, Widget* labelled) {
    // A widget of another root could be freed with its root while the label lives.
    if (labelled && labelled->root != label.root) return;
    label.labelledWidget = labelled;
}

Widget* labelFor(const Widget& label) { return label.labelledWidget; }

}  // namespace rgui
