#pragma once

// What a screen reader learns about the screen: a plain description of the
// controls on it, the texts a program announces, and the actions a reader
// asks for. The toolkit builds the description from its widgets and hands it
// here whenever it changed; a backend translates it for the platform's
// readers (AT-SPI on the desktop, ARIA in a browser page) and answers them
// from its own copy, so a reader's question never wakes the program. Only
// the actions come back: a reader's click or value arrives as input that the
// toolkit's next frame reads (pollAccessAction).
//
// Every text here is UTF-8, as readers speak it.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include <rgui/display/display.hpp>

namespace rgui {

// What a node is. Each maps onto a role of the platforms' readers.
enum class AccessRole : std::uint8_t {
    PushButton,
    ToggleButton,
    CheckBox,
    TextField,
    Slider,
    ScrollBar,
    List,      // its children are its rows
    ListItem,  // a row of a list
    MenuBar,   // its children are the menus
    Menu,      // a title of the menu bar; its children are its items
    MenuItem,
    CheckMenuItem,
    Separator,
    Label,  // a text that names or describes another node (AccessNode::labelFor, descriptionFor)
    AlertDialog,  // a message box: named by its title, described by its message, holding its buttons
    ComboBox,     // a drop-down: its text the chosen entry, its child the list of entries
    SpinButton,   // a number stepped up and down, with its value and bounds
};

// The role's name in plain English words ("push button", "check box"), as
// test messages and logs show it.
const char* accessRoleName(AccessRole role);

// The role's ARIA role ("button", "menuitem"), as a web page states it; ""
// for a label, which is plain text there.
const char* accessAriaRole(AccessRole role);

// State bits of AccessNode::states.
namespace access {
inline constexpr std::uint32_t Enabled = 1u << 0;    // takes input (not greyed)
inline constexpr std::uint32_t Showing = 1u << 1;    // on the screen now (a list's row scrolled out is not)
// Can take the keyboard focus now: an enabled widget of a kind that takes
// keys (Tab stops at it, widgetFocusable), a menu item the keys can light.
inline constexpr std::uint32_t Focusable = 1u << 2;
inline constexpr std::uint32_t Focused = 1u << 3;    // has the keyboard focus
inline constexpr std::uint32_t Pressed = 1u << 4;    // a button held down, a toggle button that is on
inline constexpr std::uint32_t Checkable = 1u << 5;  // has a checked state (check box, toggle, check item)
inline constexpr std::uint32_t Checked = 1u << 6;
inline constexpr std::uint32_t Selectable = 1u << 7;  // a row that can be chosen
inline constexpr std::uint32_t Selected = 1u << 8;    // the chosen row
inline constexpr std::uint32_t Editable = 1u << 9;    // a text that typing changes
inline constexpr std::uint32_t Vertical = 1u << 10;   // a slider or scroll bar standing upright
inline constexpr std::uint32_t Expanded = 1u << 11;   // a menu whose drop-down is open, a combo box's open list
inline constexpr std::uint32_t Highlighted = 1u << 12;  // the menu or item under the pointer
}  // namespace access

// Names a node across descriptions as long as its widget lives; never 0.
using AccessId = std::uint64_t;

struct AccessNode {
    AccessId id = 0;
    AccessRole role = AccessRole::PushButton;
    std::string name;
    std::uint32_t states = 0;
    // A slider's, scroll bar's or spin button's value and range.
    bool hasValue = false;
    double value = 0;
    double minimum = 0;
    double maximum = 0;
    // A text field's text and the cursor before character `cursor` (0-based,
    // counted in characters, not bytes).
    bool hasText = false;
    std::string text;
    int cursor = 0;
    // Where it is on the screen, in framebuffer pixels.
    PixelRect rect;
    // A label: the node it names, and the node whose description it is (0
    // for none).
    AccessId labelFor = 0;
    AccessId descriptionFor = 0;
    std::vector<AccessNode> children;

    bool has(std::uint32_t stateBits) const { return (states & stateBits) == stateBits; }
    bool operator==(const AccessNode&) const = default;
};

// The description of one screen: the nodes in the order the program made
// them, and the one with the keyboard focus (a widget, or the item the keys
// lit in an open menu).
struct AccessTree {
    std::vector<AccessNode> nodes;
    AccessId focus = 0;
    bool operator==(const AccessTree&) const = default;

    // The node with this id anywhere in the tree, or nullptr.
    const AccessNode* find(AccessId id) const;
    // The first node, depth first, of the role whose name is `name`, or nullptr.
    const AccessNode* find(AccessRole role, std::string_view name) const;
};

// What a reader asks a node to do.
enum class AccessActionKind : std::uint8_t {
    Press,     // click a button, flip a check box, choose a row or a menu item
    SetValue,  // a slider's or scroll bar's new value (AccessAction::value)
    Focus,     // give the node the keyboard focus
};

struct AccessAction {
    AccessId target = 0;
    AccessActionKind kind = AccessActionKind::Press;
    double value = 0;
    bool operator==(const AccessAction&) const = default;
};

// --- The service's part ------------------------------------------------------

// The toolkit hands the description of the screen here when it changed; the
// backend learns it at once (DisplayBackend::accessTreeChanged). Without an
// open screen it is only kept.
void publishAccessTree(AccessTree tree);
// The description published last (empty before the first).
const AccessTree& accessTree();
// How many descriptions were published since the program began.
long long accessTreePublications();

// Has a reader speak the text (UTF-8), without moving the focus: the line a
// program draws itself to tell what happened ("42 ist zu klein!"). Empty
// texts are dropped; bytes that are not UTF-8 become U+FFFD (validUtf8). The backend receives it at once
// (DisplayBackend::accessAnnounce).
void announce(std::u8string_view text);
// The old form, which took UTF-8 in a std::string_view against the rule
// that std::string_view is code page 437; it still takes UTF-8.
[[deprecated("pass the text as UTF-8 in a std::u8string_view (u8\"...\")")]]
void announce(std::string_view utf8);

// A reader's action, queued for the program's next frame; safe to call from
// any thread (a backend's reader thread), and it ends a wait for input. The
// queue holds what a program reads in a few frames (64 actions): past that
// an action is refused, and false tells the reader it was not done.
bool postAccessAction(const AccessAction& action);
// The oldest queued action, removed from the queue; false when none waits.
bool pollAccessAction(AccessAction& action);

}  // namespace rgui
