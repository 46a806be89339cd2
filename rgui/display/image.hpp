#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <rgui/display/colour.hpp>

namespace rgui {

// A block of 32-bit pixels: the screen's framebuffer and every off-screen
// image. Reads and writes outside the block are ignored, so no caller can
// touch memory it does not own, whatever the coordinates.
class Image {
public:
    // Every pixel `fill`. A negative size counts as 0; use createImage() for
    // sizes that come from outside the program.
    Image(int width, int height, Colour fill = TransparentColour);

    // The size in pixels; pixel (x, y) exists for 0 <= x < width, 0 <= y < height.
    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Outside the image: pixel() answers TransparentColour, setPixel() does nothing.
    Colour pixel(int x, int y) const { return contains(x, y) ? pixels_[index(x, y)] : TransparentColour; }
    void setPixel(int x, int y, Colour colour) {
        if (contains(x, y)) pixels_[index(x, y)] = colour;
    }

    // Row-major, width() pixels per row, no padding.
    const Colour* data() const { return pixels_.data(); }
    Colour* data() { return pixels_.data(); }
    const Colour* row(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }
    Colour* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }

    // Sets every pixel to `colour`.
    void fill(Colour colour);
    // Same size and the same pixels, alpha bytes included.
    bool operator==(const Image& other) const = default;

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    int width_;
    int height_;
    std::vector<Colour> pixels_;
};

// The largest image createImage() agrees to make: far more than any widget
// needs, small enough that an absurd size fails cleanly instead of exhausting
// memory.
inline constexpr long long MaxImagePixels = 16LL * 1024 * 1024;

// An image filled with TransparentColour, or nullptr when the size is not
// positive, is absurd, or memory is short.
std::unique_ptr<Image> createImage(int width, int height);

}  // namespace rgui
