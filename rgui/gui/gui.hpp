#pragma once

// The toolkit core: the root and widget records, their lifecycle, the frame
// update that polls input and dispatches it to widgets, and the widget states.
//
// A widget kind is a constructor plus the functions it puts into a Widget's
// slots, kept together in one WidgetKind; the kinds live in
// rgui/gui/widgets/. The toolkit never calls the application: after each
// guiUpdate() the application reads the root's clickedWidget, changedWidget
// and key and compares them with its own widgets and keys.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <rgui/display/accessibility.hpp>
#include <rgui/display/display.hpp>

namespace rgui {

struct GuiRoot;
struct Widget;
struct TooltipState;
struct WidgetGroup;
struct Menu;
struct MenuItem;

// States of a mouse button across frames: a click is one ButtonPressed frame,
// any number of ButtonHeld frames, one ButtonReleased frame, then ButtonUp.
inline constexpr int ButtonUp = 0;
inline constexpr int ButtonHeld = 1;
inline constexpr int ButtonReleased = 2;
inline constexpr int ButtonPressed = 3;

inline constexpr int WidgetHidden = 0;
inline constexpr int WidgetActive = 1;
inline constexpr int WidgetDisabled = 2;

// Callback results. Any nonzero result reports the widget as clicked, except
// where these say otherwise.
inline constexpr int ReportClick = -1;
// From onPress: take the keyboard focus instead of reporting a click.
// From onFocusTick: report a click and keep the focus (ReportClick gives it up).
inline constexpr int TakeFocus = -2;
inline constexpr int KeepFocus = -2;

// A caller's list of texts as the list widgets show it: element 0 is never
// shown, elements 1 ... size() - 1 are the entries. A StringList holds
// code-page-437 bytes, a Utf8StringList UTF-8 (every character kept), as
// std::string_view and std::u8string_view do everywhere else.
using StringList = std::vector<std::string>;
using Utf8StringList = std::vector<std::u8string>;

using DrawSlot = void (*)(Widget* widget);
// `other` is the widget under the pointer (or none). onRelease with a null
// `widget` is the focus-lost notice for `other`, the widget losing focus.
using EventSlot = int (*)(Widget* widget, Widget* other);
using FocusTickSlot = int (*)(Widget* widget);
// The wheel turned over the widget: steps as in MouseState (wheelY > 0
// down, wheelX > 0 right). Its result is not read: a wheel never reports
// a click.
using WheelSlot = void (*)(Widget* widget, int stepsX, int stepsY);
// A key for the widget that holds the keyboard focus: keyCode and
// keyExtended as the root holds them. A nonzero result reports the widget as
// clicked in this frame, as the same action by mouse would.
using KeySlot = int (*)(Widget* widget, int keyCode, int keyExtended);
// The keyboard has moved the focus to the widget.
using FocusGainedSlot = void (*)(Widget* widget);
// Describes the widget for screen readers (rgui/gui/accessibility.hpp): the
// core has filled in the node's id, rectangle and the states it knows
// (enabled, showing, focused); the kind adds its role, name, own states,
// value and children.
using DescribeSlot = void (*)(const Widget* widget, AccessNode& node);
// Carries out a reader's action on the widget, or on its part `part` (a
// list's row; 0 is the widget itself). The result is read as onPress's:
// nonzero reports the widget as clicked, TakeFocus gives it the focus.
using ActionSlot = int (*)(Widget* widget, const AccessAction& action, int part);

// What a kind keeps of a widget beyond the Widget record's fields (the text
// kinds' editing model, the tabs' pages, the radio group's options): the
// kind derives its own record from this one and the widget owns it, freeing
// it with itself.
struct WidgetKindState {
    virtual ~WidgetKindState() = default;
};

struct Widget {
    GuiRoot* root = nullptr;
    Widget* next = nullptr;
    int pressed = 0;
    int state = WidgetHidden;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // The kind's texts, in UTF-8 (every character kept); the kinds' byte
    // getters give them in code page 437.
    std::string caption;
    int value = 0;
    std::string caption2;
    // General-purpose fields; each kind names its own use of them.
    int aux1 = 0, aux2 = 0, aux3 = 0, aux4 = 0, aux5 = 0, aux6 = 0, aux7 = 0, aux8 = 0;
    // A caller-owned list the widget reads but never owns or frees (the list
    // bodies' entries); nullptr in every other kind.
    const StringList* strings = nullptr;
    // The same for a list in UTF-8; a list body reads one of the two.
    const Utf8StringList* utf8Strings = nullptr;
    // The widget a label names (labelSetFor); nullptr in every other kind.
    Widget* labelledWidget = nullptr;
    std::unique_ptr<Image> image1, image2, image3, image4;
    // Optional shape: pixels of TransparentColour are not part of the widget.
    std::unique_ptr<Image> mask;
    // The screen under the widget when it was created.
    std::unique_ptr<Image> background;
    std::unique_ptr<WidgetGroup> group;
    // The kind's own record, or nullptr (WidgetKindState).
    std::unique_ptr<WidgetKindState> kindState;
    DrawSlot onDraw = nullptr;
    EventSlot onPress = nullptr;
    EventSlot onDrag = nullptr;
    EventSlot onRelease = nullptr;
    FocusTickSlot onFocusTick = nullptr;
    // Optional, for kinds that scroll: called by the frame update when the
    // wheel turns over the widget.
    WheelSlot onWheel = nullptr;
    // Optional, for kinds that the keyboard operates: the focus widget's
    // keys (other than Tab and Shift+Tab, which move the focus).
    KeySlot onKey = nullptr;
    // Optional: called when Tab or the program gives the widget the focus,
    // for kinds that show the focus in their own way (the text field).
    FocusGainedSlot onFocusGained = nullptr;
    // For screen readers: how the kind describes itself and acts on a
    // reader's request; a widget without onDescribe is not described.
    DescribeSlot onDescribe = nullptr;
    ActionSlot onAction = nullptr;
    // Optional, for kinds that answer keys wherever the focus is in the root
    // (the tabs' Ctrl+Tab): offered every key before the focus widget gets
    // it, while the widget is active; a nonzero result takes the key.
    KeySlot onShortcut = nullptr;
    // The name the program gave it for readers (UTF-8); empty: the kind's own.
    std::string accessName;
    // Its number in the descriptions, given when first described.
    AccessId accessId = 0;
    // The short text the program attached to it (UTF-8; empty: none), which
    // rgui/gui/widgets/tooltip.hpp shows on rest and focus; readers get it
    // as the widget's description.
    std::string tooltip;
    // For readers: the widget whose part `accessHolderPart` holds this one's
    // node (a tab panel holds its page's widgets); nullptr: the root does.
    Widget* accessHolder = nullptr;
    int accessHolderPart = 0;
};

// What a kind is: the functions it puts in a widget's slots, one field per
// slot of the Widget record, with the same names. Each kind keeps one of
// these for itself and its constructor applies it with widgetSetKind(), so
// a kind's wiring reads as one table. A slot left empty is skipped by the
// core, as the Widget record's slots are.
struct WidgetKind {
    DrawSlot onDraw = nullptr;
    EventSlot onPress = nullptr;
    EventSlot onDrag = nullptr;
    EventSlot onRelease = nullptr;
    FocusTickSlot onFocusTick = nullptr;
    WheelSlot onWheel = nullptr;
    KeySlot onKey = nullptr;
    FocusGainedSlot onFocusGained = nullptr;
    DescribeSlot onDescribe = nullptr;
    ActionSlot onAction = nullptr;
    KeySlot onShortcut = nullptr;
};

// What readers learn of a dialog besides its widgets (the message box's
// title and message): texts in UTF-8, places in framebuffer pixels.
struct DialogDescription {
    std::string title;
    std::string message;
    PixelRect area;  // the whole box
    PixelRect titleArea;
    PixelRect messageArea;
};

struct GuiRoot {
    // Every root is known to the toolkit while it lives, so that a change of
    // scheme reaches everything each root keeps of the screen.
    GuiRoot();
    GuiRoot(const GuiRoot&) = delete;
    GuiRoot& operator=(const GuiRoot&) = delete;
    // Frees every widget of the list, each with everything it owns, then
    // every menu with its items and the bar's saved strip.
    ~GuiRoot();

