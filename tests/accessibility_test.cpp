// What screen readers learn of the screen: the description each kind gives of
// itself in each of its states (one table; a new kind joins by adding rows),
// the focus, the publishing of changes, and readers' actions arriving as the
// mouse's reports.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <rgui/display/accessibility.hpp>
#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/arrow_button.hpp>
#include <rgui/gui/widgets/check_box.hpp>
#include <rgui/gui/widgets/internal/list_body.hpp>
#include <rgui/gui/widgets/label.hpp>
#include <rgui/gui/widgets/list_box.hpp>
#include <rgui/gui/widgets/list_view.hpp>
#include <rgui/gui/widgets/menu_bar.hpp>
#include <rgui/gui/widgets/message_box.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/gui/widgets/scroll_bar.hpp>
#include <rgui/gui/widgets/slider.hpp>
#include <rgui/gui/widgets/text_field.hpp>
#include <rgui/gui/widgets/toggle_button.hpp>
#include <rgui/gui/widgets/drop_down.hpp>
#include <rgui/gui/widgets/spin_box.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::HeadlessTest;
using testing::Player;
namespace a = access;

// Rows are numbered from 1: the empty string fills index 0, and the tests expect four rows, not
// five. The u umlaut and sharp s are Latin-1 bytes here (FC, DF), unlike the captions below, which
// use code page 437. The literal is split before the "e" because a hex escape would swallow it as
// another digit.
const StringList Entries{"", "Eins", "Zwei", "Gr\xFC\xDF" "e", "Vier"};

// The maximum is the highest value the widget can reach, which for a scroll bar lies below the
// maximum it was created with.
struct Value {
    double value, minimum, maximum;
};
// The cursor counts characters, not bytes.
struct Text {
    std::string text;
    int cursor;
};

// A widget made and brought into a state, and what its description says.
struct Case {
    const char* what;
    // A plain function pointer, so the table's lambdas cannot capture; what they need comes in
    // through the root.
    Widget* (*make)(GuiRoot& root);
    AccessRole role;
    std::string name;
    // A state in neither mask goes unchecked, so a case names just the states it is about.
    std::uint32_t has;     // states it must have
    std::uint32_t hasNot;  // states it must not have
    std::optional<Value> value = std::nullopt;
    std::optional<Text> text = std::nullopt;
    // For lists: the rows' names, and which are selected and showing.
    std::vector<std::string> rows = {};
    // Both strings are compared whole, so they must stay empty for a widget without rows.
    std::string selectedRows = {};  // one letter per row: 's' selected, '-' not
    std::string showingRows = {};   // 'v' showing, '-' scrolled out
};

// A newly created widget is hidden and would be missing from the description. Returning the
// pointer lets a case create and show its widget in one expression.
Widget* shown(Widget* widget) {
    widgetShow(*widget);
    return widget;
}

