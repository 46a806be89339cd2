#include <rgui/gui/accessibility.hpp>

#include <rgui/display/text_encoding.hpp>

namespace rgui {
namespace {

constexpr int PartBits = 24;

// Numbers widgets and roots across the program's life, so an id never
// names two things.
AccessId nextSerial = 0;

AccessId idOf(AccessId& slot) {
    if (slot == 0) slot = ++nextSerial << PartBits;
    return slot;
}

bool sameOwner(AccessId a, AccessId b) { return (a >> PartBits) == (b >> PartBits); }

// A widget without a name of its own is called what its label says, as a
// reader would call it.
void nameLabelledNodes(AccessTree& tree) {
    for (const AccessNode& label : tree.nodes) {
        if (label.role != AccessRole::Label || label.labelFor == 0) continue;
        for (AccessNode& node : tree.nodes)
            if (node.id == label.labelFor && node.name.empty()) node.name = label.name;
    }
}

void sendFocusLost(Widget& widget) {
    if (widget.onRelease) widget.onRelease(nullptr, &widget);
}

}  // namespace

void widgetSetAccessibleName(Widget& widget, std::string_view utf8Name) { widget.accessName = validUtf8(utf8Name); }

const std::string& widgetAccessibleName(const Widget& widget) { return widget.accessName; }

AccessId accessPartId(AccessId id, int part) {
    if (part < 0 || part > AccessMaxPart) part = 0;
    return (id & ~AccessId{AccessMaxPart}) | static_cast<AccessId>(part);
}

int accessPartOf(AccessId id) { return static_cast<int>(id & AccessMaxPart); }

std::string accessText(std::string_view codePage437) { return codePage437ToUtf8(codePage437); }

AccessTree guiDescribe(GuiRoot& root) {
    AccessTree tree;
    for (Widget* widget = root.firstWidget; widget; widget = widget->next) {
        if (!widget->onDescribe) continue;
        if (widget->state != WidgetActive && widget->state != WidgetDisabled) continue;
        AccessNode node;
        node.id = idOf(widget->accessId);
        node.rect = {widget->x, widget->y, widget->width, widget->height};
        node.states = access::Showing;
        if (widget->state == WidgetActive) node.states |= access::Enabled;
        if (root.focusWidget == widget) {
            node.states |= access::Focused | access::Focusable;
            tree.focus = node.id;
        }
        widget->onDescribe(widget, node);
        if (!widget->accessName.empty()) node.name = widget->accessName;
        if (widget->labelledWidget) node.labelFor = idOf(widget->labelledWidget->accessId);
        tree.nodes.push_back(std::move(node));
    }
    nameLabelledNodes(tree);
    if (root.menuBarShown != 0 && root.menuDescribe) {
        AccessNode bar;
        bar.id = idOf(root.accessId);
        bar.role = AccessRole::MenuBar;
        bar.states = access::Enabled | access::Showing;
        root.menuDescribe(&root, bar.id, bar);
        tree.nodes.push_back(std::move(bar));
    }
    return tree;
}

void guiPublishDescription(GuiRoot& root) {
    AccessTree tree = guiDescribe(root);
    if (tree != accessTree() || accessTreePublications() == 0) publishAccessTree(std::move(tree));
}

bool guiApplyAccessAction(GuiRoot& root, const AccessAction& action) {
    if (action.target == 0) return false;
    const int part = accessPartOf(action.target);
    if (root.accessId != 0 && sameOwner(action.target, root.accessId)) {
        if (root.menuBarShown == 0 || !root.menuAction) return false;
        root.menuAction(&root, action, part);
        return true;
    }
    Widget* widget = root.firstWidget;
    while (widget && !(widget->accessId != 0 && sameOwner(action.target, widget->accessId))) widget = widget->next;
    if (!widget || widget->state != WidgetActive || !widget->onAction) return false;
    const int result = widget->onAction(widget, action, part);
    if (result == TakeFocus) {
        if (root.focusWidget && root.focusWidget != widget) sendFocusLost(*root.focusWidget);
        root.focusWidget = widget;
        return true;
    }
    // Acting on a widget is pressing it: the focus leaves the widget that
    // had it, as a press of the mouse elsewhere takes it.
    if (root.focusWidget && root.focusWidget != widget) {
        sendFocusLost(*root.focusWidget);
        root.focusWidget = nullptr;
    }
    if (result != 0) root.clickedWidget = widget;
    return true;
}

}  // namespace rgui
