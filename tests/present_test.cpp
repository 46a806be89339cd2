// What the display hands its backend: only the rectangles that changed, at
// most once between two polls or pauses, and nothing for a redraw that
// changes no pixel.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include <unistd.h>

#include "game/game.hpp"
#include <rgui/display/backends/headless_backend.hpp>
#include <rgui/display/display.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::HeadlessTest;

constexpr Colour White = 0xFFFFFFFF;
constexpr Colour Blue = 0xFF0000FF;

// SetUp() paints the screen white and shows it once, so each test here starts with a present count
// of 1 and a white picture to compare its drawing against.
class Presenting : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        setColours(0xFF000000, White);
        clearScreen();
        pollMouse();  // the first picture
    }
    // Ends the frame and says what was presented: nothing, or the rectangles.
    std::vector<PixelRect> nextFrame() {
        // The count, not lastChanged(), decides whether anything was presented, because a poll
        // that shows nothing brings no new rectangles. A count that grew by more than one fails
        // the test.
        const int before = display().presentCount();
        pollMouse();
        if (display().presentCount() == before) return {};
        EXPECT_EQ(display().presentCount(), before + 1);
        return display().lastChanged();
    }
};

TEST_F(Presenting, TheFirstPresentShowsTheWholePicture) {
    EXPECT_EQ(display().presentCount(), 1);
    EXPECT_EQ(display().lastChanged(), (std::vector<PixelRect>{{0, 0, ScreenWidth, ScreenHeight}}));
}

