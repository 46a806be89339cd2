/*
 * Builds the colour schemes and draws the shaded parts of widgets, such as frames, button faces,
 * arrows and marks. guiApplyScheme() takes the wish for an appearance, settles the colours, stores
 * them in the Scheme globals and clears the screen. The drawing functions read those globals or
 * take a base colour, derive lighter and darker tones from it by fractions or multiples of
 * SchemeShadeStep, and pass 64-bit coordinates to small wrappers that clamp them for the display.
 * The globals are read at each call, so what is already on the screen keeps its old colours until
 * it is drawn again.
 */
#include <rgui/gui/look.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include <rgui/display/display.hpp>
#include <rgui/display/font.hpp>
#include <rgui/display/text_encoding.hpp>
#include <rgui/display/internal/utf8.hpp>
#include <rgui/gui/internal/scheme_change.hpp>

namespace rgui {
namespace {

// Coordinates are worked out in 64 bits: a widget may stand anywhere in the
// int range, where sums like x + w - 1 leave it. What reaches the display is
// clamped back into the int range; a line with an end out there lies far off
// the screen, which the display clips away.
using Coord = std::int64_t;

int toDisplay(Coord value) {
    return static_cast<int>(std::clamp<Coord>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
void pixel(Coord x, Coord y, Colour c) { drawPixel(toDisplay(x), toDisplay(y), c); }
void line(Coord x1, Coord y1, Coord x2, Coord y2, Colour c) {
    drawLine(toDisplay(x1), toDisplay(y1), toDisplay(x2), toDisplay(y2), c);
}
void box(Coord x1, Coord y1, Coord x2, Coord y2, Colour c) {
    drawBox(toDisplay(x1), toDisplay(y1), toDisplay(x2), toDisplay(y2), c);
}
void fill(Coord x1, Coord y1, Coord x2, Coord y2, Colour c) {
    fillBox(toDisplay(x1), toDisplay(y1), toDisplay(x2), toDisplay(y2), c);
}

// A shade offset beyond one channel's whole range gives the same colour as
// that range's end, so any step the program sets is safe to multiply.
Colour shade(Colour c, Coord offset) { return shadeColour(c, static_cast<int>(std::clamp<Coord>(offset, -256, 256))); }

Coord step() { return SchemeShadeStep; }
// Dividing by 2.0 keeps the half of an odd step, so that the rounding decides it and not integer
// division.
int halfStep() { return roundHalfEven(SchemeShadeStep / 2.0); }

// The one-pixel border shared by frames, bevels and button rims: A on the
// top and left, B on the right and bottom, K on the top-right and
// bottom-left corners. Every border pixel is drawn exactly once.
void drawBorder(Coord x, Coord y, Coord w, Coord h, Colour a, Colour b, Colour k) {
    // The ends are staggered so that the sides never share a pixel. With w = 4 and h = 3 the top
    // has 3 pixels, the right side 2, the bottom 2, the left side 1 and the two corners 1 each:
    // 10, the whole outline. The top-left corner belongs to A and the bottom-right one to B.
    line(x, y, x + w - 2, y, a);
    pixel(x + w - 1, y, k);
    line(x + w - 1, y + 1, x + w - 1, y + h - 1, b);
    line(x + w - 2, y + h - 1, x + 1, y + h - 1, b);
    pixel(x, y + h - 1, k);
    line(x, y + h - 2, x, y + 1, a);
}

// Rows of a vertical gradient: row i in shade(base, floor(v)), v falling by
// d per row. v and d are kept in single precision, each step rounded to it,
// so the rows match the toolkit's reference pictures exactly. Rows below the
// screen are not walked, so a huge height costs nothing there.
void drawGradientRows(Coord left, Coord right, Coord top, Coord rows, Colour base, float start, double span) {
    if (rows <= 0) return;
    const ScreenInfo screen = screenInfo();
    // Nothing shows when the columns lie wholly left or right of the screen. The smaller and the
    // larger end are taken because a narrow widget can pass a right end that is less than the
    // left.
    if (std::max(left, right) < 0 || std::min(left, right) >= screen.width) return;
    const float decrement = static_cast<float>(span / static_cast<double>(rows));
    // The last row to draw is the lower of the gradient's own last row and the one on the screen's
    // bottom line.
    const Coord last = std::min(rows - 1, Coord{screen.height} - 1 - top);
    float v = start;
    Coord i = 0;
    // Rows above the screen only carry v on; once v stops changing, the rest
    // of them are passed at once.
    for (const Coord firstShown = std::min(std::max<Coord>(0, -top), rows); i < firstShown; ++i) {
        const float next = v - decrement;
        // When the decrement is too small to change v at this precision, later subtractions cannot
        // change it either. The loop's own increment then brings i to exactly firstShown.
        if (next == v) i = firstShown - 1;
        v = next;
    }
    for (; i <= last; ++i) {
        // Floor, unlike a cast alone, also rounds negative values down: -0.5 gives -1, not 0. A
        // start of 5 and a span of 10 over 10 rows give the offsets 5, 4 and so on down to -4.
        line(left, top + i, right, top + i, shade(base, static_cast<Coord>(std::floor(v))));
        v = v - decrement;
    }
}

}  // namespace

int guiFontHeight() {
    const ScreenInfo info = screenInfo();
    return guiFontHeightFor(info.height, info.rows);
}

// Picks a font height from the pixels one text row has, by whole division: 480 / 30 = 16 gives 16,
// 350 / 25 = 14 gives 14 and 400 / 50 = 8 gives 8. Cells between two heights take the smaller one.
// Rows of 7 pixels or fewer give 0, and so does a row count of zero or less, which also avoids
// dividing by zero.
int guiFontHeightFor(int screenHeight, int textRows) {
    const int cell = textRows > 0 ? screenHeight / textRows : 0;
    if (cell <= 7) return 0;
    if (cell <= 13) return 8;
    if (cell <= 15) return 14;
    return 16;
}

namespace {

// The colours that had no names before, derived from the others as they
// were then.
Scheme withDerivedColours(Scheme s) {
    // The caller must already have set text, face, accent, selection and menuText, because the
    // colours below are copied or shaded from them. Whatever these nine fields held before is
    // overwritten.
    s.selectionText = 0x00FFFFFF;
    s.field = 0x00FFFFFF;
    s.fieldText = s.text;
    s.fieldFocused = shadeColour(s.accent, 2 * SchemeShadeStep);
    s.fieldDisabledText = shadeColour(s.face, -SchemeShadeStep);
    // The halving drops a fraction before the sign is applied: a step of 27 darkens by 13, where
    // rounding 13.5 to even would give 14.
    s.disabledText = shadeColour(s.face, -(SchemeShadeStep / 2));
    s.menuHighlightText = s.menuText;
    s.textSelection = shadeColour(s.selection, SchemeShadeStep);
    s.textSelectionText = s.text;
    return s;
}

}  // namespace

Scheme defaultScheme() {
    Scheme s;
    s.face = 0x00C8C8C8;
    s.text = 0x00000000;
    s.accent = 0x00FFAF00;
    s.buttonText = 0x00000000;
    s.selection = 0x003388DD;
    s.menuFace = s.face;
    s.menuText = 0x00000000;
    s.menuHighlight = s.accent;
    // Rounded to even, unlike the other disabled text; the same for even steps.
    s.menuDisabledText = shadeColour(s.menuFace, roundHalfEven(-(SchemeShadeStep / 2.0)));
    s.focus = 0x00000000;
    // This comes last because it reads the fields set above. Together the two steps fill the same
    // fields that setSchemeColours() stores.
    return withDerivedColours(s);
}

// Each colour is given outright, none shaded from another, so SchemeShadeStep does not alter the
// scheme itself. The step still affects the edges and gradients drawn from these colours.
Scheme darkScheme() {
    Scheme s;
    s.face = 0xFF2B2B2B;
    s.text = 0xFFE6E6E6;
    s.accent = 0xFF2F5F9F;
    s.buttonText = 0xFFFFFFFF;
    s.selection = 0xFF1F5FAF;
    s.selectionText = 0xFFFFFFFF;
    s.field = 0xFF1A1A1A;
    s.fieldText = 0xFFE6E6E6;
    s.fieldFocused = 0xFF3A3320;
    s.fieldDisabledText = 0xFF8A8A8A;
    s.disabledText = 0xFF808080;
    s.menuFace = 0xFF383838;
    s.menuText = 0xFFE6E6E6;
    s.menuHighlight = 0xFF2F5F9F;
    s.menuHighlightText = 0xFFFFFFFF;
    s.menuDisabledText = 0xFF808080;
    s.focus = 0xFFFFFFFF;
    s.textSelection = 0xFF264F78;
    s.textSelectionText = 0xFFFFFFFF;
    return s;
}

// Both branches set the same list of fields, so a colour added to Scheme needs a value in each of
// them.
Scheme higherContrastScheme(bool dark) {
    Scheme s;
    if (dark) {
        s.face = 0xFF000000;
        s.text = 0xFFFFFFFF;
        s.accent = 0xFF00204A;
        s.buttonText = 0xFFFFFFFF;
        s.selection = 0xFF0050A0;
        s.selectionText = 0xFFFFFFFF;
        s.field = 0xFF000000;
        s.fieldText = 0xFFFFFFFF;
        s.fieldFocused = 0xFF1C2A3A;
        s.fieldDisabledText = 0xFFA6A6A6;
        s.disabledText = 0xFFA6A6A6;
        s.menuFace = 0xFF000000;
        s.menuText = 0xFFFFFFFF;
        s.menuHighlight = 0xFF003A70;
        s.menuHighlightText = 0xFFFFFFFF;
        s.menuDisabledText = 0xFFA6A6A6;
        s.focus = 0xFFFFFF00;
        s.textSelection = 0xFF5A3A00;
        s.textSelectionText = 0xFFFFFFFF;
    } else {
        s.face = 0xFFFFFFFF;
        s.text = 0xFF000000;
        s.accent = 0xFFFFE070;
        s.buttonText = 0xFF000000;
        s.selection = 0xFF00307A;
        s.selectionText = 0xFFFFFFFF;
        s.field = 0xFFFFFFFF;
        s.fieldText = 0xFF000000;
        s.fieldFocused = 0xFFFFF5C0;
        s.fieldDisabledText = 0xFF474747;
        s.disabledText = 0xFF474747;
        s.menuFace = 0xFFFFFFFF;
        s.menuText = 0xFF000000;
        s.menuHighlight = 0xFFFFE070;
        s.menuHighlightText = 0xFF000000;
        s.menuDisabledText = 0xFF474747;
        s.focus = 0xFF000000;
        s.textSelection = 0xFFB8D8FF;
        s.textSelectionText = 0xFF000000;
    }
    return s;
}

// Uses the system's colours exactly as given, with no shading, so text stays paired with the
// background meant for it: highlightText on highlight, buttonText on buttonFace. A focused field
// has the same canvas colour as an unfocused one, so its background does not show the focus.
Scheme forcedColoursScheme(const SystemColours& colours) {
    Scheme s;
    s.face = colours.canvas;
    s.text = colours.canvasText;
    s.accent = colours.buttonFace;
    s.buttonText = colours.buttonText;
    s.selection = colours.highlight;
    s.selectionText = colours.highlightText;
    s.field = colours.canvas;
    s.fieldText = colours.canvasText;
    s.fieldFocused = colours.canvas;
    s.fieldDisabledText = colours.grayText;
    s.disabledText = colours.grayText;
    s.menuFace = colours.buttonFace;
    s.menuText = colours.buttonText;
    s.menuHighlight = colours.highlight;
    s.menuHighlightText = colours.highlightText;
    s.menuDisabledText = colours.grayText;
    s.focus = colours.canvasText;
    s.textSelection = colours.highlight;
    s.textSelectionText = colours.highlightText;
    return s;
}

// The order of the tests is the order of precedence. Forced colours win over the other wishes, and
// more contrast wins over plain dark but still uses prefersDark to choose its variant.
Scheme schemeForAppearance(const Appearance& appearance) {
    if (appearance.forcedColours) return forcedColoursScheme(appearance.forced);
    if (appearance.prefersMoreContrast) return higherContrastScheme(appearance.prefersDark);
    if (appearance.prefersDark) return darkScheme();
    return defaultScheme();
}

// Gathers the globals into one value, the reverse of setSchemeColours(). The two must list the
// same fields: guiApplyScheme() reads colours here, derives some and writes all of them back, so a
// field left out here would be overwritten with whatever a fresh Scheme holds.
Scheme currentScheme() {
    Scheme s;
    s.face = SchemeFace;
    s.text = SchemeText;
    s.buttonText = SchemeButtonText;
    s.accent = SchemeAccent;
    s.selection = SchemeSelection;
    s.selectionText = SchemeSelectionText;
    s.field = SchemeField;
    s.fieldText = SchemeFieldText;
    s.fieldFocused = SchemeFieldFocused;
    s.fieldDisabledText = SchemeFieldDisabledText;
    s.disabledText = SchemeDisabledText;
    s.menuFace = SchemeMenuFace;
    s.menuText = SchemeMenuText;
    s.menuHighlight = SchemeMenuHighlight;
    s.menuHighlightText = SchemeMenuHighlightText;
    s.menuDisabledText = SchemeMenuDisabledText;
    s.focus = SchemeFocus;
    s.textSelection = SchemeTextSelection;
    s.textSelectionText = SchemeTextSelectionText;
    return s;
}

void setSchemeColours(const Scheme& s) {
    SchemeFace = s.face;
    SchemeText = s.text;
    SchemeButtonText = s.buttonText;
    SchemeAccent = s.accent;
    SchemeSelection = s.selection;
    SchemeSelectionText = s.selectionText;
    SchemeField = s.field;
    SchemeFieldText = s.fieldText;
    SchemeFieldFocused = s.fieldFocused;
    SchemeFieldDisabledText = s.fieldDisabledText;
    SchemeDisabledText = s.disabledText;
    SchemeMenuFace = s.menuFace;
    SchemeMenuText = s.menuText;
    SchemeMenuHighlight = s.menuHighlight;
    SchemeMenuHighlightText = s.menuHighlightText;
    SchemeMenuDisabledText = s.menuDisabledText;
    SchemeFocus = s.focus;
    SchemeTextSelection = s.textSelection;
    SchemeTextSelectionText = s.textSelectionText;
}

void guiApplyScheme() {
    // The font height is worked out anew from the present screen mode, replacing any value set
    // before.
    FontHeight = guiFontHeight();
    // Called before the choice below, so the wish is remembered even when the program's own
    // colours are kept. If the program set only some colours, the derived ones are worked out
    // again from them.
    const Appearance wish = detail::schemeApplied();
    // A whole scheme fixed by guiFixScheme() stays as it is.
    if (SchemeSetByProgram == 0)
        setSchemeColours(guiSchemeFor(wish));
    else if (!detail::wholeSchemeFixed())
        setSchemeColours(withDerivedColours(currentScheme()));
    // This has to follow the choice of scheme, since it reads the new globals, and come before the
    // clearing, so that the new colours are in force by then.
    setColours(SchemeText, SchemeFace);
    clearScreen();
}

// Adds the offset to each of the three low bytes separately and stops each at 0 or 255, so no
// channel carries into its neighbour. 0x00FFAF00 with -40 gives 0xFFD78700: 255 becomes 215, 175
// becomes 135, and 0 stays 0. The top byte of the input is ignored and comes out as 0xFF.
Colour shadeColour(Colour colour, int offset) {
    auto channel = [offset](Colour value) {
        // The wider type keeps the sum from overflowing when a caller passes an offset near the
        // ends of int.
        const long long shaded = static_cast<long long>(value & 0xFF) + offset;
        return static_cast<Colour>(std::clamp<long long>(shaded, 0, 255));
    };
    return 0xFF000000u | channel(colour >> 16) << 16 | channel(colour >> 8) << 8 | channel(colour);
}

Colour disabledTextColour() { return SchemeDisabledText; }

// Tests the rectangle grown by ScreenReach on every side, so one slightly off the screen still
// counts. A negative size extends to the left or upwards: x = 5 with w = -20 is tested from -15 to
// 5. Empty rectangles count too, unlike in rectangleOnScreen().
bool rectangleNearScreen(int x, int y, int w, int h) {
    const ScreenInfo screen = screenInfo();
    return Coord{x} + std::min(w, 0) - ScreenReach < screen.width &&
           Coord{y} + std::min(h, 0) - ScreenReach < screen.height && Coord{x} + std::max(w, 0) + ScreenReach > 0 &&
           Coord{y} + std::max(h, 0) + ScreenReach > 0;
}

bool rectangleOnScreen(int x, int y, int w, int h) {
    const ScreenInfo screen = screenInfo();
    // At least one pixel has to be on the screen. With x = -10 and w = 10 the last column is -1,
    // the sum is 0, and the test fails.
    return w > 0 && h > 0 && x < screen.width && y < screen.height && Coord{x} + w > 0 && Coord{y} + h > 0;
}

// The display takes both corners as inclusive, hence the - 1. Widening x and y first makes the
// whole sum 64-bit, so it cannot overflow before it is clamped.
void fillRect(int x, int y, int w, int h, Colour c) { fill(x, y, Coord{x} + w - 1, Coord{y} + h - 1, c); }

void outlineRect(int x, int y, int w, int h, Colour c) { box(x, y, Coord{x} + w - 1, Coord{y} + h - 1, c); }

// A sunken frame is dark at the top and left and slightly lighter than the face at the right and
// bottom, with the two corners between them in the face colour. Otherwise the frame is one flat
// dark line.
void drawFrame(int x, int y, int w, int h, int sunken) {
    const Colour dark = shade(SchemeFace, -step());
    if (sunken)
        drawBorder(x, y, w, h, dark, shade(SchemeFace, roundHalfEven(SchemeShadeStep / 3.0)), SchemeFace);
    else
        drawBorder(x, y, w, h, dark, dark, dark);
}

// The two corners where light meets dark take the colour of the top and left sides, whichever way
// the bevel faces. drawRaisedBevel() differs in leaving them in the base colour.
void drawBevel(int x, int y, int w, int h, Colour c, int sunken) {
    const Colour light = shade(c, step());
    const Colour dark = shade(c, -step());
    if (sunken)
        drawBorder(x, y, w, h, dark, light, dark);
    else
        drawBorder(x, y, w, h, light, dark, light);
}

void drawRaisedBevel(int x, int y, int w, int h, Colour c) {
    drawBorder(x, y, w, h, shade(c, step()), shade(c, -step()), c);
}

void drawButtonFace(int x, int y, int w, int h, Colour c, int pressed) {
    // The pressed face is darkened before anything else, so that its rim and gradient are both
    // shaded from the darker base.
    const Colour base = pressed ? shadeColour(c, -16) : c;
    const Colour rimDark = shade(base, -halfStep());
    if (pressed)
        drawBorder(x, y, w, h, rimDark, rimDark, rimDark);
    else
        drawBorder(x, y, w, h, shade(base, halfStep()), rimDark, base);
    const double span = SchemeShadeStep / 3.0;
    const float start = static_cast<float>(SchemeShadeStep / 6.0);
    // The gradient fills only the inside of the one-pixel rim, so h = 12 leaves 10 rows. With a
    // step of 30 the offsets run from 5 down to -4; pressed, both signs turn and they run from -5
    // up to 4, which puts the darker end on top.
    drawGradientRows(Coord{x} + 1, Coord{x} + w - 2, Coord{y} + 1, Coord{h} - 2, base, pressed ? -start : start,
                     pressed ? -span : span);
}

void drawKnobFace(int x, int y, int w, int h, Colour c, int darker) {
    // Darkening the base colour first moves the rim and the gradient together, and the knob still
    // has the raised look of an unpressed button.
    if (darker) c = shade(c, roundHalfEven(-(SchemeShadeStep / 6.0)));
    drawButtonFace(x, y, w, h, c, 0);
}

void drawGradientBar(int x, int y, int w, int h, Colour c) {
    const Coord right = Coord{x} + w - 1;
    const Coord bottom = Coord{y} + h - 1;
    line(x, y, right, y, shade(c, halfStep()));
    // The rows between the two edge lines start a quarter step lighter than the base. With a step
    // of 40 and h = 22 there are 20 rows, with offsets from 10 down to -9. A height of 2 or less
    // leaves only the edge lines.
    drawGradientRows(x, right, Coord{y} + 1, Coord{h} - 2, c, static_cast<float>(SchemeShadeStep / 4.0),
                     SchemeShadeStep / 2.0);
    line(x, bottom, right, bottom, shade(c, -halfStep()));
}

void drawEtchedLine(int x, int y, int length, int vertical) {
    // With a length of 0 the far end would lie before the near one, and the line would still be
    // drawn, backwards.
    if (length <= 0) return;
    const Colour dark = shade(SchemeFace, -step());
    const Colour light = shade(SchemeFace, halfStep());
    const Coord left = x, top = y;
    if (vertical) {
        line(left, top, left, top + length - 1, dark);
        line(left + 1, top, left + 1, top + length - 1, light);
    } else {
        line(left, top, left + length - 1, top, dark);
        line(left, top + 1, left + length - 1, top + 1, light);
    }
}

// Like a horizontal drawEtchedLine(), but the lower line is lighter by a full step instead of half
// a step.
void drawSeparator(int x, int y, int length) {
    const Coord left = x, top = y, right = left + length - 1;
    line(left, top, right, top, shade(SchemeFace, -step()));
    line(left, top + 1, right, top + 1, shade(SchemeFace, step()));
}

void drawGroupBox(int x, int y, int w, int h, std::string_view caption) {
    // The converted string is a temporary that lives until this whole call ends, so the overload
    // can draw from a view of it.
    drawGroupBox(x, y, w, h, utf8::asUtf8(codePage437ToUtf8(caption)));
}

void drawGroupBox(int x, int y, int w, int h, std::u8string_view caption) {
    const Coord left = x, top = y;
    // The light box sits one pixel right of and below the dark one and is drawn first, so the dark
    // lines win where the two cross. That gives the border its engraved look.
    box(left + 1, top + 1, left + w - 1, top + h - 1, shade(SchemeFace, step()));
    box(left, top, left + w - 2, top + h - 2, shade(SchemeFace, -step()));
    // This paints over the whole inside, so anything placed in the group has to be drawn after the
    // box.
    fill(left + 2, top + 2, left + w - 3, top + h - 3, SchemeFace);
    if (caption.empty()) return;
    // The caption straddles the top edge: with a FontHeight of 16 it begins 8 pixels above y.
    const Coord captionTop = top - FontHeight / 2;
    const Coord characters = textCells(caption);
    // Clears the border behind the caption before the text is drawn, at 8 pixels for each text
    // cell. Five cells clear from left + 8 to left + 48.
    fill(left + 8, captionTop, left + 8 + 8 * characters, captionTop + FontHeight, SchemeFace);
    drawText(static_cast<double>(left + 8), static_cast<double>(captionTop), caption, SchemeText);
}

void drawCheckMark(int x, int y, Colour c) {
    const Coord left = x, top = y;
    // Each stroke is drawn twice, one pixel apart, to make it two pixels thick. The mark fills 8
    // by 8 pixels from x, y.
    line(left + 1, top + 4, left + 4, top + 7, c);
    line(left, top + 4, left + 3, top + 7, c);
    line(left + 4, top + 7, left + 7, top, c);
    line(left + 3, top + 7, left + 6, top, c);
}

void drawArrow(int x, int y, int size, int direction, Colour c) {
    // The switch below draws its default case as a down arrow, so an unknown direction has to
    // leave here.
    if (direction != ArrowLeft && direction != ArrowRight && direction != ArrowUp && direction != ArrowDown) return;
    const Coord left = x, top = y, n = size;
    // Line i stands in one column (left and right arrows) or one row (up and
    // down). Only the lines whose column or row lies on the screen can
    // show, so only those are walked, however large the size.
    const ScreenInfo screen = screenInfo();
    const bool sideways = direction == ArrowLeft || direction == ArrowRight;
    const Coord origin = sideways ? left : top;
    const Coord extent = sideways ? screen.width : screen.height;
    Coord first = 0, last = n;
    if (direction == ArrowRight || direction == ArrowDown) {
        first = std::max(first, -origin);
        last = std::min(last, extent - 1 - origin);
    } else {
        first = std::max(first, origin + n - (extent - 1));
        last = std::min(last, origin + n);
    }
    for (Coord i = first; i <= last; ++i) {
        switch (direction) {
            case ArrowLeft: line(left + n - i, top + i, left + n - i, top + 2 * n - i, c); break;
            case ArrowRight: line(left + i, top + i, left + i, top + 2 * n - i, c); break;
            case ArrowUp: line(left + i, top + n - i, left + 2 * n - i, top + n - i, c); break;
            default: line(left + i, top + i, left + 2 * n - i, top + i, c); break;
        }
    }
}

void drawShadedBall(int x, int y, Colour c) {
    const Coord left = x, top = y;
    const Colour light = shade(c, halfStep());
    const Colour dark = shade(c, -halfStep());
    // The rim comes first: an 8 by 8 outline with its corners cut, light at the top and left and
    // dark at the right and bottom.
    line(left + 2, top, left + 5, top, light);
    pixel(left + 6, top + 1, c);
    line(left + 7, top + 2, left + 7, top + 5, dark);
    pixel(left + 6, top + 6, dark);
    line(left + 5, top + 7, left + 2, top + 7, dark);
    pixel(left + 1, top + 6, c);
    line(left, top + 5, left, top + 2, light);
    pixel(left + 1, top + 1, light);

    // The inside is filled by nine neighbouring diagonals, running from two steps lighter at the
    // upper left to one step darker at the lower right. The middle one, in the plain colour, stops
    // short because the rim already set its two end pixels.
    line(left + 1, top + 2, left + 2, top + 1, shade(c, 2 * step()));
    line(left + 1, top + 3, left + 3, top + 1, shade(c, step()));
    line(left + 1, top + 4, left + 4, top + 1, shade(c, halfStep()));
    line(left + 1, top + 5, left + 5, top + 1, shade(c, roundHalfEven(SchemeShadeStep / 4.0)));
    line(left + 2, top + 5, left + 5, top + 2, c);
    line(left + 2, top + 6, left + 6, top + 2, shade(c, roundHalfEven(-(SchemeShadeStep / 4.0))));
    line(left + 3, top + 6, left + 6, top + 3, shade(c, -halfStep()));
    line(left + 4, top + 6, left + 6, top + 4, shade(c, roundHalfEven(-(SchemeShadeStep / 1.5))));
    line(left + 5, top + 6, left + 6, top + 5, shade(c, -step()));
}

void drawSunkenRing(int x, int y) {
    const Coord left = x, top = y;
    const Colour dark = shade(SchemeFace, -step());
    const Colour mid = shade(SchemeFace, roundHalfEven(-(SchemeShadeStep / 5.0)));
    const Colour tint = shade(SchemeFace, roundHalfEven(SchemeShadeStep / 7.0));
    const Colour light = shade(SchemeFace, roundHalfEven(SchemeShadeStep / 3.0));
    // The ring goes round a 12 by 12 area, dark at the upper left and lighter at the lower right,
    // so it looks pressed in. Its inside is not painted and keeps what was there.
    line(left + 3, top, left + 8, top, dark);
    pixel(left + 9, top + 1, mid);
    pixel(left + 10, top + 2, tint);
    line(left + 11, top + 3, left + 11, top + 8, light);
    line(left + 10, top + 9, left + 9, top + 10, light);
    line(left + 8, top + 11, left + 3, top + 11, tint);
    pixel(left + 2, top + 10, tint);
    pixel(left + 1, top + 9, mid);
    line(left, top + 8, left, top + 3, dark);
    line(left + 1, top + 2, left + 2, top + 1, dark);
}

void drawFocusMark(int x, int y, int w, int h, Colour c) {
    if (w < 1 || h < 1) return;
    const ScreenInfo screen = screenInfo();
    // Each side is cut to at most one pixel beyond the screen, which bounds the loops for huge
    // sizes. A cut side no longer equals its true coordinate, and the tests in the loops use that
    // to leave it out: with y = -5, top becomes -1 and no top edge is drawn.
    const Coord left = std::max<Coord>(x, -1), top = std::max<Coord>(y, -1);
    const Coord right = std::min<Coord>(Coord{x} + w - 1, screen.width), bottom = std::min<Coord>(Coord{y} + h - 1, screen.height);
    const auto dot = [c](Coord px, Coord py) {
        // Parity comes from the screen position, not from the distance along the edge, so the dots
        // alternate evenly round the corners and cutting the outline does not shift them. Pixels
        // (0, 0) and (2, 0) are drawn, (1, 0) is not.
        if (((px + py) & 1) == 0) pixel(px, py, c);
    };
    // Only the part of the outline near the screen is walked.
    for (Coord px = left; px <= right; ++px) {
        if (top == y) dot(px, y);
        if (bottom == Coord{y} + h - 1) dot(px, bottom);
    }
    for (Coord py = top; py <= bottom; ++py) {
        if (left == x) dot(x, py);
        if (right == Coord{x} + w - 1) dot(right, py);
    }
}



}  // namespace rgui
