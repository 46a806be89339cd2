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
    // A combo box's list of entries goes by the box's name.
    for (AccessNode& node : tree.nodes)
        if (node.role == AccessRole::ComboBox)
            for (AccessNode& child : node.children)
                if (child.role == AccessRole::List && child.name.empty()) child.name = node.name;
}

// The node with the keyboard focus among `nodes` and their children, or nullptr.
AccessNode* focusedIn(std::vector<AccessNode>& nodes) {
    for (AccessNode& node : nodes) {
        if (node.has(access::Focused)) return &node;
        if (AccessNode* found = focusedIn(node.children)) return found;
    }
    return nullptr;
}

// A dialog's parts are the last of its root's, far above the menu bar's.
constexpr int DialogPart = AccessMaxPart;
constexpr int DialogTitlePart = AccessMaxPart - 1;
constexpr int DialogMessagePart = AccessMaxPart - 2;

// The dialog holding `nodes`, the widgets of its root: its title a label
// that names it, its message a label that describes it, then the widgets.
AccessNode describeDialog(const DialogDescription& dialog, AccessId rootId, std::vector<AccessNode> nodes) {
    AccessNode box;
    box.id = accessPartId(rootId, DialogPart);
    box.role = AccessRole::AlertDialog;
    box.name = dialog.title;
    box.states = access::Enabled | access::Showing;
    box.rect = dialog.area;
    const auto text = [&](int part, const std::string& utf8, const PixelRect& rect) {
        AccessNode label;
        label.id = accessPartId(rootId, part);
        label.role = AccessRole::Label;
        label.name = utf8;
        label.states = access::Enabled | access::Showing;
        label.rect = rect;
        return label;
    };
    box.children.push_back(text(DialogTitlePart, dialog.title, dialog.titleArea));
    box.children.back().labelFor = box.id;
    box.children.push_back(text(DialogMessagePart, dialog.message, dialog.messageArea));
    box.children.back().descriptionFor = box.id;
    for (AccessNode& node : nodes) box.children.push_back(std::move(node));
    return box;
}

void sendFocusLost(Widget& widget) {
    if (widget.onRelease) widget.onRelease(nullptr, &widget);
}

}  // namespace

void widgetSetAccessibleName(Widget& widget, std::u8string_view name) { widget.accessName = validUtf8(asChars(name)); }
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
        if (widgetFocusable(*widget)) node.states |= access::Focusable;
        if (root.focusWidget == widget) {
            node.states |= access::Focused;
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
        // An item the keys lit in an open menu has the focus while the menu
        // is open; the widget gets it back when the menu closes.
        if (const AccessNode* lit = focusedIn(bar.children)) {
            if (AccessNode* widget = focusedIn(tree.nodes)) widget->states &= ~access::Focused;
            tree.focus = lit->id;
        }
        tree.nodes.push_back(std::move(bar));
    }
    if (root.accessDialog) {
        std::vector<AccessNode> nodes = std::move(tree.nodes);
        tree.nodes.clear();
        tree.nodes.push_back(describeDialog(*root.accessDialog, idOf(root.accessId), std::move(nodes)));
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
