/*
 * Drives text fields on a headless display: a test creates a field, queues clicks and keys in the
 * player, and checks the field once run() has played them. Queued input has no effect before
 * run(), while calls such as textFieldSetText act on the field directly. Cursor and selection
 * positions count from 1, so a cursor behind n characters is n + 1, and the scroll is the number
 * of characters pushed out on the left. Cells are 8 by 16 pixels and begin 3 pixels inside the
 * field, which is where the pixel offsets come from.
 */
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
using testing::Home;
using testing::LeftArrow;
using testing::Player;
using testing::RightArrow;

class TextField : public HeadlessTest {
protected:
    // The base class sets up first, and the root is created last, so the scheme is in place before
    // a test makes its widgets.
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
        root.reset(guiCreateRoot());
    }
    // The order of the last options differs from textFieldCreate, which takes cursorAtEnd before
    // the filter and enterKeeps. Fields share x = 20 and by default y = 20, so a test that needs
    // two at once must pass another y.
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
    // Plays the queued input and returns one entry a frame: the widget reported as clicked, or
    // null. The length of the result therefore tells how many frames the input took.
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
    // The width follows the 55 visible cells, not the maximum length of 40, plus 3 pixels on
    // either side; the height is likewise 16 + 6.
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
    // The cursor needs a cell of its own behind the text: with cursor 9 and 5 visible cells, 9 - 5
    // = 4 characters are scrolled out.
    EXPECT_EQ(textFieldScroll(f), 4);

    // The field already holds its maximum of 8, so a ninth character is dropped and nothing is
    // pushed out.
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
    // The cursor at 6 would still be visible with a scroll of 4, but the scroll follows the
    // shorter text: 7 characters and the cursor cell need 8 - 5 = 3.
    EXPECT_EQ(textFieldScroll(f), 3);
    // Delete takes the character at the cursor, the "g" in place 6, whereas Backspace took the "f"
    // before it.
    player.press(Delete);
    run();
    EXPECT_EQ(textFieldText(f), "abcdeh");
}

TEST_F(TextField, NothingHappensAtTheEnds) {
    Widget& f = field(5, 8, "ab");
    focus(f);
    // From cursor 1 the first two keys have nothing to act on. Two moves right reach 3, behind
    // "ab"; the third stays there and Delete finds no character.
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
    // InputAny still refuses the control character 0x1F but takes bytes above 0x7F. InputDecimal
    // lets one point through, so "1.2.3" becomes "1.23", while InputHexPoint keeps both of its
    // points. The filter number 9 accepts none of the characters typed.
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
    // The codes carry the letters K and G, so a field that looked at the letter alone would insert
    // them. The plain "K" typed last shows that the letter itself is welcome.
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
        // A fresh root drops the previous case's field, which would otherwise lie in the same
        // place and could take the click.
        root.reset(guiCreateRoot());
        Widget& f = field(10, 10, "", InputAny, c.enterKeepsFocus);
        focus(f);
        player.press(Enter).idle(c.framesBetween).press(Enter);
        Widget* const focused = c.enterKeepsFocus ? &f : nullptr;
        std::vector<Widget*> expected{&f};
        // The padding stands for the idle frames between the two Enters. Keeping the focus gives
        // {f, null, f}; ending it gives {f, null}, where the null is the second Enter itself,
        // reaching no field.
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
    // The cell is (offset - 3) / 8 + 1, so 10 still gives 1 and 11 gives 2. Offset 0 lies on the
    // edge and counts as the first cell; offset 70 would be cell 9 but is held at 5, behind the
    // four characters.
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
    // The same cursorAtEnd flag leaves the cursor at 1 here, because "abc" fits into the 5 visible
    // cells; the text above did not fit.
    Widget& shortText = field(5, 10, "abc", InputAny, 0, 1);
    EXPECT_EQ(textFieldCursor(shortText), 1);
    EXPECT_EQ(textFieldScroll(shortText), 0);
    // The maximum length cuts a text given by the program too, at creation and when it is set
    // later, keeping the front part.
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
    // The click is queued behind the letters, so all seven are in before the field loses the
    // focus.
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
    // Being disabled or hidden stops the keys but does not release the focus.
    EXPECT_EQ(root->focusWidget, &f);
}

