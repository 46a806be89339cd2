#pragma once

// The toolkit's side of screen readers: every top-level frame update
// describes the root's shown widgets and its menu bar (each kind describes
// itself through its onDescribe slot) and publishes the description to the
// display service when it changed; a reader's action queued there is carried
// out in the next frame as the mouse would have done it, so the program sees
// the same clickedWidget, chosen item and focus.
//
// A program gets a readable screen from its captions alone. It names what
// has no caption of its own and announces the texts it draws itself:
//
//     rgui::widgetSetAccessibleName(*guessField, u8"Deine Zahl");
//     rgui::announce("42 ist zu klein!");   // rgui/display/accessibility.hpp

#include <string>
#include <string_view>

#include <rgui/display/accessibility.hpp>
#include <rgui/gui/gui.hpp>

namespace rgui {

// Gives the widget the name readers speak, instead of the one its kind takes
// from its caption; an empty name gives the kind's back. Bytes that are not
// UTF-8 become U+FFFD (validUtf8).
void widgetSetAccessibleName(Widget& widget, std::u8string_view name);
// The old form, which took UTF-8 in a std::string_view against the rule
// that std::string_view is code page 437; it still takes UTF-8.
[[deprecated("pass the name as UTF-8 in a std::u8string_view (u8\"...\")")]]
void widgetSetAccessibleName(Widget& widget, std::string_view utf8Name);
// The name the program gave, empty when none.
const std::string& widgetAccessibleName(const Widget& widget);

// The description of the root: its shown widgets in creation order, then its
// menu bar while shown; the focus is the root's focusWidget, or the item lit
// in an open drop-down while it is open. A dialog's root (accessDialog) is
// one alert dialog holding a label of its title, one of its message, then
// the widgets.
AccessTree guiDescribe(GuiRoot& root);
// Describes the root and publishes the description when it differs from the
// one published last. guiUpdate() does this in every top-level frame.
void guiPublishDescription(GuiRoot& root);
// Carries out a reader's action on the root's widget or menu it names, as
// the mouse would: the widget's report lands in clickedWidget (a menu item's
// in chosenItem), a press elsewhere takes the focus from the focused widget.
// True when the action named something of the root that took it.
bool guiApplyAccessAction(GuiRoot& root, const AccessAction& action);

// For the kinds: the id of part `part` of a described widget or root (0 is
// the thing itself; parts up to AccessMaxPart), and the part an id names.
inline constexpr int AccessMaxPart = (1 << 24) - 1;
AccessId accessPartId(AccessId id, int part);
int accessPartOf(AccessId id);
// A caption as readers get it: code page 437 to UTF-8.
std::string accessText(std::string_view codePage437);

}  // namespace rgui
