// The text area as a user drives it: key sequences against the text, the
// caret and the selection they leave; the mouse placing, selecting and
// scrolling; the change reports; the pictures of its states.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <rgui/display/text_encoding.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/gui/widgets/scroll_bar.hpp>
#include <rgui/gui/widgets/text_area.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::Backspace;
using testing::ctrl;
using testing::DownArrow;
using testing::End;
using testing::Home;
using testing::Player;
using testing::shift;

class TextArea : public testing::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        root.reset(guiCreateRoot());
    }

    // An area of 10 columns and 3 rows at (20, 20), shown.
    Widget& make(std::u8string_view text, int maxLength = 200, int columns = 10, int rows = 3) {
        area = textAreaCreate(*root, 20, 20, columns, rows, maxLength, text);
        widgetShow(*area);
        return *area;
    }
    Widget& part(int slot) const { return *area->group->children[static_cast<std::size_t>(slot)]; }
    // The pixel at the middle of cell `column` of shown row `row`.
    int cellX(int column) const { return area->x + 3 + 8 * column + 4; }
    int rowY(int row) const { return area->y + 3 + FontHeight * row + FontHeight / 2; }

    void run() { player.run(*root); }

    OwnedRoot root;
    Widget* area = nullptr;
    Player player{display(), testing::compositePace()};
};