// Members left off at the end of a case are expectations too: without a value, text or rows given,
// the test requires the node to have none.
const Case Cases[] = {
    {"push button", [](GuiRoot& r) { return shown(buttonCreate(r, 10, 10, 100, 30, "OK")); }, AccessRole::PushButton,
     "OK", a::Enabled | a::Showing | a::Focusable, a::Pressed | a::Focused | a::Checkable},
    {"push button held down",
     [](GuiRoot& r) {
         Widget* b = shown(buttonCreate(r, 10, 10, 100, 30, "OK"));
         widgetSetPressed(*b, 1);
         return b;
     },
     AccessRole::PushButton, "OK", a::Enabled | a::Pressed, 0},
    {"disabled push button",
     [](GuiRoot& r) {
         // There is no shown() here, yet the case expects Showing: widgetDisable() also puts the
         // widget on the screen, greyed out of use but still readable.
         Widget* b = buttonCreate(r, 10, 10, 100, 30, "OK");
         widgetDisable(*b);
         return b;
     },
     AccessRole::PushButton, "OK", a::Showing, a::Enabled | a::Focusable},
    {"push button's caption in UTF-8",
     [](GuiRoot& r) { return shown(buttonCreate(r, 10, 10, 200, 30, "N\x84" "chstes Level -->")); },
     AccessRole::PushButton, "N\xC3\xA4" "chstes Level -->", a::Enabled, 0},
    {"push button named by the program",
     [](GuiRoot& r) {
         // The caption "X" must not come through: a name given by the program takes its place.
         Widget* b = shown(buttonCreate(r, 10, 10, 100, 30, "X"));
         widgetSetAccessibleName(*b, u8"Schlie\xC3\x9F" "en");
         return b;
     },
     AccessRole::PushButton, "Schlie\xC3\x9F" "en", a::Enabled, 0},
    {"toggle button off", [](GuiRoot& r) { return shown(toggleButtonCreate(r, 10, 10, 100, 30, 0, "Aus", "An")); },
     AccessRole::ToggleButton, "Aus", a::Enabled | a::Checkable | a::Focusable, a::Checked | a::Pressed},
    {"toggle button on", [](GuiRoot& r) { return shown(toggleButtonCreate(r, 10, 10, 100, 30, 1, "Aus", "An")); },
     AccessRole::ToggleButton, "An", a::Enabled | a::Checkable | a::Checked | a::Pressed, 0},
    {"toggle button on with one caption",
     [](GuiRoot& r) { return shown(toggleButtonCreate(r, 10, 10, 100, 30, 1, "Ton", "")); },
     AccessRole::ToggleButton, "Ton", a::Checked, 0},
    {"check box unchecked", [](GuiRoot& r) { return shown(checkBoxCreate(r, 10, 10, 0, "Ton")); },
     AccessRole::CheckBox, "Ton", a::Enabled | a::Checkable | a::Focusable, a::Checked},
    {"check box checked", [](GuiRoot& r) { return shown(checkBoxCreate(r, 10, 10, 1, "Ton")); },
     AccessRole::CheckBox, "Ton", a::Enabled | a::Checkable | a::Checked, 0},
    {"text field", [](GuiRoot& r) { return shown(textFieldCreate(r, 10, 10, 10, 20, "57", 0, InputAny, 0)); },
     AccessRole::TextField, "", a::Enabled | a::Focusable | a::Editable, a::Focused, std::nullopt, Text{"57", 0}},
    {"text field named, German text, cursor behind it",
     [](GuiRoot& r) {
         // The bytes 81 and E1 are code page 437 for u umlaut and sharp s. Each becomes two bytes
         // in UTF-8, so the expected text has 7 bytes while the cursor behind it stands at 5.
         Widget* f = shown(textFieldCreate(r, 10, 10, 5, 20, "Gr\x81\xE1" "e", 1, InputAny, 0));
         widgetSetAccessibleName(*f, u8"Deine Zahl");
         return f;
     },
     AccessRole::TextField, "Deine Zahl", a::Editable, 0, std::nullopt, Text{"Gr\xC3\xBC\xC3\x9F" "e", 5}},
    {"disabled text field",
     [](GuiRoot& r) {
         // Editable stays set although Enabled and Focusable go: it tells what kind of field this
         // is, not whether it takes input now.
         Widget* f = textFieldCreate(r, 10, 10, 10, 20, "57", 0, InputAny, 0);
         widgetDisable(*f);
         return f;
     },
     AccessRole::TextField, "", a::Showing | a::Editable, a::Enabled | a::Focusable, std::nullopt, Text{"57", 0}},
    {"horizontal slider", [](GuiRoot& r) { return shown(sliderCreate(r, 10, 10, 111, 0, 10, 3, 0)); },
     AccessRole::Slider, "", a::Enabled | a::Focusable, a::Vertical, Value{3, 0, 10}},
    {"vertical slider", [](GuiRoot& r) { return shown(sliderCreate(r, 10, 10, 111, -5, 5, 5, 1)); },
     AccessRole::Slider, "", a::Enabled | a::Vertical, 0, Value{5, -5, 5}},
    {"scroll bar: the value reaches max - page + 1",
     [](GuiRoot& r) { return shown(scrollBarCreate(r, 10, 10, 100, 1, 20, 12, 5, 1)); }, AccessRole::ScrollBar, "",
     a::Enabled | a::Vertical | a::Focusable, 0, Value{12, 1, 16}},
    {"scroll bar with everything visible",
     [](GuiRoot& r) { return shown(scrollBarCreate(r, 10, 10, 100, 1, 3, 1, 5, 0)); }, AccessRole::ScrollBar, "",
     a::Enabled, a::Vertical, Value{1, 1, 1}},
    {"arrow button", [](GuiRoot& r) { return shown(arrowButtonCreate(r, 10, 10, ArrowRight)); },
     AccessRole::PushButton, "\xE2\x96\xB6", a::Enabled | a::Focusable, 0},
    {"small arrow button", [](GuiRoot& r) { return shown(smallArrowButtonCreate(r, 10, 10, ArrowUp)); },
     AccessRole::PushButton, "\xE2\x96\xB2", a::Enabled, 0},
    {"list box", [](GuiRoot& r) { return shown(listBoxCreate(r, 10, 10, 6, 2, &Entries)); }, AccessRole::List, "",
     a::Enabled | a::Focusable, 0, std::nullopt, std::nullopt, {"Eins", "Zwei", "Gr\xC3\xBC\xC3\x9F" "e", "Vier"}, "----", "vv--"},
    {"list box with a row chosen",
     [](GuiRoot& r) {
         // The box shows two rows, so choosing row 3 has to scroll it. Row 3 comes to the top,
         // which leaves rows 3 and 4 showing.
         Widget* box = shown(listBoxCreate(r, 10, 10, 6, 2, &Entries));
         listBoxSelect(*box, 3);
         return box;
     },
     AccessRole::List, "", a::Enabled, 0, std::nullopt, std::nullopt, {"Eins", "Zwei", "Gr\xC3\xBC\xC3\x9F" "e", "Vier"},
     "--s-", "--vv"},
    {"list view scrolled", [](GuiRoot& r) {
         // Three rows fit, so scrolling to row 2 shows rows 2 to 4. Scrolling alone selects
         // nothing.
         Widget* view = shown(listViewCreate(r, 10, 10, 6, 3, &Entries));
         listViewScrollTo(*view, 2);
         return view;
     },
     AccessRole::List, "", a::Enabled | a::Focusable, 0, std::nullopt, std::nullopt,
     {"Eins", "Zwei", "Gr\xC3\xBC\xC3\x9F" "e", "Vier"}, "----", "-vvv"},
    {"disabled list box",
     [](GuiRoot& r) {
         // Four rows fit, so all are showing; disabling the box does not take its rows out of the
         // description.
         Widget* box = listBoxCreate(r, 10, 10, 6, 4, &Entries);
         widgetDisable(*box);
         return box;
     },
     AccessRole::List, "", a::Showing, a::Enabled | a::Focusable, std::nullopt, std::nullopt,
     {"Eins", "Zwei", "Gr\xC3\xBC\xC3\x9F" "e", "Vier"}, "----", "vvvv"},
    {"label", [](GuiRoot& r) { return shown(labelCreate(r, 10, 10, "Gr\x94\xE1" "e:")); }, AccessRole::Label,
     "Gr\xC3\xB6\xC3\x9F" "e:", a::Enabled | a::Showing, a::Focusable},
    {"drop-down closed, its rows out of sight",
     [](GuiRoot& r) {
         // The rows are described even while the list is closed, with the chosen one selected but
         // none showing. The node's text is the chosen row's caption.
         Widget* d = shown(dropDownCreate(r, 10, 10, 6, &Entries));
         dropDownChoose(*d, 3);
         return d;
     },
     AccessRole::ComboBox, "", a::Enabled | a::Focusable, a::Expanded, std::nullopt, Text{"Gr\xC3\xBC\xC3\x9F" "e", 0},
     {"Eins", "Zwei", "Gr\xC3\xBC\xC3\x9F" "e", "Vier"}, "--s-", "----"},
    {"drop-down open, the lit row selected",
     [](GuiRoot& r) {
         // Nothing was chosen here: a new drop-down starts on row 1, so opening it lights that
         // row.
         Widget* d = shown(dropDownCreate(r, 10, 10, 6, &Entries));
         dropDownOpen(*d);
         return d;
     },
     AccessRole::ComboBox, "", a::Enabled | a::Expanded, 0, std::nullopt, Text{"Eins", 0},
     {"Eins", "Zwei", "Gr\xC3\xBC\xC3\x9F" "e", "Vier"}, "s---", "vvvv"},
    {"disabled drop-down",
     [](GuiRoot& r) {
         Widget* d = dropDownCreate(r, 10, 10, 6, &Entries);
         widgetDisable(*d);
         return d;
     },
     AccessRole::ComboBox, "", a::Showing, a::Enabled | a::Focusable, std::nullopt, Text{"Eins", 0},
     {"Eins", "Zwei", "Gr\xC3\xBC\xC3\x9F" "e", "Vier"}, "s---", "----"},
    {"spin box", [](GuiRoot& r) { return shown(spinBoxCreate(r, 10, 10, 4, -20, 40, 15, 5)); },
     AccessRole::SpinButton, "", a::Enabled | a::Focusable, a::Editable, Value{15, -20, 40}},
    {"disabled spin box",
     [](GuiRoot& r) {
         // The value and its range remain readable when the spin box is disabled.
         Widget* s = spinBoxCreate(r, 10, 10, 4, 0, 9, 3, 1);
         widgetDisable(*s);
         return s;
     },
     AccessRole::SpinButton, "", a::Showing, a::Enabled | a::Focusable, Value{3, 0, 9}},
};

