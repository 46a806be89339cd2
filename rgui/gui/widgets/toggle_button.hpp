#pragma once

#include <string_view>

#include <rgui/display/display.hpp>
#include <rgui/gui/gui.hpp>

namespace rgui {

// A toggle button: a button with two states, off (0) and on (nonzero). Each
// completed click (pressed and released over the button) flips the state and
// is reported as the root's clickedWidget and changedWidget in the frame
// of the release; the
// button has no pressed look of its own. It shows offCaption while off and
// onCaption in bold on a sunken face while on; an empty onCaption means the
// off caption in both states. Tab stops at it, and with the keyboard focus
// Space flips it as a click does.
//
// Read the state with widgetPressed() and set it with widgetSetPressed(),
// which redraws. Clicks store only 0 and 1; any other initial value is drawn
// as on and becomes 1 at the first click.
//
// Position and size in pixels. Returns nullptr when memory is short. The
// button starts hidden; show it with widgetShow().
Widget* toggleButtonCreate(GuiRoot& root, int x, int y, int width, int height, int value, std::string_view offCaption,
                           std::string_view onCaption);
// The captions in UTF-8, every character kept.
Widget* toggleButtonCreate(GuiRoot& root, int x, int y, int width, int height, int value,
                           std::u8string_view offCaption, std::u8string_view onCaption);

// The button filling a rectangle, such as a cell of a Grid (layout.hpp);
// ToggleButtonHeight is a good row height for it.
Widget* toggleButtonCreate(GuiRoot& root, const PixelRect& cell, int value, std::string_view offCaption,
                           std::string_view onCaption = {});
Widget* toggleButtonCreate(GuiRoot& root, const PixelRect& cell, int value, std::u8string_view offCaption,
                           std::u8string_view onCaption = {});
// The height a toggle button looks right at with the 16-pixel font.
inline constexpr int ToggleButtonHeight = 26;

// The same with named fields:
//
//     toggleButtonCreate(root, {.x = 8, .y = 186, .value = 1}, u8"Ton aus", u8"Ton an");
struct ToggleButtonOptions {
    int x = 0;
    int y = 0;
    int width = 100;
    int height = ToggleButtonHeight;
    int value = 0;
};
Widget* toggleButtonCreate(GuiRoot& root, const ToggleButtonOptions& options, std::string_view offCaption,
                           std::string_view onCaption = {});
Widget* toggleButtonCreate(GuiRoot& root, const ToggleButtonOptions& options, std::u8string_view offCaption,
                           std::u8string_view onCaption = {});

}  // namespace rgui
