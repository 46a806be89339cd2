// The drop-down: its keys open, move, choose and close as one table; the
// mouse opens it, chooses a row and closes it from anywhere; the open list
// stands over other widgets, above the field where the screen ends below,
// and puts the screen back; every user's choice is reported once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rgui/display/image.hpp>
#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/drop_down.hpp>
#include <rgui/gui/widgets/internal/list_body.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/gui/widgets/text_field.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::HeadlessTest;
using testing::Player;

const Utf8StringList Months = stringListUtf8({u8"Januar", u8"Februar", u8"März", u8"April", u8"Mai", u8"Juni",
                                              u8"Juli", u8"August", u8"September", u8"Oktober", u8"November",
                                              u8"Dezember"});
const StringList Fruit{"", "Apfel", "Birne", "\x8E"
                                             "pfel",
                       "Kirsche"};  // 0x8E: Ä in code page 437

class DropDown : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        root.reset(guiCreateRoot());
    }

    Widget& make(int x = 40, int y = 40) {
        widget = dropDownCreate(*root, x, y, 12, &Months);
        widgetShow(*widget);
        return *widget;
    }
    // Runs the queued frames, counting the frames that reported the
    // drop-down changed, and any other widget reported at all.
    void run() {
        changes = 0;
        player.run(*root, 0, [&] {
            if (root->changedWidget == widget) ++changes;
            if (root->clickedWidget && root->clickedWidget != widget) strayClicks.push_back(root->clickedWidget);
        });
    }
    // The middle of row n (0-based) of the list open below the field.
    int rowY(int row) const { return widget->y + widget->height + 3 + row * FontHeight + FontHeight / 2; }

    OwnedRoot root;
    Widget* widget = nullptr;
    Player player{display(), testing::compositePace()};
    int changes = 0;
    std::vector<Widget*> strayClicks;
};

// A key table: from a drop-down with March chosen, closed or opened by
// Enter first, the keys leave it open or closed, with a choice and a lit
// entry, having reported the choice that many times.
struct KeyCase {
    const char* what;
    bool openFirst;
    std::vector<std::string> keys;
    bool open;
    int choice;
    int lit;  // 0 while closed
    int changes;
};

const KeyCase KeyCases[] = {
    {"Down chooses the next", false, {testing::DownArrow}, false, 4, 0, 1},
    {"Up chooses the one before", false, {testing::UpArrow}, false, 2, 0, 1},
    {"Home and End choose the ends", false, {testing::End, testing::Home}, false, 1, 0, 2},
    {"Up at the first changes nothing", false, {testing::Home, testing::UpArrow}, false, 1, 0, 1},
    {"Page Down moves by the list's rows", false, {testing::PageDown}, false, 11, 0, 1},
    {"Enter opens with the choice lit", false, {testing::Enter}, true, 3, 3, 0},
    {"Space opens", false, {" "}, true, 3, 3, 0},
    {"arrows move the light only", true, {testing::DownArrow, testing::DownArrow}, true, 3, 5, 0},
    {"Enter chooses the lit entry and closes", true, {testing::DownArrow, testing::Enter}, false, 4, 0, 1},
    {"Space chooses too", true, {testing::UpArrow, " "}, false, 2, 0, 1},
    {"Escape closes keeping the choice", true, {testing::End, testing::Escape}, false, 3, 0, 0},
    {"Enter on the chosen entry reports nothing", true, {testing::Enter}, false, 3, 0, 0},
    {"a letter chooses the next entry starting with it", false, {"m"}, false, 5, 0, 1},
    {"the same letter again goes on, wrapping around", false, {"j", "j", "j"}, false, 1, 0, 3},
    {"capitals count as small letters", false, {"O"}, false, 10, 0, 1},
    {"a letter no entry starts with changes nothing", false, {"x"}, false, 3, 0, 0},
    {"open, a letter lights the entry", true, {"d"}, true, 3, 12, 0},
    {"Page Up stops at the first", true, {testing::PageUp}, true, 3, 1, 0},
    {"Alt+Down opens without moving", false, {testing::alt(testing::DownArrow)}, true, 3, 3, 0},
    {"Alt+Up chooses the lit entry and closes", true, {testing::DownArrow, testing::alt(testing::UpArrow)}, false, 4, 0,
     1},
    {"Alt+Up on the closed one changes nothing", false, {testing::alt(testing::UpArrow)}, false, 3, 0, 0},
    {"Alt with a letter is no type-ahead", false, {testing::withModifiers(KeyAlt, "m")}, false, 3, 0, 0},
};

