#include <rgui/gui/widgets/menu_bar.hpp>

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/display/text_encoding.hpp>
#include <rgui/gui/widgets/internal/widget_text.hpp>

namespace rgui {
namespace {

constexpr int FirstTitleX = 16;

// The font height the bar is laid out with. The scheme is a plain global the
// application may set; bounding it keeps every sum of heights far from
// overflow.
int fontHeight() { return std::clamp(FontHeight, 0, 256); }
int barHeight() { return fontHeight() + 4; }

// 8 pixels per cell of the stored caption plus `padding`, stopping at MaxMenuWidth.
int captionWidth(std::string_view caption, int padding) {
    const long long characters = std::min<long long>(widget_text::cells(caption), MaxMenuWidth);
    return static_cast<int>(std::min<long long>(8 * characters + padding, MaxMenuWidth));
}

Menu* menuNumbered(const GuiRoot& root, int number) {
    for (Menu* menu = root.firstMenu; menu; menu = menu->next)
        if (menu->number == number) return menu;
    return nullptr;
}

MenuItem* itemNumbered(const Menu& menu, int number) {
    for (MenuItem* item = menu.firstItem; item; item = item->next)
        if (item->number == number) return item;
    return nullptr;
}

bool isEnabled(int enabled) { return enabled == 1; }

// --- Drawing: the functions placed in the records' slots -----------------------

void drawTitle(Menu* menu, int highlighted) {
    if (menu->titleWidth <= 0 || menu->titleHeight <= 0) return;
    Colour text = SchemeMenuText;
    lockScreen();
    if (isEnabled(menu->enabled) && highlighted) {
        drawButtonFace(menu->x, 1, menu->titleWidth, menu->titleHeight - 2, SchemeMenuHighlight, 1);
        text = SchemeMenuHighlightText;
    } else {
        drawGradientBar(menu->x, 0, menu->titleWidth, menu->titleHeight, SchemeMenuFace);
        if (!isEnabled(menu->enabled)) text = SchemeMenuDisabledText;
    }
    drawText(menu->x + 4, 2, widget_text::drawable(menu->caption), text);
    unlockScreen();
}

void drawItem(MenuItem* item, int highlighted) {
    const int x = item->x, y = item->y, w = item->width, h = item->height;
    if (w <= 0 || h <= 0) return;
    const int checkY = roundHalfEven(y + 1 + (fontHeight() - 8) / 2.0);
    lockScreen();
    if (isEnabled(item->enabled) && isEnabled(item->menuEnabled)) {
        if (highlighted)
            drawButtonFace(x + 1, y + 1, w - 2, h - 2, SchemeMenuHighlight, 1);
        else
            fillRect(x, y, w, h, SchemeMenuFace);
        const Colour text = highlighted ? SchemeMenuHighlightText : SchemeMenuText;
        if (item->kind == ItemChecked) drawCheckMark(x + 4, checkY, text);
        drawText(x + 16, y + 2, widget_text::drawable(item->caption), text);
    } else {
        // Disabled items, items of a disabled menu, separators and items never
        // defined look the same highlighted or not.
        fillRect(x, y, w, h, SchemeMenuFace);
        if (item->kind == ItemPlain || item->kind == ItemChecked)
            drawText(x + 16, y + 2, widget_text::drawable(item->caption), SchemeMenuDisabledText);
        if (item->kind == ItemChecked) drawCheckMark(x + 4, checkY, SchemeMenuDisabledText);
        // A drop-down only as wide as its padding has no room for the line.
        if (item->kind == ItemSeparator && w - 24 > 0) drawSeparator(x + 20, y + 1, w - 24);
    }
    unlockScreen();
}

void openDropDown(GuiRoot*, Menu* menu) {
    if (!menu->firstItem) return;
    const ScreenInfo screen = screenInfo();
    const int top = barHeight();
    int savedHeight = menu->dropHeight;
    if (top + savedHeight > screen.height) savedHeight = screen.height - top;
    if (menu->x >= screen.width) return;
    int savedWidth = menu->dropWidth;
    if (menu->x + savedWidth > screen.width) savedWidth = screen.width - menu->x;

    // A background saved already is the true one; never overwrite it with
    // the drop-down itself.
    if (!menu->dropBackground) {
        menu->dropBackground = createImage(savedWidth, savedHeight);
        if (menu->dropBackground)
            captureImage(menu->x, top, menu->x + savedWidth - 1, top + savedHeight - 1, *menu->dropBackground);
    }
    lockScreen();
    for (MenuItem* item = menu->firstItem; item; item = item->next)
        if (item->onDraw) item->onDraw(item, 0);
    drawRaisedBevel(menu->x, top, menu->dropWidth, menu->dropHeight, SchemeMenuFace);
    unlockScreen();
}

void closeDropDown(GuiRoot*, Menu* menu) {
    if (!menu->dropBackground) return;
    blitImage(menu->x, barHeight(), *menu->dropBackground);
    menu->dropBackground.reset();
}

void drawWholeBar(GuiRoot& root) {
    lockScreen();
    drawGradientBar(0, 0, screenInfo().width, barHeight(), SchemeMenuFace);
    for (Menu* menu = root.firstMenu; menu; menu = menu->next)
        if (menu->onDrawTitle) menu->onDrawTitle(menu, 0);
    unlockScreen();
    // Every title is plain now; the next frame highlights the right one again.
    root.highlightedTitle = nullptr;
}

// --- Layout --------------------------------------------------------------------

void layOutItems(Menu& menu) {
    if (!menu.firstItem) return;
    const int itemHeight = barHeight();
    int y = fontHeight() + 5;
    int sum = 0;
    for (MenuItem* item = menu.firstItem; item; item = item->next) {
        const int height = item->kind == ItemSeparator ? 4 : itemHeight;
        item->menuEnabled = menu.enabled;
        item->x = menu.x + 1;
        item->y = y;
        item->width = menu.dropWidth - 2;
        item->height = height;
        y += height;
        sum += height;
    }
    menu.dropHeight = sum + 2;
}

void layOutTitles(GuiRoot& root) {
    int x = FirstTitleX;
    for (Menu* menu = root.firstMenu; menu; menu = menu->next) {
        menu->x = x;
        x += menu->titleWidth;
        layOutItems(*menu);
    }
}

// --- Records -------------------------------------------------------------------

void dispatchHook(GuiRoot* root) { menuDispatch(*root); }

bool appendMissingMenus(GuiRoot& root, int upTo) {
    while ((root.lastMenu ? root.lastMenu->number : 0) < upTo) {
        Menu* menu = new (std::nothrow) Menu();
        if (!menu) return false;
        menu->number = root.lastMenu ? root.lastMenu->number + 1 : 1;
        menu->onClose = closeDropDown;
        menu->onOpen = openDropDown;
        menu->onDrawTitle = drawTitle;
        if (!root.firstMenu) root.firstMenu = menu;
        if (root.lastMenu) root.lastMenu->next = menu;
        root.lastMenu = menu;
    }
    return true;
}

bool appendMissingItems(Menu& menu, int upTo) {
    while ((menu.lastItem ? menu.lastItem->number : 0) < upTo) {
        MenuItem* item = new (std::nothrow) MenuItem();
        if (!item) return false;
        item->menuNumber = menu.number;
        item->number = menu.lastItem ? menu.lastItem->number + 1 : 1;
        item->onDraw = drawItem;
        if (!menu.firstItem) menu.firstItem = item;
        if (menu.lastItem) menu.lastItem->next = item;
        menu.lastItem = item;
    }
    return true;
}

// Runs a change of layout. When the change moves or resizes the open
// drop-down, or when `redrawsTitles` (which leaves every title plain, so the
// next frame's highlight starts afresh and must find the items plain too),
// the screen saved under the drop-down goes back to the place it came from
// and the drop-down opens again at its new place, so no item is drawn where
// nothing was saved. Otherwise the screen is left as it is.
template <typename Change>
void relayOut(GuiRoot& root, bool redrawsTitles, Change change) {
    Menu* open = root.openMenu;
    const int oldX = open ? open->x : 0;
    const int oldWidth = open ? open->dropWidth : 0;
    const int oldHeight = open ? open->dropHeight : 0;
    change();
    if (!open) return;
    if (!redrawsTitles && open->x == oldX && open->dropWidth == oldWidth && open->dropHeight == oldHeight) return;
    // Closing puts the saved screen back at the menu's x, so it is shown the
    // old x for that.
    const int newX = open->x;
    open->x = oldX;
    if (open->onClose) open->onClose(&root, open);
    open->x = newX;
    if (open->onOpen) open->onOpen(&root, open);
    root.highlightedItem = nullptr;
}

// --- Dispatch ------------------------------------------------------------------

void closeOpenMenu(GuiRoot& root) {
    if (Menu* open = root.openMenu) {
        if (open->onClose) open->onClose(&root, open);
        root.openMenu = nullptr;
    }
}

void openMenu(GuiRoot& root, Menu& menu) {
    if (menu.onOpen) menu.onOpen(&root, &menu);
    root.openMenu = &menu;
}

void drawTitleOf(Menu* menu, int highlighted) {
    if (menu && menu->onDrawTitle) menu->onDrawTitle(menu, highlighted);
}

void drawItemOf(MenuItem* item, int highlighted) {
    if (item && item->onDraw) item->onDraw(item, highlighted);
}

// With a drop-down open its title stays highlighted and the item under the
// pointer follows it; otherwise the title under the pointer is highlighted.
void menuHighlightUpdate(GuiRoot& root, Menu* title) {
    if (Menu* open = root.openMenu) {
        if (root.highlightedTitle != open) {
            drawTitleOf(root.highlightedTitle, 0);
            drawTitleOf(open, 1);
            root.highlightedTitle = open;
            root.highlightedItem = nullptr;
        }
        MenuItem* item = menuItemAt(root, *open);
        if (!item) {
            drawItemOf(root.highlightedItem, 0);
            root.highlightedItem = nullptr;
        } else if (item != root.highlightedItem && isEnabled(open->enabled)) {
            drawItemOf(root.highlightedItem, 0);
            drawItemOf(item, 1);
            root.highlightedItem = item;
        }
        return;
    }
    if (title && title != root.highlightedTitle) {
        drawTitleOf(root.highlightedTitle, 0);
        drawTitleOf(title, 1);
        root.highlightedTitle = title;
    } else if (!title && root.highlightedTitle) {
        drawTitleOf(root.highlightedTitle, 0);
        root.highlightedTitle = nullptr;
    }
    root.highlightedItem = nullptr;
}

void dispatchPress(GuiRoot& root) {
    root.pressTitle = menuTitleAt(root);
    if (root.pressTitle) {
        root.menuMode = root.openMenu ? 0 : 1;
        return;
    }
    if (!root.openMenu) {
        // A press elsewhere ends any tracking left from an earlier press on a
        // title, so dragging it over the bar later opens nothing.
        root.menuMode = 0;
        return;
    }
    root.pressItem = menuItemAt(root, *root.openMenu);
    if (!root.pressItem) {
        closeOpenMenu(root);
        root.menuMode = 0;
        menuHighlightUpdate(root, nullptr);
    }
}

void dispatchHeld(GuiRoot& root) {
    root.heldTitle = menuTitleAt(root);
    if (root.menuMode != 1) return;
    if (root.heldTitle && root.heldTitle != root.openMenu) {
        closeOpenMenu(root);
        openMenu(root, *root.heldTitle);
    }
    menuHighlightUpdate(root, root.heldTitle);
}

void dispatchRelease(GuiRoot& root) {
    root.releaseTitle = menuTitleAt(root);
    if (root.releaseTitle) {
        // After a press that opened the drop-down it stays open. A press and
        // release that came between two polls (a tap on a touchpad) had no
        // held frame to open it: the release on the pressed title does.
        if (root.menuMode == 0) {
            closeOpenMenu(root);
        } else if (root.releaseTitle == root.pressTitle && root.openMenu != root.releaseTitle) {
            closeOpenMenu(root);
            openMenu(root, *root.releaseTitle);
        }
    } else if (Menu* open = root.openMenu) {
        root.releaseItem = menuItemAt(root, *open);
        if (MenuItem* item = root.releaseItem) {
            if (isEnabled(item->enabled) && isEnabled(open->enabled)) {
                root.chosenItem = item;
                root.chosenMenuNumber = item->menuNumber;
                root.chosenItemNumber = item->number;
                closeOpenMenu(root);
                root.menuMode = 0;
            }
        } else {
            closeOpenMenu(root);
            root.menuMode = 0;
        }
    }
    menuHighlightUpdate(root, root.releaseTitle);
}

void dispatchIdle(GuiRoot& root) {
    root.idleTitle = menuTitleAt(root);
    // While the keys work the menus, a pointer that keeps still leaves their
    // highlight alone; once it moves, it takes over again.
    const bool pointerStill = root.mouseX == root.prevMouseX && root.mouseY == root.prevMouseY;
    if (root.menuKeyboard != 0 && pointerStill) {
        root.chosenItem = nullptr;
        root.chosenMenuNumber = 0;
        root.chosenItemNumber = 0;
        return;
    }
    root.menuKeyboard = 0;
    if (root.idleTitle && root.openMenu && root.idleTitle != root.openMenu) {
        closeOpenMenu(root);
        openMenu(root, *root.idleTitle);
    }
    menuHighlightUpdate(root, root.idleTitle);
    root.chosenItem = nullptr;
    root.chosenMenuNumber = 0;
    root.chosenItemNumber = 0;
}

// --- Keys ------------------------------------------------------------------------

bool itemSelectable(const Menu& menu, const MenuItem& item) {
    return isEnabled(item.enabled) && isEnabled(menu.enabled) && item.kind != ItemSeparator;
}

// The next selectable item after `from` (from the top when none), or before
// it when backwards, wrapping around; nullptr when the menu has none.
MenuItem* nextSelectableItem(const Menu& menu, MenuItem* from, bool backwards) {
    std::vector<MenuItem*> items;
    for (MenuItem* item = menu.firstItem; item; item = item->next) items.push_back(item);
    if (backwards) std::reverse(items.begin(), items.end());
    std::size_t start = 0;
    if (const auto at = std::find(items.begin(), items.end(), from); at != items.end())
        start = static_cast<std::size_t>(at - items.begin()) + 1;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (MenuItem* item = items[(start + i) % items.size()]; itemSelectable(menu, *item)) return item;
    return nullptr;
}

// The neighbouring menu with a title, wrapping around.
Menu* neighbourMenu(const GuiRoot& root, const Menu* from, bool backwards) {
    std::vector<Menu*> menus;
    for (Menu* menu = root.firstMenu; menu; menu = menu->next)
        if (menu->titleWidth > 0) menus.push_back(menu);
    if (menus.empty()) return nullptr;
    if (backwards) std::reverse(menus.begin(), menus.end());
    const auto at = std::find(menus.begin(), menus.end(), from);
    if (at == menus.end()) return menus.front();
    return menus[static_cast<std::size_t>(at - menus.begin() + 1) % menus.size()];
}

void highlightItem(GuiRoot& root, MenuItem* item) {
    if (item == root.highlightedItem) return;
    drawItemOf(root.highlightedItem, 0);
    drawItemOf(item, 1);
    root.highlightedItem = item;
}

// Opens the menu from the keyboard with its title and first item lit.
void openByKey(GuiRoot& root, Menu& menu) {
    closeOpenMenu(root);
    root.menuMode = 0;
    root.menuKeyboard = 1;
    openMenu(root, menu);
    drawTitleOf(root.highlightedTitle, 0);
    drawTitleOf(&menu, 1);
    root.highlightedTitle = &menu;
    root.highlightedItem = nullptr;
    highlightItem(root, nextSelectableItem(menu, nullptr, false));
}

bool isKey(const GuiRoot& root, char scanCode) { return isExtendedKey(root.keyCode, root.keyExtended, scanCode); }

// F10 opens the first menu (and closes an open one). With a drop-down open,
// Left and Right move to the neighbouring menu, Up and Down between its
// selectable items, Enter or Space chooses the lit item as a click on it
// would, Escape closes it. The keyboard focus stays with its widget
// meanwhile, so it is where it was when the menu closes.
void dispatchMenuKey(GuiRoot& root) {
    if (root.keyCode == -1 || root.keyTaken != 0 || !root.firstMenu) return;
    if (isKey(root, scan::F10)) {
        root.keyTaken = 1;
        root.focusShown = 1;
        if (root.openMenu) {
            menuCloseAll(root);
        } else if (Menu* first = neighbourMenu(root, nullptr, false)) {
            openByKey(root, *first);
            // The widget dispatch pauses while the menu is open; a click it
            // reported in the frame before must not be read again.
            root.clickedWidget = nullptr;
        }
        return;
    }
    Menu* open = root.openMenu;
    if (!open) return;
    root.keyTaken = 1;
    if (isKey(root, scan::Left) || isKey(root, scan::Right)) {
        if (Menu* next = neighbourMenu(root, open, isKey(root, scan::Left))) openByKey(root, *next);
    } else if (isKey(root, scan::Up) || isKey(root, scan::Down)) {
        root.menuKeyboard = 1;
        if (MenuItem* item = nextSelectableItem(*open, root.highlightedItem, isKey(root, scan::Up)))
            highlightItem(root, item);
    } else if (root.keyExtended == 0 && (root.keyCode == KeyEnter || root.keyCode == ' ')) {
        MenuItem* item = root.highlightedItem;
        if (item && itemSelectable(*open, *item)) {
            root.chosenItem = item;
            root.chosenMenuNumber = item->menuNumber;
            root.chosenItemNumber = item->number;
            menuCloseAll(root);
        }
    } else if (root.keyExtended == 0 && root.keyCode == KeyEscape) {
        menuCloseAll(root);
    }
}

// --- Screen readers -----------------------------------------------------------

// The bar's parts are numbered menu * ItemsPerMenuPart + item, item 0 being
// the menu's title.
constexpr int ItemsPerMenuPart = 512;
static_assert(MaxMenuItems < ItemsPerMenuPart && (MaxMenus + 1) * ItemsPerMenuPart <= AccessMaxPart);

AccessNode describeItem(const GuiRoot& root, const Menu& menu, const MenuItem& item, AccessId barId) {
    AccessNode node;
    node.id = accessPartId(barId, menu.number * ItemsPerMenuPart + item.number);
    node.role = item.kind == ItemSeparator ? AccessRole::Separator
                : item.kind == ItemChecked ? AccessRole::CheckMenuItem
                                           : AccessRole::MenuItem;
    node.name = item.caption;
    if (isEnabled(item.enabled) && isEnabled(menu.enabled)) node.states |= access::Enabled;
    if (item.kind == ItemChecked) node.states |= access::Checkable | access::Checked;
    if (root.openMenu == &menu) {
        node.states |= access::Showing;
        node.rect = {item.x, item.y, item.width, item.height};
    }
    if (itemSelectable(menu, item)) node.states |= access::Focusable;
    // The lit item of the open menu is where the keys work, so readers are
    // told it has the focus (guiDescribe takes it from the widget).
    if (root.highlightedItem == &item) node.states |= access::Highlighted;
    if (root.highlightedItem == &item && root.openMenu == &menu) node.states |= access::Focused;
    return node;
}

// The bar with its titles; each menu holds its items, showing while its
// drop-down is open.
void describeBar(const GuiRoot* root, AccessId barId, AccessNode& bar) {
    bar.rect = {0, 0, screenInfo().width, barHeight()};
    for (const Menu* menu = root->firstMenu; menu; menu = menu->next) {
        if (menu->titleHeight <= 0 || menu->caption.empty()) continue;
        AccessNode node;
        node.id = accessPartId(barId, menu->number * ItemsPerMenuPart);
        node.role = AccessRole::Menu;
        node.name = menu->caption;
        node.states = access::Showing;
        if (isEnabled(menu->enabled)) node.states |= access::Enabled;
        if (root->openMenu == menu) node.states |= access::Expanded;
        if (root->highlightedTitle == menu) node.states |= access::Highlighted;
        node.rect = {menu->x, 0, menu->titleWidth, menu->titleHeight};
        for (const MenuItem* item = menu->firstItem; item; item = item->next)
            if (item->kind != 0) node.children.push_back(describeItem(*root, *menu, *item, barId));
        bar.children.push_back(std::move(node));
    }
}

// A reader's click on a title opens its drop-down or closes it again; on an
// enabled item it chooses the item as a release over it does.
void actOnBar(GuiRoot* root, const AccessAction& action, int part) {
    if (action.kind != AccessActionKind::Press) return;
    Menu* menu = menuNumbered(*root, part / ItemsPerMenuPart);
    if (!menu || menu->titleHeight <= 0) return;
    const int itemNumber = part % ItemsPerMenuPart;
    if (itemNumber == 0) {
        const bool wasOpen = root->openMenu == menu;
        menuCloseAll(*root);
        if (!wasOpen && isEnabled(menu->enabled)) openMenu(*root, *menu);
        return;
    }
    MenuItem* item = itemNumbered(*menu, itemNumber);
    if (!item || !isEnabled(item->enabled) || !isEnabled(menu->enabled)) return;
    menuCloseAll(*root);
    root->chosenItem = item;
    root->chosenMenuNumber = item->menuNumber;
    root->chosenItemNumber = item->number;
}

// The bar as it stands, drawn anew: its titles, the highlighted one, and
// the open drop-down with its highlighted item.
void redrawBar(GuiRoot* root) {
    if (root->menuBarShown == 0) return;
    Menu* const highlighted = root->highlightedTitle;
    drawWholeBar(*root);
    if (highlighted && highlighted->onDrawTitle) highlighted->onDrawTitle(highlighted, 1);
    root->highlightedTitle = highlighted;
    Menu* const open = root->openMenu;
    if (!open || !open->dropBackground) return;
    lockScreen();
    for (MenuItem* item = open->firstItem; item; item = item->next)
        if (item->onDraw) item->onDraw(item, item == root->highlightedItem ? 1 : 0);
    drawRaisedBevel(open->x, barHeight(), open->dropWidth, open->dropHeight, SchemeMenuFace);
    unlockScreen();
}

void installHooks(GuiRoot& root) {
    root.menuRedraw = redrawBar;
    root.menuDispatch = dispatchHook;
    root.menuDescribe = describeBar;
    root.menuAction = actOnBar;
}

}  // namespace

MenuRecord menuSet(GuiRoot& root, int menuNumber, int itemNumber, int flags, std::u8string_view utf8Caption) {
    const std::string caption = widget_text::fromUtf8(utf8Caption);
    if (menuNumber < 1 || menuNumber > MaxMenus || itemNumber < 0 || itemNumber > MaxMenuItems) return {};
    installHooks(root);
    if (!appendMissingMenus(root, menuNumber)) return {};
    Menu& menu = *menuNumbered(root, menuNumber);

    if (itemNumber == 0) {
        relayOut(root, root.menuBarShown != 0, [&] {
            menu.root = &root;
            menu.enabled = flags & MenuEnabled;
            menu.titleWidth = caption.empty() ? 0 : captionWidth(caption, 8);
            menu.titleHeight = barHeight();
            menu.caption = caption;
            layOutTitles(root);
            if (root.menuBarShown != 0) drawWholeBar(root);
        });
        return {&menu, nullptr};
    }

    if (!appendMissingItems(menu, itemNumber)) return {};
    MenuItem& item = *itemNumbered(menu, itemNumber);
    relayOut(root, false, [&] {
        // A separator's caption still widens the drop-down.
        menu.dropWidth = std::max(menu.dropWidth, captionWidth(caption, 24));
        item.root = &root;
        item.enabled = flags & MenuEnabled;
        item.kind = (flags & MenuSeparator) ? ItemSeparator : (flags & MenuChecked) ? ItemChecked : ItemPlain;
        item.caption = caption;
        if (item.kind == ItemSeparator) {
            item.enabled = 0;
            item.caption.clear();
        }
        layOutItems(menu);
    });
    return {&menu, &item};
}

int menuItemIsChecked(const GuiRoot& root, int menuNumber, int itemNumber) {
    const Menu* menu = menuNumbered(root, menuNumber);
    const MenuItem* item = menu ? itemNumbered(*menu, itemNumber) : nullptr;
    return item && item->kind == ItemChecked ? 1 : 0;
}

void menuBarShow(GuiRoot& root) {
    installHooks(root);
    if (root.menuBarShown == 0) {
        const int width = screenInfo().width;
        root.barBackground = createImage(width, barHeight());
        if (root.barBackground) captureImage(0, 0, width - 1, barHeight() - 1, *root.barBackground);
    }
    root.menuBarShown = 1;
    drawWholeBar(root);
}

void menuBarHide(GuiRoot& root) {
    // An open drop-down would otherwise stay on the screen and keep the
    // widget dispatch paused with nothing left to close it.
    menuCloseAll(root);
    if (root.barBackground) blitImage(0, 0, *root.barBackground);
    root.barBackground.reset();
    root.menuBarShown = 0;
    // Nobody clears a choice while the bar is hidden.
    root.chosenItem = nullptr;
    root.chosenMenuNumber = 0;
    root.chosenItemNumber = 0;
}

void menuCloseAll(GuiRoot& root) {
    closeOpenMenu(root);
    drawTitleOf(root.highlightedTitle, 0);
    root.menuMode = 0;
    root.pressTitle = nullptr;
    root.heldTitle = nullptr;
    root.releaseTitle = nullptr;
    root.idleTitle = nullptr;
    root.highlightedTitle = nullptr;
    root.pressItem = nullptr;
    root.releaseItem = nullptr;
    root.highlightedItem = nullptr;
    root.menuKeyboard = 0;
}

void menuDispatch(GuiRoot& root) {
    if (!root.firstMenu) return;
    switch (root.buttonLeft) {
        case ButtonPressed: root.menuKeyboard = 0; dispatchPress(root); break;
        case ButtonHeld: dispatchHeld(root); break;
        case ButtonReleased: dispatchRelease(root); break;
        default: dispatchIdle(root); break;
    }
    dispatchMenuKey(root);
}

Menu* menuTitleAt(const GuiRoot& root) {
    const long long x = root.mouseX, y = root.mouseY;
    for (Menu* menu = root.firstMenu; menu; menu = menu->next)
        if (menu->titleWidth > 0 && menu->x <= x && x < menu->x + static_cast<long long>(menu->titleWidth) && 0 <= y &&
            y < menu->titleHeight)
            return menu;
    return nullptr;
}

MenuItem* menuItemAt(const GuiRoot& root, const Menu& menu) {
    const long long x = root.mouseX, y = root.mouseY;
    for (MenuItem* item = menu.firstItem; item; item = item->next)
        if (item->x <= x && x < item->x + static_cast<long long>(item->width) && item->y <= y &&
            y < item->y + static_cast<long long>(item->height))
            return item;
    return nullptr;
}

MenuRecord menuSet(GuiRoot& root, int menuNumber, int itemNumber, int flags, std::string_view caption) {
    return menuSet(root, menuNumber, itemNumber, flags, widget_text::drawable(widget_text::fromBytes(caption)));
}

}  // namespace rgui
