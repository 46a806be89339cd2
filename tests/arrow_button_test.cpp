#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/arrow_button.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::HeadlessTest;
using testing::Player;

using Create = Widget* (*)(GuiRoot&, int, int, int);

class ArrowButton : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        root.reset(guiCreateRoot());
        up = arrowButtonCreate(*root, 200, 100, ArrowUp);
        widgetShow(*up);
    }

    // One input frame whose clock reads `seconds`.
    void frame(double seconds, int x, int y, bool held) {
        display().queue(InputFrame{x, y, held ? MouseLeftBit : 0, {}, seconds});
    }
    void frameOn(double seconds, bool held = true) { frame(seconds, up->x + 7, up->y + 8, held); }
    void frameOff(double seconds, bool held = true) { frame(seconds, 400, 300, held); }

    // One character per frame: 'C' where the frame reports the button as
    // clicked, '.' where it does not.
    std::string run() {
        std::string frames;
        for (const testing::ReportedFrame& frame : testing::Player(display()).run(*root))
            frames += frame.clicked == up ? 'C' : '.';
        return frames;
    }

    OwnedRoot root;
    Widget* up = nullptr;
};

TEST_F(ArrowButton, SizesFollowTheDirection) {
    struct Case {
        Create create;
        int direction, width, height;
    };
    const Case cases[] = {
        {arrowButtonCreate, ArrowLeft, 16, 15},
        {arrowButtonCreate, ArrowRight, 16, 15},
        {arrowButtonCreate, ArrowUp, 15, 16},
        {arrowButtonCreate, ArrowDown, 15, 16},
        {smallArrowButtonCreate, ArrowLeft, 10, 9},
        {smallArrowButtonCreate, ArrowRight, 10, 9},
        {smallArrowButtonCreate, ArrowUp, 9, 10},
        {smallArrowButtonCreate, ArrowDown, 9, 10},
        {arrowButtonCreate, 7, 0, 0},
        {smallArrowButtonCreate, -1, 0, 0},
    };
    for (const Case& c : cases) {
        Widget* button = c.create(*root, 10, 20, c.direction);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->width, c.width) << c.direction;
        EXPECT_EQ(button->height, c.height) << c.direction;
        EXPECT_EQ(button->state, WidgetHidden);
        EXPECT_EQ(button->pressed, 0);
    }
    EXPECT_EQ(readPixel(10, 20), SchemeFace);  // created hidden and undrawn
}

TEST_F(ArrowButton, UnknownDirectionIsNeverHitAndDrawsNothing) {
    Widget* odd = arrowButtonCreate(*root, 50, 50, 7);
    widgetShow(*odd);
    widgetSetPressed(*odd, 1);
    for (int y = 45; y < 70; ++y)
        for (int x = 45; x < 70; ++x)
            ASSERT_EQ(readPixel(x, y), SchemeFace) << x << "," << y;
    frame(0.0, 50, 50, true);
    frame(0.1, 50, 50, false);
    EXPECT_EQ(run(), "..");
    EXPECT_EQ(root->pressWidget, nullptr);
}

// Every pixel a triangle covers, from its tip and depth: the pixels at most
// `depth` behind the tip and no further to the side than behind it.
bool inTriangle(int px, int py, int tipX, int tipY, int size, int direction) {
    int behind = 0, aside = 0;
    switch (direction) {
        case ArrowLeft: behind = px - tipX, aside = py - tipY; break;
        case ArrowRight: behind = tipX - px, aside = py - tipY; break;
        case ArrowUp: behind = py - tipY, aside = px - tipX; break;
        default: behind = tipY - py, aside = px - tipX; break;
    }
    return behind >= 0 && behind <= size && std::abs(aside) <= behind;
}

TEST_F(ArrowButton, TrianglesSitWhereEachSizeAndDirectionPutsThem) {
    struct Case {
        Create create;
        int direction, size, tipX, tipY;  // tip relative to the button, not pressed
    };
    const Case cases[] = {
        {arrowButtonCreate, ArrowLeft, 4, 5, 7},      {arrowButtonCreate, ArrowRight, 4, 9, 7},
        {arrowButtonCreate, ArrowUp, 4, 7, 5},        {arrowButtonCreate, ArrowDown, 4, 7, 9},
        {smallArrowButtonCreate, ArrowLeft, 2, 3, 4}, {smallArrowButtonCreate, ArrowRight, 2, 5, 4},
        {smallArrowButtonCreate, ArrowUp, 2, 4, 3},   {smallArrowButtonCreate, ArrowDown, 2, 4, 5},
    };
    constexpr int X = 300, Y = 200;
    for (const Case& c : cases) {
        for (int pressed = 0; pressed <= 1; ++pressed) {
            fillBox(0, 0, 511, 383, SchemeFace);
            Widget* button = c.create(*root, X, Y, c.direction);
            widgetShow(*button);
            widgetSetPressed(*button, pressed);
            // Pressed, the triangle moves one pixel the way it points.
            int tipX = X + c.tipX, tipY = Y + c.tipY;
            if (pressed) {
                if (c.direction == ArrowLeft) --tipX;
                if (c.direction == ArrowRight) ++tipX;
                if (c.direction == ArrowUp) --tipY;
                if (c.direction == ArrowDown) ++tipY;
            }
            int mismatches = 0;
            for (int y = Y; y < Y + button->height; ++y)
                for (int x = X; x < X + button->width; ++x)
                    mismatches +=
                        (readPixel(x, y) == SchemeButtonText) != inTriangle(x, y, tipX, tipY, c.size, c.direction);
            EXPECT_EQ(mismatches, 0) << "direction " << c.direction << " size " << c.size << " pressed " << pressed;
            // Flat dark frame when raised, sunken with a light right edge when pressed.
            EXPECT_EQ(readPixel(X + button->width - 1, Y + 5), pressed ? 0xFFE8E8E8u : 0xFF686868u);
        }
    }
}