// Serves the failure messages. A state without an entry in Names is left out of the text, so a new
// state needs one here to be seen in a failure.
std::string describeStates(std::uint32_t states) {
    static const std::pair<std::uint32_t, const char*> Names[] = {
        {a::Enabled, "enabled"},   {a::Showing, "showing"},       {a::Focusable, "focusable"},
        {a::Focused, "focused"},   {a::Pressed, "pressed"},       {a::Checkable, "checkable"},
        {a::Checked, "checked"},   {a::Selectable, "selectable"}, {a::Selected, "selected"},
        {a::Editable, "editable"}, {a::Vertical, "vertical"},     {a::Expanded, "expanded"},
        {a::Highlighted, "highlighted"}};
    std::string text;
    for (const auto& [bit, name] : Names)
        if (states & bit) text += std::string(text.empty() ? "" : " ") + name;
    return text;
}

class Accessibility : public HeadlessTest {
protected:
    // The base class must come first because it opens the screen that the scheme is applied to.
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        root.reset(guiCreateRoot());
        // Actions wait in a queue outside the root. One left over from an earlier test would
        // otherwise be carried out in this one, so the queue is emptied first.
        AccessAction stale;
        while (pollAccessAction(stale)) {
        }
    }

    // Freed with the fixture, which GoogleTest destroys after TearDown(), so the root outlives the
    // open screen.
    OwnedRoot root;
};

TEST_F(Accessibility, EveryKindDescribesItsRoleNameStatesAndValue) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.what);
        // A fresh root for each case leaves exactly one widget to describe and carries no focus or
        // state over from the case before.
        root.reset(guiCreateRoot());
        Widget* widget = c.make(*root);
        ASSERT_NE(widget, nullptr);
        const AccessTree tree = guiDescribe(*root);
        ASSERT_EQ(tree.nodes.size(), 1u);
        const AccessNode& node = tree.nodes[0];
        // Compared as words, so a failure prints the roles' names and not their numbers.
        EXPECT_EQ(accessRoleName(node.role), std::string(accessRoleName(c.role)));
        EXPECT_EQ(node.name, c.name);
        // Comparing with the whole mask requires all its bits; testing for non-zero would be
        // content with one.
        EXPECT_EQ(node.states & c.has, c.has) << "states: " << describeStates(node.states);
        EXPECT_EQ(node.states & c.hasNot, 0u) << "states: " << describeStates(node.states);
        EXPECT_EQ(node.rect, (PixelRect{widget->x, widget->y, widget->width, widget->height}));
        // 0 stands for no node, as in a tree without a focus, so no widget may have it as its id.
        EXPECT_NE(node.id, 0u);
        EXPECT_EQ(node.hasValue, c.value.has_value());
        // For the scroll bar from 1 to 20 with a page of 5, the maximum is 20 - 5 + 1 = 16. From 1
        // to 3 the same sum gives -1, and the minimum of 1 is expected instead.
        if (c.value) {
            EXPECT_EQ(node.value, c.value->value);
            EXPECT_EQ(node.minimum, c.value->minimum);
            EXPECT_EQ(node.maximum, c.value->maximum);
        }
        EXPECT_EQ(node.hasText, c.text.has_value());
        if (c.text) {
            EXPECT_EQ(node.text, c.text->text);
            EXPECT_EQ(node.cursor, c.text->cursor);
        }
        std::vector<std::string> rows;
        std::string selected, showing;
        // A combo box holds its rows in its list.
        const bool combo = node.role == AccessRole::ComboBox && node.children.size() == 1;
        // The rows of a combo box are one level further down, under its single child. For the
        // other kinds the node's own children are taken, and a widget such as a button has none,
        // which leaves all three results empty.
        for (const AccessNode& row : combo ? node.children[0].children : node.children) {
            EXPECT_EQ(row.role, AccessRole::ListItem);
            rows.push_back(row.name);
            selected += row.has(a::Selected) ? 's' : '-';
            showing += row.has(a::Showing) ? 'v' : '-';
            // A row out of sight keeps its place among the children but has a rectangle without
            // width, so a reader can still count it.
            EXPECT_EQ(row.has(a::Showing), row.rect.width > 0) << row.name;
            // Rows have no enabled state of their own; they follow the widget they belong to.
            EXPECT_EQ(row.has(a::Enabled), node.has(a::Enabled)) << row.name;
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(selected, c.selectedRows);
        EXPECT_EQ(showing, c.showingRows);
    }
}

