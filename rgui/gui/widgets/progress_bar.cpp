/*
 * Draws a value as a filled share of a trough, with an optional percentage to its right. Creation
 * stores a valid range and a clamped value in the general Widget record, and later changes are
 * clamped against that range before the redraw. The fill and the percentage are both computed from
 * fraction(), so they cannot drift apart.
 */
#include <rgui/gui/widgets/progress_bar.hpp>

#include <algorithm>
#include <string>

#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>

namespace rgui {
namespace {

// The bar keeps its value in `value`, its range in the first two fields and
// whether it shows the percentage in the third.
int& minimum(Widget& bar) { return bar.aux1; }
int minimum(const Widget& bar) { return bar.aux1; }
int& maximum(Widget& bar) { return bar.aux2; }
int maximum(const Widget& bar) { return bar.aux2; }
int& showsText(Widget& bar) { return bar.aux3; }
int showsText(const Widget& bar) { return bar.aux3; }

int troughWidth(const Widget& bar) {
    // A bar 200 pixels wide with text has a trough of 152. One narrower than the text gets 0, and
    // drawing then leaves the trough out.
    return showsText(bar) != 0 ? std::max(bar.width - ProgressBarTextWidth, 0) : bar.width;
}

// The differences are 64-bit: the range may span the whole int range.
double fraction(const Widget& bar) {
    const long long range = static_cast<long long>(maximum(bar)) - minimum(bar);
    // An empty range counts as complete, which also avoids dividing by zero. Otherwise -50 to 150
    // with a value of 30 gives 80 / 200 = 0.4.
    if (range == 0) return 1.0;
    return static_cast<double>(static_cast<long long>(bar.value) - minimum(bar)) / static_cast<double>(range);
}

void drawProgressBar(Widget* widget) {
    const Widget& bar = *widget;
    if (!widgetBeginDraw(bar)) return;
    const int x = bar.x, y = bar.y, h = bar.height;
    const int trough = troughWidth(bar);
    const bool active = bar.state == WidgetActive;
    // The text is drawn on the screen under the bar, which is put back first.
    if (bar.background) blitImage(x, y, *bar.background);
    if (rectangleNearScreen(x, y, bar.width, h)) {
        if (trough >= 2 && h >= 2) {
            drawFrame(x, y, trough, h, 1);
            fillRect(x + 1, y + 1, trough - 2, h - 2, active ? SchemeField : SchemeFace);
            // The fill lies inside the one-pixel frame. A trough of 152 at 0.4 gives 150 * 0.4 =
            // 60 pixels, and a full bar exactly 150.
            const int filled = static_cast<int>(fraction(bar) * (trough - 2) + 0.5);
            if (filled > 0) drawGradientBar(x + 1, y + 1, filled, h - 2, active ? SchemeAccent : SchemeFace);
        }
        if (showsText(bar) != 0) {
            const std::string text = std::to_string(progressBarPercent(bar)) + " %";
            // Aligned to the right edge at 8 pixels a character, so the digits do not push the
            // text outward: "100 %" takes 40 of the 48 pixels reserved.
            const int textX = x + bar.width - 8 * static_cast<int>(text.size());
            drawText(textX, y + (h - FontHeight) / 2, text, active ? SchemeText : disabledTextColour());
        }
    }
    widgetEndDraw();
}

void describeProgressBar(const Widget* bar, AccessNode& node) {
    node.role = AccessRole::ProgressBar;
    node.hasValue = true;
    node.value = bar->value;
    node.minimum = minimum(*bar);
    node.maximum = maximum(*bar);
}

constexpr WidgetKind ProgressBarKind{
    .onDraw = drawProgressBar,
    .onDescribe = describeProgressBar,
};

}  // namespace

Widget* progressBarCreate(GuiRoot& root, int x, int y, int width, int min, int max, int value, int showText) {
    // Must come before the clamp, as std::clamp needs its lower bound not to exceed the upper. A
    // range of 10 to 5 becomes 10 to 10, shown as 100 %.
    max = std::max(max, min);
    Widget* bar = guiNewWidget(root, x, y, width, ProgressBarHeight);
    if (!bar) return nullptr;
    minimum(*bar) = min;
    maximum(*bar) = max;
    showsText(*bar) = showText != 0 ? 1 : 0;
    bar->value = std::clamp(value, min, max);
    widgetSetKind(*bar, ProgressBarKind);
    return guiFinishWidget(*bar);
}

Widget* progressBarCreate(GuiRoot& root, const PixelRect& cell, int min, int max, int value, int showText) {
    const PixelRect place = centredIn(cell, ProgressBarHeight);
    return progressBarCreate(root, place.x, place.y, place.width, min, max, value, showText);
}

void progressBarSetValue(Widget& bar, int value) {
    bar.value = std::clamp(value, minimum(bar), maximum(bar));
    widgetRedraw(bar);
}

int progressBarValue(const Widget& bar) { return bar.value; }
int progressBarMinimum(const Widget& bar) { return minimum(bar); }
int progressBarMaximum(const Widget& bar) { return maximum(bar); }

// Adding 0.5 before the cast rounds to the nearest percent, as the share of a clamped value is not
// negative. 999 of 1000 therefore already reads 100.
int progressBarPercent(const Widget& bar) { return static_cast<int>(fraction(bar) * 100.0 + 0.5); }

}  // namespace rgui