TEST_F(ArrowButton, DisabledShowsTheUnpressedTriangleGreyedAndCannotBePressed) {
    Widget* left = arrowButtonCreate(*root, 300, 200, ArrowLeft);
    widgetShow(*left);
    widgetSetPressed(*left, 1);
    widgetDisable(*left);
    const Colour grey = shadeColour(SchemeFace, -(SchemeShadeStep / 2));
    EXPECT_EQ(grey, 0xFF989898u);
    int mismatches = 0;
    // Inside the face's rim, which has the same grey on its dark sides.
    for (int y = 202; y < 213; ++y)
        for (int x = 302; x < 314; ++x)
            mismatches += (readPixel(x, y) == grey) != inTriangle(x, y, 305, 207, 4, ArrowLeft);
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(readPixel(315, 205), 0xFF686868u);                  // flat frame
    EXPECT_EQ(readPixel(301, 201), shadeColour(SchemeFace, 48));  // raised face in the face colour
    widgetDisable(*up);
    frameOn(0.0);
    frameOn(0.5);
    frameOn(1.0, false);
    EXPECT_EQ(run(), "...");
}

TEST_F(ArrowButton, PressClicksAtOnceThenRepeatsAfterTheDelay) {
    frameOn(1.0);  // press: the first click
    frameOn(1.1);  // first held frame starts the clock
    frameOn(1.5);
    frameOn(1.899);   // not yet 0.8 s after the first held frame
    frameOn(1.9005);  // the first repeat
    frameOn(1.93);
    frameOn(1.9515);  // every 0.05 s from then on
    frameOn(1.96);
    frameOn(3.0);  // a long frame still gives only one step
    frameOn(3.001);
    frameOn(3.0505);
    frameOn(3.06, false);  // the release reports nothing
    EXPECT_EQ(run(), "C...C.C.C.C.");
    EXPECT_EQ(up->pressed, 0);
}

TEST_F(ArrowButton, QuickClickStepsOnce) {
    frameOn(0.0);
    frameOn(0.01, false);
    frameOn(5.0, false);
    EXPECT_EQ(run(), "C..");
    // The next press starts afresh: no step from the old phase.
    frameOn(6.0);
    frameOn(6.01);
    frameOn(6.5);
    frameOn(6.8);
    EXPECT_EQ(run(), "C...");
}

TEST_F(ArrowButton, SlidingOffSuspendsTheRepeatUntilThePointerComesBack) {
    frameOn(0.0);
    frameOn(0.01);
    frameOn(0.5);
    std::string off;
    for (double t = 0.6; t < 2.55; t += 0.1) {
        frameOff(t);
        off += '.';
    }
    frameOn(2.6);  // the step due since 0.81 comes on the first frame back
    frameOn(2.62);
    frameOn(2.651);
    EXPECT_EQ(run(), "C.." + off + "C.C");
    EXPECT_EQ(up->pressed, 1);
    EXPECT_EQ(readPixel(up->x + up->width - 1, up->y + 5), 0xFFE8E8E8u);  // still drawn sunken

    frameOff(2.7);
    frameOff(2.8, false);  // released elsewhere: no click, drawn raised
    EXPECT_EQ(run(), "..");
    EXPECT_EQ(up->pressed, 0);
    EXPECT_EQ(readPixel(up->x + up->width - 1, up->y + 5), 0xFF686868u);
}

TEST_F(ArrowButton, HiddenWhileHeldPutsBackTheBackground) {
    frameOn(0.0);
    frameOn(0.01);
    EXPECT_EQ(run(), "C.");
    widgetHide(*up);
    frameOn(0.02, false);
    EXPECT_EQ(run(), ".");
    EXPECT_EQ(up->pressed, 0);
    for (int y = up->y; y < up->y + up->height; ++y)
        for (int x = up->x; x < up->x + up->width; ++x)
            ASSERT_EQ(readPixel(x, y), SchemeFace);
}

}  // namespace
}  // namespace rgui
