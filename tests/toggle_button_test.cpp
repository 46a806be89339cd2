/*
 * Checks a two-state button against a headless display: how clicks flip its state, where its
 * caption lands, and which colours its frame and face take. Input is queued on a scripted player
 * and takes effect when the fixture's run() plays it, which also records which widget was reported
 * as clicked in each frame. Drawing is judged from the screen's pixels, with captions rebuilt from
 * the font's own glyph rows as the reference. The fixture shows one button at (100, 100), 120 by
 * 30, so it covers x 100 to 219 and y 100 to 129. Tests that scan the whole screen must hide that
 * button first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <rgui/display/font.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/toggle_button.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::HeadlessTest;
using testing::Player;

struct Area {
    int left = 0, top = 0, right = 511, bottom = 383;  // inclusive
};

// Whether the pixels of `colour` in the area (the whole screen by default) are
// exactly the glyphs of `text` with the first cell at (left, top), drawn once
// more one pixel to the right when `bold`.
::testing::AssertionResult onlyCaptionAt(int left, int top, std::string_view text, Colour colour, bool bold,
                                         Area area = {}) {
    // A set, because a bold glyph's shifted copy overlaps the first one and shared pixels must
    // count once.
    std::set<std::pair<int, int>> expected;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast keeps bytes above 127 from becoming negative where char is signed.
        const GlyphRows& rows = glyphRows(static_cast<std::uint8_t>(text[i]));
        for (int r = 0; r < GlyphHeight; ++r)
            for (int c = 0; c < GlyphWidth; ++c)
                if (rows[static_cast<std::size_t>(r)] & (0x80 >> c)) {
                    // One byte is one cell of 8 pixels, and bit 0x80 of a row is its leftmost
                    // pixel: the second character of a text at 148 starts at 156.
                    const int px = left + 8 * static_cast<int>(i) + c;
                    for (int shift = 0; shift <= (bold ? 1 : 0); ++shift)
                        if (px + shift >= area.left && px + shift <= area.right && top + r >= area.top &&
                            top + r <= area.bottom)
                            expected.insert({px + shift, top + r});
                }
    }
    std::set<std::pair<int, int>> seen;
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x)
            if (readPixel(x, y) == colour) seen.insert({x, y});
    // Equality catches missing and stray pixels alike. A caption that is merely displaced fails
    // too, although both counts in the message may then be equal.
    if (seen == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << seen.size() << " caption pixels where " << expected.size()
                                         << " were expected";
}

class ToggleButton : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        root.reset(guiCreateRoot());
        toggle = toggleButtonCreate(*root, 100, 100, 120, 30, 0, "Aus", "An");
        widgetShow(*toggle);
    }
    // Per frame: "T" when the toggle button was reported as clicked, else "-".
    std::vector<std::string> run() {
        std::vector<std::string> frames;
        // "?" marks a click reported for some other widget, so that it can't pass for a quiet
        // frame.
        for (const testing::ReportedFrame& frame : player.run(*root))
            frames.push_back(frame.clicked == toggle ? "T" : frame.clicked ? "?" : "-");
        return frames;
    }

    OwnedRoot root;
    Widget* toggle = nullptr;
    // Initialised when the fixture is constructed, so display() is called before SetUp() runs.
    Player player{display()};
};

TEST_F(ToggleButton, OnlyACompletedClickFlipsTheState) {
    // Each step of a script yields one frame, so `frames` has one entry per step: move, press and
    // release give three, with the click in the last.
    const struct {
        const char* name;
        std::function<void(Player&)> script;
        std::vector<std::string> frames;
        int state;
    } cases[] = {
        {"press and release on it",
         [](Player& p) { p.moveTo(160, 115).pressButton().releaseButton(); },
         {"-", "-", "T"},
         1},
        {"leave and come back before releasing",
         [](Player& p) { p.moveTo(160, 115).pressButton().moveTo(300, 300).moveTo(110, 105).releaseButton(); },
         {"-", "-", "-", "-", "T"},
         1},
        {"release off it",
         [](Player& p) { p.moveTo(160, 115).pressButton().moveTo(300, 300).releaseButton(); },
         {"-", "-", "-", "-"},
         0},
        {"pointer leaves the window while held",
         [](Player& p) { p.moveTo(160, 115).pressButton().moveTo(-1, -1); },
         {"-", "-", "-"},
         0},
        {"pressed outside, released on it",
         [](Player& p) { p.moveTo(300, 300).pressButton().moveTo(160, 115).releaseButton(); },
         {"-", "-", "-", "-"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one button, so the state left by the case before is cleared.
        widgetSetPressed(*toggle, 0);
        c.script(player);
        // One script ends with the button still held. This extra release keeps the hold from
        // leaking into the next case, and the state below is read after it.
        player.releaseButton().idle();
        std::vector<std::string> frames = run();
        // Cuts off the frames of the extra release and idling. Too short a run is padded with
        // empty strings and so still fails the comparison.
        frames.resize(c.frames.size());
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(widgetPressed(*toggle), c.state);
    }
}

TEST_F(ToggleButton, NothingChangesOnScreenUntilTheRelease) {
    const Image before = screenImage();
    // The picture was taken before the pointer arrived, so neither hovering nor holding may draw
    // anything. The button stays held across the two runs.
    player.moveTo(160, 115).pressButton().idle(3);
    run();
    EXPECT_TRUE(screenImage() == before);
    player.releaseButton();
    run();
    EXPECT_FALSE(screenImage() == before);
}

TEST_F(ToggleButton, CaptionPlacement) {
    // Each offset is half the spare room, rounded up. "Aus" is 24 pixels wide: (120 - 24) / 2 = 48
    // gives 148. "Ab" in 41 leaves 25, so 13 gives 113; "Langer" in 21 leaves -27, so -13 gives
    // 87, and the overhang on both sides must be drawn. Bold doesn't move the caption, an empty on
    // caption falls back to the off one in bold, and 7 counts as on just as 1 does.
    const struct {
        const char* name;
        int width, height, value;
        const char* off;
        const char* on;
        int left, top;
        const char* shown;
        bool bold;
    } cases[] = {
        {"off caption", 120, 30, 0, "Aus", "An", 148, 107, "Aus", false},
        {"on caption, bold", 120, 30, 1, "Aus", "An", 152, 107, "An", true},
        {"empty on caption", 120, 30, 1, "Aus", "", 148, 107, "Aus", true},
        {"odd differences round up", 41, 25, 0, "Ab", "", 113, 105, "Ab", false},
        {"wider than the button", 21, 16, 0, "Langer", "", 87, 100, "Langer", false},
        {"wider than the button, bold", 21, 16, 7, "Langer", "", 87, 100, "Langer", true},
    };
    // Its caption has the same colour and would be counted in the scan of the whole screen.
    widgetHide(*toggle);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Widget* button = toggleButtonCreate(*root, 100, 100, c.width, c.height, c.value, c.off, c.on);
        widgetShow(*button);
        EXPECT_TRUE(onlyCaptionAt(c.left, c.top, c.shown, SchemeButtonText, c.bold));
        widgetHide(*button);
    }
}

TEST_F(ToggleButton, FrameAndFaceFollowStateAndLook) {
    // The top left pixel of the frame is the same in all four cases, while the right edge changes
    // with the state. Disabling swaps the accent for the plain face colour as the base of the
    // face's shades.
    const Colour disabledText = 0xFF989898;
    const struct {
        const char* name;
        int value;
        bool disabled;
        Colour rightEdge, faceCorner;
        const char* caption;
        Colour captionColour;
        int captionLeft;
        bool bold;
    } cases[] = {
        {"active off", 0, false, 0xFF686868, shadeColour(SchemeAccent, 48), "Aus", SchemeButtonText, 148, false},
        {"active on", 1, false, shadeColour(SchemeFace, 32), shadeColour(shadeColour(SchemeAccent, -16), -48), "An",
         SchemeButtonText, 152, true},
        {"disabled off", 0, true, 0xFF686868, shadeColour(SchemeFace, 48), "Aus", disabledText, 148, false},
        {"disabled on", 1, true, shadeColour(SchemeFace, 32), shadeColour(shadeColour(SchemeFace, -16), -48), "An",
         disabledText, 152, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        widgetSetPressed(*toggle, c.value);
        c.disabled ? widgetDisable(*toggle) : widgetShow(*toggle);
        EXPECT_EQ(readPixel(100, 100), 0xFF686868u);
        EXPECT_EQ(readPixel(219, 115), c.rightEdge);
        EXPECT_EQ(readPixel(101, 101), c.faceCorner);
        // Inside the face's rim, whose bottom edge has the disabled text colour.
        EXPECT_TRUE(onlyCaptionAt(c.captionLeft, 107, c.caption, c.captionColour, c.bold, {102, 102, 217, 127}));
    }
}

TEST_F(ToggleButton, DisabledButtonKeepsItsStateAndReportsNoClick) {
    // Starts from on, so a wrongly accepted click would show as 0.
    widgetSetPressed(*toggle, 1);
    widgetDisable(*toggle);
    player.click(*toggle).idle();
    const std::vector<std::string> frames = run();
    // Without any frames the loop below would pass having checked nothing.
    ASSERT_FALSE(frames.empty());
    for (const std::string& frame : frames)
        EXPECT_EQ(frame, "-");
    EXPECT_EQ(widgetPressed(*toggle), 1);
    // Showing the button again must bring back the active text colour with the on caption still in
    // place.
    widgetShow(*toggle);
    EXPECT_TRUE(onlyCaptionAt(152, 107, "An", SchemeButtonText, true));
}

TEST_F(ToggleButton, ScreenOfAllLooks) {
    widgetHide(*toggle);
    struct Look {
        int y, value;
        bool disabled;
    };
    // Steps of 40 pixels keep the 30 pixel high buttons from touching.
    for (const Look& look : {Look{20, 0, false}, Look{60, 1, false}, Look{100, 0, true}, Look{140, 1, true}}) {
        Widget* button = toggleButtonCreate(*root, 40, look.y, 160, 30, look.value, "Ton aus", "Ton an");
        look.disabled ? widgetDisable(*button) : widgetShow(*button);
    }
    // The literal is split because a hex escape takes in every hex digit that follows, and "e" is
    // one.
    Widget* single = toggleButtonCreate(*root, 240, 20, 100, 30, 1,
                                        "Gr\x94\xE1"
                                        "e",
                                        "");
    widgetShow(*single);
    EXPECT_TRUE(testing::screenMatchesReference("toggle_buttons"));
}

}  // namespace
}  // namespace rgui
