#pragma once

#include <rgui/display/display.hpp>
#include <rgui/gui/gui.hpp>

namespace rgui {

// A scroll bar: a track 15 pixels thick with a thumb whose length shows the
// visible part of a range. Its value moves over min ... max - page + 1, where
// page is the number of units visible at once (a list's visible rows); when
// everything is visible the value stays at min. A press on the track beside
// the thumb moves the value by one page, dragging the thumb sets the value
// from its pixel position; both report the bar as clicked, the release
// never does. Tab gives it the keyboard focus; then Left and Up move the
// value by one toward min, Right and Down by one toward the end, Page Up and
// Page Down by a page, Home and End to the ends, and a move that changed the
// value is reported as a click. Every move of the value by the user
// (mouse, keys, a reader) is also reported as the root's changedWidget in
// its frame; the setters report nothing.
//
// length is the size along the axis in pixels, clamped to 0 ... 65536; the
// track lies between a one-pixel frame at each end. vertical nonzero makes a
// 15 x length bar, zero a length x 15 bar. A max below min is raised to min,
// and the value is clamped into the range.
//
// Returns nullptr when memory is short. The bar starts hidden; show it with
// widgetShow().
Widget* scrollBarCreate(GuiRoot& root, int x, int y, int length, int min, int max, int value, int page, int vertical);
inline constexpr int ScrollBarThickness = 15;
// A horizontal bar as long as `cell` is wide, centred in its height: a bar
// in a row of a Grid (layout.hpp). ScrollBarHeight is its height.
Widget* scrollBarCreate(GuiRoot& root, const PixelRect& cell, int min, int max, int value, int page);
inline constexpr int ScrollBarHeight = ScrollBarThickness;

// The same with named fields:
//
//     scrollBarCreate(root, {.x = 400, .y = 96, .length = 200, .max = 50, .page = 10, .vertical = 1});
struct ScrollBarOptions {
    int x = 0;
    int y = 0;
    int length = 100;
    int min = 1;
    int max = 100;
    int value = 1;
    int page = 10;
    int vertical = 0;
};
Widget* scrollBarCreate(GuiRoot& root, const ScrollBarOptions& options);

// Clamps the value into min ... max - page + 1 (min where that is empty),
// moves the thumb to it and redraws the bar.
void scrollBarSetValue(Widget& bar, int value);
// The current value, always within min ... max - page + 1 (min where that is empty).
int scrollBarGetValue(const Widget& bar);
// scrollBarSetValue(bar, from + delta), the sum taken without overflow, and
// the value the bar settled on: how arrows beside a bar step it.
int scrollBarStep(Widget& bar, int from, int delta);
// A new range with the same page: a max below min is raised to min, the
// value is clamped into the new range, the thumb is resized and moved, and
// the bar is redrawn.
void scrollBarSetRange(Widget& bar, int min, int max);
// Puts the thumb's first pixel at `pixel` along the axis (1 is the first
// track pixel), clamped to the track, and takes the value from that place;
// redraws. The thumb stays at that pixel until the value is set again.
void scrollBarSetThumb(Widget& bar, int pixel);
// The thumb's first pixel along the axis (1 is the first track pixel) and its
// length in pixels (0 for a bar too short to hold one).
int scrollBarGetThumb(const Widget& bar);
int scrollBarGetThumbLength(const Widget& bar);
// The range as it stands after clamping: max is never below min.
int scrollBarGetMin(const Widget& bar);
int scrollBarGetMax(const Widget& bar);

}  // namespace rgui
