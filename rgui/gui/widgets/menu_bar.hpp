#pragma once

// A root's menu bar: a strip FontHeight + 4 pixels high across the top of the
// screen with menu titles from left to right at x = 16. Pressing a title opens
// its drop-down list below the bar; releasing over an enabled item chooses it.
// The choice is reported in the root's chosenItem, chosenMenuNumber and
// chosenItemNumber from the frame of the choosing release until the next frame
// with the left button up, and it ends a waiting guiUpdate() like a click.
// The keyboard works it too: F10 opens the first menu (or closes the open
// one); with a drop-down open, Left and Right move to the neighbouring menu,
// Up and Down between its items, Enter or Space choose the lit item as a
// click would, and Escape closes it. The widgets get none of these keys.
//
// Menus and items are records of the root (Menu, MenuItem in gui.hpp), not
// widgets. They are addressed by 1-based numbers, created on demand by
// menuSet(), never removed singly, and freed by guiDestroyRoot(). While a
// drop-down is open, guiUpdate() passes no input to the root's widgets.
//
//     menuSet(root, 1, 0, MenuEnabled, "Datei");
//     menuSet(root, 1, 1, MenuEnabled, "Neu");
//     menuSet(root, 1, 2, MenuSeparator, "");
//     menuSet(root, 1, 3, MenuEnabled | MenuChecked, "Gitter");
//     menuBarShow(root);
//     ... guiUpdate(root, 0, 1);
//     if (root.chosenItem && root.chosenMenuNumber == 1 && root.chosenItemNumber == 1) { ... }

#include <string_view>

#include <rgui/gui/gui.hpp>

namespace rgui {

// Flags of menuSet(); other bits are ignored.
inline constexpr int MenuEnabled = 1;
inline constexpr int MenuChecked = 2;    // the item shows a check mark
inline constexpr int MenuSeparator = 4;  // the item is a separator line, never chosen

// MenuItem::kind.
inline constexpr int ItemPlain = 1;
inline constexpr int ItemChecked = 2;
inline constexpr int ItemSeparator = 4;

// The largest menu number and item number menuSet() accepts. Far more than
// fit on the screen, small enough that an absurd number cannot make the root
// allocate without bound: 64 menus of 256 items are a few hundred kilobytes.
inline constexpr int MaxMenus = 64;
inline constexpr int MaxMenuItems = 256;
// Title and drop-down widths stop growing here, however long a caption is,
// so no position sum can overflow.
inline constexpr int MaxMenuWidth = 65536;

// What menuSet() defined: for a title the menu alone (item null), for an
// item the item together with its menu. Both are null when nothing was
// defined.
struct MenuRecord {
    Menu* menu = nullptr;
    MenuItem* item = nullptr;
};

// Defines or redefines title `menuNumber` (itemNumber 0) or one of its items,
// creating the menus and items up to those numbers that do not exist yet.
// Flags: MenuEnabled, MenuChecked, MenuSeparator (a separator is disabled
// and has no caption, but its caption still widens the drop-down). A title
// change redraws the bar when it is shown, with every title plain, and with
// it the open drop-down with every item plain. An item change redraws the
// open drop-down only when it moves or resizes it; nothing else is drawn.
// Returns an empty record, and changes nothing, for a menu number outside
// 1 ... MaxMenus or an item number outside 0 ... MaxMenuItems. When memory
// runs short it also returns an empty record; menus and items created up to
// then stay in the root as undefined entries (no title, never chosen).
MenuRecord menuSet(GuiRoot& root, int menuNumber, int itemNumber, int flags, std::string_view caption);
// The caption in UTF-8, every character kept.
MenuRecord menuSet(GuiRoot& root, int menuNumber, int itemNumber, int flags, std::u8string_view caption);

// 1 when item `itemNumber` of menu `menuNumber` exists and carries a check
// mark (kind ItemChecked), else 0, also for numbers that name nothing.
int menuItemIsChecked(const GuiRoot& root, int menuNumber, int itemNumber);

// Saves the screen strip under the bar, marks the bar shown and draws it with
// every title plain. Showing a shown bar only redraws it, so the strip saved
// first is the one put back.
void menuBarShow(GuiRoot& root);
// Closes an open drop-down (as menuCloseAll()), puts the saved strip back,
// marks the bar hidden and clears the root's chosen item.
void menuBarHide(GuiRoot& root);
// Closes the open drop-down, putting back the screen under it, draws the
// highlighted title plain and forgets all tracking of the pointer.
void menuCloseAll(GuiRoot& root);

// One frame of the menu bar: opens, follows, highlights and closes the
// drop-downs by the left button's state and reports a chosen item. guiUpdate()
// calls it before the widget dispatch while the bar is shown; it does nothing
// for a root without menus.
void menuDispatch(GuiRoot& root);

// The first menu with a non-empty title under the pointer, or nullptr.
Menu* menuTitleAt(const GuiRoot& root);
// The first item of `menu` under the pointer, or nullptr. Disabled items and
// separators are hit too.
MenuItem* menuItemAt(const GuiRoot& root, const Menu& menu);

}  // namespace rgui