TEST_F(DropDown, KeysOpenMoveChooseAndClose) {
    for (const KeyCase& c : KeyCases) {
        SCOPED_TRACE(c.what);
        root.reset(guiCreateRoot());
        make();
        dropDownChoose(*widget, 3);
        guiSetFocus(*root, widget, 1);
        if (c.openFirst) player.press(testing::Enter);
        for (const std::string& key : c.keys) player.press(key);
        run();
        EXPECT_EQ(dropDownIsOpen(*widget), c.open);
        EXPECT_EQ(dropDownGetChoice(*widget), c.choice);
        EXPECT_EQ(dropDownLitEntry(*widget), c.lit);
        EXPECT_EQ(changes, c.changes);
        EXPECT_EQ(root->pointerGrab, c.open ? widget : nullptr);
    }
}

// Type-ahead compares the entry's first character, whichever code page
// the list is in: Ä typed (code page 437 0x8E, or as a character) finds
// "Äpfel", and ä finds it as well.
TEST_F(DropDown, TypeAheadFindsCapitalsAndSmallLettersBeyondAscii) {
    for (const char* typed : {"\x8E", "\x84"}) {
        SCOPED_TRACE(static_cast<unsigned char>(typed[0]));
        root.reset(guiCreateRoot());
        widget = dropDownCreate(*root, 40, 40, 12, &Fruit);
        widgetShow(*widget);
        guiSetFocus(*root, widget, 1);
        player.press(typed);
        run();
        EXPECT_EQ(dropDownGetChoice(*widget), 3);
        EXPECT_EQ(dropDownChosenText(*widget), "\x8E"
                                               "pfel");
        EXPECT_EQ(dropDownChosenTextUtf8(*widget), "\xC3\x84pfel");
    }
}

// The list opens over a button below the field: a press on a row chooses
// it, the button gets nothing, and the screen is as it was before.
TEST_F(DropDown, AClickOpensTheListOverOtherWidgetsAndAClickOnARowChoosesIt) {
    Widget* button = buttonCreate(*root, 40, 70, 120, 30, "Darunter");
    widgetShow(*button);
    make();
    const Image before = screenImage();
    player.click(*widget);
    run();
    ASSERT_TRUE(dropDownIsOpen(*widget));
    EXPECT_EQ(dropDownLitEntry(*widget), 1);
    EXPECT_NE(screenImage(), before);
    EXPECT_EQ(testing::textAtUtf8(widget->x + 3, rowY(1) - FontHeight / 2, 7, SchemeFieldText), "Februar");

    player.click(widget->x + 20, rowY(2));  // over the button
    run();
    EXPECT_FALSE(dropDownIsOpen(*widget));
    EXPECT_EQ(dropDownGetChoice(*widget), 3);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(strayClicks.empty());
    EXPECT_EQ(root->pointerGrab, nullptr);
    EXPECT_EQ(guiFocusWidget(*root), widget);
    // The field shows March; everything else is as before.
    EXPECT_EQ(testing::textAtUtf8(widget->x + 3, widget->y + 3, 4, SchemeFieldText), "März");
    dropDownChoose(*widget, 1);
    EXPECT_EQ(screenImage(), before);
}

