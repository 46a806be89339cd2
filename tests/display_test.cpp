/*
 * Exercises the display layer without a window: drawing and clipping, images, presenting, the
 * clock, scripted input, the window title and PNG files. Tests draw through free functions and
 * check the result by reading pixels back or by asking the headless backend for its present count,
 * title or script position. Input enters through queue(): a pollMouse() takes the next frame, and
 * pollKey() then hands out that frame's keys one by one. Tests that choose the backend themselves
 * must do so before openScreen() and close the screen afterwards.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <vector>

#include <unistd.h>

#include <rgui/display/backends/headless_backend.hpp>
#include <rgui/display/display.hpp>
#include <rgui/display/font.hpp>
#include <rgui/display/png_file.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::HeadlessTest;

class Display : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The colours come before clearScreen(), which fills the screen with the second of them:
        // tests count on white ground and on black as the default for text.
        setColours(0xFF000000, 0xFFFFFFFF);
        clearScreen();
    }
    // Reads back every screen pixel, so a pixel drawn twice counts once and anything drawn off the
    // screen does not count.
    static int countColour(Colour colour) {
        int count = 0;
        for (int y = 0; y < ScreenHeight; ++y)
            for (int x = 0; x < ScreenWidth; ++x)
                count += readPixel(x, y) == colour;
        return count;
    }
};

// The text grid follows from the 8 by 16 glyph cell: 512 / 8 = 64 columns and 384 / 16 = 24 rows.
TEST_F(Display, ScreenGeometry) {
    const ScreenInfo info = screenInfo();
    EXPECT_EQ(info.width, 512);
    EXPECT_EQ(info.height, 384);
    EXPECT_EQ(info.rows, 24);
    EXPECT_EQ(info.columns, 64);
}

TEST_F(Display, LinesAndBoxesIncludeTheirCorners) {
    drawLine(10, 10, 14, 10, 0xFF0000FF);
    drawLine(20, 14, 20, 10, 0xFF0000FF);
    drawLine(30, 10, 33, 13, 0xFF0000FF);
    drawBox(40, 10, 43, 12, 0xFF0000FF);
    fillBox(53, 12, 50, 10, 0xFF0000FF);  // corners in any order
    // Both ends belong to a shape: 10 to 14 is 5 pixels, the diagonal has 4, the outline 4 * 3
    // less its 2 inner pixels is 10, and the filled box 4 * 3 is 12. The shapes do not touch, so
    // the sum is exact.
    EXPECT_EQ(countColour(0xFF0000FF), 5 + 5 + 4 + 10 + 12);
    EXPECT_EQ(readPixel(33, 13), 0xFF0000FFu);
}

TEST_F(Display, DrawingAnywhereIsClipped) {
    // Each of these lies partly or wholly off the screen; none may write
    // outside it, crash, or take long.
    drawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0xFF0000FF);
    // Two billion columns long, this line is quick only if the invisible part is skipped rather
    // than stepped through. The diagonal before it is wider than an int can hold, so its extent
    // cannot be computed in int.
    drawLine(-1000000000, 5, 1000000000, 5, 0xFF0000FF);
    drawLine(600, 600, 700, 900, 0xFF0000FF);
    drawBox(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0xFF0000FF);
    fillBox(-100, -100, 5, 5, 0xFF0000FF);
    // Starts below the last row, 383, so it must leave the bottom row white; the check of (100,
    // 383) relies on that.
    fillBox(INT_MIN, 400, INT_MAX, INT_MAX, 0xFF0000FF);
    drawPixel(-1, 0, 0xFF0000FF);
    drawPixel(512, 0, 0xFF0000FF);
    drawText(-1e12, 100, std::string(1000, '\xDB'), 0xFF0000FF);
    drawText(505, 100, "XY", 0xFF0000FF);
    // Neither coordinate fits an int, and converting such a double is undefined in C++, so the
    // text has to be rejected while its position is still a double.
    drawText(1e300, -1e300, "X", 0xFF0000FF);
    EXPECT_EQ(readPixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(readPixel(383, 383), 0xFF0000FFu);  // the diagonal crosses the screen
    EXPECT_EQ(readPixel(511, 5), 0xFF0000FFu);
    EXPECT_EQ(readPixel(100, 383), 0xFFFFFFFFu);
    // Reading outside the screen is allowed and yields the transparent colour.
    EXPECT_EQ(readPixel(-1, 0), TransparentColour);
}

TEST_F(Display, TextDrawsForegroundPixelsOnly) {
    fillBox(0, 0, 511, 383, 0xFF00FF00);
    drawText(10.5, 20.4, "\xDB");  // rounds to (11, 20), halves away from zero
    // The full block inks its whole cell, so 8 * 16 = 128 black pixels are expected, in columns 11
    // to 18 and rows 20 to 35.
    EXPECT_EQ(countColour(0xFF000000), GlyphWidth * GlyphHeight);
    EXPECT_EQ(readPixel(11, 20), 0xFF000000u);
    EXPECT_EQ(readPixel(18, 35), 0xFF000000u);
    EXPECT_EQ(readPixel(19, 35), 0xFF00FF00u);
    drawText(-0.5, 40, "\xDB", 0xFF0000FF);  // -0.5 rounds to -1
    // Starting at -1, the block covers columns -1 to 6. Had -0.5 become 0, column 7 would be inked
    // too.
    EXPECT_EQ(readPixel(6, 40), 0xFF0000FFu);
    EXPECT_EQ(readPixel(7, 40), 0xFF00FF00u);
}

TEST_F(Display, CaptureAndBlitPartlyOffScreen) {
    fillBox(0, 0, 9, 9, 0xFFFF0000);
    auto image = createImage(20, 20);
    ASSERT_TRUE(image);
    // Image pixel (x, y) takes screen pixel (x - 10, y - 10), so the red square from (0, 0) to (9,
    // 9) lands at (10, 10) to (19, 19).
    captureImage(-10, -10, 9, 9, *image);
    EXPECT_EQ(image->pixel(0, 0), TransparentColour);  // off screen: left as it was
    EXPECT_EQ(image->pixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(image->pixel(19, 19), 0xFFFF0000u);

    clearScreen();
    // Only image columns 0 to 11 and rows 0 to 8 fit on the screen here, and those rows lie above
    // the red part, so transparent pixels overwrite the white.
    blitImage(500, 375, *image);
    EXPECT_EQ(readPixel(500, 375), TransparentColour);  // every pixel is copied, opaque
    EXPECT_EQ(readPixel(511, 383), TransparentColour);
    // Screen (0, 0) now shows image (15, 15) and (4, 4) shows the last pixel, (19, 19); (5, 5) is
    // past the image and stays white.
    blitImage(-15, -15, *image);
    EXPECT_EQ(readPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(readPixel(4, 4), 0xFFFF0000u);
    EXPECT_EQ(readPixel(5, 5), 0xFFFFFFFFu);

    // A rectangle larger than the image copies only what fits.
    auto small = createImage(2, 2);
    captureImage(0, 0, 300, 300, *small);
    EXPECT_EQ(small->pixel(1, 1), 0xFFFF0000u);
    // No check follows these two calls: they only have to return, although sums and differences of
    // such coordinates overflow an int.
    captureImage(INT_MIN, INT_MIN, INT_MAX, INT_MAX, *small);
    blitImage(INT_MAX, INT_MIN, *small);
}

TEST_F(Display, ImagesRefuseAbsurdSizes) {
    EXPECT_EQ(createImage(0, 10), nullptr);
    EXPECT_EQ(createImage(-5, 10), nullptr);
    // Both sides are valid ints, but their product is far beyond any usable pixel buffer, so the
    // answer is null, as for zero or negative sides.
    EXPECT_EQ(createImage(INT_MAX, INT_MAX), nullptr);
    auto image = createImage(3, 2);
    ASSERT_TRUE(image);
    // A new image starts out transparent. The drawing functions also accept an image as target and
    // clip to its size, here 3 by 2.
    EXPECT_EQ(readPixel(*image, 2, 1), TransparentColour);
    drawLine(*image, -5, 0, 10, 0, 0xFF112233);
    fillBox(*image, 1, 1, 100, 100, 0xFF445566);
    EXPECT_EQ(readPixel(*image, 0, 0), 0xFF112233u);
    EXPECT_EQ(readPixel(*image, 2, 1), 0xFF445566u);
    EXPECT_EQ(readPixel(*image, 3, 1), TransparentColour);
}

TEST_F(Display, PresentsWhenUnlockedAndOnlyWhenChanged) {
    // Opening leaves a picture still to be shown; this poll presents it, so the counts below start
    // from a settled state.
    pollMouse();
    const int afterOpen = display().presentCount();
    EXPECT_EQ(afterOpen, 1);

    // Locks nest: the first unlock only brings the depth from 2 to 1, and even a poll in between
    // must not present.
    lockScreen();
    lockScreen();
    fillBox(0, 0, 10, 10, 0xFF0000FF);
    pollMouse();
    unlockScreen();
    EXPECT_EQ(display().presentCount(), afterOpen) << "nothing is shown while locked";
    unlockScreen();
    EXPECT_EQ(display().presentCount(), afterOpen + 1) << "all of it appears at the last unlock";

    drawPixel(100, 100, 0xFF00FF00);
    EXPECT_EQ(display().presentCount(), afterOpen + 1);
    pollKey();
    EXPECT_EQ(display().presentCount(), afterOpen + 2) << "drawing outside a lock appears at the next poll";

    for (int i = 0; i < 5; ++i)
        pollMouse();
    // The box already has this colour, so what counts is whether pixels differ, not whether
    // something was drawn.
    fillBox(0, 0, 10, 10, 0xFF0000FF);  // the same pixels again
    pollMouse();
    EXPECT_EQ(display().presentCount(), afterOpen + 2) << "an unchanged picture is not uploaded again";
    unlockScreen();  // unbalanced: ignored
    lockScreen();
    // Pixel (1, 1) was blue from the box, so this is a real change. It also shows that the extra
    // unlock left the nesting intact: the next pair presents as usual.
    drawPixel(1, 1, 0xFF000000);
    unlockScreen();
    EXPECT_EQ(display().presentCount(), afterOpen + 3);
}

TEST_F(Display, VirtualClockAdvancesOnlyBySleeping) {
    const double start = timerSeconds();
    sleepMs(800);
    sleepMs(1);
    EXPECT_DOUBLE_EQ(timerSeconds() - start, 0.801);
    // A negative sleep must not turn the clock back.
    sleepMs(-5);
    EXPECT_DOUBLE_EQ(timerSeconds() - start, 0.801);
}

TEST_F(Display, AdvancingTheClockConsumesNoFrame) {
    display().queue({{10, 20, 0, {}, {}}});
    const double start = timerSeconds();
    display().advanceClock(2.5);
    display().advanceClock(-1.0);
    // NaN has to be ignored, since adding it once would make every later time NaN.
    display().advanceClock(std::nan(""));
    EXPECT_DOUBLE_EQ(timerSeconds() - start, 2.5);
    EXPECT_EQ(display().framesLeft(), 1u);
    EXPECT_EQ(pollMouse(), (MouseState{10, 20, 0}));
}

TEST(HeadlessBackendChoice, ReferenceIsTheBackendInUse) {
    HeadlessBackend& display = useHeadlessBackend();
    ASSERT_TRUE(openScreen());
    display.queue({{7, 8, MouseRightBit, {"x"}, {}}});
    display.advanceClock(1.0);
    EXPECT_EQ(pollMouse(), (MouseState{7, 8, MouseRightBit}));
    EXPECT_EQ(pollKey(), "x");
    EXPECT_DOUBLE_EQ(timerSeconds(), 1.0);
    EXPECT_TRUE(display.scriptFinished());
    fillBox(0, 0, 3, 3, 0xFF123456);
    pollMouse();
    EXPECT_GT(display.presentCount(), 0);
    closeScreen();
}

TEST(WindowTitle, NamedBeforeOrAfterOpeningReachesTheBackendInUtf8) {
    HeadlessBackend& first = useHeadlessBackend();
    EXPECT_EQ(windowTitle(), "");
    ASSERT_TRUE(openScreen());
    EXPECT_EQ(first.title(), "") << "a program that names nothing leaves the backend its default";
    // The literal is split because a hex escape takes in all hex digits that follow, and the e
    // would become part of it. 0x94 is ö and 0xE1 is ß in code page 437; windowTitle() returns
    // these bytes unchanged.
    setWindowTitle("Gr\x94\xE1" "e");
    EXPECT_EQ(first.title(), "Größe");
    EXPECT_EQ(windowTitle(), "Gr\x94\xE1" "e");
    closeScreen();

    // The name outlives the backend and is given to the next one before it opens.
    HeadlessBackend& second = useHeadlessBackend();
    ASSERT_TRUE(openScreen());
    EXPECT_EQ(second.title(), "Größe");
    setWindowTitle("Zahlenraten");
    EXPECT_EQ(second.title(), "Zahlenraten");
    closeScreen();
    // The name outlasts closeScreen(), so it is cleared here; a repeated run expects it empty at
    // the start.
    setWindowTitle("");
}

TEST_F(Display, ScriptFramesArePolledInOrder) {
    // A frame lists x, y, buttons, keys and an optional time. Polling the first one sets the clock
    // to 5.0, and an empty string from pollKey() means its keys are used up.
    display().queue({{10, 20, MouseLeftBit, {"a", "\xFFM"}, 5.0}, {-1, -1, 0, {}, {}}});
    EXPECT_EQ(pollMouse(), (MouseState{10, 20, MouseLeftBit}));
    EXPECT_EQ(timerSeconds(), 5.0);
    EXPECT_EQ(pollKey(), "a");
    EXPECT_EQ(pollKey(), "\xFFM");
    EXPECT_EQ(pollKey(), "");
    EXPECT_EQ(pollMouse(), (MouseState{-1, -1, 0}));
    EXPECT_TRUE(display().scriptFinished());
    EXPECT_EQ(pollMouse(), (MouseState{-1, -1, 0})) << "the pointer stays where the script left it";
}

TEST_F(Display, WheelStepsCountInTheirOwnPollOnly) {
    // The last two values are the wheel steps, wx and wy in the script's text form. Unlike
    // position and buttons, they do not carry over to later polls.
    display().queue({{10, 20, 0, {}, {}, 0, 3}, {10, 20, 0, {}, {}, -2, 0}});
    EXPECT_EQ(pollMouse(), (MouseState{10, 20, 0, 0, 3}));
    EXPECT_EQ(pollMouse(), (MouseState{10, 20, 0, -2, 0}));
    EXPECT_EQ(pollMouse(), (MouseState{10, 20, 0, 0, 0})) << "after the script the wheel rests";
}

TEST(InputScript, TextFormRoundTrips) {
    const std::vector<InputFrame> frames{
        {10, 20, 1, {"a", std::string("\xFF\x4B", 2), std::string(1, '\0')}, {}},
        {-1, -1, 0, {}, 1.25},
        {511, 383, 7, {"\r"}, 0.001},
        {5, 6, 0, {"x"}, {}, 0, 3},
        {5, 6, 0, {}, 2.5, -1, -2},
    };
    const std::string text = formatInputScript(frames);
    // Keys are written as decimal bytes, two-byte keys joined by a plus: 0xFF 0x4B becomes 255+75.
    // Time and wheel stand before the keys and are left out when unset or zero.
    EXPECT_EQ(text, "10 20 1 97 255+75 0\n-1 -1 0 t=1.25\n511 383 7 t=0.001 13\n5 6 0 wy=3 120\n"
                    "5 6 0 t=2.5 wx=-1 wy=-2\n");
    EXPECT_EQ(parseInputScript(text), frames);
    EXPECT_EQ(parseInputScript("# comment\n\n1 2 0\r\n"), (std::vector<InputFrame>{{1, 2, 0, {}, {}}}));
    // The wheel may stand anywhere after the buttons.
    EXPECT_EQ(parseInputScript("1 2 0 13 wy=1 wx=0 t=3\n"),
              (std::vector<InputFrame>{{1, 2, 0, {"\r"}, 3.0, 0, 1}}));

    int errorLine = 0;
    for (const char* bad : {"1 2", "1 2 x", "1 2 0 256", "1 2 0 1+2+3", "1 2 0 t=", "1 2 0 +", "1 2 0 wy=", "1 2 0 wy=1.5",
                            "1 2 0 wx=x", "1 2 0 wy=99999999999"}) {
        EXPECT_EQ(parseInputScript(std::string("0 0 0\n") + bad, &errorLine), std::nullopt) << bad;
        EXPECT_EQ(errorLine, 2) << bad;
    }
}

TEST(PngFile, RoundTripAndDamagedFiles) {
    // The process id keeps test runs going on at the same time out of each other's files.
    const auto directory = std::filesystem::temp_directory_path() / ("rgui-png-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    Image image(3, 2, 0xFF102030);
    image.setPixel(2, 1, 0x00FFEEDD);
    const std::string path = (directory / "image.png").string();
    ASSERT_TRUE(writePng(image, path));
    const std::optional<Image> read = readPng(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->pixel(0, 0), 0xFF102030u);
    // Alpha is not kept: a pixel written with alpha 0 comes back opaque with its colour intact.
    EXPECT_EQ(read->pixel(2, 1), 0xFFFFEEDDu);

    // A PNG signature takes 8 bytes and the header chunk 25, so 30 bytes end inside the header.
    std::filesystem::resize_file(path, 30);
    EXPECT_EQ(readPng(path), std::nullopt);
    EXPECT_EQ(readPng((directory / "missing.png").string()), std::nullopt);
    EXPECT_FALSE(writePng(image, (directory / "no" / "such" / "dir.png").string()));
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace rgui