// The page tells the roles it treats on its own by their words, so no two
// roles share them; every role but a label (plain text on a page) states an
// ARIA role there. The roles are numbered from 0 up to the first number
// accessRoleName() does not know.
TEST(AccessRoles, EveryRoleHasWordsOfItsOwnAndAnAriaRoleButALabel) {
    std::set<std::string> words;
    for (int i = 0; std::string(accessRoleName(static_cast<AccessRole>(i))) != "unknown"; ++i) {
        const auto role = static_cast<AccessRole>(i);
        SCOPED_TRACE(accessRoleName(role));
        // insert() reports false for words already in the set, which catches two roles sharing
        // them.
        EXPECT_TRUE(words.insert(accessRoleName(role)).second);
        EXPECT_EQ(std::string(accessAriaRole(role)).empty(), role == AccessRole::Label);
    }
    // Keeps the loop from passing by stopping early. Having more words than AlertDialog's number
    // means that all numbers from 0 up to it were known.
    EXPECT_GT(words.size(), static_cast<std::size_t>(AccessRole::AlertDialog));
}

TEST_F(Accessibility, ListRowsStandWhereTheyAreDrawn) {
    Widget* box = shown(listBoxCreate(*root, 10, 20, 6, 3, &Entries));
    // Choosing row 2 scrolls it to the top of the box.
    listBoxSelect(*box, 2);
    const AccessTree tree = guiDescribe(*root);
    const AccessNode& list = tree.nodes.at(0);
    // Child 1 is row 2, since children count from 0 and rows from 1. It therefore stands at the
    // first line inside the inset, and row 3 one FontHeight below. The width of 6 given at
    // creation comes out as 48 pixels, 8 for each.
    EXPECT_EQ(list.children.at(1).rect, (PixelRect{10 + listing::ListInset, 20 + listing::ListInset, 48, FontHeight}));
    EXPECT_EQ(list.children.at(2).rect, (PixelRect{10 + listing::ListInset, 20 + listing::ListInset + FontHeight, 48, FontHeight}));
    // Row 1 is scrolled out here and still counts as selectable.
    EXPECT_TRUE(list.children.at(0).has(a::Selectable));
}

TEST_F(Accessibility, HiddenWidgetsAreLeftOutAndOrderIsCreationOrder) {
    Widget* first = shown(buttonCreate(*root, 10, 10, 100, 30, "Eins"));
    // Left without shown() on purpose, so it starts out hidden.
    Widget* hidden = buttonCreate(*root, 10, 50, 100, 30, "Versteckt");
    Widget* third = shown(checkBoxCreate(*root, 10, 90, 0, "Drei"));
    AccessTree tree = guiDescribe(*root);
    ASSERT_EQ(tree.nodes.size(), 2u);
    EXPECT_EQ(tree.nodes[0].name, "Eins");
    EXPECT_EQ(tree.nodes[1].name, "Drei");
    // Shown last but created second: it must come before "Drei", because the order follows
    // creation and not the moment of showing.
    widgetShow(*hidden);
    widgetHide(*first);
    tree = guiDescribe(*root);
    ASSERT_EQ(tree.nodes.size(), 2u);
    EXPECT_EQ(tree.nodes[0].name, "Versteckt");
    // Part 0 of a widget's id is the widget itself; higher parts are its rows.
    EXPECT_EQ(tree.nodes[1].id, accessPartId(third->accessId, 0));
}

TEST_F(Accessibility, ALabelNamesTheWidgetItIsForUnlessTheProgramNamedIt) {
    Widget* label = shown(labelCreate(*root, 10, 10, "Name:"));
    Widget* field = shown(textFieldCreate(*root, 60, 10, 10, 20, "", 0, InputAny, 0));
    Widget* named = shown(textFieldCreate(*root, 60, 40, 10, 20, "", 0, InputAny, 0));
    Widget* other = shown(labelCreate(*root, 10, 40, "Alter:"));
    // The nodes follow creation order: label, field, named, other. That is why the links below are
    // checked between 0 and 1 and between 3 and 2.
    labelSetFor(*label, field);
    labelSetFor(*other, named);
    widgetSetAccessibleName(*named, u8"Jahre");
    const AccessTree tree = guiDescribe(*root);
    ASSERT_EQ(tree.nodes.size(), 4u);
    EXPECT_EQ(tree.nodes[0].labelFor, tree.nodes[1].id);
    EXPECT_EQ(tree.nodes[1].name, "Name:");
    // The program's own name wins over "Alter:", yet that label keeps its link to the field.
    EXPECT_EQ(tree.nodes[2].name, "Jahre");
    EXPECT_EQ(tree.nodes[3].labelFor, tree.nodes[2].id);
}

