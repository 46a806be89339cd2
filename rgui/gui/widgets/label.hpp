#pragma once

#include <string>
#include <string_view>

#include <rgui/display/display.hpp>
#include <rgui/gui/gui.hpp>

namespace rgui {

// A label: one line of fixed text with its top-left corner at (x, y), drawn
// in SchemeText (greyed while disabled) straight onto the screen under it.
// The toolkit keeps the text: widgetShow draws it, labelSetText erases the
// old text (putting back the screen under it) and draws the new one, and
// widgetHide puts the screen back as it was. A label is never reported as
// clicked and never takes the keyboard focus.
//
// It is 8 pixels per character wide (at most MaxLabelChars characters) and
// FontHeight high. The text is code-page-437 bytes, or UTF-8 in the
// std::u8string_view forms (every character kept; wide ones take two cells).
//
// A label can name the widget it stands beside (labelSetFor): a screen
// reader then reads the label's text as that widget's name.
//
// Returns nullptr when memory is short. The label starts hidden; show it
// with widgetShow().
Widget* labelCreate(GuiRoot& root, int x, int y, std::string_view text);
Widget* labelCreate(GuiRoot& root, int x, int y, std::u8string_view text);
// The label at the left edge of `cell`, centred in its height: a label in a
// row of a Grid (layout.hpp).
Widget* labelCreate(GuiRoot& root, const PixelRect& cell, std::string_view text);
Widget* labelCreate(GuiRoot& root, const PixelRect& cell, std::u8string_view text);
// A label's height with the 16-pixel font (FontHeight).
inline constexpr int LabelHeight = 16;

// Replaces the text and redraws: the old text is erased, the screen under
// the label kept. A hidden label stays hidden.
void labelSetText(Widget& label, std::string_view text);
void labelSetText(Widget& label, std::u8string_view text);

// The label's text: code-page-437 bytes, or as UTF-8.
std::string labelText(const Widget& label);
std::string labelTextUtf8(const Widget& label);

// The widget this label names (nullptr: none), a widget of the label's own
// root: one of another root is refused, and the label keeps what it named.
// The label does not own it; both stay until their root is destroyed.
void labelSetFor(Widget& label, Widget* labelled);
Widget* labelFor(const Widget& label);

// The longest text a label keeps; a longer one is cut.
inline constexpr int MaxLabelChars = 4096;

}  // namespace rgui
