// Drawing pixels into an image: filled spans, lines, box outlines and bitmap
// text, clipped to the image, each reporting the area it touched. The
// display service draws on the screen with these and tells its presenter
// what changed (display.cpp); the functions that draw on an image of the
// program's own are here too.

#include <rgui/display/internal/drawing.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <rgui/display/display.hpp>
#include <rgui/display/font.hpp>
#include <rgui/display/internal/utf8.hpp>

namespace rgui::drawing {
namespace {

// Visits the pixels of the line from (x1, y1) to (x2, y2), both ends
// included, but only the stretch of its long axis that lies within
// [0, extent) of the target, so absurd coordinates cost no more than a line
// across the target. The short-axis coordinate of step t is rounded from the
// exact line, halves upwards, in 64-bit arithmetic.
template <typename PlotFn>
void walkLine(int x1, int y1, int x2, int y2, int targetWidth, int targetHeight, PlotFn plot) {
    const std::int64_t dx = std::int64_t{x2} - x1;
    const std::int64_t dy = std::int64_t{y2} - y1;
    const bool alongX = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t majorStart = alongX ? x1 : y1;
    const std::int64_t majorDelta = alongX ? dx : dy;
    const std::int64_t minorStart = alongX ? y1 : x1;
    const std::int64_t minorDelta = alongX ? dy : dx;
    const std::int64_t extent = alongX ? targetWidth : targetHeight;
    const std::int64_t length = std::llabs(majorDelta);
    const std::int64_t direction = majorDelta < 0 ? -1 : 1;

    // Steps t whose long-axis coordinate majorStart + direction * t is in [0, extent).
    std::int64_t first = 0;
    std::int64_t last = length;
    if (direction > 0) {
        first = std::max<std::int64_t>(first, -majorStart);
        last = std::min<std::int64_t>(last, extent - 1 - majorStart);
    } else {
        first = std::max<std::int64_t>(first, majorStart - (extent - 1));
        last = std::min<std::int64_t>(last, majorStart);
    }
    for (std::int64_t t = first; t <= last; ++t) {
        std::int64_t minorOffset = 0;
        if (length != 0) {
            // round(t * |minorDelta| / length), halves up, with the sign of minorDelta.
            // 128-bit: t and the deltas can each span the whole 32-bit range.
            const __int128 magnitude = (__int128{2} * t * std::llabs(minorDelta) + length) / (__int128{2} * length);
            minorOffset = static_cast<std::int64_t>(minorDelta < 0 ? -magnitude : magnitude);
        }
        const std::int64_t major = majorStart + direction * t;
        const std::int64_t minor = minorStart + minorOffset;
        if (minor < std::numeric_limits<int>::min() || minor > std::numeric_limits<int>::max()) continue;
        if (alongX)
            plot(static_cast<int>(major), static_cast<int>(minor));
        else
            plot(static_cast<int>(minor), static_cast<int>(major));
    }
}

// Four pixels at a time. The vector type lets the compiler use the target's
// SIMD registers where it has them (and plain words where it has not); a
// plain loop is left unvectorised at the build's optimisation level.
using FourPixels = Colour __attribute__((vector_size(4 * sizeof(Colour))));

inline FourPixels loadFour(const Colour* pixels) {
    FourPixels four;
    std::memcpy(&four, pixels, sizeof four);
    return four;
}

inline void storeFour(Colour* pixels, FourPixels four) { std::memcpy(pixels, &four, sizeof four); }

// For every byte of a glyph row, the pixels it sets as whole-pixel masks, so
// that a row of eight pixels is written as two blends of four instead of
// testing bits one by one.
struct RowMask {
    FourPixels left;
    FourPixels right;
};
std::array<RowMask, 256> makeRowMasks() {
    std::array<RowMask, 256> masks{};
    for (unsigned bits = 0; bits < 256; ++bits)
        for (unsigned column = 0; column < 4; ++column) {
            masks[bits].left[column] = (bits & (0x80u >> column)) != 0 ? 0xFFFFFFFFu : 0u;
            masks[bits].right[column] = (bits & (0x08u >> column)) != 0 ? 0xFFFFFFFFu : 0u;
        }
    return masks;
}
const std::array<RowMask, 256> RowMasks = makeRowMasks();

[[gnu::always_inline]] inline void writeGlyphRow(Colour* pixels, std::uint8_t bits, FourPixels colour) {
    const RowMask& mask = RowMasks[bits];
    const FourPixels left = loadFour(pixels);
    const FourPixels right = loadFour(pixels + 4);
    storeFour(pixels, left ^ ((left ^ colour) & mask.left));
    storeFour(pixels + 4, right ^ ((right ^ colour) & mask.right));
}

// Glyph rows of up to this many cells are looked up at a time.
constexpr std::size_t CellBatch = 64;

}  // namespace

// The part of the inclusive rectangle that lies on the target.
std::optional<Area> clipped(const Image& target, int x1, int y1, int x2, int y2) {
    const Area area{std::max(std::min(x1, x2), 0), std::max(std::min(y1, y2), 0),
                    std::min(std::max(x1, x2), target.width() - 1), std::min(std::max(y1, y2), target.height() - 1)};
    if (area.left > area.right || area.top > area.bottom) return std::nullopt;
    return area;
}

void fillPixels(Colour* pixels, std::size_t count, Colour colour) {
    const FourPixels four = {colour, colour, colour, colour};
    for (; count >= 8; count -= 8, pixels += 8) {
        storeFour(pixels, four);
        storeFour(pixels + 4, four);
    }
    for (; count > 0; --count)
        *pixels++ = colour;
}

std::optional<Area> fillOn(Image& target, int x1, int y1, int x2, int y2, Colour colour) {
    const std::optional<Area> area = clipped(target, x1, y1, x2, y2);
    if (!area) return area;
    const auto count = static_cast<std::size_t>(area->right - area->left + 1);
    if (area->left == 0 && count == static_cast<std::size_t>(target.width())) {
        // Whole rows lie end to end.
        fillPixels(target.row(area->top), count * static_cast<std::size_t>(area->bottom - area->top + 1), colour);
        return area;
    }
    for (int y = area->top; y <= area->bottom; ++y)
        fillPixels(target.row(y) + area->left, count, colour);
    return area;
}

std::optional<Area> lineOn(Image& target, int x1, int y1, int x2, int y2, Colour colour) {
    // Straight lines, the bulk of every widget, are filled spans.
    if (y1 == y2 || x1 == x2) return fillOn(target, x1, y1, x2, y2, colour);
    walkLine(x1, y1, x2, y2, target.width(), target.height(), [&](int x, int y) { target.setPixel(x, y, colour); });
    return clipped(target, x1, y1, x2, y2);
}

std::array<std::optional<Area>, 4> boxOn(Image& target, int x1, int y1, int x2, int y2, Colour colour) {
    return {lineOn(target, x1, y1, x2, y1, colour), lineOn(target, x2, y1, x2, y2, colour),
            lineOn(target, x2, y2, x1, y2, colour), lineOn(target, x1, y2, x1, y1, colour)};
}

std::optional<Area> textOn(Image& target, double x, double y, std::string_view text, Colour colour) {
    const std::int64_t left = roundPixel(x);
    const std::int64_t top = roundPixel(y);
    const std::int64_t width = target.width();
    // Clamped to the glyph before narrowing: top may lie far outside the int range.
    const int firstRow = static_cast<int>(std::clamp<std::int64_t>(-top, 0, GlyphHeight));
    const int lastRow = static_cast<int>(std::clamp<std::int64_t>(target.height() - 1 - top, -1, GlyphHeight - 1));
    if (text.empty() || firstRow > lastRow || left >= width) return std::nullopt;
    // Only the cells that reach the target: the first whose right edge is on
    // it, up to the last whose left edge is.
    const std::int64_t firstCell = left >= 0 ? 0 : (-left) / GlyphWidth;
    const std::int64_t lastCell =
        std::min<std::int64_t>(static_cast<std::int64_t>(text.size()) - 1, (width - 1 - left) / GlyphWidth);
    if (firstCell > lastCell) return std::nullopt;
    auto glyphOf = [&](std::int64_t cell) {
        return glyphRows(static_cast<std::uint8_t>(text[static_cast<std::size_t>(cell)])).data();
    };
    // A cell cut by the left or right edge, pixel by pixel.
    auto drawCutCell = [&](std::int64_t cell) {
        const std::uint8_t* rows = glyphOf(cell);
        const std::int64_t cellX = left + cell * GlyphWidth;
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = 0; column < GlyphWidth; ++column)
                if (rows[row] & (0x80u >> column))
                    target.setPixel(static_cast<int>(cellX + column), static_cast<int>(top) + row, colour);
    };
    // The cells wholly on the target, row by row across the line.
    std::int64_t whole = firstCell;
    std::int64_t wholeEnd = lastCell;
    if (left + whole * GlyphWidth < 0) drawCutCell(whole++);
    if (wholeEnd >= whole && left + wholeEnd * GlyphWidth + GlyphWidth > width) drawCutCell(wholeEnd--);
    const FourPixels four = {colour, colour, colour, colour};
    std::array<const std::uint8_t*, CellBatch> glyphs;
    for (std::int64_t batchStart = whole; batchStart <= wholeEnd; batchStart += CellBatch) {
        const auto cells = static_cast<std::size_t>(std::min<std::int64_t>(CellBatch, wholeEnd - batchStart + 1));
        for (std::size_t i = 0; i < cells; ++i)
            glyphs[i] = glyphOf(batchStart + static_cast<std::int64_t>(i));
        for (int row = firstRow; row <= lastRow; ++row) {
            Colour* pixels = target.row(static_cast<int>(top) + row) + (left + batchStart * GlyphWidth);
            // Glyphs share their blank rows (above and below the letters), so
            // skipping those is a well-predicted branch.
            for (std::size_t i = 0; i < cells; ++i, pixels += GlyphWidth)
                if (const std::uint8_t bits = glyphs[i][row]; bits != 0) writeGlyphRow(pixels, bits, four);
        }
    }
    return Area{static_cast<int>(std::max<std::int64_t>(0, left + firstCell * GlyphWidth)),
                static_cast<int>(top) + firstRow,
                static_cast<int>(std::min<std::int64_t>(width - 1, left + lastCell * GlyphWidth + GlyphWidth - 1)),
                static_cast<int>(top) + lastRow};
}

