// Tooltips on the virtual clock: when they come and go, where they stand,
// what they leave behind and what readers hear of them.

#include <gtest/gtest.h>

#include <climits>

#include <string>
#include <vector>

#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/check_box.hpp>
#include <rgui/gui/widgets/menu_bar.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/gui/widgets/text_field.hpp>
#include <rgui/gui/widgets/tooltip.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::Player;

// Frames 1/32 s apart: exact in binary, so times compare without rounding.
constexpr double Step = 1.0 / 32;
constexpr testing::Pace ClockPace{1, Step, 100, 0, Step};

// The pointer's picture, as far as the tooltip keeps clear of it.
PixelRect pointerAt(int x, int y) { return {x, y, 12, 20}; }

bool overlaps(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class Tooltips : public testing::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        root.reset(guiCreateRoot());
        button = buttonCreate(*root, 100, 100, 120, 30, "Speichern");
        other = buttonCreate(*root, 300, 100, 120, 30, "Laden");
        widgetShow(*button);
        widgetShow(*other);
        widgetSetTooltip(*button, u8"Den Spielstand sichern");
    }

    // Runs the queued frames; for each, the clock and whose tooltip it left shown.
    struct Frame {
        double clock;
        Widget* shownFor;
    };
    std::vector<Frame> run() {
        std::vector<Frame> frames;
        player.run(*root, 0, [&] { frames.push_back({timerSeconds(), tooltipShownFor(*root)}); });
        return frames;
    }

    OwnedRoot root;
    Widget* button = nullptr;
    Widget* other = nullptr;
    Player player{display(), ClockPace};
};

TEST_F(Tooltips, AppearsOnceThePointerRestedHalfASecondNotBefore) {
    player.moveTo(*button).idle(24);
    const std::vector<Frame> frames = run();
    const double arrived = frames.front().clock;
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.clock - arrived);
        if (frame.clock - arrived < TooltipDelaySeconds)
            EXPECT_EQ(frame.shownFor, nullptr) << "too early";
        else
            EXPECT_EQ(frame.shownFor, button) << "due";
    }
}

TEST_F(Tooltips, MovingOnTheWidgetStartsTheRestAgain) {
    player.moveTo(*button).idle(12).moveTo(button->x + 10, button->y + 5).idle(12);
    const std::vector<Frame> frames = run();
    for (const Frame& frame : frames)
        EXPECT_EQ(frame.shownFor, nullptr);
    player.idle(4);
    EXPECT_EQ(run().back().shownFor, button);
}