// The focused field tells the display how many characters a paste may
// bring: what it can still hold, 0 while it takes no keys, and NoTextRoom
// once it has no focus.
TEST_F(TextField, TheFocusedFieldTellsItsRoom) {
    Widget& f = field(10, 40, "abc");
    // The field sits at y = 60, clear of the first one, which is 22 pixels high from y = 20.
    Widget& other = field(10, 8, "", InputAny, 0, 0, 60);
    EXPECT_EQ(textRoom(), NoTextRoom);
    focus(f);
    EXPECT_EQ(textRoom(), 37);
    EXPECT_EQ(display().textRoom(), 37);  // the backend hears it too
    player.type("12").press(Backspace);
    run();
    // 40 less the four characters left: "12" went in and Backspace took the "2" out again.
    EXPECT_EQ(textRoom(), 36);
    textFieldSetText(f, std::string(40, 'x'));
    // Setting the text updates the room at once, with no frame in between; disabling below is
    // checked after a frame has run.
    EXPECT_EQ(textRoom(), 0);
    textFieldSetText(f, "");
    EXPECT_EQ(textRoom(), 40);
    widgetDisable(f);
    player.idle();
    run();
    EXPECT_EQ(textRoom(), 0);
    widgetShow(f);
    focus(other);
    EXPECT_EQ(textRoom(), 8);
    player.click(200, 300);  // empty screen keeps the focus
    run();
    EXPECT_EQ(textRoom(), 8);
    // This field was created without enterKeeps, so Enter ends its focus and the room goes with
    // it.
    player.press(Enter);
    run();
    EXPECT_EQ(textRoom(), NoTextRoom);
    focus(other);
    // Destroying the root while a field has the focus must withdraw the room as well, or the
    // display would keep offering space in a field that is gone.
    root.reset();
    EXPECT_EQ(textRoom(), NoTextRoom);
}

// A paste is taken whole in the frame it arrives in, up to what the field
// holds and through its filter, so the key after it is answered in the
// next frame, however long the paste was.
TEST_F(TextField, APasteIsTakenInOneFrameAndTheNextKeyInTheNext) {
    // Enter must keep the focus here, because the second half goes on typing into the field
    // without another click.
    Widget& f = field(28, 40, "", InputDigits, 1);
    focus(f);
    player.paste(std::string(4096, '7')).press(Enter);
    const std::vector<Widget*> clicked = run();
    // Exactly two entries: the paste's frame reports nothing, the next one answers Enter. Taking
    // the 4096 characters one a frame would make this list thousands long.
    EXPECT_EQ(clicked, (std::vector<Widget*>{nullptr, &f}));
    EXPECT_EQ(textFieldText(f), std::string(40, '7'));
    EXPECT_TRUE(display().scriptFinished());

    // Keys typed before the paste come first, one a frame; the paste's own
    // characters the filter refuses are left out.
    textFieldSetText(f, "");
    // The two idle frames leave time for "1", "2" and the paste to be taken in turn before "5"
    // arrives; of the paste only "34" passes the filter.
    player.paste("a3b4", {"1", "2"}).idle(2).type("5");
    run();
    EXPECT_EQ(textFieldText(f), "12345");
    EXPECT_EQ(textFieldCursor(f), 6);
}

