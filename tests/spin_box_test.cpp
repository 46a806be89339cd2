// The spin box: its keys step, jump to the bounds and take a typed number
// as one table; the arrows step and repeat while held; a typed number is
// checked against the bounds when Enter is pressed or the focus leaves;
// every change the user makes is reported once, the program's none.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/gui/widgets/spin_box.hpp>
#include <rgui/gui/widgets/text_field.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::HeadlessTest;
using testing::Player;

class SpinBox : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        root.reset(guiCreateRoot());
    }

    // -20 ... 40 in steps of 5, ten steps a page, at 10.
    Widget& make() {
        widget = spinBoxCreate(*root, {.x = 40, .y = 40, .columns = 4, .min = -20, .max = 40, .value = 10, .step = 5,
                                       .pageStep = 20});
        widgetShow(*widget);
        return *widget;
    }
    Widget& part(int slot) const { return *widget->group->children[static_cast<std::size_t>(slot)]; }
    std::string shownText() const { return textFieldText(part(0)); }
    void run() {
        changes = 0;
        player.run(*root, 0, [&] {
            if (root->changedWidget == widget) ++changes;
            if (root->clickedWidget) clicks.push_back(root->clickedWidget);
        });
    }

    OwnedRoot root;
    Widget* widget = nullptr;
    Player player{display(), testing::compositePace()};
    int changes = 0;
    std::vector<Widget*> clicks;
};

struct KeyCase {
    const char* what;
    std::vector<std::string> keys;
    int value;
    std::string text;
    int changes;
};

const KeyCase KeyCases[] = {
    {"Up steps up", {testing::UpArrow}, 15, "15", 1},
    {"Down steps down", {testing::DownArrow, testing::DownArrow}, 0, "0", 2},
    {"Page Up steps a page, stopping at the maximum", {testing::PageUp, testing::PageUp}, 40, "40", 2},
    {"Page Down stops at the minimum", {testing::PageDown, testing::PageDown}, -20, "-20", 2},
    {"Home and End go to the bounds", {testing::Home, testing::End}, 40, "40", 2},
    {"a number typed counts with Enter", {testing::End, testing::Backspace, testing::Backspace, "2", "3", testing::Enter},
     23, "23", 2},
    {"a number past the maximum is clamped", {testing::End, testing::Backspace, testing::Backspace, "9", "9", testing::Enter},
     40, "40", 1},
    {"a negative number below the minimum is clamped",
     {testing::End, testing::Backspace, testing::Backspace, "-", "7", "5", testing::Enter}, -20, "-20", 2},
    {"text that is no number gives the old number back",
     {testing::End, testing::Backspace, "x", testing::Enter}, 40, "40", 1},
    {"an emptied field gives the old number back", {testing::Backspace, testing::Backspace, testing::Enter}, 10, "10", 0},
    {"a typed number is not taken before Enter", {testing::End, testing::Backspace, "5"}, 40, "45", 1},
    {"Escape drops what was typed", {testing::End, testing::Backspace, "5", testing::Escape}, 40, "40", 1},
    {"Up takes the typed number first, then steps", {testing::End, testing::Backspace, testing::Backspace, "3",
     testing::UpArrow}, 8, "8", 2},
};

TEST_F(SpinBox, KeysStepJumpAndTakeTypedNumbers) {
    for (const KeyCase& c : KeyCases) {
        SCOPED_TRACE(c.what);
        root.reset(guiCreateRoot());
        make();
        guiSetFocus(*root, widget, 1);
        for (const std::string& key : c.keys) player.press(key);
        run();
        EXPECT_EQ(spinBoxGetValue(*widget), c.value);
        EXPECT_EQ(shownText(), c.text);
        EXPECT_EQ(changes, c.changes);
        EXPECT_TRUE(clicks.empty());
        clicks.clear();
    }
}

