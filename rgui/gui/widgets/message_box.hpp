#pragma once

// A message box: a modal box in the middle of the screen with a title, one
// or more lines of text and a row of buttons. messageBox() shows it, runs
// the frame update itself until a button is chosen, puts back the screen
// that was under the box and returns the chosen button's number; the
// program's own loop needs no change:
//
//     if (rgui::messageBox(*root, u8"Beenden", u8"Spiel speichern?", {u8"Ja", u8"Nein"}) == 1) save();
//
// A button is chosen by a click, or by the keyboard: Left and Right (and
// Tab) move the focus mark between the buttons, Enter or Space choose the
// marked one (at first the first button), Escape chooses the last one.
// While the box is up the root's widgets and menus get no input. The
// window's close button ends the box with 0 and, when the root's latest
// guiUpdate() allowed closing, sets its quitRequested as guiUpdate() would.
//
// Screen readers hear the title and the text announced when the box opens,
// and read the open box as an alert dialog that its title names and its text
// describes, holding its buttons; the marked button has the focus.
//
// Texts are code-page-437 bytes, or UTF-8 in the u8 forms; "\n" breaks a
// line of the text.

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <rgui/display/image.hpp>
#include <rgui/gui/gui.hpp>

namespace rgui {

// The box's state between messageBoxOpen() and messageBoxClose(), for
// programs that run the frames themselves (and for tests that look at the
// box while it is up).
struct MessageBoxState {
    GuiRoot* root = nullptr;  // the program's root
    PixelRect area;           // the box on the screen
    std::unique_ptr<Image> under;  // the screen under the box
    OwnedRoot buttonRoot;          // the buttons, apart from the program's widgets
    std::vector<Widget*> buttons;
    int focused = 0;  // 0-based: the button Enter chooses
    int closeAllowed = 0;
    int choice = -1;  // -1 while open; then the number chosen, 0 for a close
};

// Saves the screen under the box, draws it with its buttons and returns it;
// nullptr when memory is short. An empty button list gets one "OK" button.
std::unique_ptr<MessageBoxState> messageBoxOpen(GuiRoot& root, std::string_view title, std::string_view text,
                                                const std::vector<std::string>& buttons, int closeAllowed = 1);
std::unique_ptr<MessageBoxState> messageBoxOpen(GuiRoot& root, std::u8string_view title, std::u8string_view text,
                                                std::initializer_list<std::u8string_view> buttons,
                                                int closeAllowed = 1);
// One frame: polls input and dispatches it to the box's buttons. Returns 0
// while the box stays open, else the chosen button's number (1 ... count),
// or -1 when the box ended without a choice (the window closed, or no input
// will come any more).
int messageBoxStep(MessageBoxState& box);
// Puts back the screen that was under the box.
void messageBoxClose(MessageBoxState& box);

// All three with a pause of 10 ms per frame: the chosen button's number
// (1 ... count), 0 when the window closed or no input will come any more
// (a headless script used up), or when memory was short.
int messageBox(GuiRoot& root, std::string_view title, std::string_view text,
               std::initializer_list<std::string_view> buttons = {"OK"});
int messageBox(GuiRoot& root, std::u8string_view title, std::u8string_view text,
               std::initializer_list<std::u8string_view> buttons = {u8"OK"});
int messageBox(GuiRoot& root, std::string_view title, std::string_view text, const std::vector<std::string>& buttons);

// Bounds of the box: at most this many lines of text and buttons.
inline constexpr int MaxMessageLines = 16;
inline constexpr int MaxMessageButtons = 8;

}  // namespace rgui
