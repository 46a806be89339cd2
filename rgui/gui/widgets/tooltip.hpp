#pragma once

#include <string>
#include <string_view>

#include <rgui/display/display.hpp>
#include <rgui/gui/gui.hpp>

namespace rgui {

// A tooltip: a short line of text a program attaches to any widget. It is
// shown in a framed box once the pointer has rested on the widget for
// TooltipDelaySeconds, and at once while the widget holds the keyboard focus
// with the focus mark shown (after Tab). It goes when the pointer leaves the
// widget, the focus moves on, a mouse button or the wheel is used, a menu
// opens or Escape is pressed; after a click or Escape it stays away until
// the pointer leaves the widget (the focus moves on).
//
// The box stands below the widget, or above it where that does not fit, at
// the pointer's x (the widget's left edge for the focus), moved left to fit
// the screen; it never covers the pointer. The screen under it is saved and
// put back when it goes. Readers get the text as the widget's description.
//
// Only while the pointer rests on a widget with a tooltip does the root read
// the clock; at rest, with a tooltip shown or none due, it reads nothing.
//
// The text is UTF-8 (every character kept) or code-page-437 bytes, cut to
// what fits in the screen's width; an empty text removes the tooltip.
void widgetSetTooltip(Widget& widget, std::u8string_view text);
void widgetSetTooltip(Widget& widget, std::string_view text);
// The widget's tooltip in UTF-8, empty for none.
const std::string& widgetTooltip(const Widget& widget);

// The widget whose tooltip the root shows now, or nullptr; and where.
Widget* tooltipShownFor(const GuiRoot& root);
PixelRect tooltipArea(const GuiRoot& root);
// Takes the shown tooltip away at once, putting the screen back: for a
// program about to draw on the screen under it by its own means.
void tooltipHide(GuiRoot& root);

// How long the pointer rests before the tooltip appears.
inline constexpr double TooltipDelaySeconds = 0.5;
// The box's height with the 16-pixel font: the text and a frame around it.
inline constexpr int TooltipHeight = 22;

}  // namespace rgui
