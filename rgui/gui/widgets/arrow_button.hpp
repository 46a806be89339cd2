#pragma once

#include <rgui/display/display.hpp>
#include <rgui/gui/gui.hpp>

namespace rgui {

// An arrow button: a small button with a triangle pointing ArrowLeft,
// ArrowRight, ArrowUp or ArrowDown (look.hpp). It reports a click in the frame
// it is pressed and, while it stays held with the pointer over it, repeats
// that click: once 0.8 s after the first held frame, then every 0.05 s, at
// most once per frame. The release never reports a click. Tab stops at it,
// and with the keyboard focus Space is one step (held, it repeats at the
// keyboard's own rate). Lists use it to step by one line.
//
// The normal size is 16 x 15 pixels (15 x 16 pointing up or down). Any other
// direction gives a 0 x 0 button that is never hit and draws no triangle.
//
// Returns nullptr when memory is short. The button starts hidden; show it
// with widgetShow().
Widget* arrowButtonCreate(GuiRoot& root, int x, int y, int direction);
// The normal button's size along the way it points, and across it: the
// height of one pointing left or right.
inline constexpr int ArrowButtonLength = 16;
inline constexpr int ArrowButtonHeight = 15;
// The normal button at the left edge of `cell`, centred in its height: an
// arrow in a row of a Grid (layout.hpp).
Widget* arrowButtonCreate(GuiRoot& root, const PixelRect& cell, int direction);

// The same button in the small size: 10 x 9 pixels (9 x 10 up or down).
Widget* smallArrowButtonCreate(GuiRoot& root, int x, int y, int direction);

}  // namespace rgui
