#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/gui/widgets/text_field.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::Backspace;
using testing::Delete;
using testing::Enter;
using testing::HeadlessTest;
using testing::LeftArrow;
using testing::Player;
using testing::RightArrow;

class TextField : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        root.reset(guiCreateRoot());
    }
    Widget& field(int visible, int maxLength, std::string_view text = "", int filter = InputAny, int enterKeeps = 0,
                  int cursorAtEnd = 0, int y = 20) {
        Widget* created = textFieldCreate(*root, 20, y, visible, maxLength, text, cursorAtEnd, filter, enterKeeps);
        widgetShow(*created);
        return *created;
    }
    // Clicks the field's first cell, so it takes the focus.
    void focus(Widget& f) {
        player.click(f.x + 1, f.y + 5);
        run();
    }
    std::vector<Widget*> run() {
        std::vector<Widget*> clicked;
        for (const testing::ReportedFrame& frame : player.run(*root))
            clicked.push_back(frame.clicked);
        return clicked;
    }

    OwnedRoot root;
    Player player{display()};
};

TEST_F(TextField, SizeFollowsCellsAndFont) {
    Widget& f = field(55, 40);
    EXPECT_EQ(f.width, 55 * 8 + 6);
    EXPECT_EQ(f.height, 22);
}

TEST_F(TextField, EditingWithScrolling) {
    Widget& f = field(5, 8);
    focus(f);
    EXPECT_EQ(root->focusWidget, &f);
    player.type("abcdefgh");
    run();
    EXPECT_EQ(textFieldText(f), "abcdefgh");
    EXPECT_EQ(textFieldCursor(f), 9);
    EXPECT_EQ(textFieldScroll(f), 4);

    player.type("i");
    run();
    EXPECT_EQ(textFieldText(f), "abcdefgh");

    player.press(LeftArrow).press(LeftArrow);
    run();
    EXPECT_EQ(textFieldCursor(f), 7);
    player.press(Backspace);
    run();
    EXPECT_EQ(textFieldText(f), "abcdegh");
    EXPECT_EQ(textFieldCursor(f), 6);
    EXPECT_EQ(textFieldScroll(f), 3);
    player.press(Delete);
    run();
    EXPECT_EQ(textFieldText(f), "abcdeh");
}

TEST_F(TextField, NothingHappensAtTheEnds) {
    Widget& f = field(5, 8, "ab");
    focus(f);
    player.press(LeftArrow).press(Backspace).press(RightArrow).press(RightArrow).press(RightArrow).press(Delete);
    run();
    EXPECT_EQ(textFieldText(f), "ab");
    EXPECT_EQ(textFieldCursor(f), 3);
}

TEST_F(TextField, FiltersAcceptTheirCharacters) {
    struct Case {
        int filter;
        std::string typed;
        std::string kept;
    };
    for (const Case& c : std::vector<Case>{
             {InputAny, "a1. \x84\xFF\x1F", "a1. \x84\xFF"},
             {InputDigits, "12a.3", "123"},
             {InputDecimal, "1.2.3", "1.23"},
             {InputBinary, "0121", "011"},
             {InputHex, "09afAFgG.", "09afAF"},
             {InputHexPoint, "1.f.G", "1.f."},
             {9, "123abc", ""},
         }) {
        Widget& f = field(20, 20, "", c.filter);
        focus(f);
        player.type(c.typed);
        run();
        EXPECT_EQ(textFieldText(f), c.kept) << "filter " << c.filter;
        widgetHide(f);  // the next case's field lies in the same place
    }
}

TEST_F(TextField, ExtendedKeysNeverInsert) {
    Widget& f = field(10, 10);
    focus(f);
    player.press(testing::extendedKey('K')).press(testing::extendedKey('G')).type("K");
    run();
    EXPECT_EQ(textFieldText(f), "K");
}

