#include <rgui/display/display.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include <rgui/display/font.hpp>

namespace rgui {
namespace {

struct Service {
    std::unique_ptr<DisplayBackend> chosenBackend;
    std::unique_ptr<DisplayBackend> backend;
    Image framebuffer{0, 0};
    // What the backend shows now: a redraw that changes no pixel (a screen
    // rebuilt every frame) is not uploaded again.
    Image shown{0, 0};
    Colour foreground = 0x00000000;
    Colour background = 0x00000000;
    int lockDepth = 0;
    // Something was drawn on the screen since the backend last showed it.
    bool dirty = false;
};

Service& service() {
    static Service instance;
    return instance;
}

void presentIfDue() {
    Service& s = service();
    if (!s.backend || !s.dirty || s.lockDepth != 0) return;
    s.dirty = false;
    if (s.framebuffer == s.shown) return;
    s.shown = s.framebuffer;
    s.backend->present(s.framebuffer);
}

void screenChanged() { service().dirty = true; }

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

void fillOn(Image& target, int x1, int y1, int x2, int y2, Colour colour);

void lineOn(Image& target, int x1, int y1, int x2, int y2, Colour colour) {
    // Straight lines, the bulk of every widget, are filled spans.
    if (y1 == y2 || x1 == x2) return fillOn(target, x1, y1, x2, y2, colour);
    walkLine(x1, y1, x2, y2, target.width(), target.height(), [&](int x, int y) { target.setPixel(x, y, colour); });
}

void boxOn(Image& target, int x1, int y1, int x2, int y2, Colour colour) {
    lineOn(target, x1, y1, x2, y1, colour);
    lineOn(target, x2, y1, x2, y2, colour);
    lineOn(target, x2, y2, x1, y2, colour);
    lineOn(target, x1, y2, x1, y1, colour);
}

void fillOn(Image& target, int x1, int y1, int x2, int y2, Colour colour) {
    order(x1, x2);
    order(y1, y2);
    const int left = std::max(x1, 0);
    const int right = std::min(x2, target.width() - 1);
    const int top = std::max(y1, 0);
    const int bottom = std::min(y2, target.height() - 1);
    if (left > right || top > bottom) return;
    for (int y = top; y <= bottom; ++y)
        std::fill(target.row(y) + left, target.row(y) + right + 1, colour);
}

void textOn(Image& target, double x, double y, std::string_view text, Colour colour) {
    const std::int64_t left = roundPixel(x);
    const std::int64_t top = roundPixel(y);
    if (top >= target.height() || top + GlyphHeight <= 0) return;
    // Start at the first cell that can reach the target, stop after the last.
    std::int64_t firstCell = left >= 0 ? 0 : (-left) / GlyphWidth;
    for (std::int64_t cell = firstCell; cell < static_cast<std::int64_t>(text.size()); ++cell) {
        const std::int64_t cellX = left + cell * GlyphWidth;
        if (cellX >= target.width()) break;
        const GlyphRows& rows = glyphRows(static_cast<std::uint8_t>(text[static_cast<std::size_t>(cell)]));
        for (int row = 0; row < GlyphHeight; ++row) {
            const int py = static_cast<int>(top) + row;
            if (py < 0 || py >= target.height()) continue;
            for (int column = 0; column < GlyphWidth; ++column) {
                if (rows[static_cast<std::size_t>(row)] & (0x80u >> column))
                    target.setPixel(static_cast<int>(cellX) + column, py, colour);
            }
        }
    }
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
    s.shown = Image(0, 0);
    s.lockDepth = 0;
    s.dirty = true;
    return true;
}

void closeScreen() {
    Service& s = service();
    s.backend.reset();
    s.framebuffer = Image(0, 0);
    s.shown = Image(0, 0);
    s.lockDepth = 0;
    s.dirty = false;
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
    service().framebuffer.fill(service().background);
    screenChanged();
}

void lockScreen() { ++service().lockDepth; }

void unlockScreen() {
    Service& s = service();
    if (s.lockDepth > 0) --s.lockDepth;
    presentIfDue();
}

void drawPixel(int x, int y, Colour colour) {
    service().framebuffer.setPixel(x, y, colour);
    screenChanged();
}
Colour readPixel(int x, int y) { return service().framebuffer.pixel(x, y); }
void drawLine(int x1, int y1, int x2, int y2, Colour colour) {
    lineOn(service().framebuffer, x1, y1, x2, y2, colour);
    screenChanged();
}
void drawBox(int x1, int y1, int x2, int y2, Colour colour) {
    boxOn(service().framebuffer, x1, y1, x2, y2, colour);
    screenChanged();
}
void fillBox(int x1, int y1, int x2, int y2, Colour colour) {
    fillOn(service().framebuffer, x1, y1, x2, y2, colour);
    screenChanged();
}
void drawText(double x, double y, std::string_view text, Colour colour) {
    textOn(service().framebuffer, x, y, text, colour);
    screenChanged();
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
    if (lastColumn < firstColumn) return;
    for (std::int64_t r = firstRow; r <= lastRow; ++r) {
        const Colour* from = image.row(static_cast<int>(r)) + firstColumn;
        std::copy(from, from + (lastColumn - firstColumn + 1), screen.row(static_cast<int>(y + r)) + (x + firstColumn));
    }
    screenChanged();
}

MouseState pollMouse() {
    Service& s = service();
    if (!s.backend) return {};
    presentIfDue();
    return s.backend->pollMouse();
}

std::string pollKey() {
    Service& s = service();
    if (!s.backend) return {};
    presentIfDue();
    return s.backend->pollKey();
}

void sleepMs(int milliseconds) {
    if (service().backend) service().backend->sleepMs(std::max(milliseconds, 0));
}

double timerSeconds() { return service().backend ? service().backend->timerSeconds() : 0.0; }

}  // namespace rgui
