#pragma once

// Drawing pixels into an image (drawing.cpp): each function clips to the
// image and returns the area it touched, nothing when it touched none. The
// display service draws its screen with them; nothing else uses this header.
// Not installed, and hidden from the shared library's interface.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include <rgui/display/colour.hpp>
#include <rgui/display/image.hpp>

namespace rgui::drawing {

// An inclusive rectangle of pixels, already clipped to its target.
struct Area {
    int left;
    int top;
    int right;
    int bottom;
};

// The part of the inclusive rectangle that lies on the target.
[[gnu::visibility("hidden")]] std::optional<Area> clipped(const Image& target, int x1, int y1, int x2, int y2);

// Orders a pair so that first <= second.
inline void order(int& first, int& second) {
    if (first > second) std::swap(first, second);
}

// `count` pixels in a row set to the colour.
[[gnu::visibility("hidden")]] void fillPixels(Colour* pixels, std::size_t count, Colour colour);

[[gnu::visibility("hidden")]] std::optional<Area> fillOn(Image& target, int x1, int y1, int x2, int y2,
                                                         Colour colour);
[[gnu::visibility("hidden")]] std::optional<Area> lineOn(Image& target, int x1, int y1, int x2, int y2,
                                                         Colour colour);
// The four sides, each as the area it touched (a box's inside is left alone).
[[gnu::visibility("hidden")]] std::array<std::optional<Area>, 4> boxOn(Image& target, int x1, int y1, int x2,
                                                                       int y2, Colour colour);
// Code-page-437 text with its top-left corner at (x, y), rounded to pixels.
[[gnu::visibility("hidden")]] std::optional<Area> textOn(Image& target, double x, double y, std::string_view text,
                                                         Colour colour);
// The same with UTF-8 text: every character with its own glyph, in one or
// two cells (font.hpp).
[[gnu::visibility("hidden")]] std::optional<Area> utf8TextOn(Image& target, double x, double y,
                                                             std::string_view text, Colour colour);

}  // namespace rgui::drawing
