#include <rgui/gui/widgets/scroll_bar.hpp>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>

#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/layout.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/internal/thumb_track.hpp>

namespace rgui {
namespace {

// The scroll bar's use of the widget's general-purpose fields: those of the
// thumb track (internal/thumb_track.hpp), where thumbPos 1 is the first track
// pixel after the frame, and these two.
using namespace thumb;
int thumbLength(const Widget& bar) { return bar.aux7; }
int& thumbLength(Widget& bar) { return bar.aux7; }
// Units visible at once: the paging step and the thumb's proportion.
int page(const Widget& bar) { return bar.aux8; }
int& page(Widget& bar) { return bar.aux8; }

// Far longer than any screen, and short enough that every coordinate and
// product of a bar stays inside 64-bit arithmetic and the look's int range.
constexpr int MaxLength = 65536;
// A thumb computed shorter than this is drawn MinThumbReplacement long.
constexpr int MinThumbLength = 6;
constexpr int MinThumbReplacement = 8;

// Bar quantities are worked out in 64 bits: spans and products of absurd
// arguments do not fit an int.
using Wide = std::int64_t;

// How far the value moves above min; below 1 the value is pinned to min.
Wide spanOf(Wide low, Wide high, Wide visible) { return high - visible + 1 - low; }
Wide span(const Widget& bar) { return spanOf(min(bar), max(bar), page(bar)); }

// Pixels the thumb can travel along the track; 0 when it fills the track.
Wide travel(const Widget& bar) { return std::max<Wide>(0, Wide{length(bar)} - 2 - thumbLength(bar)); }

// Values above min + span are lowered to it first, then values below min
// raised to min, so an empty range leaves min.
int clampValue(Wide value, Wide low, Wide spanned) {
    return static_cast<int>(std::min<Wide>(clampTopFirst(value, low, low + spanned), std::numeric_limits<int>::max()));
}

int thumbLengthFor(int barLength, Wide low, Wide high, Wide visible) {
    const Wide track = Wide{barLength} - 2;
    int thumb = roundHalfEven(static_cast<double>(track * visible) / static_cast<double>(high - low + 1));
    if (thumb < MinThumbLength) thumb = MinThumbReplacement;
    if (thumb > track) thumb = static_cast<int>(std::max<Wide>(track, 0));
    return thumb;
}

// The thumb place of a value: divide, multiply, add 1, round, in this order.
int thumbPosFor(const Widget& bar, Wide value) {
    const Wide spanned = span(bar);
    if (spanned < 1) return 1;
    const double fraction = static_cast<double>(value - min(bar)) / static_cast<double>(spanned);
    return roundHalfEven(fraction * static_cast<double>(travel(bar)) + 1);
}

// Only a bar with pixels on the screen is drawn, so the coordinates handed
// to the look stay far from the ends of the int range.
void drawScrollBar(Widget* widget) {
    Widget& bar = *widget;
    if (!widgetBeginDraw(bar)) return;
    const int x = bar.x, y = bar.y, w = bar.width, h = bar.height;
    if (rectangleOnScreen(x, y, w, h)) {
        const bool active = bar.state == WidgetActive;
        // A bar shorter than a frame at each end has nothing inside it.
        if (length(bar) >= 2) drawFrame(x, y, w, h, 1);
        if (length(bar) > 2)
            fillRect(x + 1, y + 1, w - 2, h - 2, active ? shadeColour(SchemeFace, -(SchemeShadeStep / 6)) : SchemeFace);
        if (thumbLength(bar) > 0) {
            const Colour face = active ? SchemeAccent : SchemeFace;
            const int darker = bar.pressed == 1 ? 1 : 0;
            if (vertical(bar))
                drawKnobFace(x + 1, y + thumbPos(bar), w - 2, thumbLength(bar), face, darker);
            else
                drawKnobFace(x + thumbPos(bar), y + 1, thumbLength(bar), h - 2, face, darker);
        }
        if (length(bar) > 2) widgetDrawFocusMark(bar, x + 1, y + 1, w - 2, h - 2);
    }
    widgetEndDraw();
}

void setValue(Widget& bar, Wide value) {
    bar.value = clampValue(value, min(bar), span(bar));
    thumbPos(bar) = thumbPosFor(bar, bar.value);
    widgetRedraw(bar);
}

void setThumb(Widget& bar, Wide pixel) {
    pixel = std::max<Wide>(pixel, 1);
    pixel = std::min<Wide>(pixel, 1 + travel(bar));
    thumbPos(bar) = static_cast<int>(pixel);
    const Wide spanned = span(bar);
    if (spanned < 1) {
        bar.value = min(bar);
    } else if (travel(bar) > 0) {
        // A thumb that fills the track cannot move, so it keeps the value.
        const double steps = static_cast<double>((pixel - 1) * spanned) / static_cast<double>(travel(bar));
        bar.value = clampValue(min(bar) + Wide{roundHalfEven(steps)}, min(bar), spanned);
    }
    widgetRedraw(bar);
}

int pressScrollBar(Widget* widget, Widget*) {
    Widget& bar = *widget;
    const Wide along = pointerAlong(bar);
    if (grab(bar, along, thumbLength(bar))) return ReportClick;
    // Beside the thumb, including the frame pixels: one page that way.
    const int before = bar.value;
    setValue(bar, along < thumbPos(bar) ? Wide{bar.value} - page(bar) : Wide{bar.value} + page(bar));
    dragging(bar) = 0;
    if (bar.value != before) widgetReportChange(bar);
    return ReportClick;
}

// The thumb follows the pointer along the axis wherever the pointer is;
// only frames that change the value report a click.
int dragScrollBar(Widget* widget, Widget*) {
    Widget& bar = *widget;
    if (dragging(bar) != 1) return 0;
    const int before = bar.value;
    setThumb(bar, pointerAlong(bar) - grabOffset(bar));
    if (bar.value == before) return 0;
    widgetSetPressed(bar, 1);
    widgetReportChange(bar);
    return ReportClick;
}

// Arrows step by one (Left and Up toward min), Page Up and Page Down by a
// page, Home and End to the ends. A key that moves the value reports the bar
// as a press beside the thumb does.
int keyScrollBar(Widget* widget, int keyCode, int keyExtended) {
    return moveByKey(*widget, keyCode, keyExtended, -1, page(*widget),
                     [](Widget& bar, long long target) { setValue(bar, target); });
}

// The value moves over min ... max - page + 1, and so does the reader's.
void describeScrollBar(const Widget* bar, AccessNode& node) {
    node.role = AccessRole::ScrollBar;
    node.hasValue = true;
    node.value = bar->value;
    node.minimum = min(*bar);
    node.maximum = static_cast<double>(clampValue(std::numeric_limits<Wide>::max(), min(*bar), span(*bar)));
    if (vertical(*bar)) node.states |= access::Vertical;
}

// A reader's new value moves the bar as dragging the thumb there does.
int actOnScrollBar(Widget* bar, const AccessAction& action, int) {
    if (action.kind != AccessActionKind::SetValue || !(action.value == action.value)) return 0;
    const int before = bar->value;
    setValue(*bar, static_cast<Wide>(std::clamp(action.value, -9.0e15, 9.0e15)));
    if (bar->value != before) widgetReportChange(*bar);
    return ReportClick;
}

constexpr WidgetKind ScrollBarKind{
    .onDraw = drawScrollBar,
    .onPress = pressScrollBar,
    .onDrag = dragScrollBar,
    .onRelease = release,
    .onKey = keyScrollBar,
    .onDescribe = describeScrollBar,
    .onAction = actOnScrollBar,
};

}  // namespace

Widget* scrollBarCreate(GuiRoot& root, int x, int y, int length, int min, int max, int value, int page, int vertical) {
    length = std::clamp(length, 0, MaxLength);
    if (max < min) max = min;
    const Wide spanned = spanOf(min, max, page);
    value = clampValue(value, min, spanned);
    Widget* bar =
        guiNewWidget(root, x, y, vertical ? ScrollBarThickness : length, vertical ? length : ScrollBarThickness);
    if (!bar) return nullptr;
    thumb::min(*bar) = min;
    thumb::max(*bar) = max;
    rgui::page(*bar) = page;
    thumb::vertical(*bar) = vertical;
    bar->value = value;
    thumbLength(*bar) = thumbLengthFor(length, min, max, page);
    thumbPos(*bar) = thumbPosFor(*bar, value);
    widgetSetKind(*bar, ScrollBarKind);
    return guiFinishWidget(*bar);
}

void scrollBarSetValue(Widget& bar, int value) { setValue(bar, value); }

int scrollBarGetValue(const Widget& bar) { return bar.value; }

int scrollBarStep(Widget& bar, int from, int delta) {
    const long long wanted = static_cast<long long>(from) + delta;
    scrollBarSetValue(bar, static_cast<int>(std::clamp<long long>(wanted, INT_MIN, INT_MAX)));
    return bar.value;
}

void scrollBarSetRange(Widget& bar, int newMin, int newMax) {
    if (newMax < newMin) newMax = newMin;
    bar.value = clampValue(bar.value, newMin, spanOf(newMin, newMax, page(bar)));
    min(bar) = newMin;
    max(bar) = newMax;
    thumbLength(bar) = thumbLengthFor(length(bar), newMin, newMax, page(bar));
    thumbPos(bar) = thumbPosFor(bar, bar.value);
    widgetRedraw(bar);
}

void scrollBarSetThumb(Widget& bar, int pixel) { setThumb(bar, pixel); }

int scrollBarGetThumb(const Widget& bar) { return thumbPos(bar); }
int scrollBarGetThumbLength(const Widget& bar) { return thumbLength(bar); }
int scrollBarGetMin(const Widget& bar) { return min(bar); }
int scrollBarGetMax(const Widget& bar) { return max(bar); }

Widget* scrollBarCreate(GuiRoot& root, const ScrollBarOptions& o) {
    return scrollBarCreate(root, o.x, o.y, o.length, o.min, o.max, o.value, o.page, o.vertical);
}

Widget* scrollBarCreate(GuiRoot& root, const PixelRect& cell, int min, int max, int value, int page) {
    const PixelRect place = centredIn(cell, ScrollBarHeight);
    return scrollBarCreate(root, place.x, place.y, place.width, min, max, value, page, 0);
}

}  // namespace rgui
