#include <rgui/display/display.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include <rgui/display/font.hpp>

namespace rgui {
namespace {

// An inclusive rectangle of pixels, already clipped to its target.
struct Area {
    int left;
    int top;
    int right;
    int bottom;
};

// The part of the screen drawn on since it was last shown, row by row: one
// span per row, so that the comparison with the shown picture and the upload
// both stay within what drawing touched.
class DirtyRows {
public:
    void reset(int height) {
        spans_.assign(static_cast<std::size_t>(std::max(height, 0)), Span{});
        top_ = static_cast<int>(spans_.size());
        bottom_ = -1;
    }
    void add(const Area& area) {
        for (int y = area.top; y <= area.bottom; ++y) {
            Span& span = spans_[static_cast<std::size_t>(y)];
            span.left = std::min(span.left, area.left);
            span.right = std::max(span.right, area.right);
        }
        top_ = std::min(top_, area.top);
        bottom_ = std::max(bottom_, area.bottom);
    }
    bool empty() const { return top_ > bottom_; }
    int top() const { return top_; }
    int bottom() const { return bottom_; }
    // Inclusive; left > right when the row is clean.
    int left(int y) const { return spans_[static_cast<std::size_t>(y)].left; }
    int right(int y) const { return spans_[static_cast<std::size_t>(y)].right; }
    void clear() {
        for (int y = top_; y <= bottom_; ++y)
            spans_[static_cast<std::size_t>(y)] = Span{};
        top_ = static_cast<int>(spans_.size());
        bottom_ = -1;
    }

private:
    struct Span {
        int left = std::numeric_limits<int>::max();
        int right = -1;
    };
    std::vector<Span> spans_;
    int top_ = 0;
    int bottom_ = -1;
};

// More separate rectangles than this are uploaded as their bounding box: each
// one costs the window system a request of its own.
constexpr std::size_t MaxChangedRects = 16;
// Changed rows closer than this are uploaded as one rectangle.
constexpr int RowGapToMerge = 8;

struct Service {
    std::unique_ptr<DisplayBackend> chosenBackend;
    std::unique_ptr<DisplayBackend> backend;
    Image framebuffer{0, 0};
    // What the backend shows now. Redrawn pixels are compared with it, so a
    // redraw that changes nothing (a screen rebuilt every frame) is not
    // uploaded again.
    Image shown{0, 0};
    DirtyRows dirty;
    // Rows known to hold one colour from end to end, in the framebuffer and
    // in the shown picture. A clear leaves a row that already holds its
    // colour alone, and a row both know to hold the same colour needs no
    // comparison: a screen rebuilt every frame costs little where it is bare.
    std::vector<std::optional<Colour>> drawnRowColour;
    std::vector<std::optional<Colour>> shownRowColour;
    std::vector<PixelRect> changedRects;
    Colour foreground = 0x00000000;
    Colour background = 0x00000000;
    int lockDepth = 0;
    // The backend has not shown anything yet: the first present names the
    // whole picture.
    bool nothingShown = true;
    // Something was drawn outside any lock since the last present: the screen
    // may be half rebuilt, so it waits for the next poll or pause.
    bool drawnOutsideLock = false;
    // Something was shown since the last poll or pause.
    bool shownThisFrame = false;
};

Service& service() {
    static Service instance;
    return instance;
}

// Compares the drawn-on rows with the shown picture, copies what changed and
// hands the backend the rectangles around it.
void present() {
    Service& s = service();
    if (!s.backend || s.lockDepth != 0) return;
    s.drawnOutsideLock = false;
    if (s.dirty.empty() && !s.nothingShown) return;

    std::vector<PixelRect>& rects = s.changedRects;
    rects.clear();
    const int width = s.framebuffer.width();
    if (s.nothingShown) {
        s.shown = s.framebuffer;
        s.shownRowColour = s.drawnRowColour;
        rects.push_back({0, 0, width, s.framebuffer.height()});
    } else {
        // Rows that changed, gathered into bands of nearby rows.
        Area band{0, 0, -1, -1};
        bool inBand = false;
        for (int y = s.dirty.top(); y <= s.dirty.bottom(); ++y) {
            int left = s.dirty.left(y);
            int right = s.dirty.right(y);
            if (left > right) continue;
            std::optional<Colour>& shownColour = s.shownRowColour[static_cast<std::size_t>(y)];
            const std::optional<Colour>& drawnColour = s.drawnRowColour[static_cast<std::size_t>(y)];
            if (drawnColour && drawnColour == shownColour) continue;
            // From here on the shown row equals the drawn one.
            shownColour = drawnColour;
            const Colour* drawn = s.framebuffer.row(y);
            Colour* shown = s.shown.row(y);
            const auto bytes = static_cast<std::size_t>(right - left + 1) * sizeof(Colour);
            if (std::memcmp(drawn + left, shown + left, bytes) == 0) continue;
            while (drawn[left] == shown[left])
                ++left;
            while (drawn[right] == shown[right])
                --right;
            std::memcpy(shown + left, drawn + left, static_cast<std::size_t>(right - left + 1) * sizeof(Colour));
            if (inBand && y - band.bottom <= RowGapToMerge) {
                band = {std::min(band.left, left), band.top, std::max(band.right, right), y};
            } else {
                if (inBand)
                    rects.push_back({band.left, band.top, band.right - band.left + 1, band.bottom - band.top + 1});
                band = {left, y, right, y};
                inBand = true;
            }
        }
        if (inBand) rects.push_back({band.left, band.top, band.right - band.left + 1, band.bottom - band.top + 1});
        if (rects.size() > MaxChangedRects) {
            PixelRect all = rects.front();
            int right = all.x + all.width;
            for (const PixelRect& rect : rects) {
                all.x = std::min(all.x, rect.x);
                right = std::max(right, rect.x + rect.width);
            }
            all.width = right - all.x;
            all.height = rects.back().y + rects.back().height - all.y;
            rects.assign(1, all);
        }
    }
    s.dirty.clear();
    s.nothingShown = false;
    if (rects.empty()) return;
    s.shownThisFrame = true;
    s.backend->presentChanged(s.shown, rects);
}

// A poll or a pause: whatever is waiting to be shown appears now.
void frameBoundary() {
    Service& s = service();
    s.shownThisFrame = false;
    present();
}

void screenChanged(const std::optional<Area>& area) {
    Service& s = service();
    if (!area) return;
    s.dirty.add(*area);
    for (int y = area->top; y <= area->bottom; ++y)
        s.drawnRowColour[static_cast<std::size_t>(y)].reset();
    if (s.lockDepth == 0) s.drawnOutsideLock = true;
}

// The part of the inclusive rectangle that lies on the target.
std::optional<Area> clipped(const Image& target, int x1, int y1, int x2, int y2) {
    const Area area{std::max(std::min(x1, x2), 0), std::max(std::min(y1, y2), 0),
                    std::min(std::max(x1, x2), target.width() - 1), std::min(std::max(y1, y2), target.height() - 1)};
    if (area.left > area.right || area.top > area.bottom) return std::nullopt;
    return area;
}

// Orders a pair so that first <= second.
void order(int& first, int& second) {
    if (first > second) std::swap(first, second);
}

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

// Fills on the screen; rows filled from end to end are remembered as such,
// and left alone when they already hold the colour.
void fillScreen(int x1, int y1, int x2, int y2, Colour colour) {
    Service& s = service();
    Image& screen = s.framebuffer;
    const std::optional<Area> area = clipped(screen, x1, y1, x2, y2);
    if (!area) return;
    if (area->left != 0 || area->right != screen.width() - 1) {
        screenChanged(fillOn(screen, area->left, area->top, area->right, area->bottom, colour));
        return;
    }
    for (int y = area->top; y <= area->bottom; ++y) {
        std::optional<Colour>& rowColour = s.drawnRowColour[static_cast<std::size_t>(y)];
        if (rowColour == colour) continue;
        fillPixels(screen.row(y), static_cast<std::size_t>(screen.width()), colour);
        screenChanged(Area{0, y, screen.width() - 1, y});
        rowColour = colour;
    }
}

std::optional<Area> lineOn(Image& target, int x1, int y1, int x2, int y2, Colour colour) {
    // Straight lines, the bulk of every widget, are filled spans.
    if (y1 == y2 || x1 == x2) return fillOn(target, x1, y1, x2, y2, colour);
    walkLine(x1, y1, x2, y2, target.width(), target.height(), [&](int x, int y) { target.setPixel(x, y, colour); });
    return clipped(target, x1, y1, x2, y2);
}

// The four sides, each as the area it touched (a box's inside is left alone).
std::array<std::optional<Area>, 4> boxOn(Image& target, int x1, int y1, int x2, int y2, Colour colour) {
    return {lineOn(target, x1, y1, x2, y1, colour), lineOn(target, x2, y1, x2, y2, colour),
            lineOn(target, x2, y2, x1, y2, colour), lineOn(target, x1, y2, x1, y1, colour)};
}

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

inline void writeGlyphRow(Colour* pixels, std::uint8_t bits, FourPixels colour) {
    const RowMask& mask = RowMasks[bits];
    const FourPixels left = loadFour(pixels);
    const FourPixels right = loadFour(pixels + 4);
    storeFour(pixels, left ^ ((left ^ colour) & mask.left));
    storeFour(pixels + 4, right ^ ((right ^ colour) & mask.right));
}

// Glyph rows of up to this many cells are looked up at a time.
constexpr std::size_t CellBatch = 64;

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

}  // namespace

int roundPixel(double position) {
    if (std::isnan(position)) return 0;
    const double rounded = std::round(position);  // halves away from zero
    if (rounded <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (rounded >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

void useDisplayBackend(std::unique_ptr<DisplayBackend> backend) { service().chosenBackend = std::move(backend); }

bool openScreen(std::string* failure) {
    Service& s = service();
    closeScreen();
    std::unique_ptr<DisplayBackend> backend = std::move(s.chosenBackend);
    if (!backend) backend = makeDefaultBackend();
    std::string reason;
    if (!backend->open(ScreenWidth, ScreenHeight, reason)) {
        if (failure) *failure = reason.empty() ? "the display could not be opened" : reason;
        return false;
    }
    s.backend = std::move(backend);
    s.framebuffer = Image(ScreenWidth, ScreenHeight, 0xFF000000u);
    s.shown = Image(ScreenWidth, ScreenHeight, 0xFF000000u);
    s.dirty.reset(ScreenHeight);
    s.drawnRowColour.assign(ScreenHeight, Colour{0xFF000000u});
    s.shownRowColour.assign(ScreenHeight, Colour{0xFF000000u});
    s.lockDepth = 0;
    s.nothingShown = true;
    s.drawnOutsideLock = false;
    s.shownThisFrame = false;
    return true;
}

void closeScreen() {
    Service& s = service();
    s.backend.reset();
    s.framebuffer = Image(0, 0);
    s.shown = Image(0, 0);
    s.dirty.reset(0);
    s.drawnRowColour = {};
    s.shownRowColour = {};
    s.changedRects = {};
    s.lockDepth = 0;
    s.nothingShown = true;
    s.drawnOutsideLock = false;
    s.shownThisFrame = false;
}

bool screenIsOpen() { return service().backend != nullptr; }

ScreenInfo screenInfo() { return {ScreenWidth, ScreenHeight, TextRows, TextColumns}; }

const Image& screenImage() { return service().framebuffer; }

void setColours(Colour foreground, Colour background) {
    service().foreground = foreground;
    service().background = background;
}
Colour foregroundColour() { return service().foreground; }
Colour backgroundColour() { return service().background; }

void clearScreen() {
    Image& screen = service().framebuffer;
    fillScreen(0, 0, screen.width() - 1, screen.height() - 1, service().background);
}

void lockScreen() { ++service().lockDepth; }

void unlockScreen() {
    Service& s = service();
    if (s.lockDepth == 0) return;
    --s.lockDepth;
    // A widget redrawn on its own shows at once; anything more in the same
    // frame, or a screen rebuilt outside a lock, waits for the frame's end.
    if (s.lockDepth == 0 && !s.shownThisFrame && !s.drawnOutsideLock) present();
}

void drawPixel(int x, int y, Colour colour) {
    Image& screen = service().framebuffer;
    if (!screen.contains(x, y)) return;
    screen.setPixel(x, y, colour);
    screenChanged(Area{x, y, x, y});
}
Colour readPixel(int x, int y) { return service().framebuffer.pixel(x, y); }
void drawLine(int x1, int y1, int x2, int y2, Colour colour) {
    if (x1 == x2 || y1 == y2) return fillScreen(x1, y1, x2, y2, colour);
    screenChanged(lineOn(service().framebuffer, x1, y1, x2, y2, colour));
}
void drawBox(int x1, int y1, int x2, int y2, Colour colour) {
    for (const std::optional<Area>& side : boxOn(service().framebuffer, x1, y1, x2, y2, colour))
        screenChanged(side);
}
void fillBox(int x1, int y1, int x2, int y2, Colour colour) { fillScreen(x1, y1, x2, y2, colour); }
void drawText(double x, double y, std::string_view text, Colour colour) {
    screenChanged(textOn(service().framebuffer, x, y, text, colour));
}
void drawText(double x, double y, std::string_view text) { drawText(x, y, text, service().foreground); }

void drawPixel(Image& target, int x, int y, Colour colour) { target.setPixel(x, y, colour); }
Colour readPixel(const Image& target, int x, int y) { return target.pixel(x, y); }
void drawLine(Image& target, int x1, int y1, int x2, int y2, Colour colour) { lineOn(target, x1, y1, x2, y2, colour); }
void drawBox(Image& target, int x1, int y1, int x2, int y2, Colour colour) { boxOn(target, x1, y1, x2, y2, colour); }
void fillBox(Image& target, int x1, int y1, int x2, int y2, Colour colour) { fillOn(target, x1, y1, x2, y2, colour); }
void drawText(Image& target, double x, double y, std::string_view text, Colour colour) {
    textOn(target, x, y, text, colour);
}

void captureImage(int x1, int y1, int x2, int y2, Image& image) {
    order(x1, x2);
    order(y1, y2);
    const Image& screen = service().framebuffer;
    // Only the part that lies both on the screen and inside the image is copied.
    const std::int64_t width = std::min<std::int64_t>(std::int64_t{x2} - x1 + 1, image.width());
    const std::int64_t height = std::min<std::int64_t>(std::int64_t{y2} - y1 + 1, image.height());
    const std::int64_t firstColumn = std::max<std::int64_t>(0, -std::int64_t{x1});
    const std::int64_t lastColumn = std::min<std::int64_t>(width - 1, std::int64_t{screen.width()} - 1 - x1);
    const std::int64_t firstRow = std::max<std::int64_t>(0, -std::int64_t{y1});
    const std::int64_t lastRow = std::min<std::int64_t>(height - 1, std::int64_t{screen.height()} - 1 - y1);
    if (lastColumn < firstColumn) return;
    for (std::int64_t r = firstRow; r <= lastRow; ++r) {
        const Colour* from = screen.row(static_cast<int>(y1 + r)) + (x1 + firstColumn);
        std::copy(from, from + (lastColumn - firstColumn + 1), image.row(static_cast<int>(r)) + firstColumn);
    }
}

void blitImage(int x, int y, const Image& image) {
    Image& screen = service().framebuffer;
    const std::int64_t firstColumn = std::max<std::int64_t>(0, -std::int64_t{x});
    const std::int64_t lastColumn = std::min<std::int64_t>(image.width() - 1, std::int64_t{screen.width()} - 1 - x);
    const std::int64_t firstRow = std::max<std::int64_t>(0, -std::int64_t{y});
    const std::int64_t lastRow = std::min<std::int64_t>(image.height() - 1, std::int64_t{screen.height()} - 1 - y);
    if (lastColumn < firstColumn || lastRow < firstRow) return;
    const auto bytes = static_cast<std::size_t>(lastColumn - firstColumn + 1) * sizeof(Colour);
    for (std::int64_t r = firstRow; r <= lastRow; ++r) {
        const Colour* from = image.row(static_cast<int>(r)) + firstColumn;
        Colour* to = screen.row(static_cast<int>(y + r)) + (x + firstColumn);
        // Putting back what a hidden widget covered mostly finds it there
        // already; such rows are not drawn on at all.
        if (std::memcmp(to, from, bytes) == 0) continue;
        std::memmove(to, from, bytes);  // the image may be the screen itself
        screenChanged(Area{static_cast<int>(x + firstColumn), static_cast<int>(y + r), static_cast<int>(x + lastColumn),
                           static_cast<int>(y + r)});
    }
}

MouseState pollMouse() {
    Service& s = service();
    if (!s.backend) return {};
    frameBoundary();
    return s.backend->pollMouse();
}

std::string pollKey() {
    Service& s = service();
    if (!s.backend) return {};
    frameBoundary();
    return s.backend->pollKey();
}

void sleepMs(int milliseconds) {
    Service& s = service();
    if (!s.backend) return;
    frameBoundary();
    s.backend->sleepMs(std::max(milliseconds, 0));
}

double timerSeconds() { return service().backend ? service().backend->timerSeconds() : 0.0; }

}  // namespace rgui
