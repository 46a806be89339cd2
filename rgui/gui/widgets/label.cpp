#include <rgui/gui/widgets/label.hpp>

#include <algorithm>
#include <cstdint>

#include <rgui/display/text_encoding.hpp>
#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>

namespace rgui {
namespace {

// The label keeps its text in `caption` and the widget it names in
// `labelledWidget`; it uses none of the general-purpose fields.

std::string_view cut(std::string_view text) { return text.substr(0, MaxLabelChars); }

int widthFor(std::string_view text) { return 8 * static_cast<int>(text.size()); }


void drawLabel(Widget* widget) {
    const Widget& label = *widget;
    if (!widgetBeginDraw(label)) return;
    // The text stays inside the label's rectangle, so a label off the screen
    // has nothing to draw, and skipping it keeps its sums inside the int range.
    if (rectangleOnScreen(label.x, label.y, label.width, label.height)) {
        // The screen under the label first, so a changed text leaves nothing
        // of the old one behind.
        if (label.background) blitImage(label.x, label.y, *label.background);
        drawText(label.x, label.y, label.caption, label.state == WidgetActive ? SchemeText : disabledTextColour());
    }
    widgetEndDraw();
}

// A reader hears the text; the widget it names is linked by the core,
// which knows every widget's id.
void describeLabel(const Widget* label, AccessNode& node) {
    node.role = AccessRole::Label;
    node.name = accessText(label->caption);
}

// A label takes no input: only drawing and describing.
constexpr WidgetKind LabelKind{
    .onDraw = drawLabel,
    .onDescribe = describeLabel,
};

}  // namespace

Widget* labelCreate(GuiRoot& root, int x, int y, std::string_view text) {
    text = cut(text);
    Widget* label = guiNewWidget(root, x, y, widthFor(text), guiFontHeight());
    if (!label) return nullptr;
    label->caption = text;
    widgetSetKind(*label, LabelKind);
    return guiFinishWidget(*label);
}

Widget* labelCreate(GuiRoot& root, int x, int y, std::u8string_view text) {
    return labelCreate(root, x, y, utf8ToCodePage437(text));
}

Widget* labelCreate(GuiRoot& root, const PixelRect& cell, std::string_view text) {
    const std::int64_t top = std::int64_t{cell.y} + (std::int64_t{cell.height} - guiFontHeight()) / 2;
    return labelCreate(root, cell.x, static_cast<int>(std::clamp<std::int64_t>(top, INT32_MIN, INT32_MAX)), text);
}

Widget* labelCreate(GuiRoot& root, const PixelRect& cell, std::u8string_view text) {
    return labelCreate(root, cell, utf8ToCodePage437(text));
}

void labelSetText(Widget& label, std::string_view text) {
    text = cut(text);
    // Lock, so the erased old text and the new one appear as one change.
    lockScreen();
    if (label.state != WidgetHidden && label.background) blitImage(label.x, label.y, *label.background);
    label.caption = text;
    label.width = widthFor(text);
    label.height = guiFontHeight();
    // The screen under the new rectangle, now that the old text is gone.
    guiCaptureBackground(label);
    widgetRedraw(label);
    unlockScreen();
}

void labelSetText(Widget& label, std::u8string_view text) { labelSetText(label, utf8ToCodePage437(text)); }

std::string labelText(const Widget& label) { return label.caption; }

std::string labelTextUtf8(const Widget& label) { return codePage437ToUtf8(label.caption); }

void labelSetFor(Widget& label, Widget* labelled) {
    // A widget of another root could be freed with its root while the label lives.
    if (labelled && labelled->root != label.root) return;
    label.labelledWidget = labelled;
}

Widget* labelFor(const Widget& label) { return label.labelledWidget; }

}  // namespace rgui
