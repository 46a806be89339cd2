#include <rgui/gui/look.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include <rgui/display/display.hpp>

namespace rgui {
namespace {

// The one-pixel border shared by frames, bevels and button rims: A on the
// top and left, B on the right and bottom, K on the top-right and
// bottom-left corners. Every border pixel is drawn exactly once.
void drawBorder(int x, int y, int w, int h, Colour a, Colour b, Colour k) {
    drawLine(x, y, x + w - 2, y, a);
    drawPixel(x + w - 1, y, k);
    drawLine(x + w - 1, y + 1, x + w - 1, y + h - 1, b);
    drawLine(x + w - 2, y + h - 1, x + 1, y + h - 1, b);
    drawPixel(x, y + h - 1, k);
    drawLine(x, y + h - 2, x, y + 1, a);
}

int halfStep() { return roundHalfEven(SchemeShadeStep / 2.0); }

// Rows of a vertical gradient: row i in shade(base, floor(v)), v falling by
// d per row. v and d are kept in single precision, each step rounded to it,
// so the rows match the toolkit's reference pictures exactly.
void drawGradientRows(int left, int right, int top, int rows, Colour base, float start, double span) {
    if (rows <= 0) return;
    const float decrement = static_cast<float>(span / rows);
    float v = start;
    for (int i = 0; i < rows; ++i) {
        drawLine(left, top + i, right, top + i, shadeColour(base, static_cast<int>(std::floor(v))));
        v = v - decrement;
    }
}

}  // namespace

int guiFontHeight() {
    const ScreenInfo info = screenInfo();
    return guiFontHeightFor(info.height, info.rows);
}

int guiFontHeightFor(int screenHeight, int textRows) {
    const int cell = textRows > 0 ? screenHeight / textRows : 0;
    if (cell <= 7) return 0;
    if (cell <= 13) return 8;
    if (cell <= 15) return 14;
    return 16;
}

void guiApplyScheme() {
    FontHeight = guiFontHeight();
    if (SchemeSetByProgram == 0) {
        SchemeFace = 0x00C8C8C8;
        SchemeText = 0x00000000;
        SchemeAccent = 0x00FFAF00;
        SchemeButtonText = 0x00000000;
        SchemeSelection = 0x003388DD;
        SchemeMenuFace = SchemeFace;
        SchemeMenuText = 0x00000000;
        SchemeMenuHighlight = SchemeAccent;
        SchemeMenuDisabledText = shadeColour(SchemeMenuFace, roundHalfEven(-SchemeShadeStep / 2.0));
    }
    setColours(SchemeText, SchemeFace);
    clearScreen();
}

Colour shadeColour(Colour colour, int offset) {
    auto channel = [offset](Colour value) {
        const long long shaded = static_cast<long long>(value & 0xFF) + offset;
        return static_cast<Colour>(std::clamp<long long>(shaded, 0, 255));
    };
    return 0xFF000000u | channel(colour >> 16) << 16 | channel(colour >> 8) << 8 | channel(colour);
}

void fillRect(int x, int y, int w, int h, Colour c) { fillBox(x, y, x + w - 1, y + h - 1, c); }

void outlineRect(int x, int y, int w, int h, Colour c) { drawBox(x, y, x + w - 1, y + h - 1, c); }

void drawFrame(int x, int y, int w, int h, int sunken) {
    const Colour dark = shadeColour(SchemeFace, -SchemeShadeStep);
    if (sunken)
        drawBorder(x, y, w, h, dark, shadeColour(SchemeFace, roundHalfEven(SchemeShadeStep / 3.0)), SchemeFace);
    else
        drawBorder(x, y, w, h, dark, dark, dark);
}

void drawBevel(int x, int y, int w, int h, Colour c, int sunken) {
    const Colour light = shadeColour(c, SchemeShadeStep);
    const Colour dark = shadeColour(c, -SchemeShadeStep);
    if (sunken)
        drawBorder(x, y, w, h, dark, light, dark);
    else
        drawBorder(x, y, w, h, light, dark, light);
}

void drawRaisedBevel(int x, int y, int w, int h, Colour c) {
    drawBorder(x, y, w, h, shadeColour(c, SchemeShadeStep), shadeColour(c, -SchemeShadeStep), c);
}

void drawButtonFace(int x, int y, int w, int h, Colour c, int pressed) {
    const Colour base = pressed ? shadeColour(c, -16) : c;
    const Colour rimDark = shadeColour(base, -halfStep());
    if (pressed)
        drawBorder(x, y, w, h, rimDark, rimDark, rimDark);
    else
        drawBorder(x, y, w, h, shadeColour(base, halfStep()), rimDark, base);
    const double span = SchemeShadeStep / 3.0;
    const float start = static_cast<float>(SchemeShadeStep / 6.0);
    drawGradientRows(x + 1, x + w - 2, y + 1, h - 2, base, pressed ? -start : start, pressed ? -span : span);
}

void drawKnobFace(int x, int y, int w, int h, Colour c, int darker) {
    if (darker) c = shadeColour(c, roundHalfEven(-SchemeShadeStep / 6.0));
    drawButtonFace(x, y, w, h, c, 0);
}

void drawGradientBar(int x, int y, int w, int h, Colour c) {
    const int right = x + w - 1;
    drawLine(x, y, right, y, shadeColour(c, halfStep()));
    drawGradientRows(x, right, y + 1, h - 2, c, static_cast<float>(SchemeShadeStep / 4.0), SchemeShadeStep / 2.0);
    drawLine(x, y + h - 1, right, y + h - 1, shadeColour(c, -halfStep()));
}

void drawEtchedLine(int x, int y, int length, int vertical) {
    if (length <= 0) return;
    const Colour dark = shadeColour(SchemeFace, -SchemeShadeStep);
    const Colour light = shadeColour(SchemeFace, halfStep());
    if (vertical) {
        drawLine(x, y, x, y + length - 1, dark);
        drawLine(x + 1, y, x + 1, y + length - 1, light);
    } else {
        drawLine(x, y, x + length - 1, y, dark);
        drawLine(x, y + 1, x + length - 1, y + 1, light);
    }
}

void drawSeparator(int x, int y, int length) {
    drawLine(x, y, x + length - 1, y, shadeColour(SchemeFace, -SchemeShadeStep));
    drawLine(x, y + 1, x + length - 1, y + 1, shadeColour(SchemeFace, SchemeShadeStep));
}

void drawGroupBox(int x, int y, int w, int h, std::string_view caption) {
    drawBox(x + 1, y + 1, x + w - 1, y + h - 1, shadeColour(SchemeFace, SchemeShadeStep));
    drawBox(x, y, x + w - 2, y + h - 2, shadeColour(SchemeFace, -SchemeShadeStep));
    fillBox(x + 2, y + 2, x + w - 3, y + h - 3, SchemeFace);
    if (caption.empty()) return;
    const int top = y - FontHeight / 2;
    const long long stripRight = x + 8 + 8LL * static_cast<long long>(caption.size());
    fillBox(x + 8, top, static_cast<int>(std::min<long long>(stripRight, std::numeric_limits<int>::max())),
            top + FontHeight, SchemeFace);
    drawText(x + 8, top, caption, SchemeText);
}

void drawCheckMark(int x, int y, Colour c) {
    drawLine(x + 1, y + 4, x + 4, y + 7, c);
    drawLine(x, y + 4, x + 3, y + 7, c);
    drawLine(x + 4, y + 7, x + 7, y, c);
    drawLine(x + 3, y + 7, x + 6, y, c);
}

void drawArrow(int x, int y, int size, int direction, Colour c) {
    const int n = size;
    for (int i = 0; i <= n; ++i) {
        switch (direction) {
            case ArrowLeft: drawLine(x + n - i, y + i, x + n - i, y + 2 * n - i, c); break;
            case ArrowRight: drawLine(x + i, y + i, x + i, y + 2 * n - i, c); break;
            case ArrowUp: drawLine(x + i, y + n - i, x + 2 * n - i, y + n - i, c); break;
            case ArrowDown: drawLine(x + i, y + i, x + 2 * n - i, y + i, c); break;
            default: return;
        }
    }
}

void drawShadedBall(int x, int y, Colour c) {
    const int step = SchemeShadeStep;
    const Colour light = shadeColour(c, halfStep());
    const Colour dark = shadeColour(c, -halfStep());
    drawLine(x + 2, y, x + 5, y, light);
    drawPixel(x + 6, y + 1, c);
    drawLine(x + 7, y + 2, x + 7, y + 5, dark);
    drawPixel(x + 6, y + 6, dark);
    drawLine(x + 5, y + 7, x + 2, y + 7, dark);
    drawPixel(x + 1, y + 6, c);
    drawLine(x, y + 5, x, y + 2, light);
    drawPixel(x + 1, y + 1, light);

    drawLine(x + 1, y + 2, x + 2, y + 1, shadeColour(c, 2 * step));
    drawLine(x + 1, y + 3, x + 3, y + 1, shadeColour(c, step));
    drawLine(x + 1, y + 4, x + 4, y + 1, shadeColour(c, halfStep()));
    drawLine(x + 1, y + 5, x + 5, y + 1, shadeColour(c, roundHalfEven(step / 4.0)));
    drawLine(x + 2, y + 5, x + 5, y + 2, c);
    drawLine(x + 2, y + 6, x + 6, y + 2, shadeColour(c, roundHalfEven(-step / 4.0)));
    drawLine(x + 3, y + 6, x + 6, y + 3, shadeColour(c, -halfStep()));
    drawLine(x + 4, y + 6, x + 6, y + 4, shadeColour(c, roundHalfEven(-step / 1.5)));
    drawLine(x + 5, y + 6, x + 6, y + 5, shadeColour(c, -step));
}

void drawSunkenRing(int x, int y) {
    const int step = SchemeShadeStep;
    const Colour dark = shadeColour(SchemeFace, -step);
    const Colour mid = shadeColour(SchemeFace, roundHalfEven(-step / 5.0));
    const Colour tint = shadeColour(SchemeFace, roundHalfEven(step / 7.0));
    const Colour light = shadeColour(SchemeFace, roundHalfEven(step / 3.0));
    drawLine(x + 3, y, x + 8, y, dark);
    drawPixel(x + 9, y + 1, mid);
    drawPixel(x + 10, y + 2, tint);
    drawLine(x + 11, y + 3, x + 11, y + 8, light);
    drawLine(x + 10, y + 9, x + 9, y + 10, light);
    drawLine(x + 8, y + 11, x + 3, y + 11, tint);
    drawPixel(x + 2, y + 10, tint);
    drawPixel(x + 1, y + 9, mid);
    drawLine(x, y + 8, x, y + 3, dark);
    drawLine(x + 1, y + 2, x + 2, y + 1, dark);
}

}  // namespace rgui
