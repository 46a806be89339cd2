#pragma once

#include <string>
#include <vector>

#include <rgui/gui/gui.hpp>
#include <rgui/gui/layout.hpp>

namespace rgui {

// A radio group: options of which exactly one is chosen, each a round
// button followed by its caption, one under the other (or side by side).
// The options are numbered from 0 in the order given.
//
// A completed click on an option (pressed and released over the same one)
// chooses it. The group is one stop of Tab, at the chosen option; there the
// arrow keys move to the next (Down, Right) or previous (Up, Left) option
// and choose it, wrapping round at the ends, and Space chooses the option
// that has the focus. Every choice that changed it is reported as the
// root's changedWidget, and as clickedWidget, in its frame. A label names
// the whole group (labelSetFor). Readers hear a radio group holding radio
// buttons, the chosen one checked.
//
// Each option is RadioButtonHeight high (with the 16-pixel font) and as wide
// as its caption plus 20 pixels; side by side, 16 pixels stand between
// options. The chosen number is clamped into the options.
//
// Returns nullptr when memory is short or there are no options. The group
// starts hidden; show it with widgetShow().
inline constexpr int RadioButtonHeight = 20;
Widget* radioGroupCreate(GuiRoot& root, int x, int y, int chosen, const std::vector<std::u8string>& options,
                         int sideBySide = 0);
// Captions in code page 437.
Widget* radioGroupCreate(GuiRoot& root, int x, int y, int chosen, const std::vector<std::string>& options,
                         int sideBySide = 0);
// The options side by side in a Grid cell, centred vertically in it at
// RadioButtonHeight.
Widget* radioGroupCreate(GuiRoot& root, const PixelRect& cell, int chosen, const std::vector<std::u8string>& options);

// The chosen option's number.
int radioGroupChosen(const Widget& group);
// Chooses the option (clamped into the options) and redraws. A program's
// own change: nothing is reported.
void radioGroupChoose(Widget& group, int option);
int radioGroupCount(const Widget& group);
// The option's caption in UTF-8; empty for a number outside the options.
std::u8string radioGroupCaption(const Widget& group, int option);

}  // namespace rgui
