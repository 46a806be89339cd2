/*
 * Builds blocks of pixels; createImage() refuses with nullptr the sizes that the constructor would
 * clamp to 0.
 */
#include <rgui/display/image.hpp>

#include <algorithm>
#include <new>

namespace rgui {

Image::Image(int width, int height, Colour fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

void Image::fill(Colour colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

std::unique_ptr<Image> createImage(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    // Widened before multiplying: 65536 * 65536 would overflow an int, but here gives 4294967296
    // and is refused.
    if (static_cast<long long>(width) * height > MaxImagePixels) return nullptr;
    try {
        return std::make_unique<Image>(width, height);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace rgui