TEST_F(Tooltips, GoesOnLeavingAClickOrEscapeAndTheScreenComesBack) {
    const Image before = screenImage();
    struct Case {
        const char* what;
        void (*act)(Player&, const Widget& button, const Widget& other);
    };
    const Case cases[] = {
        {"leaving", [](Player& p, const Widget&, const Widget& other) { p.moveTo(other.x + 4, other.y + 4); }},
        {"a click", [](Player& p, const Widget& button, const Widget&) { p.click(button); }},
        {"Escape", [](Player& p, const Widget&, const Widget&) { p.press(testing::Escape); }},
        {"the wheel", [](Player& p, const Widget&, const Widget&) { p.turnWheel(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player.moveTo(10, 10).moveTo(*button).holdFor(0.6);
        ASSERT_EQ(run().back().shownFor, button);
        c.act(player, *button, *other);
        player.idle(24);
        const std::vector<Frame> after = run();
        // A click begins with a frame that only moves the pointer there.
        auto gone = after.begin();
        while (gone != after.end() && gone->shownFor)
            ++gone;
        EXPECT_LE(gone - after.begin(), 1) << "gone at once";
        for (; gone != after.end(); ++gone)
            EXPECT_EQ(gone->shownFor, nullptr) << "stays away while the pointer stays";
        // Only the buttons' own looks may differ (a click leaves the focus on it).
        if (std::string(c.what) != "a click") {
            EXPECT_TRUE(before == screenImage()) << "the screen under it put back";
        }
    }
}

TEST_F(Tooltips, ShowsAtOnceWhileTheKeyboardFocusIsOnTheWidget) {
    Widget* field = textFieldCreate(*root, 100, 200, 20, 40, "", 0, InputAny, 1);
    widgetShow(*field);
    widgetSetTooltip(*field, u8"Ihr Name, wie er gedruckt wird");
    player.moveTo(5, 5).press(testing::Tab);
    std::vector<Frame> frames = run();
    EXPECT_EQ(frames.back().shownFor, button) << "Tab to the first button";
    player.press(testing::Tab);
    EXPECT_EQ(run().back().shownFor, nullptr) << "the second button has none";
    player.press(testing::Tab).type("Anna");
    EXPECT_EQ(run().back().shownFor, field) << "typing keeps it";
    player.press(testing::Escape).type("x");
    EXPECT_EQ(run().back().shownFor, nullptr) << "Escape sends it away while the focus stays";
    player.press(testing::Tab).press(testing::ShiftTab);
    EXPECT_EQ(run().back().shownFor, field) << "back again with the focus";
}

TEST_F(Tooltips, StandsOnTheScreenNearEveryEdgeAndNeverUnderThePointer) {
    struct Place {
        PixelRect widget;
        int pointerX, pointerY;
        const char* expected;  // "below", "above" or "beside"
    };
    const Place places[] = {
        {{10, 10, 80, 24}, 15, 15, "below"},
        {{400, 50, 110, 24}, 505, 52, "below"},   // cut at the right edge: moved left
        {{10, 350, 80, 24}, 20, 360, "above"},    // no room below
        {{460, 355, 52, 29}, 500, 380, "above"},  // bottom right corner
        {{0, 0, 512, 384}, 250, 200, "beside"},   // no room above or below
        {{0, 0, 512, 384}, 505, 375, "beside"},   // and at the corner
    };
    for (const Place& place : places) {
        SCOPED_TRACE(::testing::Message() << place.widget.x << "," << place.widget.y << " pointer " << place.pointerX
                                          << "," << place.pointerY);
        root.reset(guiCreateRoot());
        Widget* widget = buttonCreate(*root, place.widget, u8"");
        widgetShow(*widget);
        widgetSetTooltip(*widget, u8"Ein Hinweis, der etwas länger ist als das Feld");
        player.moveTo(place.pointerX, place.pointerY).holdFor(0.6);
        ASSERT_EQ(run().back().shownFor, widget);
        const PixelRect tip = tooltipArea(*root);
        EXPECT_GE(tip.x, 0);
        EXPECT_GE(tip.y, 0);
        EXPECT_LE(tip.x + tip.width, ScreenWidth);
        EXPECT_LE(tip.y + tip.height, ScreenHeight);
        EXPECT_FALSE(overlaps(tip, pointerAt(place.pointerX, place.pointerY))) << "covers the pointer";
        const std::string where = tip.y >= place.widget.y + place.widget.height ? "below"
                                  : tip.y + tip.height <= place.widget.y        ? "above"
                                                                                : "beside";
        EXPECT_EQ(where, place.expected);
        player.moveTo(-1, -1);
        run();
    }
}

// A pointer reported far beyond the screen's edges (a damaged recording, a
// fuzzed session) leaves a tooltip shown for the focus on the screen.
TEST_F(Tooltips, APointerFarOffTheScreenLeavesTheFocusTooltipOnIt) {
    for (const int far : {INT_MAX, INT_MIN}) {
        SCOPED_TRACE(far);
        root.reset(guiCreateRoot());
        Widget* widget = buttonCreate(*root, {100, 100, 120, 30}, u8"Speichern");
        widgetShow(*widget);
        widgetSetTooltip(*widget, u8"Den Spielstand sichern");
        player.moveTo(far, far).press(testing::Tab);
        ASSERT_EQ(run().back().shownFor, widget);
        const PixelRect tip = tooltipArea(*root);
        EXPECT_TRUE(tip.x >= 0 && tip.y >= 0 && tip.x + tip.width <= ScreenWidth && tip.y + tip.height <= ScreenHeight);
    }
}

TEST_F(Tooltips, MatchesItsPicture) {
    player.moveTo(*button).holdFor(0.6);
    ASSERT_EQ(run().back().shownFor, button);
    const PixelRect tip = tooltipArea(*root);
    EXPECT_EQ(tip.height, TooltipHeight);
    EXPECT_TRUE(testing::rectMatchesReference("tooltip_shown", {90, 90, 240, 80}));
}

TEST_F(Tooltips, AnOpenMenuSendsItAway) {
    menuSet(*root, 1, 0, MenuEnabled, "Datei");
    menuSet(*root, 1, 1, MenuEnabled, "Ende");
    menuBarShow(*root);
    player.moveTo(*button).holdFor(0.6);
    ASSERT_EQ(run().back().shownFor, button);
    player.press(testing::F10).idle(2);
    const std::vector<Frame> frames = run();
    ASSERT_NE(root->openMenu, nullptr);
    EXPECT_EQ(frames.back().shownFor, nullptr);
}

TEST_F(Tooltips, ReadersGetTheTextAsTheWidgetsDescription) {
    const AccessTree tree = guiDescribe(*root);
    const AccessNode* node = tree.find(AccessRole::PushButton, "Speichern");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->description, "Den Spielstand sichern");
    widgetSetTooltip(*button, u8"");
    EXPECT_EQ(guiDescribe(*root).find(AccessRole::PushButton, "Speichern")->description, "");
    EXPECT_EQ(guiDescribe(*root).find(AccessRole::PushButton, "Laden")->description, "");
}

// The root reads the clock only while a tooltip is due, so a program at
// rest, with a tooltip shown, waits for input as any other.
TEST_F(Tooltips, AtRestWithATooltipShownTheProgramWaitsForInput) {
    const testing::Pace plain{};
    Player plainPlayer(display(), plain);
    plainPlayer.moveTo(*button);
    plainPlayer.run(*root, 10);
    int passes = 0;
    const int waitsBefore = display().inputWaitCount();
    while (display().inputWaitCount() == waitsBefore && passes < 300) {
        guiUpdate(*root, 0, 1);
        sleepMs(10);
        ++passes;
    }
    EXPECT_EQ(tooltipShownFor(*root), button);
    // Half a second to become due, then the quiet half second before waiting.
    EXPECT_LE(passes, 2 * QuietBeforeInputWaitMs / 10 + 10);
}

}  // namespace
}  // namespace rgui