TEST_F(Accessibility, IdsStayWhileTheWidgetLivesAndNeverRepeat) {
    Widget* button = shown(buttonCreate(*root, 10, 10, 100, 30, "OK"));
    const AccessId id = guiDescribe(*root).nodes.at(0).id;
    widgetHide(*button);
    // Describing while the button is hidden makes a tree without it; the id must survive that gap
    // and not be given out anew.
    guiDescribe(*root);
    widgetShow(*button);
    EXPECT_EQ(guiDescribe(*root).nodes.at(0).id, id);
    // The first root is still alive, so this checks that ids differ between roots and not just
    // within one.
    OwnedRoot other(guiCreateRoot());
    shown(buttonCreate(*other, 10, 10, 100, 30, "OK"));
    EXPECT_NE(guiDescribe(*other).nodes.at(0).id, id);
}

TEST_F(Accessibility, FocusFollowsTheRootsFocusWidget) {
    Widget* field = shown(textFieldCreate(*root, 10, 10, 10, 20, "", 0, InputAny, 1));
    Widget* ok = shown(buttonCreate(*root, 10, 50, 100, 30, "OK"));
    Player player(display());
    // The click is merely queued here; run() plays it and leaves accessTree() holding what the
    // last update published.
    player.click(*field);
    player.run(*root);
    AccessTree tree = accessTree();
    EXPECT_EQ(tree.focus, field->accessId);
    EXPECT_TRUE(tree.find(field->accessId)->has(a::Focused));
    player.type("42");
    player.run(*root);
    EXPECT_EQ(accessTree().find(field->accessId)->text, "42");
    // The cursor stands behind the two typed characters.
    EXPECT_EQ(accessTree().find(field->accessId)->cursor, 2);
    player.click(*ok);
    player.run(*root);
    tree = accessTree();
    // Clicking the button takes the focus from the field without receiving it, so the tree has no
    // focus at all.
    EXPECT_EQ(tree.focus, 0u);
    EXPECT_FALSE(tree.find(field->accessId)->has(a::Focused));
}

// Readers hear the box open and read it as a dialog: its title names it, its
// text (as drawn) describes it, and the button Enter chooses has the focus.
TEST_F(Accessibility, AnOpenMessageBoxIsAnAlertDialogWithItsTitleTextAndFocusedButton) {
    shown(buttonCreate(*root, 10, 10, 100, 30, "Darunter"));
    guiUpdate(*root, 0, 1);
    auto box = messageBoxOpen(*root, u8"Gr\u00f6\u00dfe", u8"Welche Gr\u00f6\u00dfe?\nBitte w\u00e4hlen.", {u8"Klein", u8"Gro\u00df"});
    ASSERT_TRUE(box);
    // Spoken, the line break in the text becomes a space. The node checked further down keeps it.
    EXPECT_EQ(display().announcements(),
              (std::vector<std::string>{"Gr\xC3\xB6\xC3\x9F" "e", "Welche Gr\xC3\xB6\xC3\x9F" "e? Bitte w\xC3\xA4hlen."}));
    Player player(display());
    // Three frames are queued: Right, a pause and Enter. The loop takes the first two, in which
    // the box stays open and the step returns 0.
    player.press(testing::RightArrow).idle().press(testing::Enter);
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_EQ(messageBoxStep(*box), 0);
        const AccessTree tree = accessTree();
        ASSERT_EQ(tree.nodes.size(), 1u) << "the program's widgets under the box are not read";
        const AccessNode& dialog = tree.nodes[0];
        EXPECT_EQ(dialog.role, AccessRole::AlertDialog);
        EXPECT_EQ(dialog.name, "Gr\xC3\xB6\xC3\x9F" "e");
        EXPECT_EQ(dialog.rect, box->area);
        // In order: the title, the text and the two buttons.
        ASSERT_EQ(dialog.children.size(), 4u);
        const AccessNode& title = dialog.children[0];
        const AccessNode& text = dialog.children[1];
        EXPECT_EQ(title.role, AccessRole::Label);
        EXPECT_EQ(title.labelFor, dialog.id);
        EXPECT_EQ(text.role, AccessRole::Label);
        EXPECT_EQ(text.name, "Welche Gr\xC3\xB6\xC3\x9F" "e?\nBitte w\xC3\xA4hlen.");
        EXPECT_EQ(text.descriptionFor, dialog.id);
        // The text must lie inside the box from its left edge and end above the row of buttons.
        EXPECT_TRUE(box->area.x < text.rect.x && text.rect.y + text.rect.height < box->buttons[0]->y);
        EXPECT_EQ(dialog.children[2].name, "Klein");
        EXPECT_EQ(dialog.children[3].name, "Gro\xC3\x9F");
        // First the first button, then, after Right, the second (each frame
        // describes the screen it began with).
        const Widget* marked = box->buttons[static_cast<std::size_t>(frame)];
        EXPECT_EQ(tree.focus, marked->accessId) << "frame " << frame;
        EXPECT_TRUE(tree.find(marked->accessId)->has(a::Focused | a::Focusable));
    }
    // The third frame brings Enter. The result is the chosen button counted from 1, so 2 is the
    // second one, which Right had marked.
    EXPECT_EQ(messageBoxStep(*box), 2);
    messageBoxClose(*box);
    // The published tree still holds the dialog until an update of the program's own root replaces
    // it.
    guiUpdate(*root, 0, 1);
    EXPECT_EQ(accessTree().nodes.size(), 1u);
    EXPECT_EQ(accessTree().nodes[0].name, "Darunter");
}