// The same frames as typing the text key by key, once the last key is in.
TEST_F(TextField, APasteShowsWhatTypingShows) {
    Widget& typed = field(5, 8);
    focus(typed);
    // Ten characters go into a field for 8, so the comparison also covers the overflow. Comparing
    // the whole screen catches a differing scroll or cursor that the text alone would hide.
    player.type("abcdefghij");
    run();
    const Image afterTyping = screenImage();
    textFieldSetText(typed, "");
    player.paste("abcdefghij");
    run();
    EXPECT_EQ(screenImage(), afterTyping);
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
    // The background is painted before the fields, since painting it afterwards would cover them.
    fillBox(0, 0, 511, 383, SchemeFace);
    field(20, 30, "Zahl: 57");
    Widget& focused = field(20, 30,
                            "Gr\x94\xE1"
                            "e",
                            InputAny, 0, 0, 60);
    widgetDisable(field(20, 30, "gesperrt", InputAny, 0, 0, 100));
    // An offset of 20 is cell (20 - 3) / 8 + 1 = 3, so the reference picture has the cursor on the
    // "ö".
    player.click(focused.x + 20, focused.y + 5);
    run();
    EXPECT_TRUE(testing::screenMatchesReference("text_fields"));
}

// Which frames reported the field's text as changed.
std::vector<bool> changesReported(Player& player, GuiRoot& root, const Widget& field) {
    std::vector<bool> changed;
    // The callback runs once a frame, while the root still holds that frame's changed widget;
    // looking after the run would show the last frame at best.
    player.run(root, 0, [&] { changed.push_back(root.changedWidget == &field); });
    return changed;
}

TEST_F(TextField, EachChangeOfTheTextIsReportedInItsFrame) {
    Widget& f = field(10, 20, "ab");
    focus(f);
    player.type("c").press(RightArrow).press(Backspace).press(Home).press(Backspace).paste("xyz").press(Delete);
    // Typing, a paste and a deletion change the text; a move, and Backspace
    // at the start, do not.
    EXPECT_EQ(changesReported(player, *root, f), (std::vector<bool>{true, false, true, false, false, true, true}));
    textFieldSetText(f, "neu");
    // A text set by the program is not reported as a change, so a caller reacting to changes can
    // set the text without triggering itself.
    EXPECT_EQ(changesReported(player.idle(), *root, f), (std::vector<bool>{false}));
}

TEST_F(TextField, DraggingSelectsAndTypingReplacesTheSelection) {
    Widget& f = field(20, 30, "Hallo Welt");
    const int cellY = f.y + 5;
    // Cells count from 0 here, unlike cursor positions; the 4 aims at the middle of the cell.
    const auto cellX = [&](int cell) { return f.x + 3 + 8 * cell + 4; };
    // From the "W" to the "l": "Wel" selected, the cursor behind it.
    player.pressButton(cellX(6), cellY).moveTo(cellX(7), cellY).moveTo(cellX(9), cellY).releaseButton();
    run();
    EXPECT_EQ(textFieldSelectedTextUtf8(f), "Wel");
    EXPECT_EQ(textFieldSelectionAnchor(f), 7);
    // The pointer ends on the "t" in cell 9, which puts the cursor before it at 10; the character
    // under the pointer is not selected.
    EXPECT_EQ(textFieldCursor(f), 10);
    player.type("Ka");
    run();
    EXPECT_EQ(textFieldTextUtf8(f), "Hallo Kat");
    EXPECT_EQ(textFieldSelectedTextUtf8(f), "");

    // Backward, then Backspace removes the selection.
    player.pressButton(cellX(5), cellY).moveTo(cellX(0), cellY).releaseButton().press(Backspace);
    run();
    // The drag ran from the space back to the "H", selecting "Hallo" with the cursor at its front,
    // so Backspace removes five characters and not one.
    EXPECT_EQ(textFieldTextUtf8(f), " Kat");
    EXPECT_EQ(textFieldCursor(f), 1);
}

