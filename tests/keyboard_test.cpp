/*
 * Drives the widgets and the menu bar by keys and checks what each frame reports, what the widget
 * then holds and what is on the screen. A test creates and shows widgets on a fresh root, queues
 * keys on a Player, and run() feeds them to the root one frame at a time. The focus starts at no
 * widget, so a Tab has to come before keys meant for one. Focus, open menu and last key live in
 * the root and carry over from one run to the next. MenuKeys builds on the Keyboard fixture with
 * two menus and a button that can hold the focus.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <rgui/gui/gui.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/arrow_button.hpp>
#include <rgui/gui/widgets/check_box.hpp>
#include <rgui/gui/widgets/list_box.hpp>
#include <rgui/gui/widgets/list_view.hpp>
#include <rgui/gui/widgets/menu_bar.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/gui/widgets/scroll_bar.hpp>
#include <rgui/gui/widgets/slider.hpp>
#include <rgui/gui/widgets/text_field.hpp>
#include <rgui/gui/widgets/toggle_button.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::DownArrow;
using testing::End;
using testing::F10;
using testing::Enter;
using testing::Escape;
using testing::HeadlessTest;
using testing::Home;
using testing::LeftArrow;
using testing::PageDown;
using testing::PageUp;
using testing::Player;
using testing::RightArrow;
using testing::ShiftTab;
using testing::Tab;
using testing::UpArrow;

const std::string Space = " ";

// The result is kept as an Image of its own, so a test can compare an earlier screen with a later
// one.
Image screenCopy() { return screenImage(); }

class Keyboard : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        root.reset(guiCreateRoot());
    }
    // Each key in its own frame; the caption of the widget each frame
    // reports as clicked ("-" for none).
    std::vector<std::string> press(const std::vector<std::string>& keys) {
        // The Player only queues frames; nothing happens until run() plays them. A new one for
        // each call loses nothing, since the focus stays in the root, so press({Tab}) followed by
        // press({" "}) acts on the focused widget.
        Player player(display());
        for (const std::string& key : keys) player.press(key);
        std::vector<std::string> clicked;
        // The results keep the order of the keys, so a test can tell which key caused a click and
        // not just that one happened.
        for (const auto& frame : player.run(*root))
            clicked.push_back(frame.clicked ? frame.clicked->caption : "-");
        return clicked;
    }
    std::string focusName() const {
        const Widget* focus = guiFocusWidget(*root);
        return focus ? focus->caption : "none";
    }

    OwnedRoot root;
};

TEST_F(Keyboard, TabWalksShownEnabledWidgetsInCreationOrderAndWraps) {
    Widget* a = buttonCreate(*root, 10, 10, 60, 24, "A");
    Widget* hidden = buttonCreate(*root, 80, 10, 60, 24, "hidden");
    Widget* disabled = buttonCreate(*root, 150, 10, 60, 24, "disabled");
    Widget* field = textFieldCreate(*root, 10, 50, 10, 10, "", 0, InputAny, 1);
    field->caption2 = "field";
    Widget* e = checkBoxCreate(*root, 10, 90, 0, "E");
    for (Widget* w : {a, field, e}) widgetShow(*w);
    widgetDisable(*disabled);
    (void)hidden;
    EXPECT_EQ(focusName(), "none");
    EXPECT_FALSE(guiFocusShown(*root));

    // The expected order covers a wrap in each direction: the fourth Tab goes from the last widget
    // to A, and the first Shift+Tab from A back to E.
    std::vector<const Widget*> order;
    Player player(display());
    for (int i = 0; i < 4; ++i) player.press(Tab);
    for (int i = 0; i < 2; ++i) player.press(ShiftTab);
    // The callback runs after each frame, so the list holds every stop and not just the last.
    player.run(*root, 0, [&] { order.push_back(guiFocusWidget(*root)); });
    EXPECT_EQ(order, (std::vector<const Widget*>{a, field, e, a, e, field}));
    EXPECT_TRUE(guiFocusShown(*root));
    // The key stays in the root for the program.
    EXPECT_EQ(root->keyCode, static_cast<unsigned char>(scan::BackTab));
    EXPECT_EQ(root->keyExtended, 255);
}

// A key held with Shift, Ctrl or Alt reaches the root with its modifiers: a
// kind that knows none takes Shift+Down for Down, nothing types Ctrl+A, and
// Ctrl+Tab does not move the focus as Tab does.
TEST_F(Keyboard, ModifiedKeysCarryTheirModifiers) {
    const StringList entries = stringList({u8"eins", u8"zwei", u8"drei"});
    Widget* list = listBoxCreate(*root, 10, 10, 8, 3, &entries);
    Widget* field = textFieldCreate(*root, 10, 90, 10, 10, "", 0, InputAny, 1);
    widgetShow(*list);
    widgetShow(*field);
    struct Case {
        std::string key;
        int code, extended, modifiers;
    };
    // Two encodings appear here. A key with a scan code keeps 255 in extended and its scan code; a
    // character or Tab held with Ctrl has ModifiedKey there and its own code. The modifiers come
    // out separately in both.
    const Case cases[] = {
        {testing::shift(DownArrow), scan::Down, 255, KeyShift},
        {testing::ctrl('a'), 'a', ModifiedKey, KeyCtrl},
        {testing::shift(testing::ctrl('z')), 'z', ModifiedKey, KeyCtrl | KeyShift},
        {testing::alt(DownArrow), scan::Down, 255, KeyAlt},
        {testing::ctrl(Tab), KeyTab, ModifiedKey, KeyCtrl},
    };
    for (const Case& c : cases) {
        // The three results are cleared for each case, so a value left from the case before cannot
        // pass for a decoded one.
        int code = 0, extended = 0, modifiers = 0;
        ASSERT_TRUE(guiDecodeKey(c.key, code, extended, modifiers));
        EXPECT_EQ((std::vector<int>{code, extended, modifiers}), (std::vector<int>{c.code, c.extended, c.modifiers}));
    }
    // Shift alone changes what a plain key types, not the key.
    EXPECT_EQ(testing::shift("z"), "z");
    EXPECT_EQ(testing::shift(Tab), ShiftTab);

    // Tab focuses the list, which was created first. Shift+Down then acts as Down and goes from no
    // selection to entry 1.
    press({Tab, testing::shift(DownArrow)});
    EXPECT_EQ(listBoxGetSelection(*list), 1);
    EXPECT_EQ(root->keyModifiers, KeyShift);
    EXPECT_EQ(root->key, testing::shift(DownArrow));  // kept whole
    EXPECT_TRUE(isKeyWith(*root, KeyShift, scan::Down));
    // The modifiers have to match exactly: asking for Down with none does not accept Shift+Down.
    EXPECT_FALSE(isKeyWith(*root, 0, scan::Down));
    press({testing::ctrl(Tab)});
    // A plain Tab would have gone on to the field.
    EXPECT_EQ(guiFocusWidget(*root), list);
    EXPECT_TRUE(isPlainKeyWith(*root, KeyCtrl, KeyTab));
    // This Tab is plain and moves from the list to the field. Of the four keys after it only x and
    // y type, and the two Ctrl keys between them leave the text and the caret alone.
    press({Tab, "x", testing::ctrl('a'), testing::shift(testing::ctrl('z')), "y"});
    EXPECT_EQ(textFieldText(*field), "xy");
}

TEST_F(Keyboard, AWidgetHiddenOrDisabledWithTheFocusPassesItOnAtTheNextTab) {
    Widget* a = buttonCreate(*root, 10, 10, 60, 24, "A");
    Widget* b = buttonCreate(*root, 80, 10, 60, 24, "B");
    Widget* c = buttonCreate(*root, 150, 10, 60, 24, "C");
    for (Widget* w : {a, b, c}) widgetShow(*w);
    // The first Tab reaches A and the second B, the middle one of three, so a step in either
    // direction has somewhere to go.
    press({Tab, Tab});
    EXPECT_EQ(focusName(), "B");
    widgetHide(*b);
    EXPECT_EQ(focusName(), "B");  // hiding keeps the focus where it is
    // The search starts from B's place in the creation order although B is hidden, so it finds C
    // and does not start over at A.
    press({Tab});
    EXPECT_EQ(focusName(), "C");
    widgetDisable(*c);
    // Going back from the disabled C skips the hidden B as well and reaches A.
    press({ShiftTab});
    EXPECT_EQ(focusName(), "A");
    // Nothing focusable: the focus stays.
    widgetDisable(*a);
    press({Tab});
    EXPECT_EQ(focusName(), "A");
}

TEST_F(Keyboard, TheFocusMarkAppearsOnlyOnceTheKeyboardMovedTheFocus) {
    Widget* ok = buttonCreate(*root, 30, 30, 120, 40, "OK");
    Widget* field = textFieldCreate(*root, 30, 100, 10, 10, "12", 0, InputAny, 1);
    widgetShow(*ok);
    widgetShow(*field);
    // Taken with both widgets shown and no focus. The screen has to come back to exactly this
    // after the mouse has been used.
    const Image before = screenCopy();
    // The mouse alone: a click on the field focuses it as always, a click on
    // the button reports it; no mark.
    Player mouse(display());
    // The first click gives the field the focus so that it takes the 3; the second takes the focus
    // away again, so the run ends with none.
    mouse.click(*field).type("3").click(*ok);
    mouse.run(*root);
    EXPECT_EQ(guiFocusWidget(*root), nullptr);
    EXPECT_FALSE(guiFocusShown(*root));
    // Puts back the text that typing changed, so a difference left on the screen would be a focus
    // mark or a button still drawn pressed.
    textFieldSetText(*field, "12");
    EXPECT_EQ(screenCopy(), before);
    // Space does nothing to a button without the focus.
    EXPECT_EQ(press({Space}), (std::vector<std::string>{"-"}));
    EXPECT_EQ(screenCopy(), before);

    press({Tab});
    EXPECT_EQ(guiFocusWidget(*root), ok);
    // The dotted outline 3 pixels inside the button, in SchemeFocus.
    EXPECT_EQ(readPixel(33, 33), SchemeFocus);
    // The outline lights every other pixel: 33 and 35 are lit and 34 between them is not. A solid
    // line would fail here.
    EXPECT_NE(readPixel(34, 33), SchemeFocus);
    EXPECT_EQ(readPixel(35, 33), SchemeFocus);
    // The opposite corner, 3 pixels in from the last column 149 and the last row 69, which is
    // (146, 66).
    EXPECT_EQ(readPixel(30 + 120 - 4, 30 + 40 - 4), SchemeFocus);
    // Moving on erases it from the button and draws it on the field.
    press({Tab});
    EXPECT_NE(readPixel(33, 33), SchemeFocus);
    // A field's mark sits 2 pixels inside its corner at (30, 100), where a button's sits 3 inside.
    EXPECT_EQ(readPixel(32, 102), SchemeFocus);
    // Back by mouse: the button's click takes the focus away, as a press
    // always did, and the mark goes with it.
    mouse.click(*ok);
    mouse.run(*root);
    EXPECT_EQ(guiFocusWidget(*root), nullptr);
    EXPECT_NE(readPixel(32, 102), SchemeFocus);
}

TEST_F(Keyboard, ThePublicFocusCallsMoveTheFocusAndTellTheHook) {
    Widget* a = buttonCreate(*root, 10, 10, 60, 24, "A");
    Widget* b = buttonCreate(*root, 80, 10, 60, 24, "B");
    widgetShow(*a);
    widgetShow(*b);
    // The hook is a lambda without captures and can reach only a static list. It is cleared
    // because it outlives the test and would keep entries if the test ran again in the same
    // process.
    static std::vector<Widget*> heard;
    heard.clear();
    root->focusChanged = [](GuiRoot*, Widget* focus) { heard.push_back(focus); };
    // The last argument says whether the mark is to be shown; with 0 the focus moves without one.
    guiSetFocus(*root, b, 0);
    EXPECT_EQ(guiFocusWidget(*root), b);
    EXPECT_FALSE(guiFocusShown(*root));
    // With two widgets, one step from B reaches A whichever way it goes. The call returns the new
    // focus and, unlike the one above, turns the mark on.
    EXPECT_EQ(guiMoveFocus(*root, 0), a);
    EXPECT_TRUE(guiFocusShown(*root));
    guiSetFocus(*root, nullptr, 0);
    // The hook hears each of the three changes once, and giving up the focus reaches it as a null
    // widget.
    EXPECT_EQ(heard, (std::vector<Widget*>{b, a, nullptr}));
    EXPECT_TRUE(widgetFocusable(*a));
    widgetDisable(*a);
    EXPECT_FALSE(widgetFocusable(*a));
}

// A widget of another root can never hold this root's focus: once that root
// is destroyed, the next key would go to freed memory.
TEST_F(Keyboard, AWidgetOfAnotherRootIsRefusedTheFocus) {
    Widget* field = textFieldCreate(*root, 10, 10, 10, 20, "", 0, InputAny, 0);
    widgetShow(*field);
    guiSetFocus(*root, field, 0);
    OwnedRoot other(guiCreateRoot());
    Widget* stranger = textFieldCreate(*other, 10, 50, 10, 20, "", 0, InputAny, 0);
    widgetShow(*stranger);
    // The call asks for the mark too, so the checks below show that a refused call changes neither
    // the focus nor the mark.
    guiSetFocus(*root, stranger, 1);
    EXPECT_EQ(guiFocusWidget(*root), field);
    EXPECT_FALSE(guiFocusShown(*root));
    // Destroys the stranger before the next key, which has to reach the field of the root that is
    // still there.
    other.reset();
    press({"7"});
    EXPECT_EQ(textFieldText(*field), "7");
}

// One kind, one key: what the frame reports and what the widget then holds.
struct KeyCase {
    const char* name;
    // Creates the widget on the given root but does not show it; the test does that after setting
    // its caption.
    std::function<Widget*(GuiRoot&)> create;
    std::vector<std::string> keys;
    std::vector<std::string> clicked;  // per key
    // Gets the number to compare, because the kinds keep their result in different places: a
    // pressed flag, a value, a selection or a first row or column.
    std::function<int(const Widget&)> read;
    // The state after the last key, not after each one.
    int expected;
};

// The six names are rows 1 to 6 and entry 0 is not a row: End in a view of three rows puts row 4
// first, showing 4 to 6. The list is passed by address, so it stands at file scope and outlives
// the widgets.
StringList fruits{"", "Apfel", "Birne", "Kirsche", "Pflaume", "Quitte", "Traube"};

std::vector<KeyCase> keyCases() {
    const auto button = [](GuiRoot& r) { return buttonCreate(r, 20, 40, 100, 30, "w"); };
    const auto toggle = [](GuiRoot& r) { return toggleButtonCreate(r, 20, 40, 100, 30, 0, "w", "on"); };
    const auto check = [](GuiRoot& r) { return checkBoxCreate(r, 20, 40, 0, "w"); };
    const auto arrow = [](GuiRoot& r) { return arrowButtonCreate(r, 20, 40, ArrowUp); };
    // Both sliders run from 0 to 100 and start at 50, so a step or a page of 10 shows in either
    // direction. Down lowers the horizontal one and raises the vertical one: two Downs and an Up
    // leave 51.
    const auto slider = [](GuiRoot& r) { return sliderCreate(r, 20, 40, 111, 0, 100, 50, 0); };
    const auto vslider = [](GuiRoot& r) { return sliderCreate(r, 20, 40, 111, 0, 100, 50, 1); };
    // Range 1 to 50, start 10, page 5. The value is the first line of the page, so End stops at 50
    // - 5 + 1 = 46, and two pages down and one up give 15.
    const auto bar = [](GuiRoot& r) { return scrollBarCreate(r, 20, 40, 120, 1, 50, 10, 5, 0); };
    // Three rows are visible, and a page moves the selection by three: from End at 6 up to 3, from
    // Home at 1 down to 4.
    const auto box = [](GuiRoot& r) { return listBoxCreate(r, 20, 40, 12, 3, &fruits); };
    const auto view = [](GuiRoot& r) { return listViewCreate(r, 20, 40, 4, 3, &fruits); };
    const auto pressed = [](const Widget& w) { return w.pressed; };
    const auto value = [](const Widget& w) { return w.value; };
    const auto selection = [](const Widget& w) { return listBoxGetSelection(w); };
    const auto firstRow = [](const Widget& w) { return listViewFirstRow(w); };
    const auto firstColumn = [](const Widget& w) { return listViewFirstColumn(w); };
    // W stands for a frame that reports the widget, N for one that reports nothing. Moving through
    // a list box gives N; Space or Enter gives W only once an entry is selected.
    const std::string W = "w", N = "-";
    return {
        {"push button: Space presses, Enter is left to the program", button, {" ", Enter, "x"}, {W, N, N}, pressed, 0},
        {"toggle button: Space switches over", toggle, {" "}, {W}, pressed, 1},
        {"toggle button: twice back", toggle, {" ", " "}, {W, W}, pressed, 0},
        {"check box: Space ticks", check, {" ", Enter}, {W, N}, pressed, 1},
        {"arrow button: each Space a step, held Space repeats", arrow, {" ", " ", " "}, {W, W, W}, pressed, 0},
        {"slider: Right, Up step up", slider, {RightArrow, UpArrow}, {W, W}, value, 52},
        {"slider: Left, Down step down", slider, {LeftArrow, DownArrow}, {W, W}, value, 48},
        {"slider: Page Down a tenth up", slider, {PageDown}, {W}, value, 60},
        {"slider: Page Up a tenth down", slider, {PageUp}, {W}, value, 40},
        {"slider: Home, and Home again reports nothing", slider, {Home, Home}, {W, N}, value, 0},
        {"slider: End", slider, {End}, {W}, value, 100},
        {"vertical slider: Down moves the thumb down", vslider, {DownArrow, DownArrow, UpArrow}, {W, W, W}, value, 51},
        {"scroll bar: arrows step", bar, {RightArrow, DownArrow, LeftArrow}, {W, W, W}, value, 11},
        {"scroll bar: pages", bar, {PageDown, PageDown, PageUp}, {W, W, W}, value, 15},
        {"scroll bar: Home and End", bar, {End, Home}, {W, W}, value, 1},
        {"scroll bar: End stops at the last page", bar, {End}, {W}, value, 46},
        {"list box: Down from nothing to the first", box, {DownArrow}, {N}, selection, 1},
        {"list box: Down, Down, Up", box, {DownArrow, DownArrow, DownArrow, UpArrow}, {N, N, N, N}, selection, 2},
        {"list box: End, Page Up", box, {End, PageUp}, {N, N}, selection, 3},
        {"list box: Home, Page Down", box, {Home, PageDown}, {N, N}, selection, 4},
        {"list box: Space and Enter choose", box, {" ", DownArrow, " ", Enter}, {N, N, W, W}, selection, 1},
        {"list view: Down scrolls", view, {DownArrow, DownArrow}, {N, N}, firstRow, 3},
        {"list view: End shows the last page", view, {End}, {N}, firstRow, 4},
        {"list view: Page Down, Home", view, {PageDown, Home}, {N, N}, firstRow, 1},
        {"list view: Right scrolls sideways", view, {RightArrow, RightArrow, LeftArrow}, {N, N, N}, firstColumn, 2},
    };
}

TEST_F(Keyboard, EveryKindAnswersItsKeys) {
    for (const KeyCase& c : keyCases()) {
        SCOPED_TRACE(c.name);
        // Clears the screen between cases. A mark left by the case before, at the same place,
        // would otherwise be found by the scan below.
        applyDefaultScheme();
        root.reset(guiCreateRoot());
        Widget* widget = c.create(*root);
        ASSERT_NE(widget, nullptr);
        // Some kinds are created without a caption. With the same one for each, press() reports
        // "w" whatever the kind.
        widget->caption = "w";
        widgetShow(*widget);
        // The keys go to the focused widget, so a case means nothing unless this Tab has reached
        // it; hence the ASSERT.
        press({Tab});
        ASSERT_EQ(guiFocusWidget(*root), widget);
        EXPECT_EQ(press(c.keys), c.clicked);
        EXPECT_EQ(c.read(*widget), c.expected);
        // The mark stays on the widget after its keys.
        bool marked = false;
        // Each kind puts its mark at a different distance from its edge, so the whole widget is
        // searched for the dotted pattern: lit, unlit, lit, and lit again at the fourth pixel.
        // Text or a border in one solid colour does not match it.
        for (int y = widget->y; y < widget->y + widget->height && !marked; ++y)
            for (int x = widget->x; x < widget->x + widget->width && !marked; ++x)
                marked = readPixel(x, y) == SchemeFocus && readPixel(x + 1, y) != SchemeFocus &&
                         readPixel(x + 2, y) == SchemeFocus && readPixel(x + 4, y) == SchemeFocus;
        EXPECT_TRUE(marked);
        // Keys do nothing once the widget is disabled.
        widgetDisable(*widget);
        // The state is read after disabling, so a change made by widgetDisable() itself would not
        // be taken for the work of a key.
        const int before = c.read(*widget);
        press(c.keys);
        EXPECT_EQ(c.read(*widget), before);
    }
}

TEST_F(Keyboard, TheTextFieldKeepsItsKeysAndTabLeavesIt) {
    Widget* field = textFieldCreate(*root, 10, 10, 10, 10, "", 0, InputAny, 1);
    Widget* ok = buttonCreate(*root, 10, 50, 60, 24, "OK");
    widgetShow(*field);
    widgetShow(*ok);
    // In the field a space is a character and Left moves the caret: "4 2" with the caret before
    // the 2 becomes "4 12". Enter reports the field, whose caption is its text. After the Tab the
    // same space presses the button instead.
    EXPECT_EQ(press({Tab, "4", " ", "2", LeftArrow, "1", Enter, Tab, " "}),
              (std::vector<std::string>{"-", "-", "-", "-", "-", "-", "4 12", "-", "OK"}));
    EXPECT_EQ(textFieldText(*field), "4 12");
    EXPECT_EQ(field->pressed, 0);  // it shows no focus any more
}

class MenuKeys : public Keyboard {
protected:
    void SetUp() override {
        Keyboard::SetUp();
        // Item 0 is the menu's title and the others its entries. In the first menu only 1 and 4
        // can be chosen, since 2 is a separator and 3 has no MenuEnabled, so one step down has to
        // pass over both.
        menuSet(*root, 1, 0, MenuEnabled, "Datei");
        menuSet(*root, 1, 1, MenuEnabled, "Neu");
        menuSet(*root, 1, 2, MenuSeparator, "");
        menuSet(*root, 1, 3, 0, "Drucken");
        menuSet(*root, 1, 4, MenuEnabled, "Ende");
        menuSet(*root, 2, 0, MenuEnabled, "Hilfe");
        menuSet(*root, 2, 1, MenuEnabled, "Info");
        menuBarShow(*root);
        // Something for the focus to rest on, to show that the menu gives it back and keeps its
        // own keys from it.
        ok = buttonCreate(*root, 10, 100, 60, 24, "OK");
        widgetShow(*ok);
    }
    // Each key in its own frame; what each frame chose, as "menu.item" or "-".
    std::vector<std::string> choose(const std::vector<std::string>& keys) {
        Player player(display());
        for (const std::string& key : keys) player.press(key);
        std::vector<std::string> chosen;
        // The choice is read after each frame because the root holds only that of the latest one.
        // Its numbers are used only when an item was chosen, so an old pair is not reported again.
        player.run(*root, 0, [&] {
            chosen.push_back(root->chosenItem ? std::to_string(root->chosenMenuNumber) + "." +
                                                    std::to_string(root->chosenItemNumber)
                                              : "-");
        });
        return chosen;
    }
    Widget* ok = nullptr;
};

TEST_F(MenuKeys, F10OpensTheFirstMenuAndEnterChoosesTheLitItem) {
    EXPECT_EQ(choose({F10, Enter}), (std::vector<std::string>{"-", "1.1"}));
    EXPECT_EQ(root->openMenu, nullptr);
    // The keyboard was in use, so the root counts the focus as shown even though no widget holds
    // it.
    EXPECT_TRUE(guiFocusShown(*root));
}

TEST_F(MenuKeys, DownSkipsSeparatorsAndDisabledItemsAndWraps) {
    // F10 lights item 1, and Down goes straight to 4. In the next line a second Down wraps from 4
    // to 1. Each line can start with F10 again because the choice before it closed the menu.
    EXPECT_EQ(choose({F10, DownArrow, Enter}), (std::vector<std::string>{"-", "-", "1.4"}));
    EXPECT_EQ(choose({F10, DownArrow, DownArrow, Enter}), (std::vector<std::string>{"-", "-", "-", "1.1"}));
    // Up from the first item wraps to the last that can be chosen, and Space chooses as Enter
    // does.
    EXPECT_EQ(choose({F10, UpArrow, " "}), (std::vector<std::string>{"-", "-", "1.4"}));
}

TEST_F(MenuKeys, LeftAndRightMoveBetweenMenus) {
    EXPECT_EQ(choose({F10, RightArrow, Enter}), (std::vector<std::string>{"-", "-", "2.1"}));
    // Left from the first menu wraps to the last one. With two menus that is the same one Right
    // reaches.
    EXPECT_EQ(choose({F10, LeftArrow, Enter}), (std::vector<std::string>{"-", "-", "2.1"}));
    EXPECT_EQ(choose({F10, RightArrow, RightArrow, Enter}), (std::vector<std::string>{"-", "-", "-", "1.1"}));
}

TEST_F(MenuKeys, EscapeClosesAndGivesTheFocusBack) {
    const Image before = screenCopy();
    press({Tab});
    EXPECT_EQ(guiFocusWidget(*root), ok);
    const Image focused = screenCopy();
    // Makes sure the button's mark is visible in the copy; without that, the comparison after
    // Escape would not show that the mark came back.
    EXPECT_NE(focused, before);
    EXPECT_EQ(choose({F10, DownArrow, Escape}), (std::vector<std::string>{"-", "-", "-"}));
    EXPECT_EQ(root->openMenu, nullptr);
    EXPECT_EQ(guiFocusWidget(*root), ok);
    // Equal pixels over the whole screen mean that the open menu was erased as well as the mark
    // restored.
    EXPECT_EQ(screenCopy(), focused);
    // Keys reach the widget again, and those the menu used did not.
    EXPECT_EQ(press({" "}), (std::vector<std::string>{"OK"}));
    // The second result is "-" and not "OK": while the menu is open, Space goes to it and the
    // focused button hears nothing.
    EXPECT_EQ(press({F10, " "}), (std::vector<std::string>{"-", "-"}));
    EXPECT_EQ(root->chosenMenuNumber, 1);  // the menu's Space, not the button's
}

TEST_F(MenuKeys, TheMouseStillChoosesAndTakesOverFromTheKeys) {
    Player player(display());
    player.chooseMenuItem(*root, "Hilfe", "Info");
    std::string chosen;
    // The choice lasts for one frame of the several the mouse needs, so the callback keeps it when
    // it comes.
    player.run(*root, 0, [&] {
        if (root->chosenItem) chosen = root->chosenItem->caption;
    });
    EXPECT_EQ(chosen, "Info");
    EXPECT_FALSE(guiFocusShown(*root));
}

}  // namespace
}  // namespace rgui
