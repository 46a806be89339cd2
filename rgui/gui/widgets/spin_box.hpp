#pragma once

#include <rgui/display/display.hpp>
#include <rgui/gui/gui.hpp>

namespace rgui {

// A spin box: a whole number between a minimum and a maximum in a text
// field, with a small up arrow above a small down arrow at its right end.
// A press on an arrow steps the number by `step` toward the maximum or the
// minimum (held, the arrow repeats as every arrow button does). Tab or a
// press gives it the keyboard focus; then Up and Down step by `step`, Page
// Up and Page Down by `pageStep`, Home and End go to the minimum and the
// maximum, and the other keys edit the number's text as in a text field.
// The typed text counts when Enter is pressed or the focus leaves: a whole
// number is clamped to the bounds and taken, anything else gives way to the
// number it had; Escape brings that number back at once.
//
// Every change of the number the user makes (a step, a typed number taken,
// a reader's value) is reported as the root's changedWidget in that frame;
// spinBoxSetValue reports nothing. The spin box is never clickedWidget.
//
// It is a composite: the widget in `root` owns a group whose child root
// holds the text field (slot 0), the up arrow (1) and the down arrow (2).
// The field shows `columns` cells (clamped to 1 ... 64); the whole box is
// columns * 8 + 17 by SpinBoxHeight pixels with the 16-pixel font (the
// font's height + 6). A max below min is raised to min, the value clamped
// into min ... max, a step or page step below 1 made 1. Readers hear a spin
// button with its value and bounds, named by the program or a label. It
// starts hidden. Returns nullptr when memory is short.
Widget* spinBoxCreate(GuiRoot& root, int x, int y, int columns, int min, int max, int value, int step);

// The same with named fields:
//
//     spinBoxCreate(root, {.x = 8, .y = 40, .max = 99, .value = 7});
struct SpinBoxOptions {
    int x = 0;
    int y = 0;
    int columns = 6;
    int min = 0;
    int max = 100;
    int value = 0;
    int step = 1;
    int pageStep = 10;
};
Widget* spinBoxCreate(GuiRoot& root, const SpinBoxOptions& options);
// The spin box filling a layout cell's width (as many cells as fit, at
// least one), centred in its height; Page Up and Page Down step ten steps.
Widget* spinBoxCreate(GuiRoot& root, const PixelRect& cell, int min, int max, int value, int step);

// The box's height with the 16-pixel font.
inline constexpr int SpinBoxHeight = 22;

// The number, always within min ... max.
int spinBoxGetValue(const Widget& spinBox);
// Clamps the number into min ... max, shows it (dropping any text typed
// and not yet taken) and redraws. Reports nothing.
void spinBoxSetValue(Widget& spinBox, int value);

}  // namespace rgui
