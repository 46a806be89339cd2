#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/slider.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::HeadlessTest;
using testing::Player;

// The example slider: horizontal at (100, 100), 111 long, 0 to 10, value 5.
// Its pointer row is y = 111; the pointer position along it is x - 100.
constexpr int Row = 111;

Colour thumbCorner(Colour base, bool darker = false) { return shadeColour(darker ? shadeColour(base, -16) : base, 48); }

// Whether the thumb is drawn from `offset` for its 11 pixels along the axis,
// with its light rim in `corner`: the second row (column of a vertical
// slider) lies beside the groove and crosses only the thumb's left rim,
// gradient and right rim. (The first row ends in a corner of the base colour,
// which on a disabled thumb is the background's.)
::testing::AssertionResult thumbAt(const Widget& slider, int offset, Colour corner) {
    const bool vertical = slider.width == 22 && slider.height != 22;
    const int length = vertical ? slider.height : slider.width;
    int first = -1, last = -1;
    for (int i = 0; i < length; ++i) {
        const Colour pixel = vertical ? readPixel(slider.x + 1, slider.y + i) : readPixel(slider.x + i, slider.y + 1);
        if (pixel == SchemeFace) continue;
        if (first < 0) first = i;
        last = i;
    }
    const Colour seen =
        vertical ? readPixel(slider.x + 1, slider.y + offset) : readPixel(slider.x + offset, slider.y + 1);
    if (first == offset && last == offset + 10 && seen == corner) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "thumb drawn from " << first << " to " << last << " with corner "
                                         << std::hex << seen;
}

class Slider : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        root.reset(guiCreateRoot());
        slider = sliderCreate(*root, 100, 100, 111, 0, 10, 5, 0);
        widgetShow(*slider);
    }
    // Per frame: "S" when `watched` (the example slider by default) was
    // reported as clicked, "?" for another widget, else "-".
    std::vector<std::string> run(const Widget* watched = nullptr) {
        if (!watched) watched = slider;
        std::vector<std::string> frames;
        for (const testing::ReportedFrame& frame : player.run(*root))
            frames.push_back(frame.clicked == watched ? "S" : frame.clicked ? "?" : "-");
        return frames;
    }

    OwnedRoot root;
    Widget* slider = nullptr;
    Player player{display()};
};

