/*
 * Checks how a push button is drawn and when it reports a click. The fixture shows two buttons,
 * and the tests queue mouse input on the player, which nothing acts on until run() plays it and
 * notes one string per frame. What is queued is used up by a run, but the widgets keep their
 * state, so a button pressed in one run is still held in the next. Drawing is checked by single
 * pixels, by counting coloured pixels and against a reference picture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <rgui/display/font.hpp>
#include <rgui/display/image.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::HeadlessTest;
using testing::Player;

class PushButton : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        root.reset(guiCreateRoot());
        // The button covers x 30 to 476 and y 130 to 169; the pixel positions in the tests below
        // are worked out from these numbers. The odd width of 447 is what makes the caption's
        // position need rounding.
        ok = buttonCreate(*root, 30, 130, 447, 40, "OK");
        other = buttonCreate(*root, 30, 200, 100, 30, "Other");
        widgetShow(*ok);
        widgetShow(*other);
    }
    // The widget each frame reports as clicked, and whether `ok` was pressed then.
    std::vector<std::string> run() {
        std::vector<std::string> frames;
        player.run(*root, 0, [&] {
            // clickedWidget is null in a frame without a click, which is noted as "-".
            std::string clicked = root->clickedWidget ? root->clickedWidget->caption : "-";
            frames.push_back(clicked + (ok->pressed ? " sunken" : ""));
        });
        return frames;
    }

    // The widgets belong to the root; ok and other are plain pointers into its tree and must not
    // be used after it is gone.
    OwnedRoot root;
    Widget* ok = nullptr;
    Widget* other = nullptr;
    Player player{display()};
};

TEST_F(PushButton, CaptionIsCentredAndRoundedAwayFromZero) {
    // (447 - 16) / 2 = 215.5 rounds to 216; (40 - 16) / 2 = 12.
    int glyphPixels = 0;
    for (int i = 0; i < 2; ++i) {
        // The expected pixels come from the font itself. Bit 0x80 is a glyph's leftmost column, so
        // 0x80 >> c tests column c, and the second letter stands 8 pixels further right.
        const GlyphRows& rows = glyphRows(static_cast<std::uint8_t>("OK"[i]));
        for (int r = 0; r < GlyphHeight; ++r)
            for (int c = 0; c < GlyphWidth; ++c)
                if (rows[static_cast<std::size_t>(r)] & (0x80 >> c)) {
                    ++glyphPixels;
                    EXPECT_EQ(readPixel(30 + 216 + 8 * i + c, 130 + 12 + r), SchemeButtonText);
                }
    }
    int textPixels = 0;
    for (int y = 130; y < 170; ++y)
        for (int x = 30; x < 477; ++x)
            textPixels += readPixel(x, y) == SchemeButtonText;
    // The loop above proves that the caption's pixels are where they belong; equal totals prove
    // that there are no others in the button.
    EXPECT_EQ(textPixels, glyphPixels);
    EXPECT_GT(glyphPixels, 0);
}

TEST_F(PushButton, DisabledLookIsGreyed) {
    widgetDisable(*ok);
    int captionPixels = 0;
    // This is the caption's own area, two glyphs wide and one high: 130 + 12 = 142 down to 157,
    // and 30 + 216 = 246 across to 261.
    for (int y = 142; y < 158; ++y)
        for (int x = 246; x < 262; ++x)
            captionPixels += readPixel(x, y) == 0xFF989898u;
    EXPECT_GT(captionPixels, 10);
    EXPECT_EQ(readPixel(30, 130), 0xFF686868u);                  // flat frame
    EXPECT_EQ(readPixel(31, 131), shadeColour(SchemeFace, 48));  // face in the face colour
}

// Per frame: the widget reported as clicked and whether "OK" is sunken.
TEST_F(PushButton, OnlyAReleaseOverTheButtonClicks) {
    // Each step of a script makes one frame and one string. A held button stays sunken even while
    // the pointer is elsewhere, and the click is reported in the frame of the release, when the
    // button is already up again.
    const struct {
        const char* name;
        std::function<void(Player&)> script;
        std::vector<std::string> frames;
    } cases[] = {
        {"press and release on it",
         [](Player& p) { p.moveTo(100, 150).pressButton().idle().releaseButton().idle(); },
         {"-", "- sunken", "- sunken", "OK", "-"}},
        {"release off it",
         [](Player& p) { p.moveTo(100, 150).pressButton().moveTo(100, 300).releaseButton(); },
         {"-", "- sunken", "- sunken", "-"}},
        {"release on another button",
         [](Player& p) { p.moveTo(100, 150).pressButton().moveTo(60, 210).releaseButton(); },
         {"-", "- sunken", "- sunken", "-"}},
        {"leave and come back before releasing",
         [](Player& p) { p.moveTo(100, 150).pressButton().moveTo(100, 300).moveTo(110, 155).releaseButton(); },
         {"-", "- sunken", "- sunken", "- sunken", "OK"}},
    };
    // The cases share the player and the buttons, so each script has to end with the mouse button
    // released.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.script(player);
        EXPECT_EQ(run(), c.frames);
    }
}

TEST_F(PushButton, SunkenWhileHeldRaisedAfter) {
    // Column 476 is the button's last one, 30 + 447 - 1. Its colour is taken before the press to
    // prove afterwards that the raised look comes back.
    const Colour raisedRightEdge = readPixel(476, 150);
    player.moveTo(100, 150).pressButton();
    run();
    EXPECT_EQ(readPixel(476, 150), shadeColour(SchemeFace, 32));  // sunken frame's light right edge
    EXPECT_EQ(readPixel(31, 131), shadeColour(shadeColour(SchemeAccent, -16), -48));
    player.releaseButton();
    run();
    EXPECT_EQ(readPixel(476, 150), raisedRightEdge);
    EXPECT_EQ(raisedRightEdge, 0xFF686868u);
}

TEST_F(PushButton, HiddenWhileHeldRestoresItsBackgroundAndDoesNotClick) {
    player.moveTo(100, 150).pressButton();
    run();
    // The button is hidden between press and release, so the release must find nothing to click
    // and the press must be forgotten.
    widgetHide(*ok);
    player.releaseButton();
    EXPECT_EQ(run(), (std::vector<std::string>{"-"}));
    EXPECT_EQ(ok->pressed, 0);
    EXPECT_EQ(readPixel(100, 150), SchemeFace);
}

TEST_F(PushButton, HiddenButtonsAreNeitherDrawnNorClickable) {
    Widget* hidden = buttonCreate(*root, 300, 300, 50, 30, "H");
    EXPECT_EQ(hidden->state, WidgetHidden);
    EXPECT_EQ(readPixel(300, 300), SchemeFace);
    player.click(310, 310);
    const std::vector<std::string> frames = run();
    // Without this check the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(frames.empty());
    for (const std::string& frame : frames)
        EXPECT_EQ(frame, "-");
}

TEST_F(PushButton, ScreensOfAllThreeStates) {
    fillBox(0, 0, 511, 383, SchemeFace);
    // The caption is split because a hex escape takes in all hex digits that follow: written in
    // one piece, the "c" would become part of \x81.
    Widget* pressed = buttonCreate(*root, 30, 250, 200, 40,
                                   "Gedr\x81"
                                   "ckt");
    Widget* disabled = buttonCreate(*root, 260, 250, 200, 40, "Gesperrt");
    widgetShow(*ok);
    widgetShow(*other);
    widgetShow(*pressed);
    widgetSetPressed(*pressed, 1);
    widgetDisable(*disabled);
    EXPECT_TRUE(testing::screenMatchesReference("push_buttons"));
}

// Its frame at the corner that is on the screen, as the look draws it; every
// kind's drawing and restoring at the edges is checked in widget_kinds_test.
TEST_F(PushButton, PartlyOffScreenButtonDrawsItsFrame) {
    // A background unlike any grey of the button, so the pixel read below can come from the frame
    // alone.
    fillBox(0, 0, 511, 383, 0xFF102030);
    widgetShow(*buttonCreate(*root, 480, 370, 100, 40, "Rand"));
    EXPECT_EQ(readPixel(480, 370), 0xFF686868u);
}

// A rectangle with a negative side, as a careless program or a grid's cell
// once gave, is an empty button: nothing is drawn.
TEST_F(PushButton, ANegativeSizeIsNoSize) {
    const Image before = screenImage();
    Widget* flat = buttonCreate(*root, 300, 20, -40, -30, "Flach");
    ASSERT_TRUE(flat);
    // Negative sides become 0 and the button is still created, so a caller gets a usable widget
    // and not a null pointer.
    EXPECT_EQ(flat->width, 0);
    EXPECT_EQ(flat->height, 0);
    widgetShow(*flat);
    EXPECT_TRUE(before == screenImage());
}

}  // namespace
}  // namespace rgui