// Keys typed into a focused area: the text, the caret and the anchor after them.
TEST_F(TextArea, KeysEditAndMoveOverTheWrappedRows) {
    const struct {
        const char* what;
        std::u8string_view text;
        std::size_t caret;
        std::vector<std::string> keys;
        std::u8string_view textAfter;
        std::size_t caretAfter;
        int maxLength = 200;
        std::optional<std::size_t> anchorAfter = std::nullopt;  // the caret's place when not given
    } cases[] = {
        {"typing", u8"", 0, {"H", "i"}, u8"Hi", 2},
        {"Enter starts a new line", u8"abcd", 2, {testing::Enter}, u8"ab\ncd", 3},
        {"Backspace at a line's start joins the lines", u8"ab\ncd", 3, {testing::Backspace}, u8"abcd", 2},
        {"Up and Down keep the column over a short row", u8"abcdefgh\nab\nabcdefgh", 6,
         {testing::DownArrow, testing::DownArrow}, u8"abcdefgh\nab\nabcdefgh", 18},
        {"Up from there comes back to the column", u8"abcdefgh\nab\nabcdefgh", 18,
         {testing::UpArrow, testing::UpArrow}, u8"abcdefgh\nab\nabcdefgh", 6},
        {"Up on the first row stays", u8"abc\ndef", 2, {testing::UpArrow}, u8"abc\ndef", 2},
        {"Down on the last row stays", u8"abc\ndef", 5, {testing::DownArrow}, u8"abc\ndef", 5},
        {"Down moves over a wrapped row", u8"eins zwei drei", 2, {testing::DownArrow}, u8"eins zwei drei", 12},
        {"Home goes to the start of the wrapped row", u8"eins zwei drei", 12, {testing::Home}, u8"eins zwei drei", 10},
        {"End goes before the hanging space", u8"eins zwei drei", 1, {testing::End}, u8"eins zwei drei", 9},
        {"End on the last row goes behind the text", u8"eins zwei drei", 11, {testing::End}, u8"eins zwei drei", 14},
        {"Page Down moves by the rows shown", u8"1\n2\n3\n4\n5\n6\n7", 0, {testing::PageDown}, u8"1\n2\n3\n4\n5\n6\n7",
         6},
        {"Page Up comes back", u8"1\n2\n3\n4\n5\n6\n7", 12, {testing::PageUp}, u8"1\n2\n3\n4\n5\n6\n7", 6},
        {"Up and Down keep the column of a wide character", u8"漢字漢字\nabcdefgh", 2, {testing::DownArrow},
         u8"漢字漢字\nabcdefgh", 9},
        {"Delete removes the line feed", u8"ab\ncd", 2, {testing::Delete}, u8"abcd", 2},
        {"the maximum length stops typing", u8"123456789", 9, {"a", "b"}, u8"123456789a", 10, 10},
        {"Shift+Down selects a row's worth, keeping the column", u8"abcdefgh\nab\nabcdefgh", 6,
         {shift(DownArrow), shift(DownArrow)}, u8"abcdefgh\nab\nabcdefgh", 18, 200, 6},
        {"Shift+End selects to the wrapped row's end", u8"eins zwei drei", 1, {shift(End)}, u8"eins zwei drei", 9,
         200, 1},
        {"Ctrl+End and Ctrl+Home go to the ends of the text", u8"eins zwei drei\nvier", 3, {ctrl(End)},
         u8"eins zwei drei\nvier", 19},
        {"Ctrl+Home", u8"eins zwei drei\nvier", 17, {ctrl(Home)}, u8"eins zwei drei\nvier", 0},
        {"Ctrl+Shift+Home selects to the start", u8"eins\nzwei", 7, {ctrl(shift(Home))}, u8"eins\nzwei", 0, 200, 7},
        {"typing replaces the selection", u8"eins zwei", 0, {shift(End), "x"}, u8"x", 1, 200},
        {"Ctrl+A selects all of it", u8"eins\nzwei", 2, {ctrl('a')}, u8"eins\nzwei", 9, 200, 0},
        {"Ctrl+X cuts, Ctrl+Z brings it back selected", u8"eins\nzwei", 0, {shift(End), ctrl('x'), ctrl('z')},
         u8"eins\nzwei", 4, 200, 0},
        {"Ctrl+Y redoes", u8"eins\nzwei", 0, {shift(End), ctrl('x'), ctrl('z'), ctrl('y')}, u8"\nzwei", 0},
        {"Ctrl+Shift+Z redoes", u8"ab", 2, {"c", ctrl('z'), testing::withModifiers(KeyCtrl | KeyShift, "z")}, u8"abc", 3},
        {"Ctrl+Backspace deletes a word", u8"eins zwei", 9, {ctrl(Backspace)}, u8"eins ", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        root.reset(guiCreateRoot());
        clearScreen();
        make(c.text, c.maxLength);
        textAreaSelect(*area, c.caret, c.caret);
        guiSetFocus(*root, area, 1);
        for (const std::string& key : c.keys) player.press(key);
        run();
        EXPECT_EQ(textAreaTextUtf8(*area), std::string(asChars(c.textAfter)));
        EXPECT_EQ(textAreaCaret(*area), c.caretAfter);
        EXPECT_EQ(textAreaAnchor(*area), c.anchorAfter.value_or(c.caretAfter));
    }
}

// Ctrl+C and Ctrl+X put the selection on the system clipboard, from a
// read-only area too; what was copied is pasted back as one step to undo.
TEST_F(TextArea, CopiesAndCutsToTheClipboardAndPastesAsOneStep) {
    area = textAreaCreate(*root, {.x = 20, .y = 20, .columns = 10, .rows = 3, .readOnly = 1}, u8"Grüße\naus Köln");
    widgetShow(*area);
    guiSetFocus(*root, area, 1);
    player.press(shift(DownArrow)).press(ctrl('c')).press(ctrl('x'));
    run();
    EXPECT_EQ(display().clipboardText(), "Grüße\n");
    EXPECT_EQ(textAreaTextUtf8(*area), "Grüße\naus Köln");

    root.reset(guiCreateRoot());
    make(u8"ab");
    guiSetFocus(*root, area, 1);
    player.press(shift(End)).press(ctrl('x')).paste(u8"eins zwei").press(ctrl('z'));
    run();
    EXPECT_EQ(display().clipboardText(), "ab");
    EXPECT_EQ(textAreaTextUtf8(*area), "");
}

TEST_F(TextArea, TabMovesTheFocusOnInsteadOfTyping) {
    make(u8"ab");
    Widget* button = buttonCreate(*root, 20, 200, 80, 24, "OK");
    widgetShow(*button);
    guiSetFocus(*root, area, 1);
    player.press(testing::Tab);
    run();
    EXPECT_EQ(textAreaTextUtf8(*area), "ab");
    EXPECT_EQ(guiFocusWidget(*root), button);
}

// Each change the user makes is reported in its frame; moves, scrolling and
// the program's own setters report nothing.
TEST_F(TextArea, ReportsEachChangeOfItsTextInThatFrameAndNothingElse) {
    make(u8"ab\ncd");
    guiSetFocus(*root, area, 1);
    player.press("x").press(testing::LeftArrow).press(testing::Enter).press(testing::DownArrow).turnWheel(1);
    std::vector<bool> changed;
    player.run(*root, 0, [&] { changed.push_back(root->changedWidget == area); });
    int reported = 0;
    for (bool change : changed) reported += change;
    EXPECT_EQ(reported, 2);  // "x" and Enter
    textAreaSetText(*area, u8"neu");
    EXPECT_EQ(root->changedWidget, nullptr);
    EXPECT_EQ(root->clickedWidget, nullptr);
}

TEST_F(TextArea, AReadOnlyAreaTakesNoEditButMovesAndSelects) {
    area = textAreaCreate(*root, {.x = 20, .y = 20, .columns = 10, .rows = 3, .readOnly = 1}, u8"abc\ndef");
    widgetShow(*area);
    guiSetFocus(*root, area, 1);
    player.press("x").press(testing::Enter).press(testing::Delete).press(testing::Backspace).press(testing::DownArrow);
    std::vector<bool> changed;
    player.run(*root, 0, [&] { changed.push_back(root->changedWidget != nullptr); });
    EXPECT_EQ(textAreaTextUtf8(*area), "abc\ndef");
    EXPECT_EQ(textAreaCaret(*area), 4U);
    for (bool change : changed) EXPECT_FALSE(change);
    // A drag over it still selects.
    player.pressButton(cellX(0) - 4, rowY(0)).dragTo(cellX(2) - 4, rowY(0)).releaseButton();
    run();
    EXPECT_EQ(textAreaSelectedTextUtf8(*area), "ab");
}

// A press places the caret at the nearest boundary between cells, a drag
// selects up to the pointer, a double click selects a word; the area has
// the focus after the press.
TEST_F(TextArea, TheMousePlacesTheCaretSelectsAndSelectsWords) {
    make(u8"eins zwei\ndrei");
    player.click(cellX(1) + 2, rowY(1));  // right half of "r" in "drei"
    run();
    EXPECT_EQ(textAreaCaret(*area), 12U);
    EXPECT_EQ(guiFocusWidget(*root), area);

    player.pressButton(cellX(0) - 4, rowY(0)).dragTo(cellX(2) - 4, rowY(1)).releaseButton();
    run();
    EXPECT_EQ(textAreaSelectedTextUtf8(*area), "eins zwei\ndr");

    player.click(cellX(6), rowY(0)).click(cellX(6), rowY(0));
    run();
    EXPECT_EQ(textAreaSelectedTextUtf8(*area), "zwei");
}

// A drag past the bottom row scrolls the rows up and selects on.
TEST_F(TextArea, ADragPastTheLastRowScrolls) {
    make(u8"1\n2\n3\n4\n5\n6");
    player.pressButton(cellX(0) - 4, rowY(0)).dragTo(cellX(0), rowY(3) + 4).dragTo(cellX(0), rowY(3) + 4)
        .releaseButton(cellX(0), rowY(3) + 4);
    run();
    EXPECT_GE(textAreaFirstRow(*area), 1);
    EXPECT_EQ(textAreaAnchor(*area), 0U);
    EXPECT_GE(textAreaCaret(*area), 8U);
}

// The wheel, the arrows and the bar scroll; typing scrolls the caret back
// into view, and the bar follows the rows.
TEST_F(TextArea, TheWheelArrowsAndBarScrollAndTheCaretIsKeptInView) {
    make(u8"1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
    EXPECT_EQ(textAreaRowCount(*area), 10);
    player.moveTo(cellX(1), rowY(1)).turnWheel(2);
    run();
    EXPECT_EQ(textAreaFirstRow(*area), 6);  // 3 rows a step, the last page at most
    EXPECT_EQ(scrollBarGetValue(part(2)), 7);
    player.click(part(1));  // the up arrow
    run();
    EXPECT_EQ(textAreaFirstRow(*area), 5);
    guiSetFocus(*root, area, 1);
    player.press("x");  // the caret is on row 0
    run();
    EXPECT_EQ(textAreaFirstRow(*area), 0);
    EXPECT_EQ(scrollBarGetValue(part(2)), 1);
    player.press(testing::End);
    for (int i = 0; i < 10; ++i) player.press(testing::DownArrow);
    run();
    EXPECT_EQ(textAreaFirstRow(*area), 7);
}

// The pictures of its states.
TEST_F(TextArea, LooksAsItsPicturesShow) {
    const PixelRect shown{16, 16, 10 * 8 + 21 + 8, 3 * 16 + 6 + 8};
    const std::u8string_view notes = u8"Eins zwei drei vier fünf sechs, 東京 und ein Donaudampfschiff.";
    const struct {
        const char* picture;
        void (*prepare)(Widget& area, GuiRoot& root, Player& player);
        std::u8string_view text;
        int readOnly;
    } cases[] = {
        {"text_area_empty", [](Widget&, GuiRoot&, Player&) {}, u8"", 0},
        {"text_area_text", [](Widget&, GuiRoot&, Player&) {}, u8"Hallo\nWelt", 0},
        {"text_area_wrapped_scrolled", [](Widget& a, GuiRoot&, Player&) { textAreaSelect(a, 60, 60); }, notes, 0},
        {"text_area_selection_focused",
         [](Widget& a, GuiRoot& r, Player&) {
             guiSetFocus(r, &a, 1);
             textAreaSelect(a, 5, 19);
         },
         notes, 0},
        {"text_area_disabled", [](Widget& a, GuiRoot&, Player&) { widgetDisable(a); }, notes, 0},
        {"text_area_read_only",
         [](Widget& a, GuiRoot& r, Player&) {
             guiSetFocus(r, &a, 1);
             textAreaSelect(a, 0, 4);
         },
         notes, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        root.reset(guiCreateRoot());
        clearScreen();
        area = textAreaCreate(*root, {.x = 20, .y = 20, .columns = 10, .rows = 3, .readOnly = c.readOnly}, c.text);
        widgetShow(*area);
        c.prepare(*area, *root, player);
        EXPECT_TRUE(testing::rectMatchesReference(c.picture, shown));
    }
}

}  // namespace
}  // namespace rgui
