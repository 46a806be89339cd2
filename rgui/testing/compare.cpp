/*
 * Reads text back from the screen by comparing pixels with font glyphs, and checks the screen
 * against a stored PNG picture. Both text readers reduce a cell to the bits drawn in one colour
 * and look for a glyph with exactly those bits; the UTF-8 reader tries the code-page reader first
 * and then a table of the wide font. The picture check copies a rectangle of the screen, then
 * either stores the copy as the reference or compares it pixel by pixel and writes two pictures on
 * a difference. Between calls only the glyph table and the reference folder are kept.
 */
#include <rgui/testing.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <climits>
#include <optional>
#include <string>
#include <unordered_map>

#include <rgui/display/font.hpp>
#include <rgui/display/png_file.hpp>
#include <rgui/display/text_encoding.hpp>

namespace rgui::testing {

namespace {

// The screen's pixel at a place that may lie beyond the range of int, where
// no screen reaches.
Colour pixelAt(std::int64_t x, std::int64_t y) {
    constexpr std::int64_t Lowest = std::numeric_limits<int>::min(), Highest = std::numeric_limits<int>::max();
    // Must come before the casts below: a narrowed coordinate could wrap round to a place on the
    // screen and read an unrelated pixel.
    if (x < Lowest || x > Highest || y < Lowest || y > Highest) return TransparentColour;
    return readPixel(static_cast<int>(x), static_cast<int>(y));
}

}  // namespace

std::string textAt(int x, int y, int length, Colour colour) {
    std::string text;
    for (int cell = 0; cell < length; ++cell) {
        // One byte per row with the leftmost pixel in the top bit, so a pixel in column 2 sets
        // 0x20. Pixels of other colours count as background, so a cell without the wanted colour
        // reads as the first code whose glyph is blank, not as '?'.
        GlyphRows seen{};
        for (int row = 0; row < GlyphHeight; ++row)
            for (int column = 0; column < GlyphWidth; ++column)
                if (pixelAt(std::int64_t{x} + std::int64_t{GlyphWidth} * cell + column, std::int64_t{y} + row) == colour)
                    seen[static_cast<std::size_t>(row)] |= static_cast<std::uint8_t>(0x80u >> column);
        char found = '?';
        // Ascending order with a break at the first match is what gives the lowest code among
        // equal glyphs. Codes below 32 are not tried.
        for (int code = 32; code < 256; ++code) {
            if (glyphRows(static_cast<std::uint8_t>(code)) == seen) {
                found = static_cast<char>(code);
                break;
            }
        }
        text.push_back(found);
    }
    return text;
}

namespace {

// The bits of `cells` cells at (x, y) drawn in the colour, row by row, each
// row's bytes left to right: a glyph's bitmap as the font keeps it.
std::string cellBits(int x, int y, int cells, Colour colour) {
    // Each row takes `cells` bytes. With 8-pixel cells and cells = 2, the pixel in row 3, column
    // 10 sets bit 0x20 of byte 3 * 2 + 1 = 7. The layout must stay the same as that of the keys in
    // glyphsByBits(), or no lookup matches.
    std::string bits(static_cast<std::size_t>(GlyphHeight * cells), '\0');
    for (int row = 0; row < GlyphHeight; ++row)
        for (int column = 0; column < GlyphWidth * cells; ++column)
            if (pixelAt(std::int64_t{x} + column, std::int64_t{y} + row) == colour)
                bits[static_cast<std::size_t>(row * cells + column / GlyphWidth)] |=
                    static_cast<char>(0x80u >> (column % GlyphWidth));
    return bits;
}

// Every glyph of the wide font by its bitmap, with the lowest code point of
// those that look alike; the glyphs narrower than their cells padded blank.
const std::unordered_map<std::string, char32_t>& glyphsByBits() {
    // Built once, at the first call, because it walks the whole range up to U+FFFF; later calls
    // return the same table.
    static const std::unordered_map<std::string, char32_t> glyphs = [] {
        std::unordered_map<std::string, char32_t> found;
        for (char32_t character = 0x20; character <= 0xFFFF; ++character) {
            if (!fontHasGlyph(character)) continue;
            const Glyph glyph = glyphOf(character);
            const int bytes = glyph.bitmapWidth / GlyphWidth;
            // The key's length depends on the glyph's cell count, so a one-cell bitmap can never
            // match a two-cell glyph.
            std::string bits(static_cast<std::size_t>(GlyphHeight * glyph.cells), '\0');
            for (int row = 0; row < GlyphHeight; ++row)
                for (int b = 0; b < bytes; ++b)
                    bits[static_cast<std::size_t>(row * glyph.cells + b)] = static_cast<char>(glyph.bitmap[row * bytes + b]);
            // emplace() leaves an existing entry alone, so with ascending code points the lowest
            // one keeps the bitmap.
            found.emplace(std::move(bits), character);
        }
        return found;
    }();
    return glyphs;
}

}  // namespace

std::string textAtUtf8(int x, int y, int cells, Colour colour) {
    std::string text;
    for (int cell = 0; cell < cells;) {
        const std::int64_t cellX = std::int64_t{x} + std::int64_t{GlyphWidth} * cell;
        const int left = static_cast<int>(std::clamp<std::int64_t>(cellX, INT_MIN, INT_MAX));
        // The code page's glyphs first, as textAt reads them, then the
        // wide font's: two cells, then one.
        const char byte = textAt(left, y, 1, colour)[0];
        // A '?' from textAt() means either a real question mark or no match; comparing the cell
        // with the glyph of '?' tells them apart.
        if (byte != '?' || cellBits(left, y, 1, colour) == std::string(glyphRows('?').begin(), glyphRows('?').end())) {
            text += codePage437ToUtf8(std::string_view(&byte, 1));
            ++cell;
            continue;
        }
        const auto& glyphs = glyphsByBits();
        std::unordered_map<std::string, char32_t>::const_iterator found = glyphs.end();
        int width = 1;
        // Two cells are tried before one, so that a wide glyph is not taken for a narrow one
        // resembling its left half. The last cell has no right neighbour within the text and is
        // tried only alone.
        if (cell + 1 < cells) {
            found = glyphs.find(cellBits(left, y, 2, colour));
            width = 2;
        }
        if (found == glyphs.end()) {
            found = glyphs.find(cellBits(left, y, 1, colour));
            width = 1;
        }
        if (found == glyphs.end()) {
            text += '?';
        } else {
            const char32_t c = found->second;
            std::string utf8;
            // Three bytes are enough, as the table ends at U+FFFF. U+20AC, for example, becomes E2
            // 82 AC.
            if (c < 0x80) utf8 += static_cast<char>(c);
            else if (c < 0x800) utf8 += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
            else
                utf8 += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                         static_cast<char>(0x80 | (c & 0x3F))};
            text += utf8;
        }
        cell += width;
    }
    return text;
}

