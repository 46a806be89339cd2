#pragma once

#include <string_view>

#include <rgui/display/display.hpp>
#include <rgui/gui/gui.hpp>

namespace rgui {

// A push button: a bevelled rectangle with a centred caption, drawn sunken
// while the left mouse button is held on it, and reported as the root's
// clickedWidget in the frame the button is released over it. Tab gives it
// the keyboard focus (drawn with the focus mark once the keyboard moved it);
// Space then presses it, reported as a click in that frame. It keeps no
// value.
//
// Returns nullptr when memory is short. The button starts hidden; show it
// with widgetShow().
Widget* buttonCreate(GuiRoot& root, int x, int y, int width, int height, std::string_view caption);
// The caption in UTF-8, every character kept.
Widget* buttonCreate(GuiRoot& root, int x, int y, int width, int height, std::u8string_view caption);
// The button filling a rectangle, such as a cell of a Grid (layout.hpp).
// PushButtonHeight is a good row height for it.
Widget* buttonCreate(GuiRoot& root, const PixelRect& area, std::string_view caption);
Widget* buttonCreate(GuiRoot& root, const PixelRect& area, std::u8string_view caption);

// The height a push button looks right at with the 16-pixel font.
inline constexpr int PushButtonHeight = 26;

}  // namespace rgui