TEST_F(Slider, CreationClampsAndPlacesTheThumb) {
    const struct {
        const char* name;
        int length, min, max, value, vertical;
        int expectedValue, expectedThumb, width, height;
        int highest;  // what sliderSetValue(INT_MAX) leaves
    } cases[] = {
        {"the example", 111, 0, 10, 5, 0, 5, 50, 111, 22, 10},
        {"value below min", 111, 0, 10, -5, 0, 0, 0, 111, 22, 10},
        {"value above max", 111, 0, 10, 50, 0, 10, 100, 111, 22, 10},
        {"max below min", 111, 10, 5, 7, 0, 10, 0, 111, 22, 10},
        {"vertical", 61, -20, 20, 0, 1, 0, 25, 22, 61, 20},
        {"2.5 rounds to 2", 21, 0, 4, 1, 0, 1, 2, 21, 22, 4},
        {"7.5 rounds to 8", 21, 0, 4, 3, 0, 3, 8, 21, 22, 4},
        {"too short for any travel", 5, 0, 10, 10, 0, 10, 1, 12, 22, 10},
        {"negative length", -40, 0, 10, 0, 1, 0, 0, 22, 12, 10},
        {"the whole int range", 1011, INT_MIN, INT_MAX, 0, 0, 0, 500, 1011, 22, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Widget* s = sliderCreate(*root, 0, 300, c.length, c.min, c.max, c.value, c.vertical);
        EXPECT_EQ(s->state, WidgetHidden);
        EXPECT_EQ(sliderGetValue(*s), c.expectedValue);
        EXPECT_EQ(sliderGetThumb(*s), c.expectedThumb);
        EXPECT_EQ(s->width, c.width);
        EXPECT_EQ(s->height, c.height);
        sliderSetValue(*s, INT_MAX);
        EXPECT_EQ(sliderGetValue(*s), c.highest);
    }
}

TEST_F(Slider, ThumbAndGrooveOfTheExample) {
    EXPECT_TRUE(thumbAt(*slider, 50, thumbCorner(SchemeAccent)));
    EXPECT_EQ(readPixel(151, 121), shadeColour(SchemeAccent, -48));  // thumb's dark bottom rim
    EXPECT_EQ(readPixel(160, 105), shadeColour(SchemeAccent, -48));  // and right rim
    for (const int x : {100, 149, 161, 210}) {
        EXPECT_EQ(readPixel(x, 110), 0xFF686868u) << x;                  // dark groove row
        EXPECT_EQ(readPixel(x, 111), shadeColour(SchemeFace, 48)) << x;  // light groove row
        EXPECT_EQ(readPixel(x, 109), SchemeFace) << x;
    }
    EXPECT_EQ(readPixel(211, 110), SchemeFace);

    Widget* upright = sliderCreate(*root, 300, 50, 111, 0, 10, 5, 1);
    widgetShow(*upright);
    EXPECT_TRUE(thumbAt(*upright, 50, thumbCorner(SchemeAccent)));
    EXPECT_EQ(readPixel(310, 60), 0xFF686868u);
    EXPECT_EQ(readPixel(311, 60), shadeColour(SchemeFace, 48));
    EXPECT_EQ(readPixel(321, 101), shadeColour(SchemeAccent, -48));  // the thumb spans the whole thickness
    EXPECT_EQ(readPixel(321, 99), SchemeFace);
}

TEST_F(Slider, PressesOnTheGrooveStepOnceAndPressesOnTheThumbGrabIt) {
    const struct {
        int p;
        int value, thumb;
        bool grabbed;
    } cases[] = {
        {49, 4, 40, false},  {0, 4, 40, false}, {61, 6, 60, false},
        {110, 6, 60, false}, {50, 5, 50, true}, {60, 5, 50, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p);
        sliderSetValue(*slider, 5);
        player.moveTo(100 + c.p, Row).pressButton();
        EXPECT_EQ(run(), (std::vector<std::string>{"-", "S"}));
        EXPECT_EQ(sliderGetValue(*slider), c.value);
        EXPECT_TRUE(thumbAt(*slider, c.thumb, thumbCorner(SchemeAccent, c.grabbed)));
        player.releaseButton().idle();
        EXPECT_EQ(run(), (std::vector<std::string>{"-", "-"}));
        EXPECT_TRUE(thumbAt(*slider, c.thumb, thumbCorner(SchemeAccent)));
    }
}

TEST_F(Slider, DraggingReportsOnlyChangedValues) {
    // Grab 4 pixels into the thumb, move to p = 80: thumb 76, value round(7.6) = 8.
    player.moveTo(154, Row).pressButton().moveTo(180, Row).idle().moveTo(180, 300).moveTo(190, 300);
    EXPECT_EQ(run(), (std::vector<std::string>{"-", "S", "S", "-", "-", "S"}));
    EXPECT_EQ(sliderGetValue(*slider), 9);  // thumb 86: round(8.6)
    EXPECT_TRUE(thumbAt(*slider, 86, thumbCorner(SchemeAccent, true)));
    player.moveTo(180, Row).releaseButton().idle();
    EXPECT_EQ(run(), (std::vector<std::string>{"S", "-", "-"}));
    // The thumb stays where it was dropped, not at 80 where 8 would put it.
    EXPECT_EQ(sliderGetValue(*slider), 8);
    EXPECT_EQ(sliderGetThumb(*slider), 76);
    EXPECT_TRUE(thumbAt(*slider, 76, thumbCorner(SchemeAccent)));
}

TEST_F(Slider, DraggingBeyondTheEndsPinsTheThumb) {
    Widget* upright = sliderCreate(*root, 300, 50, 111, -50, 50, 0, 1);
    widgetShow(*upright);
    const struct {
        Widget* target;
        int grabX, grabY, toX, toY;
        int thumb, value;
    } cases[] = {
        {slider, 155, Row, 0, Row, 0, 0},
        {slider, 155, Row, 511, 0, 100, 10},
        {upright, 310, 105, 310, 0, 0, -50},
        {upright, 310, 105, 500, 383, 100, 50},
    };
    for (const auto& c : cases) {
        sliderSetValue(*c.target, c.target == slider ? 5 : 0);
        player.moveTo(c.grabX, c.grabY).pressButton().moveTo(c.toX, c.toY).releaseButton();
        run();
        EXPECT_EQ(sliderGetThumb(*c.target), c.thumb);
        EXPECT_EQ(sliderGetValue(*c.target), c.value);
    }
}

TEST_F(Slider, WithMinEqualToMaxTheValueNeverChanges) {
    Widget* fixed = sliderCreate(*root, 100, 200, 111, 7, 7, 3, 0);
    widgetShow(*fixed);
    EXPECT_EQ(sliderGetValue(*fixed), 7);
    EXPECT_EQ(sliderGetThumb(*fixed), 0);
    player.moveTo(150, 211).pressButton().releaseButton();                   // on the groove
    player.moveTo(105, 211).pressButton().moveTo(160, 211).releaseButton();  // a drag
    EXPECT_EQ(run(fixed), (std::vector<std::string>{"-", "S", "-", "-", "S", "-", "-"}));
    EXPECT_EQ(sliderGetValue(*fixed), 7);
    EXPECT_EQ(sliderGetThumb(*fixed), 55);
}

TEST_F(Slider, SettersClampRoundAndRedrawInEveryState) {
    const struct {
        std::function<void(Widget&)> set;
        int value, thumb;
    } cases[] = {
        {[](Widget& s) { sliderSetValue(s, -3); }, 0, 0},     {[](Widget& s) { sliderSetValue(s, 99); }, 10, 100},
        {[](Widget& s) { sliderSetValue(s, 3); }, 3, 30},     {[](Widget& s) { sliderSetThumb(s, -5); }, 0, 0},
        {[](Widget& s) { sliderSetThumb(s, 500); }, 10, 100}, {[](Widget& s) { sliderSetThumb(s, 76); }, 8, 76},
        {[](Widget& s) { sliderSetThumb(s, 75); }, 8, 75},  // 7.5 to even
        {[](Widget& s) { sliderSetThumb(s, 65); }, 6, 65},  // 6.5 to even
    };
    for (const auto& c : cases) {
        sliderSetValue(*slider, 5);
        widgetShow(*slider);
        c.set(*slider);
        EXPECT_EQ(sliderGetValue(*slider), c.value);
        EXPECT_EQ(sliderGetThumb(*slider), c.thumb);
        EXPECT_TRUE(thumbAt(*slider, c.thumb, thumbCorner(SchemeAccent)));

        sliderSetValue(*slider, 5);
        widgetDisable(*slider);
        c.set(*slider);
        EXPECT_TRUE(thumbAt(*slider, c.thumb, thumbCorner(SchemeFace)));

        sliderSetValue(*slider, 5);
        widgetHide(*slider);
        c.set(*slider);
        EXPECT_EQ(sliderGetThumb(*slider), c.thumb);
        for (int x = 100; x < 211; ++x)
            ASSERT_EQ(readPixel(x, 110), SchemeFace) << x;
    }
}

TEST_F(Slider, HugeRangesAndShortLengthsStayDefined) {
    Widget* full = sliderCreate(*root, 0, 300, 1011, INT_MIN, INT_MAX, 0, 0);
    const struct {
        int thumb;
        int value;
    } fullRange[] = {
        {1000, INT_MAX},
        {0, INT_MIN},
        {500, 0},  // 2147483647.5 above INT_MIN goes to the even 2147483648
        {1, INT_MIN + 4294967},
    };
    for (const auto& c : fullRange) {
        sliderSetThumb(*full, c.thumb);
        EXPECT_EQ(sliderGetValue(*full), c.value) << c.thumb;
    }
    sliderSetValue(*full, INT_MAX);
    EXPECT_EQ(sliderGetThumb(*full), 1000);

    // 999 * INT_MAX is far beyond 32 bits.
    Widget* wide = sliderCreate(*root, 0, 300, 1011, 0, INT_MAX, 0, 0);
    sliderSetThumb(*wide, 999);
    EXPECT_EQ(sliderGetValue(*wide), 2145336163);

    // With min = max the thumb stays at 0, so a press right of it steps up
    // from the top of the int range and stays there.
    Widget* top = sliderCreate(*root, 0, 300, 111, INT_MAX, INT_MAX, 0, 0);
    widgetShow(*top);
    player.moveTo(60, 311).pressButton().releaseButton();
    EXPECT_EQ(run(top), (std::vector<std::string>{"-", "S", "-"}));
    EXPECT_EQ(sliderGetValue(*top), INT_MAX);

    // A slider given no room still has one pixel of travel.
    widgetHide(*top);
    Widget* stub = sliderCreate(*root, 20, 20, 0, 0, 10, 0, 0);
    widgetShow(*stub);
    player.moveTo(25, 31).pressButton().moveTo(40, 31).releaseButton();
    run();
    EXPECT_EQ(sliderGetThumb(*stub), 1);
    EXPECT_EQ(sliderGetValue(*stub), 10);
}

TEST_F(Slider, ScreenOfAllLooks) {
    widgetHide(*slider);
    widgetShow(*sliderCreate(*root, 40, 20, 200, 0, 10, 3, 0));
    Widget* grabbed = sliderCreate(*root, 40, 60, 200, 0, 10, 7, 0);
    widgetShow(*grabbed);
    widgetSetPressed(*grabbed, 1);
    widgetDisable(*sliderCreate(*root, 40, 100, 200, 0, 10, 10, 0));
    widgetShow(*sliderCreate(*root, 300, 20, 150, 0, 100, 25, 1));
    widgetDisable(*sliderCreate(*root, 340, 20, 150, 0, 100, 75, 1));
    EXPECT_TRUE(testing::screenMatchesReference("sliders"));
}

}  // namespace
}  // namespace rgui
