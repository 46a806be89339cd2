#include <rgui/gui/gui.hpp>

#include <rgui/gui/accessibility.hpp>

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
            root.pressWidget = widgetAt(root);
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

// A turn of the wheel goes to the widget under the pointer.
void dispatchWheel(GuiRoot& root) {
    if (root.wheelX == 0 && root.wheelY == 0) return;
    if (Widget* under = widgetAt(root); under && under->onWheel) under->onWheel(under, root.wheelX, root.wheelY);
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
    dispatchLeftButton(root);
    dispatchWheel(root);
    tickFocus(root);
}

namespace {

bool isCloseRequest(const GuiRoot& root) {
    return root.keyExtended != 0 && root.keyCode == static_cast<unsigned char>(scan::CloseWindow);
}

}  // namespace

namespace {

// A top-level update also tells screen readers what changed on the screen
// and takes their actions as input; a composite's children, updated within
// their caller's frame, leave both to it.
void update(GuiRoot& root, int wait, int closeAllowed, bool topLevel) {
    if (topLevel) guiPublishDescription(root);
    root.closeAllowed = closeAllowed;
    root.key.clear();
    root.keyCode = -1;
    root.keyExtended = 0;
    do {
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

        const bool outside = mouse.x < 0 || mouse.y < 0;
        root.buttonLeft = nextButtonState(root.buttonLeft, mouse.buttons & MouseLeftBit, outside);
        root.buttonMiddle = nextButtonState(root.buttonMiddle, mouse.buttons & MouseMiddleBit, outside);
        root.buttonRight = nextButtonState(root.buttonRight, mouse.buttons & MouseRightBit, outside);

        if (root.mouseX != root.prevMouseX || root.mouseY != root.prevMouseY ||
            root.buttonLeft != root.prevButtonLeft || root.buttonMiddle != root.prevButtonMiddle ||
            root.buttonRight != root.prevButtonRight || root.wheelX != 0 || root.wheelY != 0)
            wait = 0;

        if (!root.key.empty()) {
            if (root.key.size() == 2) {
                root.keyExtended = static_cast<unsigned char>(root.key[0]);
                root.key.erase(0, 1);
            }
            root.keyCode = static_cast<unsigned char>(root.key[0]);
            wait = 0;
        }

        if (isCloseRequest(root) && closeAllowed != 0) {
            root.quitRequested = 1;
            wait = 0;
        }

        if (root.menuBarShown != 0 && root.menuDispatch) root.menuDispatch(&root);
        if (!root.openMenu) widgetDispatch(root);
        if (topLevel) {
            if (AccessAction action; pollAccessAction(action) && guiApplyAccessAction(root, action)) wait = 0;
            guiPublishDescription(root);
        }
        if (root.clickedWidget || root.chosenItem) wait = 0;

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