namespace {

// Returns a reference to the one stored path, which setReferenceDirectory() assigns through.
// compareScreen() does not consult it and uses its path as given.
std::filesystem::path& referenceFolder() {
    static std::filesystem::path folder = "reference";
    return folder;
}

std::string hexColour(Colour colour) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(colour));
    return text;
}

// Messages are built by appending: GCC 12 misreads some string
// concatenations at -O3 as overlapping copies.
std::string quoted(const std::filesystem::path& path) {
    std::string text(1, '"');
    text += path.string();
    text += '"';
    return text;
}

// Appends the parts from left to right. Numbers must go through std::to_string() first: an int
// passed directly would be appended as a single character.
template <typename... Parts>
std::string joined(const Parts&... parts) {
    std::string text;
    (text += ... += parts);
    return text;
}

// The path beside the reference with `suffix` in place of ".png".
std::filesystem::path besideReference(const std::filesystem::path& reference, const char* suffix) {
    // Only the last extension is replaced, and += adds no separator: "shots/typed.png" gives
    // "shots/typed.actual.png".
    std::filesystem::path path = reference;
    path.replace_extension();
    path += suffix;
    return path;
}

// The rectangle must already be known to lie on the screen; compareScreen() checks that before
// calling.
Image screenPart(PixelRect area) {
    const Image& screen = screenImage();
    Image part(std::max(area.width, 0), std::max(area.height, 0), 0xFF000000u);
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
            part.setPixel(x, y, screen.pixel(area.x + x, area.y + y));
    return part;
}

}  // namespace

