/*
 * Shows a modal box and turns mouse and keyboard input into a button number. The public entry
 * points convert their texts to UTF-8 and hand them to openBox(), which measures the cut texts,
 * saves the pixels the box will cover, draws it and adds the buttons to a separate root. The
 * resulting state then goes through messageBoxStep() once per frame until that settles `choice`,
 * and messageBoxClose() puts the pixels back. The blocking forms do both in runBox(); callers of
 * messageBoxOpen() do it themselves. The program's root must outlive the box, because the state
 * keeps a plain pointer to it.
 */
#include <rgui/gui/widgets/message_box.hpp>

#include <algorithm>
#include <new>

#include <rgui/display/text_encoding.hpp>
#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/gui/widgets/internal/widget_text.hpp>

namespace rgui {
namespace {

constexpr int Padding = 12;        // between the frame and the texts and buttons
constexpr int ButtonSpacing = 12;  // between two buttons, room for the focus mark
// Captions of up to seven cells get this width (8 * 7 + 16 = 72); longer ones widen their button.
constexpr int MinButtonWidth = 72;
constexpr int MinBoxWidth = 160;

int titleHeight() { return FontHeight + 6; }
int buttonHeight() { return FontHeight + 10; }

// Gives at least one line, since an empty text yields one empty string, and a final "\n" adds an
// empty line: "a\n" becomes "a" and "". Text past MaxMessageLines lines is dropped, and a line
// longer than maxChars is cut, not wrapped.
std::vector<std::string> splitLines(std::string_view text, int maxChars) {
    std::vector<std::string> lines;
    while (static_cast<int>(lines.size()) < MaxMessageLines) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(widget_text::cutToCells(text.substr(0, end), maxChars));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

int buttonWidth(const std::string& caption) {
    return std::max(MinButtonWidth, 8 * widget_text::cells(caption) + 16);
}

// The focus mark: a rectangle two pixels outside the marked button, drawn in
// the text colour or, to take it away, in the face colour.
void drawFocusMark(const MessageBoxState& box, Colour colour) {
    // Reads box.focused, which must be a valid index here. The mark reaches 3 pixels beyond the
    // button, so marks of neighbours stay apart within the 12 pixels of ButtonSpacing.
    if (box.buttons.empty()) return;
    const Widget& button = *box.buttons[box.focused];
    lockScreen();
    outlineRect(button.x - 3, button.y - 3, button.width + 6, button.height + 6, colour);
    unlockScreen();
}

// The marked button holds its root's focus too, so that readers hear which
// one Enter chooses (and Space presses it as a focused button).
void keepFocusOnMark(MessageBoxState& box) {
    if (box.buttons.empty() || !box.buttonRoot) return;
    Widget* marked = box.buttons[static_cast<std::size_t>(box.focused)];
    // Sets the focus only when it has strayed, so calling this every frame costs nothing while the
    // mark stands still.
    if (box.buttonRoot->focusWidget != marked) guiSetFocus(*box.buttonRoot, marked, 0);
}

void moveFocus(MessageBoxState& box, int to) {
    const int count = static_cast<int>(box.buttons.size());
    if (count == 0) return;
    // Wraps at both ends. The added count is needed because % keeps the sign in C++: with three
    // buttons, -1 gives -1 + 3 = 2, the last one, and 3 gives 0.
    to = ((to % count) + count) % count;
    if (to == box.focused) return;
    // The old mark must be painted over before box.focused changes, because drawFocusMark() finds
    // its button through that index.
    drawFocusMark(box, SchemeFace);
    box.focused = to;
    drawFocusMark(box, SchemeText);
    keepFocusOnMark(box);
}

// The box without its buttons: frame, title bar, title and lines.
void drawBox(const PixelRect& a, const std::string& heading, const std::vector<std::string>& lines) {
    lockScreen();
    fillRect(a.x, a.y, a.width, a.height, SchemeFace);
    drawFrame(a.x, a.y, a.width, a.height, 0);
    drawRaisedBevel(a.x + 1, a.y + 1, a.width - 2, a.height - 2, SchemeFace);
    drawGradientBar(a.x + 3, a.y + 3, a.width - 6, titleHeight(), SchemeAccent);
    drawText(a.x + 8, a.y + 6, widget_text::drawable(heading), SchemeButtonText);
    // openBox() repeats this sum for the message area given to readers and counts the same parts
    // in the box height, so a change of the layout here has to be made there too.
    int lineY = a.y + 3 + titleHeight() + Padding;
    for (const std::string& line : lines) {
        drawText(a.x + Padding, lineY, widget_text::drawable(line), SchemeText);
        lineY += FontHeight;
    }
    unlockScreen();
}

// Readers get the box as an alert dialog with its title and the lines as
// drawn, and hear both when it opens.
void describeForReaders(MessageBoxState& box, const std::string& heading, const std::vector<std::string>& lines,
                        PixelRect titleArea, PixelRect messageArea) {
    DialogDescription dialog;
    dialog.title = heading;
    std::string spoken;
    for (const std::string& line : lines) {
        const std::string& utf8 = line;
        dialog.message += (dialog.message.empty() ? "" : "\n") + utf8;
        // An empty line keeps its break in the message but adds no space to the spoken text: "a",
        // "", "b" become "a\n\nb" and "a b".
        spoken += (spoken.empty() || utf8.empty() ? "" : " ") + utf8;
    }
    dialog.area = box.area;
    dialog.titleArea = titleArea;
    dialog.messageArea = messageArea;
    box.buttonRoot->accessDialog = std::move(dialog);
    announce(widget_text::drawable(box.buttonRoot->accessDialog->title));
    announce(widget_text::drawable(spoken));
}

// Every form opens the box here, with its texts in their stored form (UTF-8).
std::unique_ptr<MessageBoxState> openBox(GuiRoot& root, std::string_view title, std::string_view text,
                                         const std::vector<std::string>& buttonCaptions, int closeAllowed) {
    // Returns nullptr when the state, the button root, the saved image or a button cannot be
    // created. Nothing has been drawn before the image exists, so only a failing button needs the
    // screen put back.
    auto box = std::unique_ptr<MessageBoxState>(new (std::nothrow) MessageBoxState());
    if (!box) return nullptr;
    box->root = &root;
    box->closeAllowed = closeAllowed;
    box->buttonRoot.reset(guiCreateRoot());
    if (!box->buttonRoot) return nullptr;

    const ScreenInfo screen = screenInfo();
    // The longest text that fits between the paddings at 8 pixels a character: 77 on a screen 640
    // pixels wide. At least 1 is kept for very narrow screens.
    const int maxChars = std::max((screen.width - 2 * Padding) / 8, 1);
    std::vector<std::string> captions;
    for (const std::string& caption : buttonCaptions) {
        if (static_cast<int>(captions.size()) == MaxMessageButtons) break;
        captions.emplace_back(widget_text::cutToCells(caption, maxChars));
    }
    if (captions.empty()) captions.emplace_back("OK");
    const std::vector<std::string> lines = splitLines(text, maxChars);
    const std::string heading(widget_text::cutToCells(title, maxChars));

    // Starting at minus one gap cancels the gap the loop adds after the last button: two buttons
    // of 72 give -12 + 84 + 84 = 156, which is 72 + 12 + 72.
    int rowWidth = -ButtonSpacing;
    for (const std::string& caption : captions) rowWidth += buttonWidth(caption) + ButtonSpacing;
    int longestLine = 0;
    for (const std::string& line : lines) longestLine = std::max(longestLine, widget_text::cells(line));
    const int longest = std::max(longestLine, widget_text::cells(heading));
    const int width = std::min(std::max({MinBoxWidth, 8 * longest + 2 * Padding, rowWidth + 2 * Padding}),
                               std::max(screen.width, MinBoxWidth));
    // The terms follow the box from top to bottom, with 3 pixels of edge at each end. With a
    // FontHeight of 16 this is 90 pixels plus 16 per line.
    const int height = 3 + titleHeight() + Padding + static_cast<int>(lines.size()) * FontHeight + Padding +
                       buttonHeight() + Padding + 3;
    box->area = PixelRect{(screen.width - width) / 2, (screen.height - height) / 2, width, height};
    const PixelRect& a = box->area;

    box->under = createImage(width, height);
    if (!box->under) return nullptr;
    // Has to come before drawBox(), or the box itself would be saved and put back on closing. The
    // corner coordinates are inclusive, hence the - 1.
    captureImage(a.x, a.y, a.x + width - 1, a.y + height - 1, *box->under);

    drawBox(a, heading, lines);
    // A change of scheme draws the page under the box again, keeps it for
    // the close, and draws the box on it.
    MessageBoxState* const state = box.get();
    // The callback holds the state by plain pointer, which stays good when the unique_ptr is
    // handed on because the object does not move. The heading and lines are copied, as they are
    // locals of openBox().
    box->buttonRoot->drawUnderWidgets = [state, heading, lines] {
        const PixelRect& area = state->area;
        // The old page goes back first so that guiRedraw() paints over it and not over the box;
        // the capture must then happen before drawBox().
        if (state->under) blitImage(area.x, area.y, *state->under);
        guiRedraw(*state->root);
        if (state->under)
            captureImage(area.x, area.y, area.x + area.width - 1, area.y + area.height - 1, *state->under);
        drawBox(area, heading, lines);
        drawFocusMark(*state, SchemeText);
    };
    box->buttonRoot->savedScreens.push_back(box->under.get());

    // The buttons stand in a root of their own, so the program's widgets
    // under the box get no input while it is up.
    int buttonX = a.x + (width - rowWidth) / 2;
    const int buttonY = a.y + height - 3 - Padding - buttonHeight();
    for (const std::string& caption : captions) {
        // The captions are UTF-8 by now, so they go to the u8 form of buttonCreate(); the plain
        // form would convert them from bytes a second time.
        Widget* button = buttonCreate(*box->buttonRoot, buttonX, buttonY, buttonWidth(caption), buttonHeight(),
                                       widget_text::drawable(caption));
        if (!button) {
            messageBoxClose(*box);
            return nullptr;
        }
        box->buttons.push_back(button);
        widgetShow(*button);
        buttonX += button->width + ButtonSpacing;
    }
    drawFocusMark(*box, SchemeText);
    keepFocusOnMark(*box);
    describeForReaders(*box, heading, lines, {a.x + 3, a.y + 3, width - 6, titleHeight()},
                       {a.x + Padding, a.y + 3 + titleHeight() + Padding, 8 * longestLine,
                        static_cast<int>(lines.size()) * FontHeight});
    return box;
}

}  // namespace

// Once a choice is made, further calls return the same result without polling input. Within a
// frame a click counts before a key, and a key before the end of input.
int messageBoxStep(MessageBoxState& box) {
    if (box.choice >= 0) return box.choice == 0 ? -1 : box.choice;
    if (!box.buttonRoot) return -1;  // closed already
    GuiRoot& buttons = *box.buttonRoot;
    guiUpdate(buttons, 0, 0);
    const int count = static_cast<int>(box.buttons.size());
    for (int i = 0; i < count; ++i)
        if (buttons.clickedWidget == box.buttons[i]) box.choice = i + 1;
    // Keys marked UnicodeKey carry text, so they go to the second branch with the ordinary
    // characters.
    if (box.choice < 0 && buttons.keyExtended != 0 && buttons.keyExtended != UnicodeKey) {
        switch (static_cast<char>(buttons.keyCode)) {
            case scan::Left: moveFocus(box, box.focused - 1); break;
            case scan::Right: moveFocus(box, box.focused + 1); break;
            case scan::CloseWindow:
                if (box.closeAllowed != 0) box.root->quitRequested = 1;
                box.choice = 0;
                break;
            default: break;
        }
    } else if (box.choice < 0 && !buttons.key.empty()) {
        switch (buttons.key[0]) {
            case KeyEnter:
            // Space may already have arrived as a click from the focused button. Both ways give
            // the same number, because the focus is kept on the marked button.
            case ' ': box.choice = box.focused + 1; break;
            case KeyEscape: box.choice = count; break;
            case KeyTab: moveFocus(box, box.focused + 1); break;
            default: break;
        }
    }
    // Checked after the keys, so the last input of a script can still choose a button. Without
    // this, runBox() would wait forever once the input is used up.
    if (box.choice < 0 && inputExhausted()) box.choice = 0;
    // guiUpdate() can move the focus within the button root, for example on Tab, so it is brought
    // back to the marked button each frame.
    keepFocusOnMark(box);
    if (box.choice < 0) return 0;
    return box.choice == 0 ? -1 : box.choice;
}

// May be called again after closing: both pointers are null by then and nothing happens.
// savedScreens is emptied first because it holds a plain pointer to the image that is freed below,
// and the button pointers are dropped before the root they belong to.
void messageBoxClose(MessageBoxState& box) {
    if (box.buttonRoot) box.buttonRoot->savedScreens.clear();
    if (box.under) {
        lockScreen();
        blitImage(box.area.x, box.area.y, *box.under);
        unlockScreen();
        box.under.reset();
    }
    box.buttons.clear();
    box.buttonRoot.reset();  // draws nothing
}

namespace {

std::vector<std::string> fromBytes(const std::vector<std::string>& texts) {
    std::vector<std::string> converted;
    for (const std::string& text : texts) converted.push_back(widget_text::fromBytes(text));
    return converted;
}

// A null box, from a failed opening, counts as 0. The step's -1 for an end without a choice also
// becomes 0, since 0 from a step means that the box is still open.
int runBox(std::unique_ptr<MessageBoxState> box) {
    if (!box) return 0;
    int result = 0;
    while ((result = messageBoxStep(*box)) == 0) sleepMs(10);
    messageBoxClose(*box);
    return std::max(result, 0);
}

}  // namespace

std::unique_ptr<MessageBoxState> messageBoxOpen(GuiRoot& root, std::string_view title, std::string_view text,
                                                const std::vector<std::string>& buttonCaptions, int closeAllowed) {
    return openBox(root, widget_text::fromBytes(title), widget_text::fromBytes(text), fromBytes(buttonCaptions),
                   closeAllowed);
}

int messageBox(GuiRoot& root, std::string_view title, std::string_view text, const std::vector<std::string>& buttons) {
    return runBox(messageBoxOpen(root, title, text, buttons, root.closeAllowed));
}

int messageBox(GuiRoot& root, std::string_view title, std::string_view text,
               std::initializer_list<std::string_view> buttons) {
    // Passing a vector selects the overload above, so this does not call itself.
    return messageBox(root, title, text, std::vector<std::string>(buttons.begin(), buttons.end()));
}

namespace {

std::vector<std::string> fromUtf8(std::initializer_list<std::u8string_view> texts) {
    std::vector<std::string> converted;
    for (std::u8string_view text : texts) converted.push_back(widget_text::fromUtf8(text));
    return converted;
}

}  // namespace

std::unique_ptr<MessageBoxState> messageBoxOpen(GuiRoot& root, std::u8string_view title, std::u8string_view text,
                                                std::initializer_list<std::u8string_view> buttons, int closeAllowed) {
    return openBox(root, widget_text::fromUtf8(title), widget_text::fromUtf8(text), fromUtf8(buttons), closeAllowed);
}

int messageBox(GuiRoot& root, std::u8string_view title, std::u8string_view text,
               std::initializer_list<std::u8string_view> buttons) {
    // Goes straight to openBox(), as the texts need no conversion from code page bytes.
    return runBox(openBox(root, widget_text::fromUtf8(title), widget_text::fromUtf8(text), fromUtf8(buttons),
                          root.closeAllowed));
}

}  // namespace rgui