TEST_F(TextField, ADoubleClickSelectsTheWord) {
    Widget& f = field(20, 30, "eins zwei drei");
    // Cell 6, counted from 0, is the "w", so the word has to be found in both directions from the
    // pointer.
    const int wordX = f.x + 3 + 8 * 6 + 2;
    player.click(wordX, f.y + 5).idle().click(wordX, f.y + 5);
    run();
    EXPECT_EQ(textFieldSelectedTextUtf8(f), "zwei");
    // Two clicks a few pixels apart only place the cursor.
    player.click(f.x + 4, f.y + 5).click(f.x + 9, f.y + 5);
    run();
    EXPECT_EQ(textFieldSelectedTextUtf8(f), "");
    // Offsets 4 and 9 both fall in the first cell; the distance in pixels, not the cell, keeps
    // them from being a double click.
    EXPECT_EQ(textFieldCursor(f), 1);
    // The program selects too.
    textFieldSelect(f, 1, 5);
    EXPECT_EQ(textFieldSelectedTextUtf8(f), "eins");
}

TEST_F(TextField, FilterAndMaximumLengthHoldWhenTypingOverASelection) {
    Widget& f = field(10, 4, "12.5", InputDecimal);
    focus(f);
    textFieldSelect(f, 3, 5);  // ".5"
    // The point is accepted because the only other one lies in the selection being replaced. The
    // "x" is refused, and "7" fills the field to its 4 characters.
    player.type(".x7");
    run();
    EXPECT_EQ(textFieldText(f), "12.7");
    EXPECT_EQ(display().textRoom(), 0);
    textFieldSelect(f, 1, 5);
    run();
    // Selected characters count as room, since a paste would replace them: the text is still full,
    // but all 4 are selected.
    EXPECT_EQ(display().textRoom(), 4);
}

TEST_F(TextField, ASelectionIsDrawnInTheTextSelectionColours) {
    fillBox(0, 0, 511, 383, SchemeFace);
    Widget& f = field(20, 30, "Zahl: 57");
    focus(f);
    textFieldSelect(f, 7, 9);
    // The selected "57" in the selection's colours, no cursor cell besides.
    for (int cell = 0; cell < 20; ++cell) {
        // The top left pixel of each cell is taken as its ground. A cursor cell would show at cell
        // 8, just behind the selection, and fail the comparison.
        const Colour ground = readPixel(f.x + 3 + 8 * cell, f.y + 3);
        EXPECT_EQ(ground, cell == 6 || cell == 7 ? SchemeTextSelection : SchemeFieldFocused) << cell;
    }
    EXPECT_TRUE(testing::screenMatchesReference("text_field_selection"));
}

TEST_F(TextField, TheReaderDescriptionCarriesCursorAndSelection) {
    Widget& f = field(20, 30);
    textFieldSetText(f, u8"grüße");
    focus(f);
    // Anchor 6 and cursor 3 make a backward selection. The description counts from 0 and puts the
    // ends in order, giving 2 to 5, and it counts characters, not the 7 bytes of the UTF-8 text.
    textFieldSelect(f, 6, 3);
    AccessNode node;
    f.onDescribe(&f, node);
    EXPECT_EQ(node.cursor, 2);
    EXPECT_EQ(node.selectionStart, 2);
    EXPECT_EQ(node.selectionEnd, 5);
}

// One row of the key table: the keys go into a field holding the start text, and the rest is what
// must be found afterwards.
struct FieldKeysCase {
    const char* name;
    const char* start;
    std::vector<std::string> keys;
    const char* text;
    int cursor;
    // Equal to the cursor when nothing is selected.
    int anchor;
    const char* clipboard;
};