// A press anywhere else, on the field itself, or the focus leaving close
// the list, each keeping the choice and reporting nothing; the press
// outside does not reach the widget it lands on.
TEST_F(DropDown, APressOutsideTheFieldOrTheFocusLeavingClosesIt) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        root.reset(guiCreateRoot());
        strayClicks.clear();
        Widget* button = buttonCreate(*root, 300, 40, 100, 30, "Woanders");
        widgetShow(*button);
        make();
        const Image before = screenImage();
        player.click(*widget);
        if (way == 0) player.click(*button);
        if (way == 1) player.click(*widget);
        if (way == 2) player.press(testing::Tab);
        run();
        EXPECT_FALSE(dropDownIsOpen(*widget));
        EXPECT_EQ(dropDownGetChoice(*widget), 1);
        EXPECT_EQ(changes, 0);
        EXPECT_TRUE(strayClicks.empty());
        if (way == 2) {
            EXPECT_EQ(guiFocusWidget(*root), button);
        } else {
            EXPECT_EQ(screenImage(), before);
        }
    }
}

// Near the screen's bottom the list opens above the field; either way it
// shows eight entries with a scroll bar, the wheel scrolls it, and End
// brings the last one into view.
TEST_F(DropDown, ALongListScrollsAndOpensAboveWhereTheScreenEnds) {
    for (const int y : {40, screenInfo().height - 30}) {
        SCOPED_TRACE(y);
        root.reset(guiCreateRoot());
        make(40, y);
        guiSetFocus(*root, widget, 1);
        player.press(testing::Enter);
        run();
        Widget& body = *widget->group->childRoot->firstWidget;
        EXPECT_EQ(body.height, DropDownRows * FontHeight + 6);
        EXPECT_EQ(body.width, widget->width - 15);
        if (y == 40) {
            EXPECT_EQ(body.y, widget->y + widget->height);
        } else {
            EXPECT_EQ(body.y + body.height, widget->y);
        }
        player.moveTo(body.x + 10, body.y + 10).turnWheel(1);
        run();
        EXPECT_EQ(listing::firstRow(body), 1 + ListWheelRows);
        player.press(testing::End);
        run();
        EXPECT_EQ(listing::firstRow(body), 12 - DropDownRows + 1);
        EXPECT_EQ(dropDownLitEntry(*widget), 12);
        player.press(testing::Escape);
        run();
    }
}

// A short list has no scroll bar: its rows reach across the whole width.
TEST_F(DropDown, AShortListIsAsWideAsTheField) {
    widget = dropDownCreate(*root, 40, 40, 10, &Fruit);
    widgetShow(*widget);
    dropDownOpen(*widget);
    const Widget& body = *widget->group->childRoot->firstWidget;
    EXPECT_EQ(body.width, widget->width);
    EXPECT_EQ(body.height, 4 * FontHeight + 6);
    EXPECT_EQ(body.next->state, WidgetHidden);  // the up arrow
}

// Hidden or disabled while open, it puts the screen back and lets go of
// the pointer.
TEST_F(DropDown, HidingOrDisablingClosesTheList) {
    for (const bool hide : {true, false}) {
        root.reset(guiCreateRoot());
        const Image before = screenImage();
        make();
        const Image shown = screenImage();
        dropDownOpen(*widget);
        ASSERT_EQ(root->pointerGrab, widget);
        if (hide) {
            widgetHide(*widget);
        } else {
            widgetDisable(*widget);
        }
        EXPECT_FALSE(dropDownIsOpen(*widget));
        EXPECT_EQ(root->pointerGrab, nullptr);
        if (hide) {
            EXPECT_EQ(screenImage(), before);
        } else {
            widgetShow(*widget);
            EXPECT_EQ(screenImage(), shown);
        }
    }
}