TEST_F(Presenting, OnlyWhatChangedIsUploaded) {
    struct Case {
        const char* what;
        void (*draw)();
        std::vector<PixelRect> expected;
    };
    // Corners are inclusive while rectangles hold a width and a height, so the box from (10, 20)
    // to (29, 39) is 20 by 20. The text's two glyphs are 8 by 16 each and together change 16 by 16
    // pixels.
    const Case cases[] = {
        {"a filled box", [] { fillBox(10, 20, 29, 39, Blue); }, {{10, 20, 20, 20}}},
        {"one pixel of a whole-screen redraw",
         [] {
             // White on a white screen gives each pixel the value it had, so this box must leave
             // no trace in the rectangles.
             fillBox(0, 0, ScreenWidth - 1, ScreenHeight - 1, White);
             drawPixel(300, 200, Blue);
         },
         {{300, 200, 1, 1}}},
        {"text", [] { drawText(16, 32, "\xDB\xDB", Blue); }, {{16, 32, 16, 16}}},
        {"two places far apart",
         [] {
             drawPixel(5, 5, Blue);
             drawPixel(500, 300, Blue);
         },
         {{5, 5, 1, 1}, {500, 300, 1, 1}}},
        {"many scattered places: their bounding box",
         [] {
             // x runs from 10 to 29 and y from 0 to 190, which gives one box 20 wide and 191 high
             // around 20 single pixels.
             for (int i = 0; i < 20; ++i)
                 drawPixel(10 + i, 10 * i, Blue);
         },
         {{10, 0, 20, 191}}},
        {"a diagonal line", [] { drawLine(100, 100, 103, 103, Blue); }, {{100, 100, 4, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const long long uploadedBefore = display().uploadedPixels();
        c.draw();
        EXPECT_EQ(nextFrame(), c.expected);
        long long expectedPixels = 0;
        for (const PixelRect& rect : c.expected)
            expectedPixels += static_cast<long long>(rect.width) * rect.height;
        EXPECT_EQ(display().uploadedPixels() - uploadedBefore, expectedPixels);
        // The next case is measured against a white picture. Left standing, this case's drawing
        // could be erased by a later white redraw and turn up in that case's rectangles.
        clearScreen();
        nextFrame();
    }
}

TEST_F(Presenting, ARedrawThatChangesNothingUploadsNothing) {
    // Shown once beforehand, so the loop redraws a picture that has already been presented.
    fillBox(50, 50, 99, 99, Blue);
    drawText(8, 300, "Hallo");
    nextFrame();
    const int presents = display().presentCount();
    for (int frame = 0; frame < 3; ++frame) {
        lockScreen();
        clearScreen();
        fillBox(50, 50, 99, 99, Blue);
        drawText(8, 300, "Hallo");
        const Image copy = screenImage();
        blitImage(0, 0, copy);
        unlockScreen();
        EXPECT_EQ(nextFrame(), std::vector<PixelRect>{});
    }
    EXPECT_EQ(display().presentCount(), presents);
}

TEST_F(Presenting, AtMostOncePerFrameAndNeverHalfBuilt) {
    // The poll that showed the first picture began a frame; this one shows nothing.
    pollMouse();
    // A widget redrawn on its own shows at once ...
    lockScreen();
    fillBox(0, 0, 9, 9, Blue);
    unlockScreen();
    EXPECT_EQ(display().presentCount(), 2);
    // ... but further redraws in the same frame wait for its end.
    for (int i = 1; i < 5; ++i) {
        lockScreen();
        fillBox(20 * i, 0, 20 * i + 9, 9, Blue);
        unlockScreen();
    }
    EXPECT_EQ(display().presentCount(), 2);
    sleepMs(1);
    EXPECT_EQ(display().presentCount(), 3) << "a pause ends the frame";
    // From x = 20 to 89 makes 70 columns. The box at x = 0 was presented before and is left out,
    // and the white gaps between the other four are taken in by the one rectangle.
    EXPECT_EQ(display().lastChanged(), (std::vector<PixelRect>{{20, 0, 70, 10}}));

    // A screen rebuilt outside a lock shows only when the frame ends, whole.
    clearScreen();
    lockScreen();
    fillBox(200, 200, 209, 209, Blue);
    unlockScreen();
    // This is the first unlock since the pause and would show at once, as the one above did, but
    // the clearing outside the lock has left the frame unfinished.
    EXPECT_EQ(display().presentCount(), 3);
    pollKey();
    EXPECT_EQ(display().presentCount(), 4);
    EXPECT_EQ(readPixel(0, 0), White);
}

TEST_F(Presenting, ABackendWithoutPartialUpdatesGetsTheWholePicture) {
    // The default of presentChanged() hands the whole picture to present().
    class WholeOnly final : public DisplayBackend {
    public:
        // The class leaves presentChanged() alone and notes the address of each picture it is
        // given. The vector belongs to the test because the display takes the backend over.
        explicit WholeOnly(std::vector<const Image*>& shown) : shown_(shown) {}
        bool open(int, int, std::string&) override { return true; }
        void present(const Image& picture) override { shown_.push_back(&picture); }
        MouseState pollMouse() override { return {}; }
        std::string pollKey() override { return {}; }
        void sleepMs(int) override {}
        double timerSeconds() override { return 0; }

    private:
        std::vector<const Image*>& shown_;
    };
    std::vector<const Image*> shown;
    useDisplayBackend(std::make_unique<WholeOnly>(shown));
    ASSERT_TRUE(openScreen());
    drawPixel(7, 7, Blue);
    pollMouse();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->pixel(7, 7), Blue);
    drawPixel(8, 8, Blue);
    pollMouse();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(*shown[1], screenImage());
}

// Built on HeadlessTest and not on Presenting, so no picture has been shown when a test begins and
// the count starts at 0.
class GamePresenting : public HeadlessTest {
protected:
    // The process id keeps test programs running side by side from sharing a save file.
    std::filesystem::path saveFile =
        std::filesystem::temp_directory_path() / ("numberguess-present-" + std::to_string(::getpid()) + ".sav");
};

TEST_F(GamePresenting, StartShowsOnePictureAndAClickOnlyTheButton) {
    numberguess::Game game(numberguess::RandomSource(5), saveFile);
    ASSERT_TRUE(game.start());
    EXPECT_EQ(display().presentCount(), 0) << "nothing is shown before the screen is built";
    game.runPass();
    EXPECT_EQ(display().presentCount(), 1);
    EXPECT_EQ(display().lastChanged(), (std::vector<PixelRect>{{0, 0, ScreenWidth, ScreenHeight}}));

    // Pressing OK shows the pressed button and nothing else.
    const Widget& ok = *game.widgets().okButton;
    // The point lies ten pixels inside the button's corner. The left button goes down and is not
    // released, so the pass ends with the button pressed.
    display().queue({ok.x + 10, ok.y + 10, MouseLeftBit, {}, {}});
    game.runPass();
    EXPECT_EQ(display().presentCount(), 2);
    ASSERT_EQ(display().lastChanged().size(), 1u);
    const PixelRect changed = display().lastChanged()[0];
    // The rectangle may be smaller than the button, since pixels alike in both looks do not count
    // as changed, but it must not reach beyond the button's edges.
    EXPECT_GE(changed.x, ok.x);
    EXPECT_GE(changed.y, ok.y);
    EXPECT_LE(changed.x + changed.width, ok.x + ok.width);
    EXPECT_LE(changed.y + changed.height, ok.y + ok.height);
}

TEST_F(GamePresenting, TheLostScreenRebuiltEveryPassIsNotUploadedAgain) {
    numberguess::Game game(numberguess::RandomSource(5), saveFile);
    ASSERT_TRUE(game.start());
    game.state().points = 0;
    // Two passes bring the lost screen up before the counters are read; the five below then
    // rebuild the same picture.
    game.runPass();
    game.runPass();
    const int presents = display().presentCount();
    const long long uploaded = display().uploadedPixels();
    for (int pass = 0; pass < 5; ++pass)
        game.runPass();
    EXPECT_EQ(display().presentCount(), presents);
    EXPECT_EQ(display().uploadedPixels(), uploaded);
}

}  // namespace
}  // namespace rgui
