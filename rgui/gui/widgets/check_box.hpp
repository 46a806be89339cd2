#pragma once

#include <string_view>

#include <rgui/display/display.hpp>
#include <rgui/gui/gui.hpp>

namespace rgui {

// A check box: a 12 x 12 box followed by a caption. Each completed click
// anywhere on it (box or caption, pressed and released over it) flips it
// between unchecked (0) and checked (nonzero) and is reported as the root's
// clickedWidget and changedWidget in the frame of the release; it has no
// pressed look. Tab
// stops at it, and with the keyboard focus Space flips it as a click does.
//
// Its size follows from the caption and FontHeight: 8 pixels per character
// plus 20 wide (16 with an empty caption), and FontHeight high, but 12 high
// with the 8-pixel font. (x, y) is its top-left corner in pixels.
//
// Read the value with widgetPressed() and set it with widgetSetPressed(),
// which redraws. Clicks store only 0 and 1; any other initial value is drawn
// checked and becomes 1 at the first click.
//
// Returns nullptr when memory is short. The check box starts hidden; show it
// with widgetShow().
Widget* checkBoxCreate(GuiRoot& root, int x, int y, int value, std::string_view caption);
// The caption in UTF-8, every character kept.
Widget* checkBoxCreate(GuiRoot& root, int x, int y, int value, std::u8string_view caption);
// The check box at the left edge of `cell`, centred in its height: a check
// box in a row of a Grid (layout.hpp). Its width follows the caption.
Widget* checkBoxCreate(GuiRoot& root, const PixelRect& cell, int value, std::string_view caption);
Widget* checkBoxCreate(GuiRoot& root, const PixelRect& cell, int value, std::u8string_view caption);
// A check box's height with the 16-pixel font.
inline constexpr int CheckBoxHeight = 16;

}  // namespace rgui
