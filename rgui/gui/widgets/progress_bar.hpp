#pragma once

#include <rgui/gui/gui.hpp>
#include <rgui/gui/layout.hpp>

namespace rgui {

// A progress bar: how far something has come, as a value from min to max
// shown by a bar filling a sunken trough from the left, optionally followed
// by its percentage as text ("40 %"). It takes no input: no click, no key,
// never a tab stop. Readers hear a progress bar with its value and range.
//
// It is ProgressBarHeight high and `width` wide; with the text, the last
// ProgressBarTextWidth pixels hold it and the trough takes the rest. max
// below min is raised to min, and the value is clamped into min..max.
//
// Returns nullptr when memory is short. The bar starts hidden; show it with
// widgetShow().
inline constexpr int ProgressBarHeight = 20;
inline constexpr int ProgressBarTextWidth = 48;
Widget* progressBarCreate(GuiRoot& root, int x, int y, int width, int min, int max, int value, int showText);
// The same taking its place and width from a Grid cell, centred vertically
// in it at ProgressBarHeight.
Widget* progressBarCreate(GuiRoot& root, const PixelRect& cell, int min, int max, int value, int showText);

// Clamps the value into min..max, stores it and redraws. A program's own
// change: nothing is reported.
void progressBarSetValue(Widget& bar, int value);
int progressBarValue(const Widget& bar);
int progressBarMinimum(const Widget& bar);
int progressBarMaximum(const Widget& bar);
// The share of the range the value has reached, in whole percent, rounded
// half away from zero; 100 when min equals max.
int progressBarPercent(const Widget& bar);

}  // namespace rgui
