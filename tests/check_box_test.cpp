/*
 * Drives a check box with scripted mouse input on a headless screen and judges it by its value,
 * the reported clicks and pixels read back. For every test the fixture makes a new root with one
 * shown, unticked box at (100, 100). A test queues steps on the player, and they take effect when
 * run() plays them through the root and returns the clicked widget of each frame. Pixel checks
 * therefore have to come after run(), except where the program's own calls redraw the box.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/check_box.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::HeadlessTest;
using testing::Player;
using testing::textAt;

class CheckBox : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        root.reset(guiCreateRoot());
        box = checkBoxCreate(*root, 100, 100, 0, "Ton");
        widgetShow(*box);
    }
    // The widgets reported as clicked, one entry per frame.
    std::vector<Widget*> run() {
        std::vector<Widget*> clicked;
        for (const testing::ReportedFrame& frame : player.run(*root))
            clicked.push_back(frame.clicked);
        return clicked;
    }
    // Whether the tick of a box whose 12 x 12 square starts at (left, top) is drawn in `colour`.
    static bool tickShown(int left, int top, Colour colour) {
        // Three pixels stand for the whole tick: its left part at (3, 6), its upper right at (9,
        // 2) and its low point at (5, 9).
        return readPixel(left + 3, top + 6) == colour && readPixel(left + 9, top + 2) == colour &&
               readPixel(left + 5, top + 9) == colour;
    }

    OwnedRoot root;
    // Points into the root, which owns the widget, so it is good only while this root lives.
    Widget* box = nullptr;
    Player player{display()};
};

TEST_F(CheckBox, SizeAndPlacementFollowTheFontHeight) {
    // The height is the larger of the font height and the 12 pixel square, and the smaller of the
    // two is centred. With font height 8 the height is 12, so the square sits at 0 and the caption
    // (12 - 8) / 2 = 2 lower; with 16 the square moves by (16 - 12) / 2 = 2.
    const struct {
        int fontHeight, height, boxOffset, captionOffset;
    } cases[] = {{16, 16, 2, 0}, {8, 12, 0, 2}, {14, 14, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fontHeight);
        FontHeight = c.fontHeight;
        // Each case draws at (200, 200) again, so this also wipes the box of the case before.
        fillBox(0, 0, 511, 383, SchemeFace);  // the glyphs are 16 rows high whatever FontHeight says
        Widget* checked = checkBoxCreate(*root, 200, 200, 1, "Ja");
        widgetShow(*checked);
        // The caption starts 20 pixels in and two letters of 8 pixels follow: 20 + 16 = 36.
        EXPECT_EQ(checked->width, 36);
        EXPECT_EQ(checked->height, c.height);
        const int left = 200 + c.boxOffset, top = 200 + c.boxOffset;
        const Colour darkened = shadeColour(SchemeAccent, -16);
        EXPECT_EQ(readPixel(left, top), shadeColour(darkened, 48));
        EXPECT_EQ(readPixel(left + 11, top + 11), shadeColour(darkened, -48));
        EXPECT_EQ(readPixel(left - 1, top), SchemeFace);
        EXPECT_EQ(readPixel(left + 12, top + 11), SchemeFace);
        EXPECT_TRUE(tickShown(left, top, SchemeButtonText));
        EXPECT_EQ(textAt(220, 200 + c.captionOffset, 2, SchemeText), "Ja");
    }
}

TEST_F(CheckBox, EmptyCaptionGivesASixteenPixelBox) {
    Widget* bare = checkBoxCreate(*root, 300, 100, 0, "");
    EXPECT_EQ(bare->width, 16);
    EXPECT_EQ(bare->height, 16);
}

TEST_F(CheckBox, ACompletedClickAnywhereOnItToggles) {
    Widget* bare = checkBoxCreate(*root, 300, 100, 0, "");
    widgetShow(*bare);
    const struct {
        const char* name;
        Widget* target;
        std::function<void(Player&)> script;
        bool clicked;
        int value;
    } cases[] = {
        {"on the box", box, [](Player& p) { p.click(106, 108); }, true, 1},
        {"on the caption", box, [](Player& p) { p.click(140, 108); }, true, 1},
        {"on the right edge of a captionless box", bare, [](Player& p) { p.click(315, 115); }, true, 1},
        {"released outside", box, [](Player& p) { p.moveTo(106, 108).pressButton().moveTo(200, 300).releaseButton(); },
         false, 0},
        {"pressed outside", box, [](Player& p) { p.moveTo(90, 108).pressButton().moveTo(106, 108).releaseButton(); },
         false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share two boxes, and a completed click leaves its box at 1, so each case
        // starts again from 0.
        widgetSetPressed(*c.target, 0);
        c.script(player);
        player.idle();
        const std::vector<Widget*> clicked = run();
        // The idle frame queued after the script comes last, which makes the release the last but
        // one. A click is three frames (move, press, release), so with the idle frame the release
        // is entry 2 of 4.
        const bool releaseReported = clicked.size() >= 2 && clicked[clicked.size() - 2] == c.target;
        EXPECT_EQ(releaseReported, c.clicked);
        EXPECT_EQ(widgetPressed(*c.target), c.value);
    }
}

TEST_F(CheckBox, ClickShowsAndClearsTheTick) {
    EXPECT_FALSE(tickShown(102, 102, SchemeButtonText));
    // An unticked box takes its edge from the plain accent colour, a ticked one from the accent
    // darkened by 16.
    EXPECT_EQ(readPixel(102, 102), shadeColour(SchemeAccent, 48));
    player.click(*box);
    run();
    EXPECT_TRUE(tickShown(102, 102, SchemeButtonText));
    player.click(*box);
    run();
    EXPECT_FALSE(tickShown(102, 102, SchemeButtonText));
    EXPECT_EQ(textAt(120, 100, 3, SchemeText), "Ton");
}

TEST_F(CheckBox, DisabledLookAndNoToggling) {
    const Colour disabledText = 0xFF989898;
    widgetSetPressed(*box, 1);
    widgetDisable(*box);
    EXPECT_EQ(readPixel(102, 102), shadeColour(SchemeFace, 48));  // the face colour, never darkened
    EXPECT_TRUE(tickShown(102, 102, disabledText));
    EXPECT_EQ(textAt(120, 100, 3, disabledText), "Ton");
    player.click(*box).idle();
    const std::vector<Widget*> frames = run();
    // Without this an empty run would pass the loop below with nothing checked.
    ASSERT_FALSE(frames.empty());
    for (Widget* clicked : frames)
        EXPECT_EQ(clicked, nullptr);
    EXPECT_EQ(widgetPressed(*box), 1);
    widgetSetPressed(*box, 0);  // the application still can
    EXPECT_FALSE(tickShown(102, 102, disabledText));
}

TEST_F(CheckBox, ScreenOfAllLooks) {
    // The fixture's box would overlap the row at y 110, which reaches from x 40 to about 180.
    widgetHide(*box);
    widgetShow(*checkBoxCreate(*root, 40, 20, 0, "Musik"));
    widgetShow(*checkBoxCreate(*root, 40, 50, 1, "Ger\x84usche"));
    widgetDisable(*checkBoxCreate(*root, 40, 80, 0, "Gesperrt"));
    widgetDisable(*checkBoxCreate(*root, 40, 110, 1, "Gesperrt und an"));
    widgetShow(*checkBoxCreate(*root, 40, 140, 1, ""));
    EXPECT_TRUE(testing::screenMatchesReference("check_boxes"));
}

}  // namespace
}  // namespace rgui
