#pragma once

#include <optional>
#include <string>

#include <rgui/display/image.hpp>

namespace rgui {

// What a written PNG keeps of transparency.
enum class PngAlpha {
    Opaque,                 // 8-bit RGB: the alpha byte takes no part in the picture
    FromTransparentColour,  // 8-bit RGBA: TransparentColour pixels are see-through, all others opaque
};

// Writes the image as an 8-bit PNG. Returns false when the file cannot be written.
bool writePng(const Image& image, const std::string& path, PngAlpha alpha = PngAlpha::Opaque);

// Reads an 8-bit RGB or RGBA PNG; pixels come back with alpha 0xFF.
// nullopt when the file is missing or not such a PNG.
std::optional<Image> readPng(const std::string& path);

}  // namespace rgui
