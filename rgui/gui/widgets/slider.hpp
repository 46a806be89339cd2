#pragma once

#include <rgui/display/display.hpp>
#include <rgui/gui/gui.hpp>

namespace rgui {

// A slider: a thumb 11 pixels long on a groove, selecting a whole number from
// min to max. It is 22 pixels thick and `length` pixels long, horizontal, or
// vertical when `vertical` is nonzero. Dragging the thumb sets the value from
// its pixel position; a press on the groove beside the thumb moves the value
// by one toward the press. The slider is reported as the root's clickedWidget
// in the frame of every press and in every frame of a drag in which the value
// changed, never at the release. Tab gives it the keyboard focus; then Left
// and Right move the value by one toward min and max; Up moves it by one
// toward max on a horizontal slider and toward min on a vertical one, Down
// the other way; Page Up and Page Down by a tenth of the range (at least
// one) toward min and max, Home and End to min and max. A move that changed
// the value is reported as a click. Every move of the value by the user
// (mouse, keys, a reader) is also reported as the root's changedWidget in
// its frame; sliderSetValue and sliderSetThumb report nothing.
//
// max below min is raised to min, and the value is clamped into min..max. The
// length is at least 12, so the thumb can travel at least one pixel.
//
// Returns nullptr when memory is short. The slider starts hidden; show it with
// widgetShow().
Widget* sliderCreate(GuiRoot& root, int x, int y, int length, int min, int max, int value, int vertical);

// A horizontal slider as long as `cell` is wide, centred in its height: a
// slider in a row of a Grid (layout.hpp).
Widget* sliderCreate(GuiRoot& root, const PixelRect& cell, int min, int max, int value);
// A horizontal slider's height (a vertical one's width).
inline constexpr int SliderHeight = 22;

// The same with named fields:
//
//     sliderCreate(root, {.x = 8, .y = 96, .length = 220, .max = 10, .value = 5});
struct SliderOptions {
    int x = 0;
    int y = 0;
    int length = 100;
    int min = 0;
    int max = 100;
    int value = 0;
    int vertical = 0;
};
Widget* sliderCreate(GuiRoot& root, const SliderOptions& options);

// Clamps the value into min..max, stores it, moves the thumb to the place the
// value gives and redraws, also a hidden or disabled slider.
void sliderSetValue(Widget& slider, int value);
// Clamps the thumb offset (pixels from the slider's start to the thumb's
// first pixel) into 0..length - 11, stores it, derives the value from it and
// redraws, also a hidden or disabled slider.
void sliderSetThumb(Widget& slider, int offset);
// The current value, always within min..max.
int sliderGetValue(const Widget& slider);
// The thumb offset in pixels from the slider's start.
int sliderGetThumb(const Widget& slider);

}  // namespace rgui