TEST_F(TextField, EnterReportsEveryTimeOrOnceAsTheFieldKeepsOrEndsTheFocus) {
    const struct {
        const char* name;
        int enterKeepsFocus;
        int framesBetween;  // between the two Enters
    } cases[] = {
        {"keeps the focus: every Enter reports", 1, 1},
        {"ends the focus: an Enter in the very next frame goes nowhere", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        root.reset(guiCreateRoot());
        Widget& f = field(10, 10, "", InputAny, c.enterKeepsFocus);
        focus(f);
        player.press(Enter).idle(c.framesBetween).press(Enter);
        Widget* const focused = c.enterKeepsFocus ? &f : nullptr;
        std::vector<Widget*> expected{&f};
        expected.resize(1 + static_cast<std::size_t>(c.framesBetween), nullptr);
        expected.push_back(focused);
        EXPECT_EQ(run(), expected);
        EXPECT_EQ(root->focusWidget, focused);
        EXPECT_EQ(f.pressed, c.enterKeepsFocus);
    }
}

TEST_F(TextField, PressPlacesTheCursorUnderThePointer) {
    Widget& f = field(10, 10, "abcd");
    struct Case {
        int offset;
        int cursor;
    };
    for (const Case& c : std::vector<Case>{{0, 1}, {10, 1}, {11, 2}, {18, 2}, {19, 3}, {35, 5}, {70, 5}}) {
        player.click(f.x + c.offset, f.y + 5);
        run();
        EXPECT_EQ(textFieldCursor(f), c.cursor) << "offset " << c.offset;
    }
}

TEST_F(TextField, CreationPlacesTheCursor) {
    Widget& full = field(5, 10, "abcdefgh", InputAny, 0, 1);
    EXPECT_EQ(textFieldCursor(full), 9);
    EXPECT_EQ(textFieldScroll(full), 4);
    Widget& shortText = field(5, 10, "abc", InputAny, 0, 1);
    EXPECT_EQ(textFieldCursor(shortText), 1);
    EXPECT_EQ(textFieldScroll(shortText), 0);
    Widget& cut = field(5, 3, "abcdef");
    EXPECT_EQ(textFieldText(cut), "abc");
    textFieldSetText(cut, "uvwxyz");
    EXPECT_EQ(textFieldText(cut), "uvw");
}

TEST_F(TextField, FocusMovesToAPressedButtonAndTheCursorIsPlacedAnew) {
    Widget& f = field(5, 10, "", InputAny, 0, 1);
    Widget* button = buttonCreate(*root, 200, 200, 60, 30, "B");
    widgetShow(*button);
    focus(f);
    player.type("abcdefg").click(*button);
    run();
    EXPECT_EQ(root->focusWidget, nullptr);
    EXPECT_EQ(f.pressed, 0);
    EXPECT_EQ(textFieldCursor(f), 8);  // cursorAtEnd puts it behind the text
    EXPECT_EQ(textFieldScroll(f), 3);
}

TEST_F(TextField, DisabledOrHiddenFieldIgnoresKeys) {
    Widget& f = field(5, 10);
    focus(f);
    widgetDisable(f);
    player.type("ab");
    run();
    widgetHide(f);
    player.type("cd");
    run();
    EXPECT_EQ(textFieldText(f), "");
    EXPECT_EQ(root->focusWidget, &f);
}

TEST_F(TextField, CursorCellBehindTheTextIsABlankInTheSelectionColour) {
    Widget& f = field(5, 10);
    focus(f);
    player.type("ab");
    run();
    // Cell 3 is the cursor cell: all of it in the selection colour.
    for (int y = f.y + 3; y < f.y + 3 + 16; ++y)
        for (int x = f.x + 3 + 16; x < f.x + 3 + 24; ++x)
            ASSERT_EQ(readPixel(x, y), SchemeSelection);
}

TEST_F(TextField, ThreeLooks) {
    fillBox(0, 0, 511, 383, SchemeFace);
    field(20, 30, "Zahl: 57");
    Widget& focused = field(20, 30,
                            "Gr\x94\xE1"
                            "e",
                            InputAny, 0, 0, 60);
    widgetDisable(field(20, 30, "gesperrt", InputAny, 0, 0, 100));
    player.click(focused.x + 20, focused.y + 5);
    run();
    EXPECT_TRUE(testing::screenMatchesReference("text_fields"));
}

TEST(CodePage437, GermanLettersBothWays) {
    const std::string windows1252 = "\xE4\xF6\xFC\xC4\xD6\xDC\xDF abc\x84";
    const std::string codePage437 = "\x84\x94\x81\x8E\x99\x9A\xE1 abc\x84";
    EXPECT_EQ(toCodePage437(windows1252), codePage437);
    EXPECT_EQ(fromCodePage437("\x84\x94\x81\x8E\x99\x9A\xE1 abc"), "\xE4\xF6\xFC\xC4\xD6\xDC\xDF abc");
    EXPECT_EQ(toCodePage437(""), "");
    EXPECT_EQ(toCodePage437(std::string("a\0b", 3)), std::string("a\0b", 3));
}

}  // namespace
}  // namespace rgui