// F10 and the arrows light menu items; readers are told each has the focus,
// and the widget that keeps the keys' focus gets it back when the menu closes.
TEST_F(Accessibility, AMenuItemLitByTheKeysHasTheFocusUntilTheMenuCloses) {
    Widget* field = shown(textFieldCreate(*root, 10, 40, 10, 20, "", 0, InputAny, 0));
    menuSet(*root, 1, 0, MenuEnabled, "Datei");
    menuSet(*root, 1, 1, MenuEnabled, "Neu");
    menuSet(*root, 1, 2, MenuSeparator, "");
    menuSet(*root, 1, 3, 0, "Gesperrt");
    menuSet(*root, 1, 4, MenuEnabled | MenuChecked, "Gitter");
    menuBarShow(*root);
    // The field gets the keys' focus first, so that there is something to return to when the menu
    // closes.
    guiSetFocus(*root, field, 1);
    guiUpdate(*root, 0, 1);
    // Fetches the tree again on each call, because an update in between may have published a new
    // one.
    const auto focusName = [] {
        const AccessTree& tree = accessTree();
        const AccessNode* focus = tree.find(tree.focus);
        return focus ? focus->name : std::string("(none)");
    };
    // Checked items have a role of their own, so both roles are tried. The node is returned as a
    // copy and does not depend on the tree it was found in.
    const auto item = [](const char* name) {
        const AccessNode* node = accessTree().find(AccessRole::MenuItem, name);
        return node ? *node : *accessTree().find(AccessRole::CheckMenuItem, name);
    };
    EXPECT_EQ(accessTree().focus, field->accessId);
    EXPECT_TRUE(item("Neu").has(a::Focusable));
    // A disabled item cannot be lit by the keys, so readers must not be offered it as focusable.
    EXPECT_FALSE(item("Gesperrt").has(a::Focusable));

    Player player(display());
    // F10 opens the first menu and lights its first item.
    player.press(testing::F10);
    player.run(*root);
    EXPECT_EQ(focusName(), "Neu");
    EXPECT_TRUE(item("Neu").has(a::Focused | a::Showing));
    EXPECT_FALSE(accessTree().find(field->accessId)->has(a::Focused)) << "one node has the focus";
    player.press(testing::DownArrow);
    player.run(*root);
    // Down goes from item 1 straight to item 4: item 2 is a separator and item 3 is disabled.
    EXPECT_EQ(focusName(), "Gitter") << "the separator and the disabled item are passed over";
    EXPECT_FALSE(item("Neu").has(a::Focused));
    player.press(testing::Escape);
    player.run(*root);
    // Escape closes the menu, and the focus goes back to the field although no widget was clicked.
    EXPECT_EQ(accessTree().focus, field->accessId);
    EXPECT_TRUE(accessTree().find(field->accessId)->has(a::Focused));
    EXPECT_FALSE(item("Gitter").has(a::Focused));
}

TEST_F(Accessibility, ADescriptionIsPublishedOnlyWhenItChanged) {
    Widget* box = shown(checkBoxCreate(*root, 10, 10, 0, "Ton"));
    guiUpdate(*root, 0, 1);
    // Counted after the first update, which publishes the new check box; from here on the number
    // may grow only through a change.
    const int published = display().accessTreeCount();
    ASSERT_EQ(accessTree().nodes.size(), 1u);
    for (int i = 0; i < 5; ++i) guiUpdate(*root, 0, 1);
    EXPECT_EQ(display().accessTreeCount(), published);
    widgetSetPressed(*box, 1);
    guiUpdate(*root, 0, 1);
    // Exactly one more: the change is published, and published once.
    EXPECT_EQ(display().accessTreeCount(), published + 1);
    EXPECT_TRUE(accessTree().nodes.at(0).has(a::Checked));
}

TEST_F(Accessibility, AnnouncementsReachTheBackendInOrder) {
    announce(u8"42 ist zu klein!");
    // An empty announcement is dropped, so the backend receives two texts from three calls.
    announce(u8"");
    announce(u8"Punkte:9");
    EXPECT_EQ(display().announcements(), (std::vector<std::string>{"42 ist zu klein!", "Punkte:9"}));
}

TEST_F(Accessibility, TextsThatAreNotUtf8ReachReadersRepaired) {
    // Readers' platforms refuse a text that is not UTF-8 (D-Bus ends the
    // program), so the broken bytes become U+FFFD where the description is made.
    Widget* button = shown(buttonCreate(*root, 10, 10, 100, 30, "OK"));
    // FF cannot occur in UTF-8, and the C3 at the end starts a character that never follows. Each
    // becomes one U+FFFD (EF BF BD), while the valid C3 B6 before them stays as it is.
    widgetSetAccessibleName(*button, u8"Gr\xC3\xB6\xFF" "e \xC3");
    EXPECT_EQ(guiDescribe(*root).nodes.at(0).name, "Gr\xC3\xB6\xEF\xBF\xBD" "e \xEF\xBF\xBD");
    // These three bytes encode a surrogate, which UTF-8 does not allow. They are replaced byte by
    // byte, giving three U+FFFD before the exclamation mark.
    announce(u8"\xED\xA0\x80!");
    EXPECT_EQ(display().announcements(), (std::vector<std::string>{"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD!"}));
}

