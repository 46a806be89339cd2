#pragma once

// The toolkit's look: one colour scheme and the drawing primitives that hold
// all pixel geometry of frames, bevels, faces, lines and symbols. Widget kinds
// only choose rectangles, base colours and a pressed or sunken flag.

#include <string_view>

#include <rgui/display/appearance.hpp>
#include <rgui/display/colour.hpp>
#include <rgui/gui/rounding.hpp>

namespace rgui {

// The scheme: toolkit-wide values that the primitives and the kinds read
// each time they draw. guiApplyScheme() fills the colours with the scheme
// the system asks for (see "Following the system" below) unless the program
// set its own; every colour a kind draws is one of these.
inline int SchemeShadeStep = 96;    // contrast of all bevels and gradients
inline int FontHeight = 0;          // set by guiApplyScheme()
inline int SchemeSetByProgram = 0;  // nonzero: the colours stay, whatever the system asks
inline Colour SchemeFace = 0;
inline Colour SchemeText = 0;
inline Colour SchemeButtonText = 0;
inline Colour SchemeAccent = 0;
inline Colour SchemeSelection = 0;
inline Colour SchemeMenuFace = 0;
inline Colour SchemeMenuText = 0;
inline Colour SchemeMenuHighlight = 0;
inline Colour SchemeMenuDisabledText = 0;
// The focus mark's dots. Black unless the program sets its own; a program
// that sets the other colours keeps this one as it finds it.
inline Colour SchemeFocus = 0;
// The colours below are derived from the ones above (and the shade step)
// when a program sets its own colours and calls guiApplyScheme(), as they
// were before they had names; a program may set them after that call.
// Text on a selection (a list's chosen row, the text field's cursor cell).
inline Colour SchemeSelectionText = 0x00FFFFFF;
// The ground of text fields and lists, and the text on it.
inline Colour SchemeField = 0x00FFFFFF;
inline Colour SchemeFieldText = 0;
// The cells of the text field that holds the focus.
inline Colour SchemeFieldFocused = 0;
// The text of a disabled text field.
inline Colour SchemeFieldDisabledText = 0;
// The text and symbols of every other disabled widget (disabledTextColour()).
inline Colour SchemeDisabledText = 0;
// The text of a highlighted menu title or item.
inline Colour SchemeMenuHighlightText = 0;
// Selected text in a text field: its cells' ground and the text on it.
inline Colour SchemeTextSelection = 0;
inline Colour SchemeTextSelectionText = 0;

// A whole scheme as one value: what guiApplyScheme() and a change of the
// system's wish assign to the Scheme colours above, field by field.
struct Scheme {
    Colour face = 0;
    Colour text = 0;
    Colour buttonText = 0;
    Colour accent = 0;
    Colour selection = 0;
    Colour selectionText = 0;
    Colour field = 0;
    Colour fieldText = 0;
    Colour fieldFocused = 0;
    Colour fieldDisabledText = 0;
    Colour disabledText = 0;
    Colour menuFace = 0;
    Colour menuText = 0;
    Colour menuHighlight = 0;
    Colour menuHighlightText = 0;
    Colour menuDisabledText = 0;
    Colour focus = 0;
    Colour textSelection = 0;
    Colour textSelectionText = 0;
    bool operator==(const Scheme&) const = default;
};

// The toolkit's schemes. The default is the toolkit's light grey look; its
// derived colours follow SchemeShadeStep as it is when called.
Scheme defaultScheme();
Scheme darkScheme();
// Every text and focus mark at a contrast ratio of at least 7:1 against
// what it stands on, disabled text included, which keeps apart from the
// enabled text by its grey.
Scheme higherContrastScheme(bool dark);
// The platform's forced colours put in the scheme's places.
Scheme forcedColoursScheme(const SystemColours& colours);
// The toolkit's choice for a wish: forced colours first, then higher
// contrast (dark or light), then dark, else the default.
Scheme schemeForAppearance(const Appearance& appearance);

// The colours of the scheme in use, and their assignment (nothing redrawn;
// see guiChangeScheme() in gui.hpp for a change on a running screen).
Scheme currentScheme();
void setSchemeColours(const Scheme& scheme);

// --- Following the system ------------------------------------------------------
//
// By default the toolkit follows the system: guiApplyScheme() applies
// schemeForAppearance(systemAppearance()), and every guiUpdate() notices a
// change of the wish and redraws the screen in the new scheme at once. A
// program changes that choice with one of these calls, before
// guiApplyScheme() or at any time after it: then the screen changes in the
// next guiUpdate().

// The program's own choice for each wish; it may return the toolkit's
// schemeForAppearance() for the wishes it has nothing of its own for.
using SchemeChooser = Scheme (*)(const Appearance& appearance);
// Follows the system through `chooser` (the toolkit's own when null).
// Clears SchemeSetByProgram.
void guiFollowSystemScheme(SchemeChooser chooser = nullptr);
// Keeps `scheme` whatever the system asks; the same as setting its colours
// and SchemeSetByProgram = 1.
void guiFixScheme(const Scheme& scheme);
// Changes the scheme on a running screen. The screen is left as a fresh
// start in the new scheme would have drawn it: what the program drew itself
// in the display's default colours (SchemeText on SchemeFace) and everything
// the roots keep of the screen (the backgrounds under widgets, the menu
// bar's) take the new colours, and each root's widgets and menu bar are
// drawn anew in its next top-level guiUpdate(). What was drawn in other
// colours stays. The next update after a follow or fix call above changes
// schemes this way.
void guiChangeScheme(const Scheme& scheme);
// The scheme the toolkit shows for `appearance` as things stand: the fixed
// colours while SchemeSetByProgram is set, else the chooser's answer.
Scheme guiSchemeFor(const Appearance& appearance);

inline constexpr int ArrowLeft = 0;
inline constexpr int ArrowRight = 1;
inline constexpr int ArrowUp = 2;
inline constexpr int ArrowDown = 3;

// Computes FontHeight, fills the colours of the scheme the system asks for
// unless the program set its own (then fills only the derived ones), makes
// SchemeText on SchemeFace the display's default colours and clears the
// screen. Call once, after openScreen() and before any widget.
void guiApplyScheme();
// The font height that fits the window: 0, 8, 14 or 16.
int guiFontHeight();
// The same for a screen of the given pixel height and number of text rows.
int guiFontHeightFor(int screenHeight, int textRows);

// Each of red, green and blue plus offset, clamped to 0..255; alpha 0xFF.
Colour shadeColour(Colour colour, int offset);

// The colour of a disabled widget's text and symbols: SchemeDisabledText,
// in the default scheme SchemeFace shaded by -(SchemeShadeStep / 2), the
// division truncating toward zero. (The menu bar's SchemeMenuDisabledText
// is a scheme colour of its own, whose default rounds the half step to even:
// the same colour for every even step, such as the default 96.)
Colour disabledTextColour();

// Whether a rectangle has a pixel on the screen; worked out in 64 bits, so it
// holds for any int arguments. Widgets draw only then, which keeps their
// own sums like x + w - 2 inside the int range.
bool rectangleOnScreen(int x, int y, int w, int h);
// Whether a rectangle of any size, none or a negative one included, lies
// within ScreenReach pixels of the screen, for kinds whose drawing reaches a
// little beyond their rectangle (a caption's glyphs, a frame of no size).
// Further off there is nothing of them to draw, and skipping them keeps
// their sums inside the int range.
inline constexpr int ScreenReach = 32;
bool rectangleNearScreen(int x, int y, int w, int h);

// The primitives draw on the screen. Rectangles are given by their top-left
// pixel (x, y), width w and height h in pixels; everything is clipped to the
// screen. Shades are SchemeShadeStep (or a fraction of it) above and below
// the base colour, clamped per channel by shadeColour().

// The rectangle filled, or its one-pixel outline.
void fillRect(int x, int y, int w, int h, Colour c);
void outlineRect(int x, int y, int w, int h, Colour c);
// A widget's outer frame in shades of SchemeFace: flat dark, or sunken.
void drawFrame(int x, int y, int w, int h, int sunken);
// A one-pixel border in shades of c: light top and left (dark when sunken).
void drawBevel(int x, int y, int w, int h, Colour c, int sunken);
// A raised one-pixel border in shades of c, the two other corners in c.
void drawRaisedBevel(int x, int y, int w, int h, Colour c);
// Bevelled face with a vertical gradient; pressed darkens it and turns the
// gradient over.
void drawButtonFace(int x, int y, int w, int h, Colour c, int pressed);
// A button face for a slider's or scroll bar's knob; darker shades it down.
void drawKnobFace(int x, int y, int w, int h, Colour c, int darker);
// A bar with a light top row, a gradient falling from light to dark, and a
// dark bottom row, as for title or progress bars.
void drawGradientBar(int x, int y, int w, int h, Colour c);
// A two-pixel etched line of `length` pixels in shades of SchemeFace,
// rightwards, or downwards when vertical is nonzero; nothing for length <= 0.
void drawEtchedLine(int x, int y, int length, int vertical);
// A horizontal two-pixel separator of `length` pixels, as between menu items.
void drawSeparator(int x, int y, int length);
// An etched frame around a group of widgets with the caption (code page 437)
// set into its top edge; an empty caption leaves the edge whole.
void drawGroupBox(int x, int y, int w, int h, std::string_view caption);
void drawGroupBox(int x, int y, int w, int h, std::u8string_view caption);
// A check mark in the 8 x 8 pixels from (x, y).
void drawCheckMark(int x, int y, Colour c);
// A filled triangle pointing in `direction` (ArrowLeft, ArrowRight, ArrowUp,
// ArrowDown), size + 1 pixels deep and 2 * size + 1 wide, from (x, y);
// nothing for another direction.
void drawArrow(int x, int y, int size, int direction, Colour c);
// A lit 8 x 8 ball in shades of c, as an option button's dot.
void drawShadedBall(int x, int y, Colour c);
// A 12 x 12 sunken ring in shades of SchemeFace, as an option button's rim.
void drawSunkenRing(int x, int y);
// The keyboard focus mark: a dotted one-pixel outline of the rectangle in c
// (widgets pass SchemeFocus). A pixel is set where x + y is even, so marks
// of any size and place share one dot pattern. Nothing for w or h below 1.
void drawFocusMark(int x, int y, int w, int h, Colour c);

}  // namespace rgui
