/*
 * Keeps the latest description of the screen and a bounded queue of readers' actions, both in one
 * process-wide state. Descriptions flow outwards: publishing stores the tree, counts it and shows
 * the stored copy to the open backend, if there is one. Actions flow inwards: a reader's thread
 * posts one and wakes the display, and the program later polls them oldest first. Only the queue
 * is guarded by the mutex; the tree and its counter are not, so publishing and reading them must
 * stay on one thread.
 */
#include <rgui/display/accessibility.hpp>

#include <rgui/display/text_encoding.hpp>

#include <mutex>
#include <utility>

namespace rgui {

namespace detail {
// The open screen's backend, or nullptr (display.cpp).
[[gnu::visibility("hidden")]] DisplayBackend* openBackend();
// Called by pollAccessAction for each action it takes, while actionsMutex is held; it must
// therefore not call back into the queue's functions, which lock that same non-recursive mutex.
[[gnu::visibility("hidden")]] void readerInputRead();
// Whether the queue of readers' actions is full, so that the next is
// refused: for a backend that must answer a reader before it can post.
[[gnu::visibility("hidden")]] bool accessActionsFull();
}  // namespace detail

namespace {

struct AccessState {
    AccessTree tree;
    long long publications = 0;
    // Filled by readers' threads, emptied by the program's frames.
    std::mutex actionsMutex;
    std::deque<AccessAction> actions;
};

// Built on the first call; the language makes that initialisation thread-safe, so a reader's
// thread may be the first to get here.
AccessState& state() {
    static AccessState instance;
    return instance;
}

// A queue no reader can make grow without bound while the program is busy;
// the program reads one action a frame.
constexpr std::size_t MaxQueuedActions = 64;

// Depth first: a node is tested before its children, and its whole subtree before its next
// sibling. The pointer leads into the given vector, so one found in the published tree dangles
// once the next tree is published.
const AccessNode* findIn(const std::vector<AccessNode>& nodes, AccessId id) {
    for (const AccessNode& node : nodes) {
        if (node.id == id) return &node;
        if (const AccessNode* found = findIn(node.children, id)) return found;
    }
    return nullptr;
}

const AccessNode* findIn(const std::vector<AccessNode>& nodes, AccessRole role, std::string_view name) {
    for (const AccessNode& node : nodes) {
        if (node.role == role && node.name == name) return &node;
        if (const AccessNode* found = findIn(node.children, role, name)) return found;
    }
    return nullptr;
}

}  // namespace

const char* accessRoleName(AccessRole role) {
    switch (role) {
        case AccessRole::PushButton: return "push button";
        case AccessRole::ToggleButton: return "toggle button";
        case AccessRole::CheckBox: return "check box";
        case AccessRole::TextField: return "text field";
        case AccessRole::Slider: return "slider";
        case AccessRole::ScrollBar: return "scroll bar";
        case AccessRole::List: return "list";
        case AccessRole::ListItem: return "list item";
        case AccessRole::MenuBar: return "menu bar";
        case AccessRole::Menu: return "menu";
        case AccessRole::MenuItem: return "menu item";
        case AccessRole::CheckMenuItem: return "check menu item";
        case AccessRole::Separator: return "separator";
        case AccessRole::Label: return "label";
        case AccessRole::AlertDialog: return "alert dialog";
        case AccessRole::ComboBox: return "combo box";
        case AccessRole::SpinButton: return "spin button";
    }
    // Reached only by a value that is none of the enumerators.
    return "unknown";
}

const char* accessAriaRole(AccessRole role) {
    switch (role) {
        case AccessRole::PushButton: return "button";
        case AccessRole::ToggleButton: return "button";
        case AccessRole::CheckBox: return "checkbox";
        case AccessRole::TextField: return "textbox";
        case AccessRole::Slider: return "slider";
        case AccessRole::ScrollBar: return "scrollbar";
        case AccessRole::List: return "listbox";
        case AccessRole::ListItem: return "option";
        case AccessRole::MenuBar: return "menubar";
        // A Menu node is a title within the menu bar, so it shares its ARIA role with the items
        // below it; accessRoleName still tells the two apart.
        case AccessRole::Menu: return "menuitem";
        case AccessRole::MenuItem: return "menuitem";
        case AccessRole::CheckMenuItem: return "menuitemcheckbox";
        case AccessRole::Separator: return "separator";
        case AccessRole::Label: return "";
        case AccessRole::AlertDialog: return "alertdialog";
        case AccessRole::ComboBox: return "combobox";
        case AccessRole::SpinButton: return "spinbutton";
    }
    return "";
}

const AccessNode* AccessTree::find(AccessId id) const { return findIn(nodes, id); }

const AccessNode* AccessTree::find(AccessRole role, std::string_view name) const {
    return findIn(nodes, role, name);
}

void publishAccessTree(AccessTree tree) {
    AccessState& s = state();
    s.tree = std::move(tree);
    ++s.publications;
    // The parameter has been moved from by now, so the backend gets the stored tree.
    if (DisplayBackend* backend = detail::openBackend()) backend->accessTreeChanged(s.tree);
}

const AccessTree& accessTree() { return state().tree; }

long long accessTreePublications() { return state().publications; }

void announce(std::u8string_view text) {
    if (text.empty()) return;
    // Without an open backend the text is lost; unlike the tree, it is not kept for later.
    if (DisplayBackend* backend = detail::openBackend()) backend->accessAnnounce(validUtf8(asChars(text)));
}

void announce(std::string_view utf8) {
    announce(std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

bool postAccessAction(const AccessAction& action) {
    AccessState& s = state();
    {
        const std::lock_guard lock(s.actionsMutex);
        // Checked under the same lock as the push: with 63 queued and two threads posting, one
        // makes it 64 and the other gets false.
        if (s.actions.size() >= MaxQueuedActions) return false;
        s.actions.push_back(action);
    }
    // After the push, so the woken program finds the action, and outside the lock, so it need not
    // wait for the mutex.
    wakeDisplay();
    return true;
}

// The answer holds only for the moment of the call, since other threads may post or poll right
// after; the result of postAccessAction still decides.
bool detail::accessActionsFull() {
    AccessState& s = state();
    const std::lock_guard lock(s.actionsMutex);
    return s.actions.size() >= MaxQueuedActions;
}

// When the queue is empty, `action` keeps its former value.
bool pollAccessAction(AccessAction& action) {
    AccessState& s = state();
    const std::lock_guard lock(s.actionsMutex);
    if (s.actions.empty()) return false;
    action = s.actions.front();
    s.actions.pop_front();
    detail::readerInputRead();
    return true;
}

}  // namespace rgui