// The program's own choices and lists report nothing; a list without
// entries chooses nothing and opens empty.
TEST_F(DropDown, TheProgramsSettersReportNothing) {
    make();
    dropDownChoose(*widget, 5);
    EXPECT_EQ(dropDownGetChoice(*widget), 5);
    dropDownChoose(*widget, 13);
    dropDownChoose(*widget, -1);
    EXPECT_EQ(dropDownGetChoice(*widget), 5);
    dropDownSetList(*widget, &Fruit);
    EXPECT_EQ(dropDownGetChoice(*widget), 1);
    dropDownSetList(*widget, nullptr);
    EXPECT_EQ(dropDownGetChoice(*widget), 0);
    EXPECT_EQ(dropDownChosenTextUtf8(*widget), "");
    guiSetFocus(*root, widget, 1);
    player.press(testing::DownArrow).press(testing::Enter).press("a").press(testing::Enter);
    run();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(dropDownGetChoice(*widget), 0);
    EXPECT_FALSE(dropDownIsOpen(*widget));
}

// Readers: a combo box with the chosen entry as its text, expanded while
// open, holding its list; a reader's choice of an entry chooses it.
TEST_F(DropDown, ReadersHearAComboBoxWithItsListAndChooseFromIt) {
    make();
    widgetSetAccessibleName(*widget, u8"Monat");
    dropDownChoose(*widget, 3);
    AccessTree tree = guiDescribe(*root);
    ASSERT_EQ(tree.nodes.size(), 1u);
    const AccessNode closed = tree.nodes[0];
    EXPECT_EQ(closed.role, AccessRole::ComboBox);
    EXPECT_EQ(closed.name, "Monat");
    EXPECT_EQ(closed.text, "M\xC3\xA4rz");
    EXPECT_FALSE(closed.has(access::Expanded));
    ASSERT_EQ(closed.children.size(), 1u);
    const AccessNode& list = closed.children[0];
    EXPECT_EQ(list.role, AccessRole::List);
    EXPECT_EQ(list.name, "Monat");
    EXPECT_FALSE(list.has(access::Showing));
    ASSERT_EQ(list.children.size(), 12u);
    EXPECT_TRUE(list.children[2].has(access::Selected));
    EXPECT_FALSE(list.children[2].has(access::Showing));

    dropDownOpen(*widget);
    tree = guiDescribe(*root);
    EXPECT_TRUE(tree.nodes[0].has(access::Expanded));
    EXPECT_TRUE(tree.nodes[0].children[0].has(access::Showing));
    EXPECT_TRUE(tree.nodes[0].children[0].children[2].has(access::Showing));

    ASSERT_TRUE(postAccessAction({tree.nodes[0].children[0].children[6].id, AccessActionKind::Press}));
    player.idle();
    run();
    EXPECT_EQ(dropDownGetChoice(*widget), 7);
    EXPECT_FALSE(dropDownIsOpen(*widget));
    EXPECT_EQ(changes, 1);
}

// The states side by side: chosen, disabled, with the focus mark, and open
// with its scroll bar over a button.
TEST_F(DropDown, Looks) {
    fillBox(0, 0, screenInfo().width - 1, screenInfo().height - 1, SchemeFace);
    // A button the open list covers but for its right end.
    widgetShow(*buttonCreate(*root, 220, 60, 160, 60, "Darunter"));
    Widget* plain = dropDownCreate(*root, 20, 20, 10, &Fruit);
    Widget* disabled = dropDownCreate(*root, 20, 60, 10, &Fruit);
    Widget* focused = dropDownCreate(*root, 20, 100, 10, &Months);
    widget = dropDownCreate(*root, 220, 20, 12, &Months);
    dropDownChoose(*disabled, 3);
    dropDownChoose(*focused, 3);
    dropDownChoose(*widget, 12);
    widgetShow(*plain);
    widgetDisable(*disabled);
    widgetShow(*focused);
    widgetShow(*widget);
    guiSetFocus(*root, focused, 1);
    dropDownOpen(*widget);
    EXPECT_TRUE(testing::screenMatchesReference("drop_downs"));
}

}  // namespace
}  // namespace rgui
