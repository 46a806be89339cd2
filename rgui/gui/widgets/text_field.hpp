#pragma once

#include <string>
#include <string_view>

#include <rgui/display/text_encoding.hpp>  // toCodePage437, fromCodePage437: the texts a field takes
#include <rgui/gui/gui.hpp>

namespace rgui {

// Which characters a text field accepts.
inline constexpr int InputAny = 0;       // every character but the controls
inline constexpr int InputDigits = 1;    // 0-9
inline constexpr int InputDecimal = 2;   // 0-9 and one "."
inline constexpr int InputBinary = 3;    // 0 and 1
inline constexpr int InputHex = 4;       // 0-9, A-F, a-f
inline constexpr int InputHexPoint = 5;  // 0-9, A-F, a-f and any number of "."

// A single-line text input of fixed-width cells: visibleChars cells show a
// window onto a text of at most maxLength characters, any character (a wide
// one takes two cells; the cursor, deletion and maxLength count characters). Pressing
// it, or Tab, gives it the keyboard focus; the keys of each frame then edit
// the text (Left, Right, Backspace and Delete move and erase; a paste types
// its characters).
// Home and End, Ctrl+Left and Ctrl+Right move by word, Ctrl+Backspace and
// Ctrl+Delete erase a word; Ctrl+Z undoes and Ctrl+Y or Ctrl+Shift+Z
// redoes (typing a word is one step, a paste, cut or deletion another).
// Each change of the text by the user is reported (widgetReportChange).
// Enter reports the field as clicked: with enterKeepsFocus nonzero it keeps
// the focus, otherwise it gives it up. cursorAtEnd = 1 puts the cursor
// behind a text that fills the field, else the cursor starts at the first
// character.
//
// Returns nullptr when memory is short. The field starts hidden.
Widget* textFieldCreate(GuiRoot& root, int x, int y, int visibleChars, int maxLength, std::string_view text,
                        int cursorAtEnd, int filter, int enterKeepsFocus);
// The text in UTF-8, every character kept.
Widget* textFieldCreate(GuiRoot& root, int x, int y, int visibleChars, int maxLength, std::u8string_view text,
                        int cursorAtEnd, int filter, int enterKeepsFocus);

// The same with named fields; the text follows them:
//
//     textFieldCreate(root, {.x = 90, .y = 28, .visibleChars = 28, .maxLength = 40, .enterKeepsFocus = 1});
//     textFieldCreate(root, {.x = 8, .y = 8, .filter = InputDigits}, u8"42");
struct TextFieldOptions {
    int x = 0;
    int y = 0;
    int visibleChars = 20;
    int maxLength = 255;
    int cursorAtEnd = 0;
    int filter = InputAny;
    int enterKeepsFocus = 0;
};
Widget* textFieldCreate(GuiRoot& root, const TextFieldOptions& options, std::string_view text = {});
Widget* textFieldCreate(GuiRoot& root, const TextFieldOptions& options, std::u8string_view text);

// The number of cells a field of at most `width` pixels shows (a field is
// 8 pixels per cell and 6 more wide), for a field filling a layout cell.
int textFieldCellsFor(int width);

// The field's text, code-page-437 bytes ('?' for what the code page lacks).
std::string textFieldText(const Widget& field);
// The field's text as UTF-8.
std::string textFieldTextUtf8(const Widget& field);
// Replaces the text (cut to maxLength), places the cursor anew and redraws.
void textFieldSetText(Widget& field, std::string_view text);
void textFieldSetText(Widget& field, std::u8string_view text);  // UTF-8, every character kept
// From now on Enter reports the field as clicked and keeps the focus.
// Returns the field.
Widget& textFieldSetEnterKeepsFocus(Widget& field);

// 1-based cursor position (length + 1 is behind the last character) and the
// number of characters scrolled out at the left.
int textFieldCursor(const Widget& field);
int textFieldScroll(const Widget& field);

// The selection runs from its anchor to the cursor (1-based places, as
// textFieldCursor counts them); none when they are the same place. Shift
// with the arrows, Home and End, a drag, a double click on a word and
// Ctrl+A select; typing replaces the selection and Ctrl+C, Ctrl+X copy and
// cut it. Places beyond the text count as its end.
void textFieldSelect(Widget& field, int anchor, int cursor);
int textFieldSelectionAnchor(const Widget& field);
// The selected characters, UTF-8.
std::string textFieldSelectedTextUtf8(const Widget& field);

}  // namespace rgui
