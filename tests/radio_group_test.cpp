/*
 * Checks that a radio group behaves as one widget holding several options: one tab stop, one
 * chosen option, one report. The fixture places a group of three between two check boxes, which
 * gives the focus somewhere to come from and go to. Input is queued on the player by keys, mouse
 * or a reader's action, and run() plays it, noting the chosen option and a report letter for each
 * frame. The rest covers layout, limits on the chosen number, the description given to readers and
 * a reference picture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/check_box.hpp>
#include <rgui/gui/widgets/label.hpp>
#include <rgui/gui/widgets/radio_group.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::HeadlessTest;
using testing::Player;
using testing::textAtUtf8;

class RadioGroup : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        root.reset(guiCreateRoot());
        before = checkBoxCreate(*root, 10, 10, 0, "Vorher");
        // The option chosen at the start is number 1, "Freunde", counted from 0. Starting in the
        // middle lets a test move either way before it meets the wrap.
        group = radioGroupCreate(*root, 100, 100, 1, std::vector<std::u8string>{u8"Familie", u8"Freunde", u8"Arbeit"});
        after = checkBoxCreate(*root, 10, 300, 0, "Nachher");
        for (Widget* widget : {before, group, after}) widgetShow(*widget);
    }
    // The chosen option after each frame, and a letter per frame for what
    // the root reported: c changed (and clicked), - nothing, ? anything else.
    std::string run(std::vector<int>& chosen) {
        std::string reports;
        player.run(*root, 0, [&] {
            chosen.push_back(radioGroupChosen(*group));
            const bool changed = root->changedWidget == group, clicked = root->clickedWidget == group;
            // A change of the group must come with a click on it in the same frame to give "c".
            // One without the other, or a change in another widget, gives "?" and so fails any
            // comparison with "c" or "-".
            reports += changed && clicked ? 'c' : !changed && !root->changedWidget && !clicked ? '-' : '?';
        });
        return reports;
    }
    // The centre of option `option`'s caption.
    int optionX(int option) const { return 100 + 20 + 8 * static_cast<int>(radioGroupCaption(*group, option).size()) / 2; }
    // Rows are 20 pixels high, so the middle of option 2 is at 100 + 40 + 10 = 150.
    int optionY(int option) const { return 100 + RadioButtonHeight * option + RadioButtonHeight / 2; }

    OwnedRoot root;
    Widget* before = nullptr;
    Widget* group = nullptr;
    Widget* after = nullptr;
    Player player{display()};
};

TEST_F(RadioGroup, OptionsStandOneUnderTheOtherWithTheChosenOneFilled) {
    EXPECT_EQ(radioGroupCount(*group), 3);
    EXPECT_EQ(group->height, 3 * RadioButtonHeight);
    // The widest captions have 7 characters of 8 pixels; with 20 for the ring the group is 76
    // wide.
    EXPECT_EQ(group->width, 20 + 8 * 7);
    EXPECT_EQ(textAtUtf8(120, 102, 7, SchemeText), "Familie");
    EXPECT_EQ(textAtUtf8(120, 142, 6, SchemeText), "Arbeit");
    // The ball's middle is in the accent's shade in the chosen ring, the
    // field colour in the others.
    EXPECT_EQ(readPixel(105, 130), SchemeAccent);
    EXPECT_EQ(readPixel(105, 110), SchemeField);
}

TEST_F(RadioGroup, SideBySideOptionsLeaveSixteenPixelsBetween) {
    // The last argument asks for options side by side; the groups made without it in this test
    // program stand one under the other.
    Widget* row = radioGroupCreate(*root, 10, 200, 0, std::vector<std::string>{"Ja", "Nein"}, 1);
    widgetShow(*row);
    EXPECT_EQ(row->height, RadioButtonHeight);
    // "Ja" takes 20 + 16 = 36 pixels and "Nein" 20 + 32 = 52, which with the gap of 16 makes 104.
    // The second caption therefore starts at 10 + 36 + 16 + 20 = 82.
    EXPECT_EQ(row->width, (20 + 16) + 16 + (20 + 32));
    EXPECT_EQ(textAtUtf8(10 + 36 + 16 + 20, 202, 4, SchemeText), "Nein");
}

TEST_F(RadioGroup, AGridCellPlacesTheOptionsSideBySideCentred) {
    Widget* row = radioGroupCreate(*root, PixelRect{10, 200, 300, 30}, 1, {u8"A", u8"B"});
    // The cell is 30 high and the row 20, so 5 pixels stay free above it.
    EXPECT_EQ(row->y, 205);
    EXPECT_EQ(row->height, RadioButtonHeight);
    EXPECT_EQ(radioGroupChosen(*row), 1);
}

TEST_F(RadioGroup, NoOptionsMakeNoGroupAndTheChosenNumberIsClamped) {
    // An empty list gives a null pointer and no widget, so a caller whose list may be empty has to
    // check the result.
    EXPECT_EQ(radioGroupCreate(*root, 0, 0, 0, std::vector<std::string>{}), nullptr);
    // A number outside the options goes to the nearest one: 9 becomes 1, the last of two, and -4
    // becomes 0.
    EXPECT_EQ(radioGroupChosen(*radioGroupCreate(*root, 0, 0, 9, std::vector<std::string>{"a", "b"})), 1);
    EXPECT_EQ(radioGroupChosen(*radioGroupCreate(*root, 0, 0, -4, std::vector<std::string>{"a", "b"})), 0);
    radioGroupChoose(*group, 7);
    EXPECT_EQ(radioGroupChosen(*group), 2);
    // Asking for a caption past the end is allowed and gives an empty text.
    EXPECT_TRUE(radioGroupCaption(*group, 3).empty());
}

// Tab stops at the group once; the arrows move and choose, wrapping round;
// Space on the chosen one changes nothing.
TEST_F(RadioGroup, KeysMoveAndChooseWithinTheGroup) {
    namespace t = testing;
    // Each case starts with option 1 of three chosen. Down goes to 2 and then round to 0; Up goes
    // to 0 and then round to 2. One key makes one frame, so the lists are as long as the keys.
    const struct {
        const char* name;
        std::vector<std::string> keys;
        std::vector<int> chosen;
        std::string reports;
    } cases[] = {
        {"down twice wraps to the first", {t::DownArrow, t::DownArrow}, {2, 0}, "cc"},
        {"up twice wraps to the last", {t::UpArrow, t::UpArrow}, {0, 2}, "cc"},
        {"right and left as down and up", {t::RightArrow, t::LeftArrow, t::LeftArrow}, {2, 1, 0}, "ccc"},
        {"space on the chosen option", {" "}, {1}, "-"},
        {"home and end are not the group's", {t::Home, t::End}, {1, 1}, "--"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has left another option chosen, so the start is set again. A choice made
        // by the program is not reported and adds no letter to the run.
        radioGroupChoose(*group, 1);
        guiSetFocus(*root, group, 1);
        for (const std::string& key : c.keys) player.press(key);
        std::vector<int> chosen;
        EXPECT_EQ(run(chosen), c.reports);
        EXPECT_EQ(chosen, c.chosen);
    }
}

TEST_F(RadioGroup, TabEntersAndLeavesTheGroupAsOneStop) {
    guiSetFocus(*root, before, 1);
    player.press(testing::Tab);
    std::vector<int> chosen;
    run(chosen);
    // The next Tab goes on to the check box after the group and not to another option, and
    // Shift+Tab comes back to the group as a whole.
    EXPECT_EQ(guiFocusWidget(*root), group);
    player.press(testing::Tab);
    run(chosen);
    EXPECT_EQ(guiFocusWidget(*root), after);
    player.press(testing::ShiftTab);
    run(chosen);
    EXPECT_EQ(guiFocusWidget(*root), group);
}

// A click chooses the option it was pressed and released on, ring or caption.
TEST_F(RadioGroup, ACompletedClickOnAnOptionChoosesIt) {
    std::vector<int> chosen;
    player.click(optionX(2), optionY(2));
    // A click takes more than one frame, and the choice must be reported in its last one, when the
    // button is released.
    EXPECT_EQ(run(chosen).back(), 'c');
    EXPECT_EQ(radioGroupChosen(*group), 2);
    // x = 104 lies in the 20 pixels of the ring, left of the caption, while the click before was
    // aimed at the caption's centre.
    player.click(104, optionY(0));
    run(chosen);
    EXPECT_EQ(radioGroupChosen(*group), 0);
    // Pressed on one option and released on another: nothing.
    player.pressButton(optionX(1), optionY(1)).moveTo(optionX(2), optionY(2)).releaseButton();
    EXPECT_EQ(run(chosen).find('c'), std::string::npos);
    EXPECT_EQ(radioGroupChosen(*group), 0);
    // Clicking the chosen one again changes nothing.
    player.click(optionX(0), optionY(0));
    EXPECT_EQ(run(chosen).find('c'), std::string::npos);
}

TEST_F(RadioGroup, ADisabledGroupTakesNothing) {
    widgetDisable(*group);
    // The focus starts just before the group, so a Tab that skips the disabled group ends on the
    // check box after it.
    guiSetFocus(*root, before, 1);
    player.click(optionX(2), optionY(2)).press(testing::Tab);
    std::vector<int> chosen;
    run(chosen);
    EXPECT_EQ(radioGroupChosen(*group), 1);
    EXPECT_EQ(guiFocusWidget(*root), after);
}

// Readers get a radio group named by its label, holding radio buttons; the
// chosen one is checked and takes the group's focus.
TEST_F(RadioGroup, ReadersHearRadioButtonsInAGroupNamedByItsLabel) {
    Widget* label = labelCreate(*root, 10, 100, u8"Kategorie:");
    // The group has no caption of its own; this link to the label is where the name searched for
    // below comes from.
    labelSetFor(*label, group);
    widgetShow(*label);
    guiSetFocus(*root, group, 1);
    const AccessTree tree = guiDescribe(*root);
    const AccessNode* node = tree.find(AccessRole::RadioGroup, "Kategorie:");
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->has(access::Focused));
    ASSERT_EQ(node->children.size(), 3u);
    std::string checked;
    for (const AccessNode& button : node->children) {
        EXPECT_EQ(button.role, AccessRole::RadioButton);
        EXPECT_TRUE(button.has(access::Checkable | access::Enabled | access::Showing));
        checked += button.has(access::Checked) ? 'x' : '-';
    }
    EXPECT_EQ(checked, "-x-");
    EXPECT_EQ(node->children[1].name, "Freunde");
    // The group node itself is not marked as focused. The tree's focus points at the chosen
    // button, so a reader hears the option and not just the group.
    EXPECT_EQ(tree.focus, node->children[1].id);
    EXPECT_TRUE(node->children[1].has(access::Focused | access::Focusable));
    // Option 1 starts one row of 20 below the group's top.
    EXPECT_EQ(node->children[1].rect, (PixelRect{100, 120, 20 + 8 * 7, RadioButtonHeight}));
}

TEST_F(RadioGroup, AReadersClickOnAButtonChoosesItAsTheMouseDoes) {
    const AccessTree tree = guiDescribe(*root);
    const AccessNode* node = tree.find(AccessRole::RadioButton, "Arbeit");
    ASSERT_NE(node, nullptr);
    // The action is only posted here. It is carried out when the tree next runs, which is why an
    // idle frame is queued after it.
    ASSERT_TRUE(postAccessAction({node->id, AccessActionKind::Press, 0}));
    player.idle();
    std::vector<int> chosen;
    EXPECT_EQ(run(chosen), "c");
    EXPECT_EQ(radioGroupChosen(*group), 2);
}

// The program's own choice is drawn but not reported.
TEST_F(RadioGroup, TheProgramsChoiceIsNotReported) {
    // One idle frame gives run() a frame in which a wrong report could appear.
    player.idle();
    radioGroupChoose(*group, 0);
    std::vector<int> chosen;
    EXPECT_EQ(run(chosen), "-");
    EXPECT_EQ(readPixel(105, 110), SchemeAccent);
}

// Every look: vertical and side by side, chosen, disabled, with the focus.
TEST_F(RadioGroup, ScreenOfAllLooks) {
    // The fixture's widgets are hidden first, so the reference picture holds just the groups made
    // below.
    widgetHide(*before);
    widgetHide(*after);
    widgetHide(*group);
    widgetShow(*radioGroupCreate(*root, 20, 20, 0, std::vector<std::u8string>{u8"Familie", u8"Freunde", u8"Arbeit"}));
    Widget* focused = radioGroupCreate(*root, 160, 20, 2, std::vector<std::u8string>{u8"Früh", u8"Mittag", u8"Spät"});
    widgetShow(*focused);
    widgetDisable(*radioGroupCreate(*root, 300, 20, 1, std::vector<std::string>{"Gesperrt", "Auch gesperrt"}));
    widgetShow(*radioGroupCreate(*root, 20, 100, 1, std::vector<std::string>{"Ja", "Nein", "Vielleicht"}, 1));
    guiSetFocus(*root, focused, 1);
    EXPECT_TRUE(testing::screenMatchesReference("radio_groups"));
}

}  // namespace
}  // namespace rgui