// Readers flooding the program with actions: the queue keeps those it has
// room for in order and refuses the others, so a reader learns which were
// not taken.
TEST_F(Accessibility, ActionsPastTheQueuesRoomAreRefusedNotDropped) {
    Widget* ok = shown(buttonCreate(*root, 10, 10, 100, 30, "OK"));
    guiUpdate(*root, 0, 1);
    int taken = 0;
    // No update runs in between, so nothing is read from the queue and 1000 posts are enough to
    // fill it.
    for (int i = 0; i < 1000; ++i) taken += postAccessAction({ok->accessId, AccessActionKind::Press, 0}) ? 1 : 0;
    EXPECT_GE(taken, 1);
    EXPECT_LT(taken, 1000);
    int clicks = 0;
    // Going on while clicks equals taken lets one click too many show up. The limit of 2000 frames
    // ends the loop when the numbers agree or clicks are missing.
    for (int frame = 0; frame < 2000 && clicks <= taken; ++frame) {
        guiUpdate(*root, 0, 1);
        clicks += root->clickedWidget == ok ? 1 : 0;
    }
    EXPECT_EQ(clicks, taken) << "every action taken is done, once";
    EXPECT_TRUE(postAccessAction({ok->accessId, AccessActionKind::Press, 0})) << "room again once read";
    // Carries out the action just posted, so it does not wait for whichever test comes next.
    guiUpdate(*root, 0, 1);
}

// A reader's action on the node, then one frame: what the frame reported.
class ReaderActions : public Accessibility {
protected:
    // Returns the widget reported in the single frame after the action, or null if the action had
    // no effect to report. For a list, part is the row number counted from 1; 0 addresses the
    // widget itself.
    Widget* act(Widget& widget, AccessActionKind kind, double value = 0, int part = 0) {
        guiUpdate(*root, 0, 1);  // describes, so the widget has its id
        postAccessAction({accessPartId(widget.accessId, part), kind, value});
        guiUpdate(*root, 0, 1);
        return root->clickedWidget;
    }
};

TEST_F(ReaderActions, ActAsTheMouseReports) {
    Widget* ok = shown(buttonCreate(*root, 10, 10, 100, 30, "OK"));
    Widget* toggle = shown(toggleButtonCreate(*root, 10, 50, 100, 30, 0, "Aus", "An"));
    Widget* box = shown(checkBoxCreate(*root, 10, 90, 0, "Ton"));
    Widget* slider = shown(sliderCreate(*root, 10, 110, 111, 0, 10, 3, 0));
    Widget* bar = shown(scrollBarCreate(*root, 200, 10, 100, 1, 20, 1, 5, 1));
    Widget* list = shown(listBoxCreate(*root, 300, 10, 6, 2, &Entries));
    Widget* arrow = shown(arrowButtonCreate(*root, 10, 150, ArrowDown));

    EXPECT_EQ(act(*ok, AccessActionKind::Press), ok);
    // An update without a new action must clear the report, or a program would handle the same
    // press twice.
    guiUpdate(*root, 0, 1);
    EXPECT_EQ(root->clickedWidget, nullptr) << "one report per action";
    EXPECT_EQ(act(*toggle, AccessActionKind::Press), toggle);
    EXPECT_EQ(widgetPressed(*toggle), 1);
    EXPECT_EQ(act(*box, AccessActionKind::Press), box);
    EXPECT_EQ(widgetPressed(*box), 1);
    EXPECT_EQ(act(*box, AccessActionKind::Press), box);
    EXPECT_EQ(widgetPressed(*box), 0);
    // A reader may send any number: 7.4 is rounded to 7, and 99 is held at the slider's maximum of
    // 10. Both count as a change by the user and are reported.
    EXPECT_EQ(act(*slider, AccessActionKind::SetValue, 7.4), slider);
    EXPECT_EQ(sliderGetValue(*slider), 7);
    EXPECT_EQ(act(*slider, AccessActionKind::SetValue, 99), slider);
    EXPECT_EQ(sliderGetValue(*slider), 10);
    // The bar runs from 1 to 20 with a page of 5, so 40 is held at 20 - 5 + 1 = 16.
    EXPECT_EQ(act(*bar, AccessActionKind::SetValue, 40), bar);
    EXPECT_EQ(scrollBarGetValue(*bar), 16);
    // Row 4 is out of sight, as the box shows two rows. A press on it selects it and also scrolls
    // it into view, which the state check after it confirms.
    EXPECT_EQ(act(*list, AccessActionKind::Press, 0, 4), list);
    EXPECT_EQ(listBoxGetSelection(*list), 4);
    EXPECT_TRUE(accessTree().find(accessPartId(list->accessId, 4))->has(a::Selected | a::Showing));
    EXPECT_EQ(act(*arrow, AccessActionKind::Press), arrow);
}

TEST_F(ReaderActions, ATextFieldTakesTheFocusAndAPressElsewhereEndsIt) {
    Widget* field = shown(textFieldCreate(*root, 10, 10, 10, 20, "57", 0, InputAny, 1));
    Widget* ok = shown(buttonCreate(*root, 10, 50, 100, 30, "OK"));
    // Taking the focus is not a click, so the frame reports no widget.
    EXPECT_EQ(act(*field, AccessActionKind::Focus), nullptr);
    EXPECT_EQ(root->focusWidget, field);
    EXPECT_EQ(accessTree().focus, field->accessId);
    EXPECT_EQ(act(*ok, AccessActionKind::Press), ok);
    EXPECT_EQ(root->focusWidget, nullptr);
}