std::optional<Area> utf8TextOn(Image& target, double x, double y, std::string_view text, Colour colour) {
    const std::int64_t left = roundPixel(x);
    const std::int64_t top = roundPixel(y);
    const std::int64_t width = target.width();
    const int firstRow = static_cast<int>(std::clamp<std::int64_t>(-top, 0, GlyphHeight));
    const int lastRow = static_cast<int>(std::clamp<std::int64_t>(target.height() - 1 - top, -1, GlyphHeight - 1));
    if (text.empty() || firstRow > lastRow || left >= width) return std::nullopt;
    // Each glyph is one or two 8-pixel columns of bits ("strips"), each a
    // GlyphHeight-byte column as the code page's glyphs are (a 16-pixel
    // glyph's halves are copied apart). The strips wholly on the target are
    // drawn in batches row by row across the line, as code-page-437 cells
    // are; a strip cut by an edge pixel by pixel at once.
    std::array<const std::uint8_t*, CellBatch> strips;
    std::array<std::int64_t, CellBatch> stripXs;
    std::array<std::array<std::uint8_t, GlyphHeight>, CellBatch> halves;
    std::size_t count = 0;
    std::size_t halvesUsed = 0;
    std::int64_t drawnLeft = width, drawnRight = -1;
    const FourPixels four = {colour, colour, colour, colour};
    auto flush = [&] {
        // Locals, so that the pixel stores (which may alias anything) do not
        // make the compiler reload them for every strip.
        const std::size_t batch = count;
        const std::array<const std::uint8_t*, CellBatch> glyphs = strips;
        const std::array<std::int64_t, CellBatch> places = stripXs;
        for (int row = firstRow; row <= lastRow; ++row) {
            Colour* line = target.row(static_cast<int>(top) + row);
            for (std::size_t i = 0; i < batch; ++i)
                if (const std::uint8_t bits = glyphs[i][row]; bits != 0) writeGlyphRow(line + places[i], bits, four);
        }
        count = 0;
        halvesUsed = 0;
    };
    auto drawCut = [&](const std::uint8_t* bits, std::int64_t stripX) {
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = 0; column < GlyphWidth; ++column)
                if ((bits[row] & (0x80u >> column)) && stripX + column >= 0 && stripX + column < width)
                    target.setPixel(static_cast<int>(stripX + column), static_cast<int>(top) + row, colour);
    };
    auto addStrip = [&](const std::uint8_t* bits, std::int64_t stripX) {
        if (stripX + GlyphWidth <= 0 || stripX >= width) return;
        if (stripX < 0 || stripX + GlyphWidth > width) return drawCut(bits, stripX);
        strips[count] = bits;
        stripXs[count] = stripX;
        if (++count == CellBatch) flush();
    };
    std::int64_t cellX = left;
    for (std::size_t at = 0; at < text.size() && cellX < width;) {
        const auto lead = static_cast<unsigned char>(text[at]);
        Glyph glyph;
        if (lead < 0x80) {
            // The common case, without a call.
            ++at;
            glyph = {glyphRows(lead).data(), GlyphWidth, 1};
        } else {
            glyph = glyphOf(utf8::next(text, at));
        }
        const std::int64_t glyphRight = cellX + glyph.cells * GlyphWidth;
        if (glyphRight > 0) {
            drawnLeft = std::min(drawnLeft, cellX);
            drawnRight = glyphRight - 1;
            if (glyph.bitmapWidth == GlyphWidth) {
                addStrip(glyph.bitmap, cellX);
            } else {
                // Both halves land in the batch's copies before it is drawn.
                if (count + 2 > CellBatch || halvesUsed + 2 > CellBatch) flush();
                std::array<std::uint8_t, GlyphHeight>& leftHalf = halves[halvesUsed++];
                std::array<std::uint8_t, GlyphHeight>& rightHalf = halves[halvesUsed++];
                for (int row = 0; row < GlyphHeight; ++row) {
                    leftHalf[static_cast<std::size_t>(row)] = glyph.bitmap[2 * row];
                    rightHalf[static_cast<std::size_t>(row)] = glyph.bitmap[2 * row + 1];
                }
                addStrip(leftHalf.data(), cellX);
                addStrip(rightHalf.data(), cellX + GlyphWidth);
            }
        }
        cellX = glyphRight;
    }
    flush();
    if (drawnRight < 0) return std::nullopt;
    return Area{static_cast<int>(std::max<std::int64_t>(0, drawnLeft)), static_cast<int>(top) + firstRow,
                static_cast<int>(std::min<std::int64_t>(width - 1, drawnRight)), static_cast<int>(top) + lastRow};
}

}  // namespace rgui::drawing

namespace rgui {

using namespace drawing;

int roundPixel(double position) {
    if (std::isnan(position)) return 0;
    const double rounded = std::round(position);  // halves away from zero
    if (rounded <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (rounded >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

void drawPixel(Image& target, int x, int y, Colour colour) { target.setPixel(x, y, colour); }
Colour readPixel(const Image& target, int x, int y) { return target.pixel(x, y); }
void drawLine(Image& target, int x1, int y1, int x2, int y2, Colour colour) { lineOn(target, x1, y1, x2, y2, colour); }
void drawBox(Image& target, int x1, int y1, int x2, int y2, Colour colour) { boxOn(target, x1, y1, x2, y2, colour); }
void fillBox(Image& target, int x1, int y1, int x2, int y2, Colour colour) { fillOn(target, x1, y1, x2, y2, colour); }
void drawText(Image& target, double x, double y, std::string_view text, Colour colour) {
    textOn(target, x, y, text, colour);
}
void drawText(Image& target, double x, double y, std::u8string_view text, Colour colour) {
    utf8TextOn(target, x, y, utf8::asChars(text), colour);
}

}  // namespace rgui
