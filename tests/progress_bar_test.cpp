/*
 * Checks a progress bar from its numbers to its pixels. The fixture builds a widget tree on a
 * headless screen filled with the face colour; the tests create bars in it and read back the
 * stored value, single pixels or the drawn text. Input is queued through the player and takes
 * effect when the player runs the tree. The last test compares a screen of bars with a stored
 * reference picture.
 */
#include <gtest/gtest.h>

#include <climits>

#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/check_box.hpp>
#include <rgui/gui/widgets/progress_bar.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::HeadlessTest;
using testing::Player;
using testing::textAt;

class ProgressBar : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        fillBox(0, 0, 511, 383, SchemeFace);
        root.reset(guiCreateRoot());
    }
    OwnedRoot root;
    Player player{display()};
};

TEST_F(ProgressBar, TheValueIsClampedAndShownInWholePercent) {
    // Percentages are rounded: 2 of 3 gives 67, and 1 of 200, which is 0.5, gives 1. A range
    // without length counts as full. From INT_MIN to INT_MAX the distance does not fit in an int,
    // so the calculation needs a wider type to reach 50.
    const struct {
        int min, max, value, stored, percent;
    } cases[] = {{0, 100, 40, 40, 40},  {0, 100, 140, 100, 100}, {10, 20, 5, 10, 0},   {0, 3, 2, 2, 67},
                 {5, 5, 5, 5, 100},     {9, 3, 9, 9, 100},       {0, 200, 1, 1, 1},    {INT_MIN, INT_MAX, 0, 0, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << " at " << c.value);
        Widget* bar = progressBarCreate(*root, 10, 10, 200, c.min, c.max, c.value, 1);
        EXPECT_EQ(progressBarValue(*bar), c.stored);
        EXPECT_EQ(progressBarPercent(*bar), c.percent);
        // The case 9..3 is given the wrong way round; the bar must still hold its limits in order.
        EXPECT_LE(progressBarMinimum(*bar), progressBarMaximum(*bar));
    }
}

// The trough fills from the left in proportion; the text stands to its right.
TEST_F(ProgressBar, TheBarFillsTheTroughAndTheTextFollows) {
    Widget* bar = progressBarCreate(*root, 10, 100, 248, 0, 100, 40, 1);
    widgetShow(*bar);
    EXPECT_EQ(bar->height, ProgressBarHeight);
    // 200 pixels of trough, 198 inside the frame: 40 % fill 79.
    EXPECT_NE(readPixel(11 + 78, 110), SchemeField);
    // The inside of the trough starts at x = 11, and 40 % of 198 is 79.2, so the filled columns
    // are 11 to 89 and column 90 is the first empty one.
    EXPECT_EQ(readPixel(11 + 79, 110), SchemeField);
    // The text ends at the bar's right edge, 10 + 248 = 258, and its start moves with its length:
    // four characters of 8 pixels begin at 226.
    EXPECT_EQ(textAt(258 - 32, 102, 4, SchemeText), "40 %");
    progressBarSetValue(*bar, 100);
    EXPECT_NE(readPixel(11 + 197, 110), SchemeField);
    EXPECT_EQ(textAt(258 - 40, 102, 5, SchemeText), "100 %");
    progressBarSetValue(*bar, 5);
    EXPECT_EQ(textAt(258 - 24, 102, 3, SchemeText), "5 %");
    EXPECT_EQ(readPixel(258 - 40, 110), SchemeFace);  // the longer text before it is gone
    Widget* bare = progressBarCreate(*root, 10, 200, 100, 0, 10, 0, 0);
    widgetShow(*bare);
    EXPECT_EQ(readPixel(11, 210), SchemeField);
    // Without text the trough takes the whole width of 100, so its inside runs from 11 to 108, and
    // at 0 both ends are empty.
    EXPECT_EQ(readPixel(108, 210), SchemeField);
}

TEST_F(ProgressBar, AGridCellCentresItAtItsHeight) {
    Widget* bar = progressBarCreate(*root, PixelRect{8, 40, 300, 40}, 0, 10, 3, 0);
    // The cell is 40 high and starts at 40; a bar 20 high leaves 10 pixels above and below it.
    EXPECT_EQ(bar->y, 50);
    EXPECT_EQ(bar->width, 300);
}

// It takes no input: no tab stop, no report, and a click on it leaves the value.
TEST_F(ProgressBar, ItTakesNoInput) {
    // The check box is the one tab stop here, so the focus must still be on it after two Tabs.
    Widget* box = checkBoxCreate(*root, 10, 10, 0, "Ton");
    Widget* bar = progressBarCreate(*root, 10, 100, 200, 0, 100, 40, 1);
    widgetShow(*box);
    widgetShow(*bar);
    EXPECT_FALSE(widgetFocusable(*bar));
    player.click(*bar).press(testing::Tab).press(testing::Tab).press(testing::RightArrow);
    for (const testing::ReportedFrame& frame : player.run(*root)) EXPECT_EQ(frame.clicked, nullptr);
    EXPECT_EQ(guiFocusWidget(*root), box);
    EXPECT_EQ(progressBarValue(*bar), 40);
}

// Every look: empty, part way, full, with and without the text, disabled.
TEST_F(ProgressBar, ScreenOfAllLooks) {
    int y = 20;
    for (int value : {0, 40, 100}) {
        widgetShow(*progressBarCreate(*root, 20, y, 248, 0, 100, value, 1));
        widgetShow(*progressBarCreate(*root, 290, y, 200, 0, 100, value, 0));
        y += 30;
    }
    widgetDisable(*progressBarCreate(*root, 20, y, 248, 0, 100, 60, 1));
    EXPECT_TRUE(testing::screenMatchesReference("progress_bars"));
}

}  // namespace
}  // namespace rgui