TEST_F(TextField, KeysWithModifiersMoveSelectCopyAndUndo) {
    using testing::ctrl;
    using testing::End;
    using testing::shift;
    // For example "Hallo": End puts the cursor at 6, two Shift+Left bring it to 4 with "lo"
    // selected, and "p" replaces that, leaving "Halp" and cursor 5. In the undo row, two undos and
    // a redo amount to one undo: "cd" goes as a single step and the space stays.
    const std::vector<FieldKeysCase> cases = {
        {"Home and End", "mitte", {End, "!", Home, ">"}, ">mitte!", 2, 2, ""},
        {"Shift+Left selects, typing replaces", "Hallo", {End, shift(LeftArrow), shift(LeftArrow), "p"}, "Halp", 5, 5, ""},
        {"Shift+Home, Ctrl+C copies", "Hallo Welt", {End, shift(Home), ctrl('c')}, "Hallo Welt", 1, 11, "Hallo Welt"},
        {"Ctrl+Shift+Left, Ctrl+X cuts", "Hallo Welt", {End, ctrl(shift(LeftArrow)), ctrl('x')}, "Hallo ", 7, 7, "Welt"},
        {"Ctrl+A then Delete", "alles", {ctrl('a'), Delete}, "", 1, 1, ""},
        {"Ctrl+Left and Ctrl+Right", "eins zwei drei", {End, ctrl(LeftArrow), ctrl(LeftArrow), "_", ctrl(RightArrow), "_"},
         "eins _zwei_ drei", 12, 12, ""},
        {"Ctrl+Backspace and Ctrl+Delete", "eins zwei drei", {End, ctrl(Backspace), Home, ctrl(Delete)}, " zwei ", 1, 1, ""},
        {"Ctrl+Z undoes a typed word, Ctrl+Y redoes it", "", {"ab", " cd", ctrl('z'), ctrl('z'), ctrl('y')}, "ab ", 4, 4, ""},
        {"Ctrl+Shift+Z redoes", "x", {End, Backspace, ctrl('z'), ctrl(shift("z"))}, "", 1, 1, ""},
        {"undo brings the selection back", "Hallo", {ctrl('a'), "X", ctrl('z')}, "Hallo", 6, 1, ""},
    };
    for (const FieldKeysCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own root and field, so no undo history or selection carries over.
        OwnedRoot own(guiCreateRoot());
        Widget* f = textFieldCreate(*own, 20, 20, 20, 30, c.start, 0, InputAny, 1);
        widgetShow(*f);
        // The clipboard belongs to the display and outlives a case's root; without clearing it,
        // copied text would show up in the cases after.
        display().setClipboardText("");
        player.click(f->x + 1, f->y + 5);
        for (const std::string& key : c.keys) {
            // A longer entry without the prefix is plain text, typed character by character. One
            // that starts with the prefix is a single key and must be pressed whole.
            if (key.size() > 1 && key[0] != ExtendedKeyPrefix)
                player.type(key);
            else
                player.press(key);
        }
        player.run(*own);
        EXPECT_EQ(textFieldTextUtf8(*f), c.text);
        EXPECT_EQ(textFieldCursor(*f), c.cursor);
        EXPECT_EQ(textFieldSelectionAnchor(*f), c.anchor);
        EXPECT_EQ(display().clipboardText(), c.clipboard);
    }
}

TEST_F(TextField, APasteIsOneUndoStepAndReplacesTheSelection) {
    Widget& f = field(20, 30, "Tag");
    focus(f);
    player.press(testing::ctrl('a')).paste("Guten Abend").press(testing::ctrl('z'));
    run();
    EXPECT_EQ(textFieldText(f), "Tag");
    // Undo brings back the selection along with the text it replaced.
    EXPECT_EQ(textFieldSelectedTextUtf8(f), "Tag");
    player.press(testing::ctrl('y'));
    run();
    EXPECT_EQ(textFieldText(f), "Guten Abend");
}

TEST(CodePage437, GermanLettersBothWays) {
    const std::string windows1252 = "\xE4\xF6\xFC\xC4\xD6\xDC\xDF abc\x84";
    const std::string codePage437 = "\x84\x94\x81\x8E\x99\x9A\xE1 abc\x84";
    EXPECT_EQ(toCodePage437(windows1252), codePage437);
    // The trailing 0x84 is left out on the way back: both 0xE4 and 0x84 become 0x84 above, so the
    // original byte cannot be recovered.
    EXPECT_EQ(fromCodePage437("\x84\x94\x81\x8E\x99\x9A\xE1 abc"), "\xE4\xF6\xFC\xC4\xD6\xDC\xDF abc");
    EXPECT_EQ(toCodePage437(""), "");
    EXPECT_EQ(toCodePage437(std::string("a\0b", 3)), std::string("a\0b", 3));
}

}  // namespace
}  // namespace rgui
