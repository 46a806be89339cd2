#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <rgui/display/display.hpp>
#include <rgui/gui/gui.hpp>

namespace rgui {

// A text area: a text of many lines in `rows` rows of `columns` fixed-width
// cells, with an up arrow, a vertical scroll bar and a down arrow along its
// right side, as the list box has. The text wraps at spaces (the spaces at
// a row's end hang there; a word longer than a row breaks at its edge; a
// wide character takes two cells and is never split) and holds any
// character and line feeds, at most maxLength characters.
//
// Pressing it, or Tab, gives it the keyboard focus; Tab and Shift+Tab still
// move the focus on. Keys: characters type; Enter starts a new line;
// Left/Right by character, Ctrl+Left/Right by word; Up/Down by row keeping
// the column (a short row in between does not lose it); Page Up/Down by the
// rows shown; Home/End to the ends of the row, Ctrl+Home/End of the text;
// Shift with any of these selects; Ctrl+A selects all; Backspace and
// Delete (Ctrl: by word); Ctrl+C, Ctrl+X and Ctrl+V copy, cut and paste
// through the system clipboard; Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo.
// The mouse places the caret, a drag selects (scrolling when it leaves the
// rows), a double click selects a word; the arrows, the bar and the wheel
// (TextAreaWheelRows rows a step) scroll. Each change of the text the user
// makes is reported as the root's changedWidget in that frame; the
// program's own setters report nothing.
//
// A read-only area takes no edit, but its text can be selected and copied;
// readers hear it as read-only. Readers hear a multi-line text with its
// caret and selection.
//
// It is a composite: the widget in `root` owns a group whose child root
// holds the text (slot 0), the up arrow (1), the bar (2) and the down arrow
// (3). The whole area is columns * 8 + 21 by rows * FontHeight + 6 pixels;
// with the 16-pixel font it needs 2 rows or more for its bar to have a
// length. columns and rows are clamped to 1 ... MaxListCells, x and y to
// -MaxListPixels ... MaxListPixels (list_box.hpp). Returns nullptr when
// memory is short. It starts hidden, the caret before the first character.
Widget* textAreaCreate(GuiRoot& root, int x, int y, int columns, int rows, int maxLength, std::string_view text);
// The text in UTF-8, every character kept.
Widget* textAreaCreate(GuiRoot& root, int x, int y, int columns, int rows, int maxLength, std::u8string_view text);

// The same with named fields; the text follows them:
//
//     textAreaCreate(root, {.x = 16, .y = 40, .columns = 40, .rows = 8}, u8"Notizen");
struct TextAreaOptions {
    int x = 0;
    int y = 0;
    int columns = 30;
    int rows = 6;
    int maxLength = 10000;
    int readOnly = 0;
};
Widget* textAreaCreate(GuiRoot& root, const TextAreaOptions& options, std::string_view text = {});
Widget* textAreaCreate(GuiRoot& root, const TextAreaOptions& options, std::u8string_view text);

// An area filling a layout cell (Grid::cell): as many columns and rows as
// fit in the cell's rectangle.
Widget* textAreaCreate(GuiRoot& root, const PixelRect& cell, int maxLength, std::u8string_view text);

// The natural height with the 16-pixel font: six rows.
inline constexpr int TextAreaHeight = 6 * 16 + 6;
// Rows the area scrolls per step of the mouse wheel.
inline constexpr int TextAreaWheelRows = 3;

// The text, code-page-437 bytes ('?' for what the code page lacks; line
// feeds stay), and as UTF-8.
std::string textAreaText(const Widget& area);
std::string textAreaTextUtf8(const Widget& area);
// Replaces the text (cut to maxLength), puts the caret before its first
// character, empties the undo history, scrolls to the top and redraws.
void textAreaSetText(Widget& area, std::string_view text);
void textAreaSetText(Widget& area, std::u8string_view text);  // UTF-8, every character kept

// Read-only (nonzero) or editable (0); redraws.
void textAreaSetReadOnly(Widget& area, int readOnly);
int textAreaReadOnly(const Widget& area);

// The caret and the selection in characters from 0 (place p is before
// character p): the selection runs from the anchor to the caret, empty
// when they are the same.
std::size_t textAreaCaret(const Widget& area);
std::size_t textAreaAnchor(const Widget& area);
// Selects from anchor to caret (each clamped to the text), scrolls the
// caret into view and redraws.
void textAreaSelect(Widget& area, std::size_t anchor, std::size_t caret);
// The selected text in UTF-8 (empty for none).
std::string textAreaSelectedTextUtf8(const Widget& area);

// The rows of the wrapped text, and the row shown at the top (from 0).
int textAreaRowCount(const Widget& area);
int textAreaFirstRow(const Widget& area);

}  // namespace rgui
