/*
 * Drives the text editing model with keys but without a widget or a window. Each key goes through
 * textKeyAction, which turns it into an action, and applyTextAction, which carries that action out
 * on a TextEditing. The tests then compare the text, the caret, the anchor, the clipboard text and
 * the undo history. Others call the model's own methods to check its limits, its filter and its
 * handling of UTF-8. Places and lengths count characters, not bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rgui/display/display.hpp>
#include <rgui/gui/gui.hpp>
#include <rgui/gui/widgets/internal/text_editing.hpp>

namespace rgui {
namespace {

// One key as the root holds it, with Shift and Ctrl.
struct Key {
    int code = -1;
    // Tells the kinds of key apart, as the helpers below fill it in: 0 for a plain character, 255
    // when code is a scan code, and ModifiedKey for a letter or Backspace held with a modifier.
    int extended = 0;
    bool shift = false;
    bool control = false;
};

// Makes one key from each byte, so it suits ASCII only; a character of several bytes would fall
// apart into several keys. The cast keeps a byte above 127 from turning negative where char is
// signed.
std::vector<Key> typed(std::string_view ascii) {
    std::vector<Key> keys;
    for (char c : ascii) keys.push_back({static_cast<unsigned char>(c), 0});
    return keys;
}
Key extended(char scanCode, bool shift = false, bool control = false) {
    return {static_cast<unsigned char>(scanCode), 255, shift, control};
}
Key ctrl(char letter, bool shift = false) { return {letter, ModifiedKey, shift, true}; }
Key backspace(bool control = false) { return {KeyBackspace, control ? ModifiedKey : 0, false, control}; }

// The two overloads let keys() take single keys and whole runs in any mix; its fold appends them
// from left to right, which is the order they are pressed in.
void append(std::vector<Key>& keys, const Key& key) { keys.push_back(key); }
void append(std::vector<Key>& keys, const std::vector<Key>& more) { keys.insert(keys.end(), more.begin(), more.end()); }
// Keys and runs of keys, one after the other.
template <class... Parts>
std::vector<Key> keys(const Parts&... parts) {
    std::vector<Key> all;
    (append(all, parts), ...);
    return all;
}

// Runs the keys as a kind does; returns what Copy and Cut put on the clipboard.
std::string press(TextEditing& editing, const std::vector<Key>& keys, bool multiLine = false) {
    std::string clipboard;
    for (const Key& key : keys) {
        const TextActionResult result =
            applyTextAction(editing, textKeyAction(key.code, key.extended, key.shift, key.control, multiLine));
        // Most keys leave the clipboard unset, so text copied earlier survives the keys after it,
        // and a later copy replaces it. An empty return value means that nothing was copied.
        if (result.clipboard) clipboard = *result.clipboard;
    }
    return clipboard;
}

// One row of the table: the text and caret to start from, the keys, and the state they must leave.
// Equal caret and anchor mean no selection. The clipboard may be left out of a row, which then
// expects no copied text.
struct KeyCase {
    const char* name;
    std::string start;
    std::size_t caret;
    std::vector<Key> keys;
    std::string text;
    std::size_t expectedCaret;
    std::size_t expectedAnchor;
    std::string clipboard = "";
};

TEST(TextEditing, KeySequencesGiveTextCaretAndSelection) {
    using namespace scan;
    // In "Home and End" the caret goes from 2 to 0, to 1 behind ">", to 6 at the end and to 7
    // behind "<". Ctrl+Left stops at the start of a word, so from 14 in "one two  three" it goes
    // to 9 and then 4. Ctrl+Right stops behind a word, so from 0 in "one two three" it goes to 3
    // and then 7. In the last row "grüße dir" has 9 characters although it has more bytes, and the
    // caret lands on 6.
    const std::vector<KeyCase> cases = {
        {"typing inserts at the caret", "ac", 1, typed("b"), "abc", 2, 2},
        {"Home and End", "hello", 2, keys(extended(Home), typed(">"), extended(End), typed("<")), ">hello<", 7, 7},
        {"Shift+Left selects, typing replaces", "hello", 5,
         keys(extended(Left, true), extended(Left, true), typed("p!")), "help!", 5, 5},
        {"Shift+Home selects to the start", "hello", 3, {extended(Home, true)}, "hello", 0, 3},
        {"Shift+End then Backspace removes", "hello world", 5, {extended(End, true), backspace()}, "hello", 5, 5},
        {"Delete removes the selection", "hello", 0, {extended(Right, true), extended(Delete)}, "ello", 0, 0},
        {"Left collapses a selection to its start", "hello", 4,
         {extended(Left, true), extended(Left, true), extended(Left)}, "hello", 2, 2},
        {"Right collapses a selection to its end", "hello", 4,
         {extended(Left, true), extended(Left, true), extended(Right)}, "hello", 4, 4},
        {"Ctrl+Left goes word by word", "one two  three", 14,
         {extended(Left, false, true), extended(Left, false, true)}, "one two  three", 4, 4},
        {"Ctrl+Right stops behind words", "one two three", 0,
         {extended(Right, false, true), extended(Right, false, true)}, "one two three", 7, 7},
        {"Ctrl+Shift+Right selects a word", "one two", 0, {extended(Right, true, true)}, "one two", 3, 0},
        {"Ctrl+Backspace removes the word before", "one two", 7, {backspace(true)}, "one ", 4, 4},
        {"Ctrl+Backspace removes spaces and word", "one two  ", 9, {backspace(true)}, "one ", 4, 4},
        {"Ctrl+Delete removes the word behind", "one two", 3, {extended(Delete, false, true)}, "one", 3, 3},
        {"Ctrl+A selects everything", "hello", 2, {ctrl('a')}, "hello", 5, 0},
        {"Alt with a letter types nothing", "hello", 2, {Key{'q', ModifiedKey}}, "hello", 2, 2},
        {"Ctrl+A and typing replaces everything", "hello", 2, keys(ctrl('a'), typed("x")), "x", 1, 1},
        {"Ctrl+C copies and keeps the text", "hello", 0, {extended(End, true), ctrl('c')}, "hello", 5, 0, "hello"},
        {"Ctrl+X cuts", "hello world", 5, {extended(End, true), ctrl('x')}, "hello", 5, 5, " world"},
        {"Ctrl+C without a selection copies nothing", "hello", 2, {ctrl('c')}, "hello", 2, 2},
        {"Backspace at the start does nothing", "ab", 0, {backspace()}, "ab", 0, 0},
        {"Delete at the end does nothing", "ab", 2, {extended(Delete)}, "ab", 2, 2},
        {"Ctrl+letter does not type", "ab", 2, {ctrl('q')}, "ab", 2, 2},
        {"Up and Down do nothing in one line", "ab", 1, {extended(Up), extended(Down)}, "ab", 1, 1},
        {"Enter inserts nothing in one line", "ab", 1, {Key{KeyEnter, 0}}, "ab", 1, 1},
        {"words include letters beyond ASCII", "grüße dir", 9, {extended(Left, false, true)}, "grüße dir", 6, 6},
    };
    for (const KeyCase& c : cases) {
        TextEditing editing(c.start);
        // Puts the anchor at the same place as the caret, so each case starts without a selection.
        // A fresh object for each row keeps text and history from leaking into the next.
        editing.setCaret(c.caret);
        const std::string clipboard = press(editing, c.keys);
        EXPECT_EQ(editing.text(), c.text) << c.name;
        EXPECT_EQ(editing.caret(), c.expectedCaret) << c.name;
        EXPECT_EQ(editing.anchor(), c.expectedAnchor) << c.name;
        EXPECT_EQ(clipboard, c.clipboard) << c.name;
    }
}

TEST(TextEditing, MultiLineKeys) {
    using namespace scan;
    TextEditing editing("first\nsecond");
    // Several lines have to be switched on twice: here for the model, which otherwise refuses a
    // line feed, and in each call of press for the translation of the keys.
    editing.setMultiLine(true);
    // The line feed is character 5, so "second" runs from 6 to 12. From 8, Home goes to 6 and End
    // to 12, and Ctrl+Home goes on to the start of the text.
    editing.setCaret(8);
    press(editing, {extended(Home)}, true);
    EXPECT_EQ(editing.caret(), 6u);
    press(editing, {extended(End)}, true);
    EXPECT_EQ(editing.caret(), 12u);
    press(editing, {extended(Home, false, true)}, true);
    EXPECT_EQ(editing.caret(), 0u);
    press(editing, {extended(End, true)}, true);
    EXPECT_EQ(editing.selectedText(), "first");
    // Enter replaces the selected "first" with a line feed, and the one that was there already
    // stays, which gives two in a row.
    press(editing, {Key{KeyEnter, 0}}, true);
    EXPECT_EQ(editing.text(), "\n\nsecond");
    // Up, Down and the page keys are followed only as far as their command here. Shift does not
    // change which command Down gives.
    EXPECT_EQ(textKeyAction(static_cast<unsigned char>(Down), 255, true, false, true).command, TextCommand::LineDown);
    EXPECT_EQ(textKeyAction(static_cast<unsigned char>(PageUp), 255, false, false, true).command,
              TextCommand::PageUp);
}

TEST(TextEditing, UndoAndRedoStepByStep) {
    using namespace scan;
    TextEditing editing;
    // Two words typed are two steps; the paste one more; the deletion one.
    press(editing, typed("hello world"));
    editing.insert("!!");
    press(editing, {backspace()});
    EXPECT_EQ(editing.text(), "hello world!");
    // Newest first: the Backspace, the inserted "!!", then "world" and "hello ". The space belongs
    // to the step of the word in front of it.
    const std::vector<std::string> undone = {"hello world!!", "hello world", "hello ", ""};
    for (const std::string& expected : undone) {
        ASSERT_TRUE(editing.undo());
        EXPECT_EQ(editing.text(), expected);
    }
    EXPECT_FALSE(editing.undo());
    EXPECT_EQ(editing.caret(), 0u);
    const std::vector<std::string> redone = {"hello ", "hello world", "hello world!!", "hello world!"};
    for (const std::string& expected : redone) {
        ASSERT_TRUE(editing.redo());
        EXPECT_EQ(editing.text(), expected);
        // Every text here was built at its end, so redoing a step has to leave the caret there,
        // even after the deletion.
        EXPECT_EQ(editing.caret(), expected.size());
    }
    EXPECT_FALSE(editing.redo());
}

TEST(TextEditing, UndoKeysBringBackTextAndSelection) {
    using namespace scan;
    // Ctrl+Shift+Left from 11 selects back to 6. Typing "there" over the selection is one step
    // together with the removal of "world", so a single Ctrl+Z brings the old word back, with the
    // anchor at 11 and the caret at 6 again.
    TextEditing editing("hello world");
    editing.setCaret(11);
    // Select "world", type over it, then undo and redo by keys.
    press(editing, keys(extended(Left, true, true), typed("there")));
    EXPECT_EQ(editing.text(), "hello there");
    press(editing, {ctrl('z')});
    EXPECT_EQ(editing.text(), "hello world");
    EXPECT_EQ(editing.selectedText(), "world");
    EXPECT_EQ(editing.caret(), 6u);
    press(editing, {ctrl('y')});
    EXPECT_EQ(editing.text(), "hello there");
    // Ctrl+Shift+Z redoes just as Ctrl+Y does, so this pair of keys ends where it began.
    press(editing, {ctrl('z'), ctrl('z', true)});
    EXPECT_EQ(editing.text(), "hello there");
    EXPECT_EQ(editing.caret(), 11u);
    // A new edit ends the redo.
    press(editing, keys(ctrl('z'), typed("x")));
    EXPECT_FALSE(editing.canRedo());
}

TEST(TextEditing, ACaretMoveEndsTheTypedWord) {
    TextEditing editing;
    press(editing, typed("ab"));
    // Without this move "c" would continue the typed word and one undo would take all three
    // letters away.
    editing.setCaret(0);
    press(editing, typed("c"));
    ASSERT_EQ(editing.text(), "cab");
    editing.undo();
    EXPECT_EQ(editing.text(), "ab");
    editing.undo();
    EXPECT_EQ(editing.text(), "");
}

TEST(TextEditing, CutIsOneStepAndTellsWhatWent) {
    TextEditing editing("one two");
    editing.select(3, 7);
    EXPECT_EQ(editing.cut(), " two");
    // A change holds its place, the text that went and the text that came. Undoing the cut reports
    // the same place with the two texts exchanged.
    EXPECT_EQ(editing.lastChange(), (TextChange{3, " two", ""}));
    editing.undo();
    EXPECT_EQ(editing.text(), "one two");
    EXPECT_EQ(editing.lastChange(), (TextChange{3, "", " two"}));
}

TEST(TextEditing, TheHistoryIsBounded) {
    TextEditing editing;
    // Each insert is a step of its own. With room for 3 steps the first two of the five are
    // forgotten, so undoing stops at "xx"; the byte limit is far too large to matter here.
    editing.setHistoryLimits(3, 1 << 20);
    for (int i = 0; i < 5; ++i) editing.insert("x");
    int steps = 0;
    while (editing.undo()) ++steps;
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(editing.text(), "xx");

    // Bytes: the oldest steps go, the newest stays however large.
    TextEditing big;
    // The second insert brings the steps to at least 1200 bytes, over the limit of 1000, so the
    // first step goes. The third is too large by itself and pushes out the second, but stays. One
    // undo removes the 2000 letters and leaves 600 + 600.
    big.setHistoryLimits(100, 1000);
    big.insert(std::string(600, 'a'));
    big.insert(std::string(600, 'b'));
    big.insert(std::string(2000, 'c'));
    EXPECT_TRUE(big.undo());
    EXPECT_FALSE(big.undo());
    EXPECT_EQ(big.text().size(), 1200u);
}

TEST(TextEditing, CharactersNotBytes) {
    // The five characters take 1, 2, 3, 4 and 1 bytes in UTF-8, so a place counted in bytes would
    // show up at once. Caret 4 is behind the emoji, and deleting backward has to remove all four
    // of its bytes.
    TextEditing editing("añ€😀b");
    EXPECT_EQ(editing.length(), 5u);
    editing.setCaret(4);
    EXPECT_EQ(editing.characterAt(3), U'😀');
    editing.deleteBackward(false);
    EXPECT_EQ(editing.text(), "añ€b");
    editing.select(1, 3);
    EXPECT_EQ(editing.selectedText(), "ñ€");
    editing.type(U'ö');
    EXPECT_EQ(editing.text(), "aöb");
    EXPECT_EQ(editing.caret(), 2u);
    // Broken bytes are one U+FFFD each.
    editing.setText("a\xFF\xC3");
    EXPECT_EQ(editing.text(), "a\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(editing.length(), 3u);
}

TEST(TextEditing, MaximumLengthAndFilter) {
    TextEditing editing("abc");
    editing.setMaxLength(4);
    editing.setCaret(3);
    EXPECT_TRUE(editing.type(U'd'));
    EXPECT_FALSE(editing.type(U'e'));
    // A selection makes room; a paste keeps what fits.
    editing.select(0, 1);
    // The selected "a" counts as free room: 3 characters remain of at most 4, so "x" fits and "yz"
    // is dropped. The result is still true because something was inserted.
    EXPECT_TRUE(editing.insert("xyz"));
    EXPECT_EQ(editing.text(), "xbcd");
    editing.setText("toolongtext");
    EXPECT_EQ(editing.text(), "tool");

    // One "." only: the filter sees the text without the selection.
    TextEditing decimal("1.5");
    // The filter is asked about one character at a time, together with the text it would join.
    // With everything selected that text is empty, so "." is accepted, though it was refused
    // behind "1.5".
    decimal.setFilter([](char32_t c, std::string_view text) {
        return (c >= U'0' && c <= U'9') || (c == U'.' && text.find('.') == std::string_view::npos);
    });
    decimal.setCaret(3);
    EXPECT_FALSE(decimal.type(U'.'));
    EXPECT_FALSE(decimal.type(U'x'));
    decimal.selectAll();
    EXPECT_TRUE(decimal.type(U'.'));
    EXPECT_EQ(decimal.text(), ".");
    decimal.setText("");
    // The filter also sees what this same insert has put in already: the first "." passes, the
    // second is dropped, and the digits around it stay.
    EXPECT_TRUE(decimal.insert("1.2.3"));
    EXPECT_EQ(decimal.text(), "1.23");
    // Controls are never typed; a newline only in several lines.
    TextEditing plain;
    EXPECT_FALSE(plain.type(U'\n'));
    // 0x85 is a control character above the ASCII range, so a check for codes below 32 alone would
    // let it through.
    EXPECT_FALSE(plain.type(0x85));
    plain.insert("a\nb\tc");
    EXPECT_EQ(plain.text(), "abc");
}

TEST(TextEditing, DoubleClickSelectsTheWordOrTheSpaces) {
    TextEditing editing("one  two, three");
    const struct {
        std::size_t at;
        // Place 8 is the comma, which is selected alone, without the word before it or the space
        // behind it. The text has 15 characters, so 15 is just behind the last one; there, and at
        // 99 far beyond, the last word is taken.
        std::string selected;
    } cases[] = {{0, "one"}, {2, "one"}, {3, "  "}, {6, "two"}, {8, ","}, {15, "three"}, {99, "three"}};
    for (const auto& c : cases) {
        editing.selectWordAt(c.at);
        EXPECT_EQ(editing.selectedText(), c.selected) << c.at;
    }
}

TEST(TextEditing, MarksComposeIntoTheLetterBefore) {
    TextEditing editing;
    editing.type(U'e');
    // The combining acute accent joins the "e" in front of it to make U+00E9, which is the two
    // bytes C3 A9. Letter and mark count as one character and go together in one undo.
    editing.type(0x301);
    EXPECT_EQ(editing.text(), "\xC3\xA9");
    EXPECT_EQ(editing.length(), 1u);
    editing.undo();
    EXPECT_EQ(editing.text(), "");
}

TEST(TextEditing, ALargeTextStaysCompact) {
    TextEditing editing(std::string(100000, 'a'));
    editing.setCaret(50000);
    // A space after every five letters makes many separate undo steps out of the typing.
    for (int i = 0; i < 200; ++i) editing.type(i % 6 == 5 ? U' ' : U'b');
    for (int i = 0; i < 50; ++i) editing.deleteBackward(false);
    // The final length is 100000 + 200 - 50 = 100150, so the bound is 400600 bytes. A history that
    // kept a full copy of the text for each step would soon exceed it.
    EXPECT_LE(editing.memoryBytes(), 4 * editing.length());
}

}  // namespace
}  // namespace rgui
