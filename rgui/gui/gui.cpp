#include <rgui/gui/gui.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

#include <rgui/gui/internal/scheme_change.hpp>
#include <rgui/gui/look.hpp>

namespace rgui {

GuiRoot::GuiRoot() { detail::rootCreated(*this); }

GuiRoot::~GuiRoot() {
    detail::rootDestroyed(*this);
    // A text input with the focus goes with its root: none takes pastes now.
    if (focusWidget) setTextRoom(NoTextRoom);
    // Iterative, so a long list cannot exhaust the stack. A widget's images
    // and group go with it; a group's destructor destroys its child root.
    Widget* widget = firstWidget;
    while (widget) {
        Widget* next = widget->next;
        delete widget;
        widget = next;
    }
    // A menu's saved drop-down and caption go with its record.
    Menu* menu = firstMenu;
    while (menu) {
        Menu* nextMenu = menu->next;
        MenuItem* item = menu->firstItem;
        while (item) {
            MenuItem* nextItem = item->next;
            delete item;
            item = nextItem;
        }
        delete menu;
        menu = nextMenu;
    }
}

GuiRoot* guiCreateRoot() { return new (std::nothrow) GuiRoot(); }

void guiDestroyRoot(GuiRoot* root) { delete root; }

void guiAddWidget(GuiRoot& root, Widget& widget) {
    if (!root.firstWidget) root.firstWidget = &widget;
    if (root.lastWidget) root.lastWidget->next = &widget;
    root.lastWidget = &widget;
}

void guiCaptureBackground(Widget& widget) {
    widget.background = createImage(widget.width, widget.height);
    if (!widget.background) return;
    Image& background = *widget.background;
    // A widget near the end of the int range has its far corner beyond it;
    // that part is off the screen anyway.
    const auto farCorner = [](int start, int size) {
        return static_cast<int>(
            std::min<std::int64_t>(std::int64_t{start} + size - 1, std::numeric_limits<int>::max()));
    };
    captureImage(widget.x, widget.y, farCorner(widget.x, widget.width), farCorner(widget.y, widget.height), background);
    if (!widget.mask) return;
    for (int row = 0; row < widget.height; ++row)
        for (int column = 0; column < widget.width; ++column)
            if (widget.mask->pixel(column, row) == TransparentColour)
                background.setPixel(column, row, TransparentColour);
}

std::unique_ptr<WidgetGroup> guiCreateGroup() {
    auto group = std::unique_ptr<WidgetGroup>(new (std::nothrow) WidgetGroup());
    if (!group) return nullptr;
    group->childRoot.reset(guiCreateRoot());
    if (!group->childRoot) return nullptr;
    group->childRoot->childRoot = 1;
    return group;
}

Widget* guiNewWidget(GuiRoot& root, int x, int y, int width, int height) {
    Widget* widget = new (std::nothrow) Widget();
    if (!widget) return nullptr;
    widget->root = &root;
    widget->x = x;
    widget->y = y;
    // A negative side (a careless sum, a cell of a careless grid) is none.
    widget->width = std::max(width, 0);
    widget->height = std::max(height, 0);
    return widget;
}

void widgetSetKind(Widget& widget, const WidgetKind& kind) {
    widget.onDraw = kind.onDraw;
    widget.onPress = kind.onPress;
    widget.onDrag = kind.onDrag;
    widget.onRelease = kind.onRelease;
    widget.onFocusTick = kind.onFocusTick;
    widget.onWheel = kind.onWheel;
    widget.onKey = kind.onKey;
    widget.onFocusGained = kind.onFocusGained;
    widget.onDescribe = kind.onDescribe;
    widget.onAction = kind.onAction;
    widget.onShortcut = kind.onShortcut;
}

Widget* guiFinishWidget(Widget& widget) {
    guiCaptureBackground(widget);
    guiAddWidget(*widget.root, widget);
    return &widget;
}

namespace {

// Shows, disables or hides the widget, then its group's children in slot
// order, so a composite is drawn first and its children on top.
void setStateAndDraw(Widget& widget, int state) {
    widget.state = state;
    widgetRedraw(widget);
    if (!widget.group) return;
    for (Widget* child : widget.group->children)
        if (child) setStateAndDraw(*child, state);
}

}  // namespace

void widgetShow(Widget& widget) { setStateAndDraw(widget, WidgetActive); }
void widgetDisable(Widget& widget) { setStateAndDraw(widget, WidgetDisabled); }
void widgetHide(Widget& widget) { setStateAndDraw(widget, WidgetHidden); }

void widgetSetPressed(Widget& widget, int pressed) {
    widget.pressed = pressed;
    widgetRedraw(widget);
}

int widgetPressed(const Widget& widget) { return widget.pressed; }

int widgetReleaseFlipsPressed(Widget* widget, Widget* underPointer) {
    if (!widget || underPointer != widget) return 0;
    widgetSetPressed(*widget, widget->pressed == 1 ? 0 : 1);
    widgetReportChange(*widget);
    return ReportClick;
}

int widgetKeyFlipsPressed(Widget* widget, int keyCode, int keyExtended) {
    if (!widget || !isSpaceKey(keyCode, keyExtended)) return 0;
    widgetSetPressed(*widget, widget->pressed == 1 ? 0 : 1);
    widgetReportChange(*widget);
    return ReportClick;
}

void widgetRedraw(Widget& widget) {
    if (widget.onDraw) widget.onDraw(&widget);
}

bool widgetBeginDraw(const Widget& widget) {
    if (widget.state == WidgetHidden) {
        lockScreen();
        if (widget.background) blitImage(widget.x, widget.y, *widget.background);
        unlockScreen();
        return false;
    }
    if (widget.state != WidgetActive && widget.state != WidgetDisabled) return false;
    // An empty rectangle has nothing to draw; a kind's frame would reach outside it.
    if (widget.width == 0 || widget.height == 0) return false;
    lockScreen();
    return true;
}

void widgetEndDraw() { unlockScreen(); }

void widgetDrawFocusMark(const Widget& widget, int x, int y, int w, int h) {
    if (widgetShowsFocusMark(widget)) drawFocusMark(x, y, w, h, SchemeFocus);
}

}  // namespace rgui
