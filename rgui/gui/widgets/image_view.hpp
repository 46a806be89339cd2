#pragma once

#include <string>
#include <string_view>

#include <rgui/display/display.hpp>
#include <rgui/display/image.hpp>
#include <rgui/gui/gui.hpp>

namespace rgui {

// An image view: shows a picture, an off-screen Image or a PNG file (8-bit
// RGB or RGBA), at its own size with its top-left corner at the widget's,
// cut where it reaches past the widget. Pixels of TransparentColour show the
// screen under the widget. It takes no input and has no look of its own
// while disabled. A file that is missing or is no such PNG shows a
// placeholder instead, a framed box with a cross filling the widget, and
// never fails otherwise (in the page, which reads no files, every file is
// missing).
//
// Readers hear an image named `name` (UTF-8): name every picture that
// says something.
//
// Returns nullptr when memory is short. The view starts hidden; show it with
// widgetShow().
//
// The picture's own size at (x, y):
Widget* imageViewCreate(GuiRoot& root, int x, int y, const Image& picture, std::u8string_view name);
// Filling `area` (a cell of a Grid, layout.hpp), the picture cut to it:
Widget* imageViewCreate(GuiRoot& root, const PixelRect& area, const Image& picture, std::u8string_view name);
// The PNG file's picture, or the placeholder, filling `area`:
Widget* imageViewCreateFromFile(GuiRoot& root, const PixelRect& area, const std::string& pngPath,
                                std::u8string_view name);

// Shows another picture in the same rectangle and redraws.
void imageViewSetImage(Widget& view, const Image& picture);
// Whether the view shows a picture (false: the placeholder).
bool imageViewHasPicture(const Widget& view);

}  // namespace rgui
