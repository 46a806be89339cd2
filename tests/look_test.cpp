/*
 * Checks the colour and rounding helpers by value and the drawing primitives by the pixels they
 * leave on a headless screen. The pixel tests share a fixture that applies the default scheme
 * first, so the expected numbers follow from the face grey 0xC8 and a shade step of 96. What was
 * drawn is read back and compared with literal colours, with shadeColour of the same base, or with
 * a second drawing. The scheme values are globals, so a test that changes one has to see that it
 * is put back.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

#include <rgui/gui/look.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::HeadlessTest;

// The offset is added to red, green and blue separately and the sum held to 0 ... 255: 0xC8 is
// 200, so -96 gives 104 (0x68), +96 gives 296 and stops at 255, and -300 stops at 0. The top byte
// of the input is dropped and replaced by 0xFF, as 0x12345678 shows.
TEST(ShadeColour, ClampsEachChannelAndMakesOpaque) {
    struct Case {
        Colour colour;
        int offset;
        Colour expected;
    };
    for (const Case& c : std::vector<Case>{
             {0x00C8C8C8, -96, 0xFF686868},
             {0x00C8C8C8, 96, 0xFFFFFFFF},
             {0x00FFAF00, 48, 0xFFFFDF30},
             {0x003388DD, 0, 0xFF3388DD},
             {0x00C8C8C8, -300, 0xFF000000},
             {0x12345678, 0, 0xFF345678},
         }) {
        EXPECT_EQ(shadeColour(c.colour, c.offset), c.expected) << std::hex << c.colour << " " << std::dec << c.offset;
    }
}

// A tie goes to the even neighbour: 6.5 to 6, 7.5 to 8, -2147483647.5 to INT_MIN. Near the limit
// 2147483646.5 still ends on the even 2147483646, while 2147483646.6 reaches INT_MAX. Infinities
// end at the limits, and NaN, which has no nearest integer, gives 0.
TEST(RoundHalfEven, HalvesGoToEvenAndEverythingElseSaturates) {
    const struct {
        double value;
        int expected;
    } cases[] = {
        {7.5, 8},
        {6.5, 6},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {1.5, 2},
        {2.4999999, 2},
        {-0.0, 0},
        {-0.7, -1},
        {2147483646.5, 2147483646},
        {2147483646.6, INT_MAX},
        {2147483647.4, INT_MAX},
        {-2147483648.4, INT_MIN},
        {-2147483647.5, INT_MIN},
        {1e20, INT_MAX},
        {-1e20, INT_MIN},
        {HUGE_VAL, INT_MAX},
        {-HUGE_VAL, INT_MIN},
        {std::nan(""), 0},
        {DBL_TRUE_MIN, 0},
        {30.5, 30},
        {-30.5, -30},
        {31.5, 32},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundHalfEven(c.value), c.expected) << c.value;
}

// Ties go to the even number here too, 4294967294.5 down and 4294967295.5 up, at values where the
// int version has long stopped at INT_MAX. The limits are those of long long: 9.3e18 lies above
// the largest value, about 9.22e18, and saturates.
TEST(RoundHalfEvenWide, ReachesBeyondTheIntRange) {
    const struct {
        double value;
        long long expected;
    } cases[] = {
        {4294967294.5, 4294967294LL},
        {4294967295.5, 4294967296LL},
        {-4294967296.5, -4294967296LL},
        {-9223372036854775808.0, LLONG_MIN},
        {9.3e18, LLONG_MAX},
        {-9.3e18, LLONG_MIN},
        {HUGE_VAL, LLONG_MAX},
        {std::nan(""), 0},
        {2.5, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundHalfEvenWide(c.value), c.expected) << c.value;
}

// The height is the screen height divided by the text rows: 384 / 24 = 16, 350 / 25 = 14. A cell
// of 100 / 25 = 4 pixels gives 0, and so does a row count of 0, which must not be divided by.
TEST(FontHeight, FollowsTheTextCellHeight) {
    EXPECT_EQ(guiFontHeightFor(384, 24), 16);
    EXPECT_EQ(guiFontHeightFor(350, 25), 14);
    EXPECT_EQ(guiFontHeightFor(200, 25), 8);
    EXPECT_EQ(guiFontHeightFor(100, 25), 0);
    EXPECT_EQ(guiFontHeightFor(384, 0), 0);
}

class Look : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
    }
    // The step is a global that outlives the fixture, and one test sets it to 61. The other tests
    // work out their colours with 96, so it goes back here.
    void TearDown() override {
        SchemeShadeStep = 96;
        HeadlessTest::TearDown();
    }
    // The colours of one pixel row from x to x + count - 1.
    static std::vector<Colour> row(int x, int y, int count) {
        std::vector<Colour> colours;
        for (int i = 0; i < count; ++i)
            colours.push_back(readPixel(x + i, y));
        return colours;
    }
    // The same downwards, from y to y + count - 1.
    static std::vector<Colour> column(int x, int y, int count) {
        std::vector<Colour> colours;
        for (int i = 0; i < count; ++i)
            colours.push_back(readPixel(x, y + i));
        return colours;
    }
    // Number of pixels in the rectangle that are not the face colour.
    static int drawnPixels(int x, int y, int w, int h) {
        // Drawn pixels are told from the background by colour alone. A primitive that draws in
        // SchemeFace adds nothing to the count, and the area has to be in the face colour
        // beforehand.
        int count = 0;
        for (int py = y; py < y + h; ++py)
            for (int px = x; px < x + w; ++px)
                count += readPixel(px, py) != SchemeFace;
        return count;
    }
};

TEST_F(Look, DefaultSchemeAndItsDerivedMenuColour) {
    EXPECT_EQ(FontHeight, 16);
    EXPECT_EQ(SchemeFace, 0x00C8C8C8u);
    EXPECT_EQ(SchemeMenuFace, SchemeFace);
    EXPECT_EQ(SchemeMenuHighlight, SchemeAccent);
    // The face darkened by half the shade step: 200 - 96 / 2 = 152, which is 0x98.
    EXPECT_EQ(SchemeMenuDisabledText, 0xFF989898u);
    EXPECT_EQ(readPixel(0, 0), SchemeFace);
    EXPECT_EQ(readPixel(511, 383), SchemeFace);

    // Half of 61 is cut to 30, so applying the scheme again must give 200 - 30 = 170, or 0xAA.
    SchemeShadeStep = 61;
    guiApplyScheme();
    EXPECT_EQ(SchemeMenuDisabledText, 0xFFAAAAAAu);
}

TEST_F(Look, ProgramSchemeKeepsItsColoursButRecomputesFontAndClears) {
    // With this flag up, guiApplyScheme leaves the colours as they stand. The font height of 0 and
    // the dark box are there to show that it still works out the height and clears the screen, now
    // in the program's face colour.
    SchemeSetByProgram = 1;
    SchemeFace = 0xFF64C819;
    SchemeMenuDisabledText = 0xFFCDC9C9;
    FontHeight = 0;
    fillBox(0, 0, 10, 10, 0xFF123456);
    guiApplyScheme();
    // This fixture's own TearDown restores just the shade step, so the flag is lowered here before
    // the checks.
    SchemeSetByProgram = 0;
    EXPECT_EQ(SchemeFace, 0xFF64C819u);
    EXPECT_EQ(SchemeMenuDisabledText, 0xFFCDC9C9u);
    EXPECT_EQ(FontHeight, 16);
    EXPECT_EQ(readPixel(5, 5), 0xFF64C819u);
    EXPECT_EQ(backgroundColour(), 0xFF64C819u);
}

TEST_F(Look, FlatAndSunkenFramesDifferOnlyRightBottomAndSideCorners) {
    // The face grey 200 moved by -96 and by +32: 104 is 0x68, 232 is 0xE8.
    const Colour dark = 0xFF686868, light = 0xFFE8E8E8;
    drawFrame(10, 10, 6, 5, 0);
    EXPECT_EQ(row(10, 10, 6), std::vector<Colour>(6, dark));
    EXPECT_EQ(row(10, 14, 6), std::vector<Colour>(6, dark));
    EXPECT_EQ(column(15, 10, 5), std::vector<Colour>(5, dark));
    EXPECT_EQ(readPixel(11, 11), SchemeFace);  // the inside is untouched

    // Sunken, the top row and left column are dark, the right column and bottom row light. The
    // corners where the two would meet, (35, 10) and (30, 14), keep the background.
    drawFrame(30, 10, 6, 5, 1);
    EXPECT_EQ(row(30, 10, 6), (std::vector<Colour>{dark, dark, dark, dark, dark, SchemeFace}));
    EXPECT_EQ(column(30, 10, 5), (std::vector<Colour>{dark, dark, dark, dark, SchemeFace}));
    EXPECT_EQ(column(35, 11, 4), std::vector<Colour>(4, light));
    EXPECT_EQ(row(31, 14, 5), std::vector<Colour>(5, light));
}

TEST_F(Look, BevelsUseTheirOwnBaseColour) {
    const Colour c = 0x00808080;
    // Style 0 is light along the top, up to and including the right corner at (13, 10), and dark
    // at the bottom right. Style 1 swaps the two shades, and its left side stays dark down to the
    // corner.
    drawBevel(10, 10, 4, 4, c, 0);
    EXPECT_EQ(readPixel(10, 10), shadeColour(c, 96));
    EXPECT_EQ(readPixel(13, 10), shadeColour(c, 96));
    EXPECT_EQ(readPixel(13, 13), shadeColour(c, -96));
    drawBevel(20, 10, 4, 4, c, 1);
    EXPECT_EQ(readPixel(20, 10), shadeColour(c, -96));
    EXPECT_EQ(readPixel(20, 13), shadeColour(c, -96));
    EXPECT_EQ(readPixel(23, 12), shadeColour(c, 96));
    // Unlike drawBevel, this one leaves the top right and bottom left corners in the base colour.
    drawRaisedBevel(30, 10, 4, 4, c);
    EXPECT_EQ(readPixel(33, 10), c);
    EXPECT_EQ(readPixel(30, 13), c);
    EXPECT_EQ(readPixel(30, 11), shadeColour(c, 96));
}

TEST_F(Look, ButtonFaceGradientRows) {
    const Colour c = 0x00808080;
    drawButtonFace(10, 10, 20, 10, c, 0);
    drawButtonFace(40, 10, 20, 10, c, 1);
    // The rim takes one pixel on each side, which leaves 8 inner rows, 11 to 18. Over them the
    // shade falls by 4 a row, from 128 + 16 = 144 to 128 - 12 = 116.
    const std::vector<int> raised{16, 12, 8, 4, 0, -4, -8, -12};
    // Pressed, the base is first moved by -16 and the gradient runs the other way, from -16 - 16 =
    // -32 up to -16 + 12 = -4.
    const std::vector<int> pressed{-32, -28, -24, -20, -16, -12, -8, -4};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(row(11, 11 + i, 18), std::vector<Colour>(18, shadeColour(c, raised[i]))) << "raised row " << i;
        EXPECT_EQ(row(41, 11 + i, 18), std::vector<Colour>(18, shadeColour(c, pressed[i]))) << "pressed row " << i;
    }
    // Rims: raised light/dark with base-coloured side corners, pressed all dark.
    EXPECT_EQ(readPixel(10, 10), shadeColour(c, 48));
    EXPECT_EQ(readPixel(29, 10), c);
    EXPECT_EQ(readPixel(29, 19), shadeColour(c, -48));
    // The rim starts from the moved base as well: 128 - 16 - 48 = 64, and the top right corner
    // gets no exception.
    EXPECT_EQ(readPixel(40, 10), shadeColour(c, -16 - 48));
    EXPECT_EQ(readPixel(59, 10), shadeColour(c, -16 - 48));
}

TEST_F(Look, ButtonFaceTwoPixelsHighIsOnlyItsRim) {
    // A height of 2 leaves 2 - 2 = 0 rows for the gradient, so the rim alone must fill the 6 x 2 =
    // 12 pixels. The second count takes in one more pixel on each side and shows that nothing
    // spills.
    drawButtonFace(10, 10, 6, 2, 0x00808080, 0);
    EXPECT_EQ(drawnPixels(10, 10, 6, 2), 12);
    EXPECT_EQ(drawnPixels(9, 9, 8, 4), 12);
}

TEST_F(Look, GradientBarRows) {
    const Colour c = 0x00808080;
    drawGradientBar(10, 10, 5, 10, c);
    // The first and last row are rims at 48 and -48. The 8 rows between start at 24 and fall by 6
    // each. There are no rims at the sides.
    const std::vector<int> offsets{48, 24, 18, 12, 6, 0, -6, -12, -18, -48};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(row(10, 10 + i, 5), std::vector<Colour>(5, shadeColour(c, offsets[i]))) << "row " << i;
    EXPECT_EQ(readPixel(9, 12), SchemeFace);
    EXPECT_EQ(readPixel(15, 12), SchemeFace);
}

TEST_F(Look, KnobFaceDarkerFollowsTheStep) {
    const Colour c = 0x00808080;
    drawKnobFace(10, 10, 10, 10, c, 1);
    // The darker knob moves its base by -16, and the first inner row adds the gradient's 16 again,
    // which lands on the plain base colour. The corner has no gradient and shows the moved base.
    EXPECT_EQ(readPixel(12, 11), shadeColour(c, -16 + 16));
    EXPECT_EQ(readPixel(19, 10), shadeColour(c, -16));
}

TEST_F(Look, ArrowsAreFilledTriangles) {
    const Colour c = 0xFF000000;
    // Size 0 is still a triangle: the tip alone.
    drawArrow(10, 10, 0, ArrowRight, c);
    EXPECT_EQ(drawnPixels(5, 5, 10, 10), 1);
    EXPECT_EQ(readPixel(10, 10), c);

    drawArrow(30, 10, 3, ArrowUp, c);
    // Size n gives n + 1 rows of 1, 3, 5 ... 2n + 1 pixels, here 1 to 7, with the tip at (x + n,
    // y).
    for (int r = 0; r < 4; ++r) {
        int width = 0;
        for (int px = 30; px < 37; ++px)
            width += readPixel(px, 10 + r) == c;
        EXPECT_EQ(width, 2 * r + 1) << "row " << r;
    }
    EXPECT_EQ(readPixel(33, 10), c);  // the tip

    drawArrow(50, 10, 3, ArrowLeft, c);
    EXPECT_EQ(readPixel(50, 13), c);  // tip (x, y + n)
    EXPECT_EQ(column(53, 10, 7), std::vector<Colour>(7, c));
    // The position is the top left corner of the triangle's box for every direction, so pointing
    // down puts the 7 pixel base at y and the tip at y + 3.
    drawArrow(70, 10, 3, ArrowDown, c);
    EXPECT_EQ(readPixel(73, 13), c);
    EXPECT_EQ(row(70, 10, 7), std::vector<Colour>(7, c));

    const int before = drawnPixels(90, 0, 40, 40);
    // A direction of 4 must draw nothing.
    drawArrow(100, 10, 3, 4, c);
    EXPECT_EQ(drawnPixels(90, 0, 40, 40), before);
}

TEST_F(Look, EtchedLinesAndSeparator) {
    drawEtchedLine(10, 10, 0, 0);
    EXPECT_EQ(drawnPixels(0, 0, 30, 30), 0);
    drawEtchedLine(10, 10, 5, 0);
    EXPECT_EQ(row(10, 10, 5), std::vector<Colour>(5, 0xFF686868));
    EXPECT_EQ(row(10, 11, 5), std::vector<Colour>(5, shadeColour(SchemeFace, 48)));
    // The last argument turns the line upright: the dark column is x, the light one x + 1.
    drawEtchedLine(40, 10, 4, 1);
    EXPECT_EQ(column(40, 10, 4), std::vector<Colour>(4, 0xFF686868));
    EXPECT_EQ(column(41, 10, 4), std::vector<Colour>(4, shadeColour(SchemeFace, 48)));
    drawSeparator(10, 30, 3);
    // The light half lies one row below y and uses the full step, 200 + 96 held to 255, where the
    // etched line uses 48.
    EXPECT_EQ(row(10, 31, 3), std::vector<Colour>(3, 0xFFFFFFFF));
}

TEST_F(Look, GroupBoxCaptionStrip) {
    // The caption strip is painted in the face colour and would not show on the usual background,
    // hence the blue one.
    fillBox(0, 0, 200, 100, 0xFF000080);
    drawGroupBox(20, 40, 100, 50, "");
    EXPECT_EQ(readPixel(30, 32), 0xFF000080u) << "no caption, no strip";
    EXPECT_EQ(readPixel(20, 40), 0xFF686868u);
    EXPECT_EQ(readPixel(118, 88), 0xFF686868u);  // the dark outline overdraws the light one
    EXPECT_EQ(readPixel(119, 89), 0xFFFFFFFFu);

    fillBox(0, 0, 200, 100, 0xFF000080);
    drawGroupBox(20, 40, 100, 50, "Box");
    // The strip covers (x + 8, y - 8) to (x + 32, y + 8).
    EXPECT_EQ(readPixel(28, 32), SchemeFace);
    // Both ends count: three letters of 8 pixels reach from column 28 to 52, so columns 27 and 53
    // stay blue.
    EXPECT_EQ(readPixel(52, 48), SchemeFace);
    EXPECT_EQ(readPixel(27, 32), 0xFF000080u);
    EXPECT_EQ(readPixel(53, 32), 0xFF000080u);
    EXPECT_EQ(readPixel(28, 31), 0xFF000080u);
}

TEST_F(Look, CheckMarkBallAndRingStayInTheirCells) {
    drawCheckMark(10, 10, 0xFF000000);
    EXPECT_EQ(readPixel(10, 14), 0xFF000000u);
    EXPECT_EQ(readPixel(17, 10), 0xFF000000u);
    // The same count in the 8 x 8 cell and in the wider area means that nothing was drawn outside
    // the cell.
    EXPECT_EQ(drawnPixels(10, 10, 8, 8), drawnPixels(0, 0, 30, 30));

    drawShadedBall(40, 10, 0x00808080);
    EXPECT_EQ(readPixel(42, 10), shadeColour(0x00808080, 48));
    EXPECT_EQ(readPixel(40, 10), SchemeFace);  // corners stay round
    EXPECT_EQ(drawnPixels(40, 10, 8, 8), drawnPixels(35, 5, 20, 20));

    drawSunkenRing(60, 10);
    EXPECT_EQ(readPixel(63, 10), 0xFF686868u);
    EXPECT_EQ(readPixel(71, 13), shadeColour(SchemeFace, 32));
    EXPECT_EQ(readPixel(69, 11), shadeColour(SchemeFace, -19));
    EXPECT_EQ(readPixel(60, 10), SchemeFace);
}

// Every primitive once over one rectangle, the arrows at its corner.
void drawEveryPrimitive(int x, int y, int w, int h, int arrowSize) {
    fillRect(x, y, w, h, 0xFF102030);
    outlineRect(x, y, w, h, 0xFF203040);
    drawFrame(x, y, w, h, 0);
    drawFrame(x, y, w, h, 1);
    drawBevel(x, y, w, h, SchemeAccent, 0);
    drawBevel(x, y, w, h, SchemeAccent, 1);
    drawRaisedBevel(x, y, w, h, SchemeAccent);
    drawButtonFace(x, y, w, h, SchemeAccent, 0);
    drawButtonFace(x, y, w, h, SchemeAccent, 1);
    drawKnobFace(x, y, w, h, SchemeAccent, 1);
    drawGradientBar(x, y, w, h, SchemeAccent);
    drawEtchedLine(x, y, w, 0);
    drawEtchedLine(x, y, h, 1);
    drawSeparator(x, y, w);
    // The caption brings in the strip, whose top is y - 8 and so leaves the int range for y near
    // INT_MIN.
    drawGroupBox(x, y, w, h, "Gruppe");
    drawCheckMark(x, y, 0xFF000000);
    for (int direction = ArrowLeft; direction <= ArrowDown; ++direction)
        drawArrow(x, y, arrowSize, direction, 0xFF000080);
    drawShadedBall(x, y, 0x00808080);
    drawSunkenRing(x, y);
}

// Placed at the ends of the int range, where x + w - 1 and the like leave
// it, the primitives draw what they draw placed just off the screen (UBSan
// checks the arithmetic on the way).
TEST_F(Look, PrimitivesAtTheEndsOfTheIntRangeDrawAsJustOffTheScreen) {
    struct Placement {
        int x, y, w, h;
    };
    // Each pair must leave the same part on the screen. In the seventh the right edge is INT_MIN +
    // 10 + INT_MAX - 1 = 8, and -100 + 109 - 1 = 8 as well. In the last x + w is -1 on both sides:
    // INT_MAX + INT_MIN and 600 - 601.
    const struct {
        Placement far, near;
    } cases[] = {
        {{INT_MAX, INT_MAX, 20, 20}, {600, 600, 20, 20}},
        {{INT_MIN, INT_MIN, 20, 20}, {-100, -100, 20, 20}},
        {{INT_MAX - 5, 10, 20, 20}, {600, 10, 20, 20}},
        {{10, INT_MAX - 5, 20, 20}, {10, 600, 20, 20}},
        {{INT_MIN + 1, 10, 20, 20}, {-100, 10, 20, 20}},
        {{10, INT_MIN + 1, 20, 20}, {10, -100, 20, 20}},
        // Reaching onto the screen from either end: the right edge is column 8.
        {{INT_MIN + 10, 40, INT_MAX, 30}, {-100, 40, 109, 30}},
        {{INT_MAX, 40, INT_MIN, 30}, {600, 40, -601, 30}},
    };
    for (const auto& c : cases) {
        // Applied before both drawings, so that they start from the same screen and the images can
        // be compared whole.
        applyDefaultScheme();
        drawEveryPrimitive(c.far.x, c.far.y, c.far.w, c.far.h, 4);
        const Image far = screenImage();
        applyDefaultScheme();
        drawEveryPrimitive(c.near.x, c.near.y, c.near.w, c.near.h, 4);
        EXPECT_TRUE(far == screenImage()) << c.far.x << "," << c.far.y << " " << c.far.w << "x" << c.far.h;
    }

    // Every mix of extreme places and sizes, arrows of extreme sizes too:
    // nothing may overflow, and nothing may take long.
    const int places[] = {INT_MIN, INT_MIN + 10, -100, 0, 500, INT_MAX - 10, INT_MAX};
    // Seven places and six sizes in both directions make 49 * 36 = 1764 calls. The width doubles
    // as the arrow size, so arrows get negative and huge sizes too.
    const int sizes[] = {INT_MIN, -1, 0, 2, 20, INT_MAX};
    for (int x : places)
        for (int y : places)
            for (int w : sizes)
                for (int h : sizes)
                    drawEveryPrimitive(x, y, w, h, w);
}

}  // namespace
}  // namespace rgui
