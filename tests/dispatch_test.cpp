/*
 * Checks how guiUpdate turns polled input into widget calls: hit testing, press, drag and release,
 * focus, keys, wheel and waiting. The widgets are probes that log each call into a Probe record
 * and answer with results the test sets beforehand. Tests queue frames on the player or straight
 * on the display, run them, then compare the logs with what the root reports. The link from widget
 * to record is an index into the global probes list, so that list must be filled by createProbe
 * and emptied for each new fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <rgui/gui/gui.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::CloseButton;
using testing::HeadlessTest;
using testing::Player;
using testing::RightArrow;

// A widget kind that records every call and answers with scripted results.
struct Probe {
    std::vector<std::string> calls;
    // Zero in these results means nothing to report: no click, and no focus taken or given up.
    int pressResult = 0;
    int dragResult = 0;
    int releaseResult = 0;
    int tickResult = 0;
};

std::vector<Probe*> probes;  // indexed by the widget's aux1

// A widget with an index outside the list throws here instead of reading past its end.
Probe& probe(Widget* widget) { return *probes.at(static_cast<std::size_t>(widget->aux1)); }

std::string nameOf(Widget* widget) { return widget ? widget->caption : "none"; }

Widget* createProbe(GuiRoot& root, Probe& record, const std::string& name, int x, int y, int w, int h) {
    Widget* widget = guiNewWidget(root, x, y, w, h);
    widget->caption = name;
    // The index is taken before the push, so the first probe gets 0. One record may be pushed
    // twice; both widgets then write into the same log.
    widget->aux1 = static_cast<int>(probes.size());
    probes.push_back(&record);
    widget->onDraw = [](Widget* self) { probe(self).calls.push_back("draw"); };
    widget->onPress = [](Widget* self, Widget* other) {
        probe(self).calls.push_back("press " + nameOf(other));
        return probe(self).pressResult;
    };
    widget->onDrag = [](Widget* self, Widget* other) {
        probe(self).calls.push_back("drag " + nameOf(other));
        return probe(self).dragResult;
    };
    widget->onRelease = [](Widget* self, Widget* other) {
        // A null self marks the focus-lost notice, and other is then the widget that loses the
        // focus. This test has to come first, as the lines below read the record through self.
        if (!self) {
            probe(other).calls.push_back("focus lost");
            return 0;
        }
        probe(self).calls.push_back("release " + nameOf(other));
        return probe(self).releaseResult;
    };
    widget->onFocusTick = [](Widget* self) {
        probe(self).calls.push_back("tick");
        return probe(self).tickResult;
    };
    guiFinishWidget(*widget);
    widgetShow(*widget);
    // Showing the widget may already have logged a draw; tests start from an empty log.
    record.calls.clear();
    return widget;
}

class Dispatch : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        // The list outlives a fixture and would keep pointers to the last test's records.
        probes.clear();
        root.reset(guiCreateRoot());
        a = createProbe(*root, probeA, "A", 10, 10, 50, 50);
        b = createProbe(*root, probeB, "B", 100, 10, 50, 50);
    }
    // One guiUpdate per scripted frame; the clicked widget of each frame.
    std::vector<std::string> run() {
        std::vector<std::string> clicked;
        for (const testing::ReportedFrame& frame : player.run(*root))
            clicked.push_back(nameOf(frame.clicked));
        return clicked;
    }

    OwnedRoot root;
    Probe probeA, probeB;
    Widget* a = nullptr;
    Widget* b = nullptr;
    Player player{display()};
};

TEST_F(Dispatch, NewRootReportsNothing) {
    OwnedRoot fresh(guiCreateRoot());
    EXPECT_TRUE(fresh->key.empty());
    EXPECT_EQ(fresh->clickedWidget, nullptr);
    EXPECT_EQ(fresh->buttonLeft, ButtonUp);
    EXPECT_EQ(fresh->buttonMiddle, ButtonUp);
    EXPECT_EQ(fresh->buttonRight, ButtonUp);
    EXPECT_EQ(fresh->firstWidget, nullptr);
}

TEST_F(Dispatch, WidgetsStandInCreationOrder) {
    Widget* c = createProbe(*root, probeA, "C", 200, 10, 5, 5);
    EXPECT_EQ(root->firstWidget, a);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->next, c);
    EXPECT_EQ(c->next, nullptr);
    EXPECT_EQ(root->lastWidget, c);
}

TEST_F(Dispatch, ButtonStatesOfAClick) {
    player.moveTo(20, 20).pressButton().idle(2).releaseButton().idle();
    std::vector<int> states;
    // The callback runs once after each frame's update, so six frames give six states. Pressed and
    // released last one frame each, held fills the frames between.
    player.run(*root, 0, [&] { states.push_back(root->buttonLeft); });
    EXPECT_EQ(states, (std::vector<int>{ButtonUp, ButtonPressed, ButtonHeld, ButtonHeld, ButtonReleased, ButtonUp}));
}

TEST_F(Dispatch, MiddleAndRightButtonsAreTrackedButNotDispatched) {
    // The pointer is over A, so the empty log below comes from the buttons and not from a miss.
    display().queue({{20, 20, MouseRightBit | MouseMiddleBit, {}, {}}});
    guiUpdate(*root, 0, 1);
    EXPECT_EQ(root->buttonRight, ButtonPressed);
    EXPECT_EQ(root->buttonMiddle, ButtonPressed);
    EXPECT_EQ(root->buttonLeft, ButtonUp);
    EXPECT_TRUE(probeA.calls.empty());
}

TEST_F(Dispatch, PressDragReleaseReachThePressedWidget) {
    probeA.releaseResult = ReportClick;
    player.moveTo(20, 20).pressButton().moveTo(120, 20).moveTo(20, 20).releaseButton();
    const auto clicked = run();
    // The pressed widget keeps getting the calls while the pointer is over B; B appears only as
    // the other widget. The release frame sends a release without a further drag.
    EXPECT_EQ(probeA.calls, (std::vector<std::string>{"press none", "drag B", "drag A", "release A"}));
    EXPECT_TRUE(probeB.calls.empty());
    EXPECT_EQ(clicked, (std::vector<std::string>{"none", "none", "none", "none", "A"}));
}

TEST_F(Dispatch, ResultsOfPressAndDragReportClicks) {
    probeA.pressResult = ReportClick;
    probeA.dragResult = 5;
    player.moveTo(20, 20).pressButton().idle().releaseButton().idle();
    // The idle frame counts as a drag although the pointer stays put, and its result 5 reports a
    // click as ReportClick does for the press. The release answers 0, so that frame reports none.
    EXPECT_EQ(run(), (std::vector<std::string>{"none", "A", "A", "none", "none"}));
}

TEST_F(Dispatch, ReleaseOutsideTheWidgetNamesWhatIsThere) {
    player.moveTo(20, 20).pressButton().moveTo(300, 300).releaseButton();
    run();
    // The move to the empty spot was logged as a drag before it, so only the last entry is
    // compared.
    EXPECT_EQ(probeA.calls.back(), "release none");
}

TEST_F(Dispatch, FocusIsTakenKeptAndGivenUp) {
    probeA.pressResult = TakeFocus;
    // Take the focus: no click, no drag or release for this press, first tick at once.
    player.click(20, 20);
    EXPECT_EQ(run(), (std::vector<std::string>{"none", "none", "none"}));
    // One tick falls in the press frame itself and one in the release frame.
    EXPECT_EQ(probeA.calls, (std::vector<std::string>{"press none", "tick", "tick"}));
    EXPECT_EQ(root->focusWidget, a);

    // A press on empty screen keeps the focus; pressing A again sends no focus-lost notice.
    probeA.calls.clear();
    player.click(300, 300).click(20, 20);
    run();
    EXPECT_EQ(root->focusWidget, a);
    EXPECT_EQ(std::count(probeA.calls.begin(), probeA.calls.end(), "focus lost"), 0);

    // Pressing B moves the press to B and gives A the focus-lost notice.
    probeA.calls.clear();
    player.click(120, 20);
    run();
    EXPECT_EQ(root->focusWidget, nullptr);
    // The tick belongs to the move frame. In the press frame the focus goes before A could tick
    // again.
    EXPECT_EQ(probeA.calls, (std::vector<std::string>{"tick", "focus lost"}));
    EXPECT_EQ(probeB.calls, (std::vector<std::string>{"press none", "release B"}));
}

TEST_F(Dispatch, FocusTickResults) {
    probeA.pressResult = TakeFocus;
    player.click(20, 20);
    run();
    probeA.tickResult = KeepFocus;
    player.idle();
    // KeepFocus reports a click and leaves the focus where it is, unlike the result 0, which
    // reports nothing.
    EXPECT_EQ(run(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(root->focusWidget, a);

    probeA.tickResult = ReportClick;
    probeA.calls.clear();
    player.idle(2);
    // ReportClick from a tick reports the click and ends the focus in the same frame, so the
    // second idle frame has no widget left to tick.
    EXPECT_EQ(run(), (std::vector<std::string>{"A", "none"}));
    EXPECT_EQ(probeA.calls, (std::vector<std::string>{"tick", "focus lost"}));
    EXPECT_EQ(root->focusWidget, nullptr);
}

TEST_F(Dispatch, HiddenAndDisabledWidgetsAreNeverHitButKeepTheirFocus) {
    probeA.pressResult = TakeFocus;
    player.click(20, 20);
    run();
    widgetDisable(*a);
    // Cleared after disabling, so that only calls caused by the next click are counted.
    probeA.calls.clear();
    player.click(20, 20);
    run();
    EXPECT_EQ(std::count(probeA.calls.begin(), probeA.calls.end(), "press none"), 0);
    EXPECT_EQ(root->focusWidget, a);
    EXPECT_EQ(probeA.calls.back(), "tick");  // the focus widget ticks even while disabled
}

TEST_F(Dispatch, OverlappingWidgetsTheEarlierWins) {
    Probe probeC;
    Widget* c = createProbe(*root, probeC, "C", 30, 30, 50, 50);
    widgetShow(*c);  // drawn over A, yet A was created first
    // A covers 10 to 59 and C covers 30 to 79 both ways, so (40, 40) lies in both.
    player.click(40, 40);
    run();
    EXPECT_EQ(probeA.calls.front(), "press none");
    // Showing C a second time may or may not draw it; either is accepted as long as no press
    // arrives.
    EXPECT_TRUE(probeC.calls.empty() || probeC.calls == std::vector<std::string>{"draw"});
}

TEST_F(Dispatch, MaskedPixelsAreNotPartOfTheWidget) {
    a->mask = createImage(a->width, a->height);
    fillBox(*a->mask, 0, 0, 49, 49, 0xFF000000);
    // Mask pixels count from the widget's corner. A stands at (10, 10), so the pointer at (15, 15)
    // meets mask pixel (5, 5), which is transparent, and (25, 25) meets (15, 15), which is opaque.
    fillBox(*a->mask, 0, 0, 9, 9, TransparentColour);
    player.moveTo(15, 15);
    run();
    // widgetAt goes by the pointer position of the last update, hence the run before each check.
    EXPECT_EQ(widgetAt(*root), nullptr);
    player.moveTo(25, 25);
    run();
    EXPECT_EQ(widgetAt(*root), a);
}

TEST_F(Dispatch, KeysOfAFrame) {
    struct Case {
        std::string key;
        std::string expectedKey;
        int keyCode;
        int keyExtended;
    };
    // No key gives code -1. The byte 0x84 must come out as 132, not as a negative char. An
    // extended key such as the right arrow arrives as its second byte, 'M' or 77, with keyExtended
    // at 255.
    for (const Case& c : std::vector<Case>{
             {"", "", -1, 0},
             {"7", "7", '7', 0},
             {std::string(1, '\x84'), std::string(1, '\x84'), 132, 0},
             {RightArrow, "M", 77, 255},
         }) {
        display().queue({{-1, -1, 0, c.key.empty() ? std::vector<std::string>{} : std::vector{c.key}, {}}});
        guiUpdate(*root, 0, 1);
        EXPECT_EQ(root->key, c.expectedKey);
        EXPECT_EQ(root->keyCode, c.keyCode);
        EXPECT_EQ(root->keyExtended, c.keyExtended);
    }
    EXPECT_EQ(root->quitRequested, 0);
}

TEST_F(Dispatch, CloseButtonQuitsOnlyWhenAllowed) {
    player.press(CloseButton);
    // The key is still delivered as an ordinary extended key; only the quit request is held back.
    guiUpdate(*root, 0, 0);  // a caller that does not allow closing
    EXPECT_EQ(root->quitRequested, 0);
    EXPECT_EQ(root->key, "k");
    EXPECT_EQ(root->keyCode, 107);
    EXPECT_EQ(root->keyExtended, 255);
    player.press(CloseButton);
    run();
    EXPECT_EQ(root->quitRequested, 1);
}

TEST_F(Dispatch, SeveralKeysBetweenTwoPollsArriveOneAFrame) {
    display().queue({{-1, -1, 0, {"a", "b", "c"}, {}}});
    std::string typed;
    // One frame is queued for three updates: the keys not yet taken keep waiting after the script
    // has run out.
    for (int i = 0; i < 3; ++i) {
        guiUpdate(*root, 0, 1);
        typed += root->key;
    }
    EXPECT_EQ(typed, "abc");
}

TEST_F(Dispatch, RootWithoutWidgetsLeavesTheClickAlone) {
    OwnedRoot empty(guiCreateRoot());
    Widget marker;
    // The marker belongs to no root. It only shows that an update without widgets does not reset
    // the field, as updates with widgets do.
    empty->clickedWidget = &marker;
    player.click(20, 20).run(*empty);
    EXPECT_EQ(empty->clickedWidget, &marker);
}

TEST_F(Dispatch, WaitReturnsOnlyOnInput) {
    player.moveTo(300, 300);
    // The pointer is parked first, since its move would itself count as input and end the wait.
    run();
    player.idle(5).press("x").idle(3);
    const double before = timerSeconds();
    guiUpdate(*root, 1, 1);
    EXPECT_EQ(root->key, "x");
    EXPECT_EQ(display().framesLeft(), 3u);
    EXPECT_NEAR(timerSeconds() - before, 0.006, 1e-9);  // six passes of 1 ms each, on the virtual clock

    player.idle(2).moveTo(301, 300).idle();
    guiUpdate(*root, 1, 1);
    EXPECT_EQ(root->mouseX, 301);
    // Three frames were left and four are added, seven in all. The wait uses up the three, two
    // idle ones and the move, which leaves one.
    EXPECT_EQ(display().framesLeft(), 1u);
}

TEST_F(Dispatch, TheWheelGoesToTheWidgetUnderThePointerAndEndsAWait) {
    std::vector<std::string> turns;
    // The wheel lambda captures nothing, so it reaches the local log through a static pointer.
    static std::vector<std::string>* record = nullptr;
    record = &turns;
    a->onWheel = [](Widget* self, int stepsX, int stepsY) {
        record->push_back(self->caption + " " + std::to_string(stepsX) + " " + std::to_string(stepsY));
    };
    // b has no wheel slot: a wheel over it, over empty screen, or over a
    // hidden widget reaches nobody.
    player.moveTo(300, 300);
    run();
    // The last two numbers of a frame are the wheel steps across and down. The final frame is over
    // A but has no step, so A gets no call and the root's wheelY is back at 0.
    display().queue({{20, 20, 0, {}, {}, 0, 2}, {20, 20, MouseLeftBit, {}, {}, -1, 0}, {120, 20, 0, {}, {}, 0, 1},
                     {300, 300, 0, {}, {}, 0, 1}, {20, 20, 0, {}, {}, 0, 0}});
    EXPECT_EQ(run(), (std::vector<std::string>{"none", "none", "none", "none", "none"}));
    EXPECT_EQ(turns, (std::vector<std::string>{"A 0 2", "A -1 0"}));
    EXPECT_EQ(root->wheelY, 0);

    widgetHide(*a);
    display().queue({{20, 20, 0, {}, {}, 0, 1}});
    run();
    EXPECT_EQ(turns.size(), 2u);

    // Waiting for input ends at a wheel step as at any other input.
    player.moveTo(20, 20);
    run();
    player.idle(3);
    display().queue({{20, 20, 0, {}, {}, 0, -4}});
    player.idle(2);
    guiUpdate(*root, 1, 1);
    EXPECT_EQ(root->wheelY, -4);
    EXPECT_EQ(display().framesLeft(), 2u);
    // turns ends with this test, so the static pointer must not keep its address.
    record = nullptr;
}

TEST_F(Dispatch, PointerLeavingDuringAPressReleasesOnce) {
    std::vector<int> states;
    player.moveTo(20, 20).pressButton();
    display().queue({{-1, -1, MouseLeftBit, {}, {}}, {-1, -1, MouseLeftBit, {}, {}}});
    player.run(*root, 0, [&] { states.push_back(root->buttonLeft); });
    // A pointer at (-1, -1) counts as a release even with the button bit still set, and the second
    // such frame reads as up, not as a new press.
    EXPECT_EQ(states, (std::vector<int>{ButtonUp, ButtonPressed, ButtonReleased, ButtonUp}));
    EXPECT_EQ(probeA.calls, (std::vector<std::string>{"press none", "release none"}));
}

TEST_F(Dispatch, DestroyingARootFreesCompositesOnce) {
    // A composite: its group's child root owns two children. The sanitizer
    // run fails on any leak or double free here.
    Widget* composite = guiNewWidget(*root, 0, 200, 20, 20);
    composite->group = guiCreateGroup();
    Probe childProbe;
    composite->group->children[0] = createProbe(*composite->group->childRoot, childProbe, "child1", 0, 200, 5, 5);
    composite->group->children[1] = createProbe(*composite->group->childRoot, childProbe, "child2", 5, 200, 5, 5);
    composite->image1 = createImage(3, 3);
    composite->mask = createImage(20, 20);
    guiFinishWidget(*composite);
    widgetHide(*composite);
    // Hiding the composite reaches the children in its child root as well.
    EXPECT_EQ(composite->group->children[0]->state, WidgetHidden);
    // Destroyed here, while childProbe is still alive, and not left to the fixture.
    root.reset();
}

}  // namespace
}  // namespace rgui
