#include <rgui/gui/widgets/slider.hpp>

#include <algorithm>
#include <cmath>

#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/layout.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/rounding.hpp>
#include <rgui/gui/widgets/internal/thumb_track.hpp>

namespace rgui {
namespace {

// The slider's fields are the thumb track's (internal/thumb_track.hpp).
using namespace thumb;

constexpr int Thickness = SliderHeight;
constexpr int ThumbLength = 11;
constexpr int MinLength = ThumbLength + 1;

// How far the thumb's first pixel can move from the slider's start.
int travel(const Widget& slider) { return std::max(length(slider), ThumbLength) - ThumbLength; }

// The differences and the product are 64-bit: min and max may span the whole
// int range, where their difference alone needs 33 bits.
int thumbFor(const Widget& slider, long long value) {
    const long long range = static_cast<long long>(max(slider)) - min(slider);
    if (range == 0) return thumbPos(slider);
    const double fraction = static_cast<double>(value - min(slider)) / static_cast<double>(range);
    return static_cast<int>(clampTopFirst(roundHalfEven(fraction * travel(slider)), 0, travel(slider)));
}

int valueFor(const Widget& slider, int thumb) {
    const long long range = static_cast<long long>(max(slider)) - min(slider);
    if (range == 0 || travel(slider) == 0) return slider.value;
    const long long product = static_cast<long long>(thumb) * range;  // below 2^63: thumb < 2^31, range < 2^32
    const long long offset = roundHalfEvenWide(static_cast<double>(product) / travel(slider));
    return static_cast<int>(clampTopFirst(min(slider) + offset, min(slider), max(slider)));
}

void storeValue(Widget& slider, long long value) {
    value = clampTopFirst(value, min(slider), max(slider));
    slider.value = static_cast<int>(value);
    thumbPos(slider) = thumbFor(slider, value);
    widgetRedraw(slider);
}

void storeThumb(Widget& slider, long long offset) {
    thumbPos(slider) = static_cast<int>(clampTopFirst(offset, 0, travel(slider)));
    slider.value = valueFor(slider, thumbPos(slider));
    widgetRedraw(slider);
}

void drawSlider(Widget* widget) {
    const Widget& slider = *widget;
    if (!widgetBeginDraw(slider)) return;
    const int x = slider.x, y = slider.y;
    // Putting the background back first erases the thumb at its old place.
    if (slider.background) blitImage(x, y, *slider.background);
    // Groove and thumb lie inside the slider.
    if (rectangleOnScreen(x, y, slider.width, slider.height)) {
        const bool active = slider.state == WidgetActive;
        const Colour face = active ? SchemeAccent : SchemeFace;
        const int darker = active && slider.pressed != 0;
        // The groove runs along the middle; the thumb spans the whole thickness.
        if (vertical(slider)) {
            drawEtchedLine(x + 10, y, slider.height, 1);
            drawKnobFace(x, y + thumbPos(slider), Thickness, ThumbLength, face, darker);
        } else {
            drawEtchedLine(x, y + 10, slider.width, 0);
            drawKnobFace(x + thumbPos(slider), y, ThumbLength, Thickness, face, darker);
        }
        widgetDrawFocusMark(slider, x, y, slider.width, slider.height);
    }
    widgetEndDraw();
}

int pressSlider(Widget* widget, Widget*) {
    Widget& slider = *widget;
    const long long p = pointerAlong(slider);
    if (grab(slider, p, ThumbLength)) return ReportClick;
    // A press on the groove steps once toward the pointer and starts no drag.
    const int before = slider.value;
    storeValue(slider, static_cast<long long>(slider.value) + (p < thumbPos(slider) ? -1 : 1));
    dragging(slider) = 0;
    if (slider.value != before) widgetReportChange(slider);
    return ReportClick;
}

int dragSlider(Widget* widget, Widget*) {
    Widget& slider = *widget;
    if (dragging(slider) != 1) return 0;
    const int before = slider.value;
    storeThumb(slider, pointerAlong(slider) - grabOffset(slider));
    if (slider.value == before) return 0;
    widgetReportChange(slider);
    return ReportClick;
}

// Arrows step by one (Right toward max and Left toward min; Up toward min
// and Down toward max on a vertical slider, the other way round on a
// horizontal one), Page Up and Page Down by a tenth of the range, Home and
// End to the ends. A key that moves the value reports the slider as a drag
// that moves it does.
int keySlider(Widget* widget, int keyCode, int keyExtended) {
    const Widget& slider = *widget;
    const long long page = std::max((static_cast<long long>(max(slider)) - min(slider)) / 10, 1LL);
    return moveByKey(*widget, keyCode, keyExtended, vertical(slider) ? -1 : 1, page, storeValue);
}

void describeSlider(const Widget* slider, AccessNode& node) {
    node.role = AccessRole::Slider;
    node.hasValue = true;
    node.value = slider->value;
    node.minimum = min(*slider);
    node.maximum = max(*slider);
    if (vertical(*slider)) node.states |= access::Vertical;
}

// A reader's new value moves the slider as a drag to it does.
int actOnSlider(Widget* slider, const AccessAction& action, int) {
    if (action.kind != AccessActionKind::SetValue || !(action.value == action.value)) return 0;
    const double rounded = std::round(std::clamp(action.value, -4.0e9, 4.0e9));
    if (static_cast<long long>(rounded) == slider->value) return 0;
    storeValue(*slider, static_cast<long long>(rounded));
    widgetReportChange(*slider);
    return ReportClick;
}

constexpr WidgetKind SliderKind{
    .onDraw = drawSlider,
    .onPress = pressSlider,
    .onDrag = dragSlider,
    // The thumb stays where it was dropped, not where the value would put it.
    .onRelease = release,
    .onKey = keySlider,
    .onDescribe = describeSlider,
    .onAction = actOnSlider,
};

}  // namespace

Widget* sliderCreate(GuiRoot& root, int x, int y, int length, int minValue, int maxValue, int value, int verticalFlag) {
    maxValue = std::max(maxValue, minValue);
    value = std::clamp(value, minValue, maxValue);
    length = std::max(length, MinLength);
    Widget* slider =
        verticalFlag ? guiNewWidget(root, x, y, Thickness, length) : guiNewWidget(root, x, y, length, Thickness);
    if (!slider) return nullptr;
    thumb::min(*slider) = minValue;
    thumb::max(*slider) = maxValue;
    thumb::vertical(*slider) = verticalFlag;
    slider->value = value;
    thumbPos(*slider) = thumbFor(*slider, value);
    widgetSetKind(*slider, SliderKind);
    return guiFinishWidget(*slider);
}

void sliderSetValue(Widget& slider, int value) { storeValue(slider, value); }

void sliderSetThumb(Widget& slider, int offset) { storeThumb(slider, offset); }

int sliderGetValue(const Widget& slider) { return slider.value; }

int sliderGetThumb(const Widget& slider) { return thumbPos(slider); }

Widget* sliderCreate(GuiRoot& root, const SliderOptions& o) {
    return sliderCreate(root, o.x, o.y, o.length, o.min, o.max, o.value, o.vertical);
}

Widget* sliderCreate(GuiRoot& root, const PixelRect& cell, int minValue, int maxValue, int value) {
    const PixelRect place = centredIn(cell, SliderHeight);
    return sliderCreate(root, place.x, place.y, place.width, minValue, maxValue, value, 0);
}

}  // namespace rgui
