#include <rgui/gui/widgets/tooltip.hpp>

#include <algorithm>
#include <array>
#include <memory>
#include <new>

#include <rgui/display/text_encoding.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/internal/widget_text.hpp>

namespace rgui {

// What a root keeps of its tooltips between frames.
struct TooltipState {
    // The widget with a tooltip under the pointer in the latest frame.
    Widget* hovered = nullptr;
    // The clock when the pointer came to rest on it; negative while it has
    // not (or the rest is over: the tooltip is due).
    double restSince = -1;
    bool hoverDue = false;
    // A click or Escape sent the hovered widget's tooltip away; the focus
    // widget whose tooltip was sent away.
    bool hoverDismissed = false;
    Widget* focusDismissed = nullptr;
    // The tooltip on the screen: whose, where, the screen under it, and the
    // scheme it was drawn in.
    Widget* shownFor = nullptr;
    PixelRect area;
    std::unique_ptr<Image> under;
    unsigned drawnInScheme = 0;
};

namespace {

// The pointer's picture reaches this far right and down of its hot spot.
constexpr int PointerWidth = 12;
constexpr int PointerHeight = 20;
// Between the box and the widget or the pointer.
constexpr int Gap = 2;
// The text's inset from the box's edge.
constexpr int Inset = 4;

bool overlaps(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

int clampX(int x, int width) { return std::clamp(x, 0, std::max(ScreenWidth - width, 0)); }

// The box's size for the text, cut to the screen's width.
PixelRect boxFor(const std::string& text) {
    const int height = FontHeight + 2 * (Inset - 1);
    const int width = std::min(widget_text::cells(text), (ScreenWidth - 2 * Inset) / 8) * 8 + 2 * Inset;
    return {0, 0, width, height};
}

int clampY(long long y) { return static_cast<int>(std::clamp<long long>(y, -1, ScreenHeight)); }

// Below the widget, else above it, at `anchorX`; else below or above the
// pointer, else beside it: the first of these wholly on the screen that
// leaves the pointer uncovered.
PixelRect placeBox(const Widget& widget, PixelRect box, int anchorX, int pointerX, int pointerY) {
    // A pointer far off the screen is as good as one just beyond its edge,
    // and keeps the sums below within int.
    pointerX = std::clamp(pointerX, -ScreenWidth, 2 * ScreenWidth);
    pointerY = std::clamp(pointerY, -ScreenHeight, 2 * ScreenHeight);
    const PixelRect pointer{pointerX, pointerY, PointerWidth, PointerHeight};
    const int w = box.width, h = box.height;
    // Below a widget the pointer is on, clear of the pointer's picture too.
    const bool pointerOn = pointerX >= widget.x && pointerY >= widget.y &&
                           pointerX - static_cast<long long>(widget.x) < widget.width &&
                           pointerY - static_cast<long long>(widget.y) < widget.height;
    long long widgetBottom = static_cast<long long>(widget.y) + widget.height;
    if (pointerOn) widgetBottom = std::max<long long>(widgetBottom, static_cast<long long>(pointerY) + PointerHeight);
    const int besideY = std::clamp(pointerY, 0, std::max(ScreenHeight - h, 0));
    const std::array<PixelRect, 6> candidates{{
        {clampX(anchorX, w), clampY(widgetBottom + Gap), w, h},
        {clampX(anchorX, w), clampY(static_cast<long long>(widget.y) - Gap - h), w, h},
        {clampX(pointerX, w), clampY(static_cast<long long>(pointerY) + PointerHeight + Gap), w, h},
        {clampX(pointerX, w), clampY(static_cast<long long>(pointerY) - Gap - h), w, h},
        {clampX(pointerX + PointerWidth + Gap, w), besideY, w, h},
        {clampX(pointerX - Gap - w, w), besideY, w, h},
    }};
    for (const PixelRect& place : candidates)
        if (place.y >= 0 && place.y + place.height <= ScreenHeight && !overlaps(place, pointer)) return place;
    return candidates[4];
}

void drawBox(const PixelRect& area, const std::string& text) {
    fillRect(area.x, area.y, area.width, area.height, SchemeMenuFace);
    fillRect(area.x, area.y, area.width, 1, SchemeMenuText);
    fillRect(area.x, area.y + area.height - 1, area.width, 1, SchemeMenuText);
    fillRect(area.x, area.y, 1, area.height, SchemeMenuText);
    fillRect(area.x + area.width - 1, area.y, 1, area.height, SchemeMenuText);
    const std::string_view shown = widget_text::cutToCells(text, (area.width - 2 * Inset) / 8);
    drawText(area.x + Inset, area.y + Inset - 1, widget_text::drawable(shown), SchemeMenuText);
}

void hide(GuiRoot& root, TooltipState& state) {
    if (!state.shownFor) return;
    if (state.under) {
        lockScreen();
        blitImage(state.area.x, state.area.y, *state.under);
        unlockScreen();
        std::erase(root.savedScreens, state.under.get());
    }
    state.under.reset();
    state.shownFor = nullptr;
}

void show(GuiRoot& root, TooltipState& state, Widget& widget, int anchorX) {
    const PixelRect area = placeBox(widget, boxFor(widget.tooltip), anchorX, root.mouseX, root.mouseY);
    if (state.shownFor == &widget && state.area == area) return;
    hide(root, state);
    state.under = createImage(area.width, area.height);
    if (!state.under) return;
    captureImage(area.x, area.y, area.x + area.width - 1, area.y + area.height - 1, *state.under);
    root.savedScreens.push_back(state.under.get());
    lockScreen();
    drawBox(area, widget.tooltip);
    unlockScreen();
    state.shownFor = &widget;
    state.area = area;
    state.drawnInScheme = root.schemeDrawn;
}

bool isEscape(const GuiRoot& root) { return root.keyExtended == 0 && root.keyCode == KeyEscape; }

bool mouseUsed(const GuiRoot& root) {
    return root.buttonLeft != ButtonUp || root.buttonMiddle != ButtonUp || root.buttonRight != ButtonUp ||
           root.wheelX != 0 || root.wheelY != 0;
}

// Before the widgets see the frame's input: anything that may draw where the
// box stands takes it away first (it comes back after, where still due), so
// that the screen put back is never older than what is drawn on it.
void beforeWidgets(GuiRoot& root, TooltipState& state) {
    if (mouseUsed(root) || isEscape(root)) {
        state.hoverDismissed = state.hovered != nullptr;
        if (root.focusWidget) state.focusDismissed = root.focusWidget;
    }
    const bool mayDraw = mouseUsed(root) || root.keyCode != -1 || root.openMenu || root.menuKeyboard != 0 ||
                         state.drawnInScheme != root.schemeDrawn;
    if (mayDraw) hide(root, state);
}

// After the widgets and readers have acted: follows the pointer's rest and
// the focus, and shows the tooltip that is due.
void afterWidgets(GuiRoot& root, TooltipState& state) {
    Widget* under = widgetAt(root);
    if (under && under->tooltip.empty()) under = nullptr;
    if (under != state.hovered) {
        state.hovered = under;
        state.hoverDismissed = false;
        state.hoverDue = false;
        state.restSince = under ? timerSeconds() : -1;
    } else if (under && !state.hoverDue) {
        const bool moved = root.mouseX != root.prevMouseX || root.mouseY != root.prevMouseY;
        const double now = timerSeconds();
        if (moved)
            state.restSince = now;
        else if (now - state.restSince >= TooltipDelaySeconds)
            state.hoverDue = true;
    }
    if (state.focusDismissed && state.focusDismissed != root.focusWidget) state.focusDismissed = nullptr;
    if (root.openMenu) {
        hide(root, state);
        return;
    }
    Widget* focus = root.focusWidget;
    const bool focusDue = focus && root.focusShown != 0 && focus->state == WidgetActive && !focus->tooltip.empty() &&
                          state.focusDismissed != focus;
    if (state.hovered && state.hoverDue && !state.hoverDismissed) {
        const int anchorX = state.shownFor == state.hovered ? state.area.x : root.mouseX;
        show(root, state, *state.hovered, anchorX);
    } else if (focusDue) {
        show(root, state, *focus, focus->x);
    } else {
        hide(root, state);
    }
}

void dispatchTooltips(GuiRoot* root, int before) {
    if (!root || !root->tooltipState) return;
    if (before != 0)
        beforeWidgets(*root, *root->tooltipState);
    else
        afterWidgets(*root, *root->tooltipState);
}

void freeState(TooltipState* state) { delete state; }

// The root's tooltip part, made when its first widget gets a tooltip.
void install(GuiRoot& root) {
    if (root.tooltipState) return;
    root.tooltipState = {new (std::nothrow) TooltipState(), freeState};
    if (root.tooltipState) root.tooltipDispatch = dispatchTooltips;
}

}  // namespace

void widgetSetTooltip(Widget& widget, std::u8string_view text) {
    widget.tooltip = widget_text::fromUtf8(text);
    if (widget.root && !widget.tooltip.empty()) install(*widget.root);
    if (widget.root && widget.root->tooltipState && widget.root->tooltipState->shownFor == &widget)
        hide(*widget.root, *widget.root->tooltipState);
}

void widgetSetTooltip(Widget& widget, std::string_view text) {
    widgetSetTooltip(widget, widget_text::drawable(widget_text::fromBytes(text)));
}

const std::string& widgetTooltip(const Widget& widget) { return widget.tooltip; }

Widget* tooltipShownFor(const GuiRoot& root) { return root.tooltipState ? root.tooltipState->shownFor : nullptr; }

PixelRect tooltipArea(const GuiRoot& root) {
    return root.tooltipState && root.tooltipState->shownFor ? root.tooltipState->area : PixelRect{};
}

void tooltipHide(GuiRoot& root) {
    if (root.tooltipState) hide(root, *root.tooltipState);
}

}  // namespace rgui