void setReferenceDirectory(std::filesystem::path directory) { referenceFolder() = std::move(directory); }

const std::filesystem::path& referenceDirectory() { return referenceFolder(); }

Comparison compareScreen(const std::filesystem::path& reference) {
    const Image& screen = screenImage();
    return compareScreen(reference, PixelRect{0, 0, screen.width(), screen.height()});
}

Comparison compareScreen(const std::filesystem::path& reference, PixelRect area) {
    const Image& screen = screenImage();
    if (area.x < 0 || area.y < 0 || area.width <= 0 || area.height <= 0 || area.x + area.width > screen.width() ||
        area.y + area.height > screen.height()) {
        return {false, joined("the rectangle (", std::to_string(area.x), ", ", std::to_string(area.y), ", ",
                              std::to_string(area.width), " x ", std::to_string(area.height),
                              ") does not lie on the screen")};
    }
    const Image actual = screenPart(area);

    // Only the exact value "1" switches to writing. Nothing is compared then, and a successful
    // write counts as a match.
    if (const char* update = std::getenv("RGUI_UPDATE_REFERENCES"); update && std::string(update) == "1") {
        // A folder that cannot be created needs no report of its own, since writing the picture
        // then fails and is reported.
        std::error_code ignored;
        if (reference.has_parent_path()) std::filesystem::create_directories(reference.parent_path(), ignored);
        if (!writePng(actual, reference.string())) return {false, joined("cannot write ", quoted(reference))};
        return {true, joined("wrote ", quoted(reference))};
    }
    const std::optional<Image> expected = readPng(reference.string());
    if (!expected) {
        return {false, joined("no reference picture ", quoted(reference),
                              ": to create it, run this test once with RGUI_UPDATE_REFERENCES=1 in the environment, "
                              "look at the picture it writes, and keep it with the tests")};
    }

    constexpr Colour Rgb = 0x00FFFFFF;
    const bool sameSize = expected->width() == actual.width() && expected->height() == actual.height();
    Image difference(actual.width(), actual.height(), 0xFF000000u);
    long differing = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            // sameSize is tested first, so the reference is never read at a place it may not have;
            // with different sizes every pixel counts as differing.
            if (sameSize && (actual.pixel(x, y) & Rgb) == (expected->pixel(x, y) & Rgb)) {
                // Unchanged pixels show dimmed, so the differences stand out.
                const Colour c = actual.pixel(x, y);
                // Quarters each channel; the mask drops the bits shifted in from the channel
                // above. White 0xFFFFFF becomes 0x3F3F3F.
                difference.setPixel(x, y, 0xFF000000u | ((c >> 2) & 0x003F3F3Fu));
                continue;
            }
            if (differing++ == 0) {
                firstX = x;
                firstY = y;
            }
            difference.setPixel(x, y, 0xFFFF0000u);
        }
    }
    // The area holds at least one pixel, so a reference of another size cannot end up here as a
    // match.
    if (differing == 0) return {true, {}};

    // Beside the reference, where a reviewer looks first.
    const std::filesystem::path actualPath = besideReference(reference, ".actual.png");
    const std::filesystem::path diffPath = besideReference(reference, ".diff.png");
    writePng(actual, actualPath.string());
    writePng(difference, diffPath.string());
    std::string message = joined("screen differs from ", quoted(reference));
    if (!sameSize) {
        message += joined(": the reference is ", std::to_string(expected->width()), " x ",
                          std::to_string(expected->height()), " pixels, the screen ", std::to_string(actual.width()),
                          " x ", std::to_string(actual.height()));
    } else {
        // The first difference is the leftmost in the topmost differing row. Adding the area's
        // corner turns it into a screen position: (3, 5) in an area at (40, 16) is reported as
        // (43, 21).
        message += joined(" in ", std::to_string(differing), " pixels, first at (", std::to_string(area.x + firstX),
                          ", ", std::to_string(area.y + firstY), "): expected ",
                          hexColour(expected->pixel(firstX, firstY) & Rgb), ", got ",
                          hexColour(actual.pixel(firstX, firstY) & Rgb));
    }
    message += joined("; see ", quoted(actualPath), " and ", quoted(diffPath));
    return {false, message};
}

}  // namespace rgui::testing