    // The key read in this frame: empty, one byte (a code-page-437 character
    // or, with keyExtended nonzero, a scan code), or the UTF-8 bytes of a
    // character code page 437 lacks (keyExtended UnicodeKey).
    std::string key;
    // -1 without a key; the code-page-437 code, the scan code, or the code
    // point (UnicodeKey).
    int keyCode = 0;
    // 0 for a typed code-page-437 character, 255 (the prefix byte) for an
    // extended key, UnicodeKey for any other character, ModifiedKey for a
    // plain key pressed with Ctrl or Alt.
    int keyExtended = 0;
    // KeyShift, KeyCtrl and KeyAlt (rgui/display/display.hpp) held with the
    // key of this frame, 0 for none: Shift+Left has keyExtended 255 and
    // keyCode scan::Left, Ctrl+A keyExtended ModifiedKey and keyCode 'a'. A
    // kind that knows no modifiers takes Shift+Left as Left. `key` keeps such
    // a key whole (scan::Modified's form), so that no program takes Ctrl+A
    // for a typed "a".
    int keyModifiers = 0;
    int mouseX = 0;
    int mouseY = 0;
    int buttonLeft = ButtonUp;
    int buttonMiddle = ButtonUp;
    int buttonRight = ButtonUp;
    // The wheel steps of this frame (MouseState::wheelX, wheelY).
    int wheelX = 0;
    int wheelY = 0;
    Widget* clickedWidget = nullptr;
    // The widget whose value, text or choice the user changed in this frame,
    // by mouse, keyboard or a reader's action, or nullptr: every kind
    // reports each such change here (widgetReportChange), so a program
    // never compares a widget's value from frame to frame. The program's
    // own setters (textFieldSetText, listBoxSelect, ...) report nothing.
    // A change can come with a click in the same frame (a check box
    // flipped): clickedWidget tells the action, changedWidget the value.
    Widget* changedWidget = nullptr;
    MenuItem* chosenItem = nullptr;
    int chosenMenuNumber = 0;
    int chosenItemNumber = 0;
    int quitRequested = 0;
    // The closeAllowed of the update in progress, so that a composite's
    // nested update can pass a close request on (guiUpdateChildren).
    int closeAllowed = 0;
    Widget* firstWidget = nullptr;  // owned list, linked through Widget::next
    Widget* lastWidget = nullptr;
    int prevMouseX = 0;
    int prevMouseY = 0;
    int prevButtonLeft = ButtonUp;
    int prevButtonMiddle = ButtonUp;
    int prevButtonRight = ButtonUp;
    Widget* pressWidget = nullptr;
    Widget* heldWidget = nullptr;
    Widget* releaseWidget = nullptr;
    Widget* focusWidget = nullptr;
    // Nonzero once the keyboard has moved the focus (Tab, Shift+Tab, F10):
    // from then on the focus widget draws the focus mark. A program used
    // only with the mouse never sets it, and its pictures stay as they are.
    int focusShown = 0;
    // Nonzero when the menu bar has used this frame's key, so that no widget
    // acts on it too; the key itself stays in the root.
    int keyTaken = 0;
    // Nonzero for a composite's child root: the keyboard moves the focus
    // only among the widgets of the outermost root.
    int childRoot = 0;
    // Optional: called whenever focusWidget changes, with the widget that
    // now holds the focus (or none), for tools that follow the focus.
    void (*focusChanged)(GuiRoot* root, Widget* focus) = nullptr;
    // The menu bar's part of the root (rgui/gui/widgets/menu_bar.hpp keeps
    // it). guiUpdate() reads only menuBarShown and openMenu: it runs the
    // menuDispatch hook while the bar is shown and pauses the widget dispatch
    // while a drop-down is open.
    int menuBarShown = 0;
    Menu* firstMenu = nullptr;  // owned list, linked through Menu::next
    Menu* lastMenu = nullptr;
    Menu* openMenu = nullptr;  // the menu whose drop-down is open
    // 1 while a press that began on a title with no drop-down open is tracked.
    int menuMode = 0;
    // The title under the pointer in the latest frame of each button state.
    Menu* pressTitle = nullptr;
    Menu* heldTitle = nullptr;
    Menu* releaseTitle = nullptr;
    Menu* idleTitle = nullptr;
    Menu* highlightedTitle = nullptr;
    MenuItem* pressItem = nullptr;
    MenuItem* releaseItem = nullptr;
    MenuItem* highlightedItem = nullptr;
    // 1 while the keyboard works the menus (F10 opened one): the pointer
    // keeps still without taking the highlight away from the keys.
    int menuKeyboard = 0;
    std::unique_ptr<Image> barBackground;  // the screen strip under the shown bar
    // Installed by the menu bar, so the core needs to know nothing of it.
    void (*menuDispatch)(GuiRoot* root) = nullptr;
    // The menu bar's description for readers, and its answer to a reader's
    // action on a menu or item (`part` as the bar's ids number them).
    void (*menuDescribe)(const GuiRoot* root, AccessId barId, AccessNode& bar) = nullptr;
    void (*menuAction)(GuiRoot* root, const AccessAction& action, int part) = nullptr;
    // Draws the whole bar again, with the open drop-down, when the scheme
    // changes; installed by the menu bar.
    void (*menuRedraw)(GuiRoot* root) = nullptr;
    // Optional, for a dialog: draws what the root shows besides its widgets
    // (the page under the box, the box and its texts), when the scheme
    // changes; the widgets are drawn on top of it.
    std::function<void()> drawUnderWidgets;
    // Optional: pictures of the screen the root keeps besides its widgets'
    // backgrounds and its menus' (the page under a dialog), which a change
    // of scheme recolours as it does those. The root does not own them.
    std::vector<Image*> savedScreens;
    // The count of scheme changes and glyph arrivals its widgets were last
    // drawn after; a top-level update draws them again when the count has
    // moved on.
    unsigned schemeDrawn = 0;
    // The number of the root's own nodes (its menu bar, its dialog), given when first described.
    AccessId accessId = 0;
    // Set for the root of a dialog (the message box keeps its buttons in
    // one): readers get the root's widgets inside one alert dialog node,
    // named by the title and described by the message.
    std::optional<DialogDescription> accessDialog;
    // A widget that takes every press, drag, release and wheel turn of the
    // root wherever the pointer is, or nullptr: a kind that opens something
    // over the other widgets (the drop-down's list) sets it while that is
    // open, so a click on it reaches the kind and a click elsewhere closes
    // it. guiRedraw() draws it last, on top of the others.
    Widget* pointerGrab = nullptr;
    // The tooltips' part of the root, installed by rgui/gui/widgets/tooltip.hpp
    // once a widget has a tooltip, so the core needs to know nothing of them.
    // The frame update calls the hook in every frame: with beforeWidgets
    // nonzero before the widgets see the input (a tooltip that the input may
    // draw over goes), and with zero once they and readers have acted.
    void (*tooltipDispatch)(GuiRoot* root, int beforeWidgets) = nullptr;
    std::unique_ptr<TooltipState, void (*)(TooltipState*)> tooltipState{nullptr, nullptr};
};

// A composite widget's children stand in their own root, so the outer
// root's hit test and dispatch never see them.
struct WidgetGroup {
    std::unique_ptr<GuiRoot> childRoot;
    std::array<Widget*, 8> children{};
};

// The menu bar's records: titles and their items, addressed by 1-based
// numbers and kept in lists under the root that owns them. They are data
// only; rgui/gui/widgets/menu_bar.hpp creates, lays out, draws and tracks
// them, and guiDestroyRoot() frees them.
using MenuSlot = void (*)(GuiRoot* root, Menu* menu);
using MenuTitleDrawSlot = void (*)(Menu* menu, int highlighted);
using MenuItemDrawSlot = void (*)(MenuItem* item, int highlighted);

struct MenuItem {
    GuiRoot* root = nullptr;
    MenuItem* next = nullptr;
    int enabled = 0;      // 1 or 0; always 0 for a separator
    int menuEnabled = 0;  // the menu's `enabled` as of the latest layout
    int kind = 0;         // ItemPlain, ItemChecked, ItemSeparator; 0 never defined
    int x = 0;            // the item's rectangle on screen, in pixels
    int y = 0;
    int width = 0;
    int height = 0;
    std::string caption;
    int menuNumber = 0;
    int number = 0;  // the caption above is UTF-8, as the widgets' are
    MenuItemDrawSlot onDraw = nullptr;
};

struct Menu {
    GuiRoot* root = nullptr;
    Menu* next = nullptr;
    int enabled = 0;
    int x = 0;  // left edge of the title
    int titleWidth = 0;
    int titleHeight = 0;  // 0 until the title is defined
    std::string caption;
    int number = 0;
    int dropWidth = 0;                      // never shrinks
    int dropHeight = 0;                     // the items plus the one-pixel frame
    std::unique_ptr<Image> dropBackground;  // the screen under the open drop-down
    MenuItem* firstItem = nullptr;          // owned list, linked through MenuItem::next
    MenuItem* lastItem = nullptr;
    MenuSlot onClose = nullptr;
    MenuSlot onOpen = nullptr;
    MenuTitleDrawSlot onDrawTitle = nullptr;
};

// --- Records and lifecycle ---------------------------------------------------

// A new root with every field zero or none, or nullptr when memory is short.
GuiRoot* guiCreateRoot();
// Frees the root and every widget in it with what each owns; null is allowed.
// The screen is left as it is.
void guiDestroyRoot(GuiRoot* root);
struct GuiRootDeleter {
    void operator()(GuiRoot* root) const { guiDestroyRoot(root); }
};
// A root that destroys itself, for code that prefers scope to explicit calls.
using OwnedRoot = std::unique_ptr<GuiRoot, GuiRootDeleter>;

// Appends the widget to the root's list, which then owns it. Widget
// constructors do this through guiFinishWidget().
void guiAddWidget(GuiRoot& root, Widget& widget);
// Saves the screen under the widget into its background. Where the widget
// reaches past the screen edge, the background holds TransparentColour, and
// putting it back draws only the on-screen part.
void guiCaptureBackground(Widget& widget);
// A group with an empty child root, for a composite widget's children; nullptr
// when memory is short.
std::unique_ptr<WidgetGroup> guiCreateGroup();

// The first steps every widget constructor shares: a fresh hidden widget of
// the given rectangle (a negative width or height counts as 0) that belongs
// to `root` but is not yet in its list, or nullptr when memory is short. The
// constructor fills its slots (widgetSetKind) and fields and then calls
// guiFinishWidget().
Widget* guiNewWidget(GuiRoot& root, int x, int y, int width, int height);
// Puts the kind's functions in every slot of the widget (empty ones too).
void widgetSetKind(Widget& widget, const WidgetKind& kind);
// Saves the background and appends the widget to its root's list.
Widget* guiFinishWidget(Widget& widget);

// --- Frame update ----------------------------------------------------------

// One frame: polls mouse and keyboard, steps the button state machines,
// decodes the key and dispatches. With wait nonzero, polls again until
// something happens (a turned wheel counts). With closeAllowed nonzero, the window's close button
// sets quitRequested.
void guiUpdate(GuiRoot& root, int wait, int closeAllowed);
// One frame of a composite's children, run from the composite's callbacks:
// guiUpdate(children, 0, 0). Its poll may read the window's close button
// before `caller`, the root the composite stands in, has seen it; the
// request is then passed on to `caller` as its own update would have taken
// it, so a close is never lost while a composite is being pressed.
void guiUpdateChildren(GuiRoot& children, GuiRoot& caller);
// The dispatch step of guiUpdate() alone, on the root's current input
// fields: calls the slots of the pressed, held, released and focused widgets
// and sets clickedWidget; a turned wheel goes to the onWheel slot of the
// widget under the pointer.
void widgetDispatch(GuiRoot& root);
// The first active widget in creation order under the pointer, or nullptr.
Widget* widgetAt(const GuiRoot& root);

// --- Keyboard focus --------------------------------------------------------
//
// The focus widget receives the keys: the text field types them, the other
// kinds answer their keys through onKey (Space presses, arrows move). Tab
// and Shift+Tab move the focus through the root's shown and enabled widgets
// that take keys, in creation order; the first such key also sets
// focusShown, and from then on the focus widget draws its focus mark. These
// functions are the public way for programs, dialogs and accessibility
// tools to ask for the focus and to move it.

// The widget that holds the keyboard focus, or nullptr.
Widget* guiFocusWidget(const GuiRoot& root);
// Whether the focus mark is being drawn (the keyboard has moved the focus).
bool guiFocusShown(const GuiRoot& root);
// Whether Tab can stop at the widget: active, and a kind that takes keys.
bool widgetFocusable(const Widget& widget);
// Gives the focus to the widget (nullptr: to none), with the focus-lost
// notice to the widget that had it, and redraws both while the mark is
// shown. With showMark nonzero the mark is shown from now on, as after Tab.
// A widget of another root is refused: nothing changes.
void guiSetFocus(GuiRoot& root, Widget* widget, int showMark);
// What Tab (backwards zero) and Shift+Tab (backwards nonzero) do: the focus
// moves to the next focusable widget after the focus widget, wrapping
// around; with no focus widget, to the first (last) one. Sets focusShown.
// Returns the new focus widget, or nullptr when no widget can take it.
Widget* guiMoveFocus(GuiRoot& root, int backwards);
// For a kind's onDraw: whether to draw the focus mark on this widget now
// (it holds the focus of its root, the mark is shown, and it is active).
bool widgetShowsFocusMark(const Widget& widget);
// The keys a kind reads in onKey.
bool isSpaceKey(int keyCode, int keyExtended);
// For a kind's onDraw, last thing before widgetEndDraw(): draws the focus
// mark (drawFocusMark in SchemeFocus) on the rectangle when
// widgetShowsFocusMark(widget).
void widgetDrawFocusMark(const Widget& widget, int x, int y, int w, int h);
bool isExtendedKey(int keyCode, int keyExtended, char scanCode);
// keyExtended of a typed character that code page 437 lacks: keyCode is
// then its Unicode code point (the display's scan::Character key). Kinds
// that take no text ignore it; the text field types it.
inline constexpr int UnicodeKey = 2;
// keyExtended of a plain key (a lower-case letter, Tab, Backspace) pressed
// with Ctrl or Alt: keyCode is its byte, the root's keyModifiers tell which.
// Kinds that type characters never type it.
inline constexpr int ModifiedKey = 3;
// A key as pollKey() or pollPastedKey() gives it, as keyCode, keyExtended
// and keyModifiers (as the root holds them); false, with keyCode -1, for none.
bool guiDecodeKey(std::string_view key, int& keyCode, int& keyExtended, int& keyModifiers);
bool guiDecodeKey(std::string_view key, int& keyCode, int& keyExtended);
// For a kind's onKey: whether the root's key is the extended key `scanCode`
// held with exactly the `modifiers` (0: none).
bool isKeyWith(const GuiRoot& root, int modifiers, char scanCode);
// The same for a plain key (Ctrl+'a', Ctrl+KeyTab): modifiers not 0.
bool isPlainKeyWith(const GuiRoot& root, int modifiers, char byte);

// --- Change reports --------------------------------------------------------

// For a kind: the user has changed the widget's value, text or choice; the
// root reports it as changedWidget in this frame. A composite's part reports
// in its child root, and the composite, reading that after the child's
// update, reports itself in its own root, so the program sees the widget it
// made.
void widgetReportChange(Widget& widget);

// --- Widget states ---------------------------------------------------------

// Each sets the state of the widget and of its group's children and redraws
// them. Active widgets take the mouse; disabled ones are drawn greyed and
// take nothing; hidden ones put back the screen that was under them.
void widgetShow(Widget& widget);
void widgetDisable(Widget& widget);
void widgetHide(Widget& widget);
// Sets the pressed flag (drawn sunken while nonzero) and redraws.
void widgetSetPressed(Widget& widget, int pressed);
int widgetPressed(const Widget& widget);
// An onRelease for kinds that keep an on-off value in `pressed` (check box,
// toggle button): released over itself, the widget flips between 0 and 1,
// redraws and reports a click and a change; anything else does nothing.
int widgetReleaseFlipsPressed(Widget* widget, Widget* underPointer);
// The onKey of the same kinds: Space flips the value as a click does,
// reported as a click and a change.
int widgetKeyFlipsPressed(Widget* widget, int keyCode, int keyExtended);
// Draws the widget again in its current state.
void widgetRedraw(Widget& widget);
// Draws the whole root again as it stands: a dialog's own drawing, every
// shown widget in the order they were created (a composite's children on
// top of it), the widget holding the pointer (pointerGrab) once more on
// top, then the menu bar with its open drop-down.
void guiRedraw(GuiRoot& root);

// --- Drawing a widget ------------------------------------------------------

// How every kind's onDraw begins:
//
//     if (!widgetBeginDraw(widget)) return;
//     ... draw the active or disabled widget with the look's primitives ...
//     widgetEndDraw();
//
// A hidden widget gets the screen that was under it at creation put back
// and needs nothing more: false. An active or disabled widget is to be
// drawn: the screen is locked, so the widget appears in one piece, and the
// caller ends with widgetEndDraw(): true. A widget in no known state, or
// of no width or no height, draws nothing: false.
bool widgetBeginDraw(const Widget& widget);
// Ends the drawing that widgetBeginDraw() began: unlocks the screen.
void widgetEndDraw();

}  // namespace rgui