// The typed text counts when the focus leaves too, by Tab or by a press
// elsewhere.
TEST_F(SpinBox, ATypedNumberCountsWhenTheFocusLeaves) {
    for (const bool byTab : {true, false}) {
        root.reset(guiCreateRoot());
        make();
        Widget* button = buttonCreate(*root, 200, 40, 80, 24, "Weiter");
        widgetShow(*button);
        // The press behind the number puts the cursor there.
        player.click(part(0)).press(testing::Backspace).press(testing::Backspace).type("3");
        if (byTab) {
            player.press(testing::Tab);
        } else {
            player.click(*button);
        }
        run();
        EXPECT_EQ(spinBoxGetValue(*widget), 3);
        EXPECT_EQ(changes, 1);
        EXPECT_NE(guiFocusWidget(*root), widget);
    }
}

// A press on an arrow steps at once, and held it repeats as the arrow
// button does; the spin box has the focus after the release.
TEST_F(SpinBox, TheArrowsStepAndRepeatWhileHeld) {
    make();
    player.click(part(1));
    run();
    EXPECT_EQ(spinBoxGetValue(*widget), 15);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(guiFocusWidget(*root), widget);

    player.pressButton(part(2)).holdFor(2).releaseButton();
    run();
    // The press and the repeats, one step a frame, until the minimum:
    // 15 to -20 in seven steps.
    EXPECT_EQ(spinBoxGetValue(*widget), -20);
    EXPECT_EQ(changes, 7);
    EXPECT_TRUE(clicks.empty());
}

// Out-of-range makers are brought into range; the program's value reports
// nothing and drops what was typed.
TEST_F(SpinBox, TheProgramsValueIsClampedAndReportsNothing) {
    widget = spinBoxCreate(*root, 10, 10, 3, 5, 1, 9, 0);
    widgetShow(*widget);
    EXPECT_EQ(spinBoxGetValue(*widget), 5);
    guiSetFocus(*root, widget, 1);
    player.press(testing::UpArrow).type("7");
    run();
    EXPECT_EQ(spinBoxGetValue(*widget), 5) << "a max below min is raised to min";
    spinBoxSetValue(*widget, -3);
    EXPECT_EQ(shownText(), "5");
    player.idle();
    run();
    EXPECT_EQ(changes, 0);
}

// Readers: a spin button with its value and bounds; a reader's value is
// taken as a typed one.
TEST_F(SpinBox, ReadersHearASpinButtonAndSetItsValue) {
    make();
    widgetSetAccessibleName(*widget, u8"Temperatur");
    AccessTree tree = guiDescribe(*root);
    ASSERT_EQ(tree.nodes.size(), 1u);
    const AccessNode node = tree.nodes[0];
    EXPECT_EQ(node.role, AccessRole::SpinButton);
    EXPECT_EQ(node.name, "Temperatur");
    EXPECT_TRUE(node.hasValue);
    EXPECT_EQ(node.value, 10);
    EXPECT_EQ(node.minimum, -20);
    EXPECT_EQ(node.maximum, 40);
    EXPECT_TRUE(node.has(access::Focusable));
    ASSERT_TRUE(postAccessAction({node.id, AccessActionKind::SetValue, 99}));
    player.idle();
    run();
    EXPECT_EQ(spinBoxGetValue(*widget), 40);
    EXPECT_EQ(changes, 1);
}

// The states side by side: plain, disabled, and with the focus while a
// number is typed.
TEST_F(SpinBox, Looks) {
    fillBox(0, 0, screenInfo().width - 1, screenInfo().height - 1, SchemeFace);
    Widget* plain = spinBoxCreate(*root, 20, 20, 4, 0, 99, 7, 1);
    Widget* disabled = spinBoxCreate(*root, 20, 50, 4, 0, 99, 12, 1);
    widget = spinBoxCreate(*root, 20, 80, 4, -20, 40, 20, 5);
    widgetShow(*plain);
    widgetDisable(*disabled);
    widgetShow(*widget);
    guiSetFocus(*root, widget, 1);
    player.press(testing::Backspace).type("5");
    run();
    EXPECT_TRUE(testing::screenMatchesReference("spin_boxes"));
}

}  // namespace
}  // namespace rgui
