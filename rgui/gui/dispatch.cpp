#include <rgui/gui/gui.hpp>

#include <algorithm>
#include <cstddef>
#include <vector>
#include <rgui/gui/accessibility.hpp>
#include <rgui/display/internal/utf8.hpp>
#include <rgui/gui/internal/scheme_change.hpp>

namespace rgui {
namespace {

// One step of a mouse button's state machine.
int nextButtonState(int previous, bool bitSet, bool pointerOutside) {
    const bool down = bitSet && !pointerOutside;
    switch (previous) {
        case ButtonHeld:
        case ButtonPressed: return down ? ButtonHeld : ButtonReleased;
        default:  // ButtonUp, ButtonReleased
            return down ? ButtonPressed : ButtonUp;
    }
}

void sendFocusLost(Widget& widget) {
    if (widget.onRelease) widget.onRelease(nullptr, &widget);
}

// A composite's children stand on top of it, so they are drawn again too.
void redrawWithChildren(Widget& widget) {
    if (widget.state == WidgetHidden) return;
    widgetRedraw(widget);
    if (!widget.group) return;
    for (Widget* child : widget.group->children)
        if (child) redrawWithChildren(*child);
}

// After the focus changed hands: while the mark is shown, the widget that
// lost it and the one that has it now are drawn again; the root's
// focusChanged hook hears of it.
void focusMoved(GuiRoot& root, Widget* before) {
    if (root.focusShown != 0) {
        if (before) redrawWithChildren(*before);
        if (root.focusWidget) redrawWithChildren(*root.focusWidget);
    }
    if (root.focusChanged) root.focusChanged(&root, root.focusWidget);
}

bool hits(const Widget& widget, int px, int py) {
    if (widget.state != WidgetActive) return false;
    const long long left = widget.x, top = widget.y;
    if (px < left || py < top || px >= left + widget.width || py >= top + widget.height) return false;
    return !widget.mask || widget.mask->pixel(px - widget.x, py - widget.y) != TransparentColour;
}

}  // namespace

Widget* widgetAt(const GuiRoot& root) {
    for (Widget* widget = root.firstWidget; widget; widget = widget->next)
        if (hits(*widget, root.mouseX, root.mouseY)) return widget;
    return nullptr;
}

namespace {

// The left button's press, drag or release goes to the widget it concerns.
void dispatchLeftButton(GuiRoot& root) {
    int result = 0;
    switch (root.buttonLeft) {
        case ButtonPressed:
            root.pressWidget = root.pointerGrab ? root.pointerGrab : widgetAt(root);
            if (!root.pressWidget) break;  // a press on empty screen keeps the focus
            if (root.pressWidget->onPress) result = root.pressWidget->onPress(root.pressWidget, nullptr);
            if (result != 0) root.clickedWidget = root.pressWidget;
            if (root.focusWidget) {
                if (root.focusWidget != root.pressWidget) sendFocusLost(*root.focusWidget);
                root.focusWidget = nullptr;
            }
            if (result == TakeFocus) {
                root.focusWidget = root.pressWidget;
                root.pressWidget = nullptr;
                root.clickedWidget = nullptr;
            }
            break;
        case ButtonHeld:
            root.heldWidget = widgetAt(root);
            if (root.pressWidget && root.pressWidget->onDrag) {
                result = root.pressWidget->onDrag(root.pressWidget, root.heldWidget);
                if (result != 0) root.clickedWidget = root.pressWidget;
            }
            break;
        case ButtonReleased:
            root.releaseWidget = widgetAt(root);
            if (root.pressWidget && root.pressWidget->onRelease) {
                result = root.pressWidget->onRelease(root.pressWidget, root.releaseWidget);
                if (result != 0) root.clickedWidget = root.pressWidget;
            }
            break;
        default:  // ButtonUp
            root.pressWidget = nullptr;
            root.heldWidget = nullptr;
            root.releaseWidget = nullptr;
            root.clickedWidget = nullptr;
            break;
    }
}

// Tab and Shift+Tab move the focus; any other key goes to the focus
// widget's onKey. The key stays in the root for the program either way.
void dispatchKey(GuiRoot& root) {
    if (root.keyCode == -1 || root.childRoot != 0 || root.keyTaken != 0) return;
    if (root.keyExtended == 0 && root.keyCode == KeyTab) {
        guiMoveFocus(root, 0);
        return;
    }
    if (isExtendedKey(root.keyCode, root.keyExtended, scan::BackTab)) {
        guiMoveFocus(root, 1);
        return;
    }
    Widget* focus = root.focusWidget;
    if (!focus || focus->state != WidgetActive || !focus->onKey) return;
    if (focus->onKey(focus, root.keyCode, root.keyExtended) != 0) root.clickedWidget = focus;
}

// A turn of the wheel goes to the widget under the pointer.
void dispatchWheel(GuiRoot& root) {
    if (root.wheelX == 0 && root.wheelY == 0) return;
    Widget* under = root.pointerGrab ? root.pointerGrab : widgetAt(root);
    if (under && under->onWheel) under->onWheel(under, root.wheelX, root.wheelY);
}

// The focus widget ticks in every frame, whatever the button did.
void tickFocus(GuiRoot& root) {
    Widget* focus = root.focusWidget;
    if (!focus || !focus->onFocusTick) return;
    const int result = focus->onFocusTick(focus);
    if (result == ReportClick) {
        sendFocusLost(*focus);
        root.clickedWidget = focus;
        root.focusWidget = nullptr;
    } else if (result == KeepFocus) {
        root.clickedWidget = focus;
    }
}

}  // namespace

void widgetDispatch(GuiRoot& root) {
    if (!root.firstWidget) return;
    root.clickedWidget = nullptr;
    root.changedWidget = nullptr;
    Widget* const focusBefore = root.focusWidget;
    dispatchLeftButton(root);
    dispatchWheel(root);
    dispatchKey(root);
    tickFocus(root);
    if (root.focusWidget != focusBefore) focusMoved(root, focusBefore);
}

void widgetReportChange(Widget& widget) {
    if (widget.root) widget.root->changedWidget = &widget;
}

Widget* guiFocusWidget(const GuiRoot& root) { return root.focusWidget; }

bool guiFocusShown(const GuiRoot& root) { return root.focusShown != 0; }

bool widgetFocusable(const Widget& widget) {
    return widget.state == WidgetActive && (widget.onKey || widget.onFocusTick);
}

bool widgetShowsFocusMark(const Widget& widget) {
    return widget.state == WidgetActive && widget.root && widget.root->focusShown != 0 &&
           widget.root->focusWidget == &widget;
}

void guiSetFocus(GuiRoot& root, Widget* widget, int showMark) {
    // The root's focus outlives nothing of another root: that root may be
    // destroyed while this one still sends it keys.
    if (widget && widget->root != &root) return;
    Widget* const before = root.focusWidget;
    const bool markAppears = showMark != 0 && root.focusShown == 0;
    if (showMark != 0) root.focusShown = 1;
    if (widget != before) {
        if (before) sendFocusLost(*before);
        root.focusWidget = widget;
        if (widget && widget->onFocusGained) widget->onFocusGained(widget);
        focusMoved(root, before);
    } else if (markAppears && widget) {
        redrawWithChildren(*widget);
    }
}

Widget* guiMoveFocus(GuiRoot& root, int backwards) {
    // The widgets in the order Tab walks them; the walk starts after the
    // focus widget, which need not be focusable any more itself.
    std::vector<Widget*> order;
    for (Widget* widget = root.firstWidget; widget; widget = widget->next) order.push_back(widget);
    if (backwards != 0) std::reverse(order.begin(), order.end());
    std::size_t start = 0;
    if (const auto at = std::find(order.begin(), order.end(), root.focusWidget); at != order.end())
        start = static_cast<std::size_t>(at - order.begin()) + 1;
    Widget* target = nullptr;
    for (std::size_t i = 0; i < order.size() && !target; ++i)
        if (Widget* candidate = order[(start + i) % order.size()]; widgetFocusable(*candidate)) target = candidate;
    if (!target) {
        guiSetFocus(root, root.focusWidget, 1);
        return nullptr;
    }
    guiSetFocus(root, target, 1);
    return target;
}

bool isSpaceKey(int keyCode, int keyExtended) { return keyExtended == 0 && keyCode == ' '; }

bool isExtendedKey(int keyCode, int keyExtended, char scanCode) {
    return keyExtended != 0 && keyExtended != UnicodeKey && keyCode == static_cast<unsigned char>(scanCode);
}

// A scan::Character key is the prefix, the scan byte, then the character's
// UTF-8 bytes; broken bytes give U+FFFD, so that a key is never lost.
bool guiDecodeKey(std::string_view key, int& keyCode, int& keyExtended, int& keyModifiers) {
    keyCode = -1;
    keyExtended = 0;
    keyModifiers = 0;
    if (key.empty()) return false;
    std::string_view base;
    if (splitModifiedKey(key, keyModifiers, base)) {
        if (base.size() == 2) {
            keyExtended = static_cast<unsigned char>(base[0]);
            keyCode = static_cast<unsigned char>(base[1]);
        } else {
            keyExtended = ModifiedKey;
            keyCode = static_cast<unsigned char>(base[0]);
        }
    } else if (key.size() >= 3 && key[0] == ExtendedKeyPrefix && key[1] == scan::Character) {
        std::size_t at = 2;
        keyCode = static_cast<int>(utf8::next(key, at));
        keyExtended = UnicodeKey;
    } else if (key.size() == 2) {
        keyExtended = static_cast<unsigned char>(key[0]);
        keyCode = static_cast<unsigned char>(key[1]);
    } else {
        keyCode = static_cast<unsigned char>(key[0]);
    }
    return true;
}

bool guiDecodeKey(std::string_view key, int& keyCode, int& keyExtended) {
    int keyModifiers = 0;
    return guiDecodeKey(key, keyCode, keyExtended, keyModifiers);
}

bool isKeyWith(const GuiRoot& root, int modifiers, char scanCode) {
    return root.keyModifiers == modifiers && isExtendedKey(root.keyCode, root.keyExtended, scanCode);
}

bool isPlainKeyWith(const GuiRoot& root, int modifiers, char byte) {
    return modifiers != 0 && root.keyModifiers == modifiers && root.keyExtended == ModifiedKey &&
           root.keyCode == static_cast<unsigned char>(byte);
}

namespace {

bool isCloseRequest(const GuiRoot& root) {
    return isExtendedKey(root.keyCode, root.keyExtended, scan::CloseWindow);
}

}  // namespace

namespace {

// A top-level update also tells screen readers what changed on the screen
// and takes their actions as input; a composite's children, updated within
// their caller's frame, leave both to it.
void update(GuiRoot& root, int wait, int closeAllowed, bool topLevel) {
    if (topLevel) guiPublishDescription(root);
    root.closeAllowed = closeAllowed;
    root.keyTaken = 0;
    root.key.clear();
    root.keyCode = -1;
    root.keyExtended = 0;
    root.keyModifiers = 0;
    do {
        // A change of the system's colours is drawn before the input is read.
        if (topLevel && detail::followScheme(root)) wait = 0;
        root.prevMouseX = root.mouseX;
        root.prevMouseY = root.mouseY;
        root.prevButtonLeft = root.buttonLeft;
        root.prevButtonMiddle = root.buttonMiddle;
        root.prevButtonRight = root.buttonRight;

        const MouseState mouse = pollMouse();
        root.mouseX = mouse.x;
        root.mouseY = mouse.y;
        root.wheelX = mouse.wheelX;
        root.wheelY = mouse.wheelY;
        root.key = pollKey();
        root.keyTaken = 0;

        const bool outside = mouse.x < 0 || mouse.y < 0;
        root.buttonLeft = nextButtonState(root.buttonLeft, mouse.buttons & MouseLeftBit, outside);
        root.buttonMiddle = nextButtonState(root.buttonMiddle, mouse.buttons & MouseMiddleBit, outside);
        root.buttonRight = nextButtonState(root.buttonRight, mouse.buttons & MouseRightBit, outside);

        if (root.mouseX != root.prevMouseX || root.mouseY != root.prevMouseY ||
            root.buttonLeft != root.prevButtonLeft || root.buttonMiddle != root.prevButtonMiddle ||
            root.buttonRight != root.prevButtonRight || root.wheelX != 0 || root.wheelY != 0)
            wait = 0;

        if (guiDecodeKey(root.key, root.keyCode, root.keyExtended, root.keyModifiers)) {
            // What stays is the key's own bytes: the code, the scan code or
            // the character; a modified key stays whole.
            if (root.keyModifiers == 0)
                root.key.erase(0, root.keyExtended == UnicodeKey ? 2 : root.keyExtended != 0 ? 1 : 0);
            wait = 0;
        }

        if (isCloseRequest(root) && closeAllowed != 0) {
            root.quitRequested = 1;
            wait = 0;
        }

        root.changedWidget = nullptr;  // also in a frame the open menu keeps from the widgets
        if (root.menuBarShown != 0 && root.menuDispatch) root.menuDispatch(&root);
        if (!root.openMenu) widgetDispatch(root);
        if (topLevel) {
            if (AccessAction action; pollAccessAction(action) && guiApplyAccessAction(root, action)) wait = 0;
            guiPublishDescription(root);
        }
        if (root.clickedWidget || root.changedWidget || root.chosenItem) wait = 0;

        sleepMs(1);
    } while (wait != 0);
}

}  // namespace

void guiUpdate(GuiRoot& root, int wait, int closeAllowed) { update(root, wait, closeAllowed, true); }

void guiUpdateChildren(GuiRoot& children, GuiRoot& caller) {
    update(children, 0, 0, false);
    if (isCloseRequest(children) && caller.closeAllowed != 0) caller.quitRequested = 1;
}

}  // namespace rgui
