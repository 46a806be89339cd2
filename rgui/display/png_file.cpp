/*
 * Converts between Image's packed 32-bit pixels and PNG files through libpng's simplified API.
 * Both directions pass through one byte buffer holding the whole picture, rows from top to bottom
 * without padding. Failure is reported in the return value alone, without a reason.
 */
#include <rgui/display/png_file.hpp>

#include <png.h>

#include <vector>

namespace rgui {

bool writePng(const Image& image, const std::string& path, PngAlpha alpha) {
    if (image.width() <= 0 || image.height() <= 0) return false;
    png_image info{};
    info.version = PNG_IMAGE_VERSION;
    info.width = static_cast<png_uint_32>(image.width());
    info.height = static_cast<png_uint_32>(image.height());
    const bool withAlpha = alpha == PngAlpha::FromTransparentColour;
    info.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    std::vector<png_byte> rgb;
    rgb.reserve(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()) * (withAlpha ? 4 : 3));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            Colour c = image.pixel(x, y);
            // A see-through pixel is stored as transparent black.
            const bool clear = withAlpha && c == TransparentColour;
            // Zeroing the colour too makes all four bytes 0, so the marker colour does not end up
            // in the file.
            if (clear) c = 0;
            // The casts keep the low byte: 0xFF336699 gives 33, 66, 99 in hex, and its alpha byte
            // is dropped.
            rgb.push_back(static_cast<png_byte>(c >> 16));
            rgb.push_back(static_cast<png_byte>(c >> 8));
            rgb.push_back(static_cast<png_byte>(c));
            if (withAlpha) rgb.push_back(clear ? 0 : 0xFF);
        }
    }
    const int written = png_image_write_to_file(&info, path.c_str(), 0, rgb.data(), 0, nullptr);
    png_image_free(&info);
    return written != 0;
}

std::optional<Image> readPng(const std::string& path) {
    png_image info{};
    info.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&info, path.c_str())) return std::nullopt;
    // Set after the header is read, this makes libpng convert whatever the file holds to three
    // bytes a pixel. PNG_IMAGE_SIZE below depends on it.
    info.format = PNG_FORMAT_RGB;
    // Checked before the allocation: the largest accepted picture needs 8192 * 8192 * 3 =
    // 201326592 bytes, and both sides fit an int.
    if (info.width == 0 || info.height == 0 || info.width > 8192 || info.height > 8192) {
        png_image_free(&info);
        return std::nullopt;
    }
    // The buffer starts as zeros; with no background given, libpng composites see-through pixels
    // onto it, that is onto black.
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(info));
    if (!png_image_finish_read(&info, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&info);
        return std::nullopt;
    }
    Image image(static_cast<int>(info.width), static_cast<int>(info.height));
    std::size_t at = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x, at += 3)
            image.setPixel(x, y, 0xFF000000u | Colour{rgb[at]} << 16 | Colour{rgb[at + 1]} << 8 | rgb[at + 2]);
    }
    return image;
}

}  // namespace rgui
