// make_icons: draws the desktop icons of numberguess and rgui-gallery with the
// toolkit's own primitives on the headless display and writes them as
// <out-dir>/<program>-<size>.png at 64, 128 and 256 pixels (the larger ones
// are the 64-pixel picture enlarged pixel for pixel), with an alpha channel:
// the rounded corners are see-through.
//
//   make_icons desktop/icons
//
// The icons in desktop/icons/ are this program's output; a test checks that
// they are up to date.

#include <cstdio>
#include <string>

#include <rgui/display/backends/headless_backend.hpp>
#include <rgui/display/display.hpp>
#include <rgui/display/font.hpp>
#include <rgui/display/png_file.hpp>
#include <rgui/gui/look.hpp>

namespace {

constexpr int IconSize = 64;

// Text in the built-in font enlarged `scale` times, foreground pixels only.
void drawLargeText(int x, int y, const std::string& text, int scale, rgui::Colour colour) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const rgui::GlyphRows& rows = rgui::glyphRows(static_cast<std::uint8_t>(text[i]));
        const int left = x + static_cast<int>(i) * rgui::GlyphWidth * scale;
        for (int row = 0; row < rgui::GlyphHeight; ++row)
            for (int column = 0; column < rgui::GlyphWidth; ++column)
                if (rows[row] & (0x80 >> column))
                    rgui::fillRect(left + column * scale, y + row * scale, scale, scale, colour);
    }
}

// A big question mark over a sunken field holding a guess.
void drawNumberguessIcon() {
    rgui::fillRect(0, 0, IconSize, IconSize, rgui::SchemeFace);
    rgui::drawRaisedBevel(0, 0, IconSize, IconSize, rgui::SchemeFace);
    rgui::drawGradientBar(3, 3, IconSize - 6, 34, rgui::SchemeAccent);
    drawLargeText(24, 4, "?", 2, 0xFF000000);
    rgui::drawBevel(6, 41, IconSize - 12, 18, 0xFFFFFFFF, 1);
    rgui::fillRect(7, 42, IconSize - 14, 16, 0xFFFFFFFF);
    rgui::drawText(24, 42, "57", 0xFF000000);
}

// A small window with a button, a check box, an option and a text field.
void drawGalleryIcon() {
    rgui::fillRect(0, 0, IconSize, IconSize, rgui::SchemeFace);
    rgui::drawRaisedBevel(0, 0, IconSize, IconSize, rgui::SchemeFace);
    rgui::drawGradientBar(3, 3, IconSize - 6, 10, rgui::SchemeAccent);
    rgui::drawButtonFace(6, 17, 52, 20, rgui::SchemeFace, 0);
    rgui::drawText(24, 19, "OK", rgui::SchemeButtonText);
    rgui::drawBevel(6, 41, 14, 14, 0xFFFFFFFF, 1);
    rgui::fillRect(7, 42, 12, 12, 0xFFFFFFFF);
    rgui::drawCheckMark(9, 45, 0xFF000000);
    rgui::drawShadedBall(26, 42, rgui::SchemeAccent);
    rgui::drawArrow(44, 44, 10, rgui::ArrowDown, 0xFF000000);
}

// The corners cut round, see-through on the desktop behind the icon.
void cutCorners(rgui::Image& picture) {
    constexpr int Cut[] = {3, 2, 1};  // see-through pixels in the corner rows, from the edge inwards
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < Cut[row]; ++column) {
            for (const int y : {row, IconSize - 1 - row})
                for (const int x : {column, IconSize - 1 - column}) picture.setPixel(x, y, rgui::TransparentColour);
        }
    }
}

bool writeIcon(const std::string& directory, const std::string& program) {
    rgui::Image picture(IconSize, IconSize);
    rgui::captureImage(0, 0, IconSize - 1, IconSize - 1, picture);
    cutCorners(picture);
    for (const int scale : {1, 2, 4}) {
        rgui::Image icon(IconSize * scale, IconSize * scale);
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                icon.setPixel(x, y, picture.pixel(x / scale, y / scale));
        const std::string path = directory + "/" + program + "-" + std::to_string(IconSize * scale) + ".png";
        if (!rgui::writePng(icon, path, rgui::PngAlpha::FromTransparentColour)) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons <output directory>\n");
        return 2;
    }
    rgui::useHeadlessBackend();
    if (!rgui::openScreen()) return 1;
    rgui::guiApplyScheme();
    drawNumberguessIcon();
    bool written = writeIcon(argv[1], "numberguess");
    rgui::clearScreen();
    drawGalleryIcon();
    written = writeIcon(argv[1], "rgui-gallery") && written;
    rgui::closeScreen();
    return written ? 0 : 1;
}
