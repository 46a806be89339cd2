#pragma once

#include <optional>
#include <string>

#include <rgui/display/image.hpp>

namespace rgui {

// Writes the image as an 8-bit RGB PNG (the alpha byte takes no part in the
// picture, so it is not stored). Returns false when the file cannot be written.
bool writePng(const Image& image, const std::string& path);

// Reads an 8-bit RGB or RGBA PNG; pixels come back with alpha 0xFF.
// nullopt when the file is missing or not such a PNG.
std::optional<Image> readPng(const std::string& path);

}  // namespace rgui