TEST_F(ReaderActions, DisabledHiddenUnknownAndWrongActionsDoNothing) {
    Widget* ok = shown(buttonCreate(*root, 10, 10, 100, 30, "OK"));
    Widget* slider = shown(sliderCreate(*root, 10, 110, 111, 0, 10, 3, 0));
    Widget* list = shown(listBoxCreate(*root, 300, 10, 6, 2, &Entries));
    // Gives the widgets their ids while the button is still enabled and shown, so the later
    // presses carry an id that was once valid.
    guiUpdate(*root, 0, 1);
    widgetDisable(*ok);
    EXPECT_EQ(act(*ok, AccessActionKind::Press), nullptr);
    widgetHide(*ok);
    EXPECT_EQ(act(*ok, AccessActionKind::Press), nullptr);
    // NaN has no place in the range and is ignored without a report. The huge negative number
    // after it is an ordinary value, so it is held at the minimum of 0 and reported.
    EXPECT_EQ(act(*slider, AccessActionKind::SetValue, std::numeric_limits<double>::quiet_NaN()), nullptr);
    EXPECT_EQ(act(*slider, AccessActionKind::SetValue, -1e300), slider);
    EXPECT_EQ(sliderGetValue(*slider), 0);
    // The list has four rows, so 9 lies past the end. Part 0 is the list itself and names no row
    // to choose.
    EXPECT_EQ(act(*list, AccessActionKind::Press, 0, 9), nullptr);
    EXPECT_EQ(act(*list, AccessActionKind::Press, 0, 0), nullptr);
    // An id that belongs to none of the widgets here must be passed over without disturbing them.
    postAccessAction({0xDEADull << 40, AccessActionKind::Press, 0});
    guiUpdate(*root, 0, 1);
    EXPECT_EQ(root->clickedWidget, nullptr);
    // 0 means that no row is selected, so neither press on the list left a trace.
    EXPECT_EQ(listBoxGetSelection(*list), 0);
}

TEST_F(ReaderActions, MenusAreDescribedAndChosenAsByTheMouse) {
    menuSet(*root, 1, 0, MenuEnabled, "Datei");
    menuSet(*root, 1, 1, MenuEnabled, "Neu");
    menuSet(*root, 1, 2, MenuSeparator, "");
    menuSet(*root, 1, 3, MenuEnabled | MenuChecked, "Gitter");
    menuSet(*root, 1, 4, 0, "Gesperrt");
    // A disabled menu without items is still described, because its title stands on the bar.
    menuSet(*root, 2, 0, 0, "Hilfe");
    menuBarShow(*root);
    guiUpdate(*root, 0, 1);
    const AccessNode* bar = accessTree().find(AccessRole::MenuBar, "");
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->children.size(), 2u);
    const AccessNode& datei = bar->children[0];
    EXPECT_EQ(datei.name, "Datei");
    EXPECT_TRUE(datei.has(a::Enabled));
    EXPECT_FALSE(bar->children[1].has(a::Enabled));
    // Separators count as children, so child 0 is item 1 and child 3 is item 4, "Gesperrt".
    ASSERT_EQ(datei.children.size(), 4u);
    EXPECT_EQ(datei.children[0].role, AccessRole::MenuItem);
    EXPECT_EQ(datei.children[1].role, AccessRole::Separator);
    EXPECT_EQ(datei.children[2].role, AccessRole::CheckMenuItem);
    EXPECT_TRUE(datei.children[2].has(a::Checked));
    EXPECT_FALSE(datei.children[3].has(a::Enabled));
    // The items are described while the menu is closed, but not as showing.
    EXPECT_FALSE(datei.children[0].has(a::Showing));

    // A press on the title opens the drop-down; its items are then showing.
    postAccessAction({datei.id, AccessActionKind::Press, 0});
    guiUpdate(*root, 0, 1);
    const AccessNode* open = accessTree().find(AccessRole::Menu, "Datei");
    EXPECT_TRUE(open->has(a::Expanded));
    EXPECT_TRUE(open->children[0].has(a::Showing));
    EXPECT_GT(open->children[0].rect.height, 0);

    // Copied because `open` points into the published tree, which the next update may replace.
    const AccessId neu = open->children[0].id;
    postAccessAction({open->children[3].id, AccessActionKind::Press, 0});
    guiUpdate(*root, 0, 1);
    // The menu stays open after this, so the next press can still reach "Neu".
    EXPECT_EQ(root->chosenItem, nullptr) << "a disabled item is never chosen";
    postAccessAction({neu, AccessActionKind::Press, 0});
    guiUpdate(*root, 0, 1);
    ASSERT_NE(root->chosenItem, nullptr);
    // Menus and items are numbered as in menuSet(), where item 0 is the title, so "Neu" is item 1
    // of menu 1.
    EXPECT_EQ(root->chosenMenuNumber, 1);
    EXPECT_EQ(root->chosenItemNumber, 1);
    EXPECT_EQ(root->openMenu, nullptr);
    guiUpdate(*root, 0, 1);
    EXPECT_EQ(root->chosenItem, nullptr) << "reported for one frame";

    // Hiding the bar takes its whole node out of the next description, not just the Showing state.
    menuBarHide(*root);
    guiUpdate(*root, 0, 1);
    EXPECT_EQ(accessTree().find(AccessRole::MenuBar, ""), nullptr);
}

TEST_F(ReaderActions, AWaitingUpdateEndsAtAnAction) {
    Widget* ok = shown(buttonCreate(*root, 10, 10, 100, 30, "OK"));
    guiUpdate(*root, 0, 1);
    postAccessAction({ok->accessId, AccessActionKind::Press, 0});
    // The 1 in second place, 0 in the other tests, makes the update wait for input. No input is
    // queued, so the action posted before it has to end the wait.
    guiUpdate(*root, 1, 1);
    EXPECT_EQ(root->clickedWidget, ok);
}

}  // namespace
}  // namespace rgui
