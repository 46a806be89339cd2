/*
 * Builds a set of radio buttons as one widget, laid out once at creation and afterwards only
 * drawn, hit-tested and queried. The public creators convert their captions and pass them to
 * createGroup, which computes the rectangles, gives them to the widget as its kind state and sets
 * the callbacks in RadioGroupKind. Clicks, arrow keys and a reader's presses all end in choose,
 * which changes the value, redraws and reports, while radioGroupChoose changes it silently. A
 * press leaves its option number in the widget for the release to compare.
 */
#include <rgui/gui/widgets/radio_group.hpp>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <memory>
#include <new>

#include <rgui/display/text_encoding.hpp>
#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/internal/widget_text.hpp>

namespace rgui {
namespace {

constexpr int RingSize = 12;
constexpr int CaptionLeft = 20;  // from the option's left edge
constexpr int SideBySideGap = 16;

// One option: its caption (UTF-8, as widget texts are kept) and its place.
struct RadioOption {
    std::string caption;
    // In the same coordinates as the widget's x and y, not relative to them, so changing the
    // group's position alone would leave the options behind.
    PixelRect rect;
};

struct RadioOptions : WidgetKindState {
    std::vector<RadioOption> options;
};

// The group keeps the chosen option's number in `value`, and the option a
// press began on (-1: none) in the first field.
int& pressedOption(Widget& group) { return group.aux1; }

// The cast is unchecked: the group must come from createGroup, which attaches the RadioOptions.
const std::vector<RadioOption>& optionsOf(const Widget& group) {
    return static_cast<const RadioOptions&>(*group.kindState).options;
}

int count(const Widget& group) { return static_cast<int>(optionsOf(group).size()); }

// Eight pixels a cell plus the button's room: 5 cells give 60. The cap of a quarter of the int
// range, added to a side-by-side position capped at half of it, still fits an int.
int optionWidth(const std::string& caption) {
    const long long width = 8LL * widget_text::cells(caption) + CaptionLeft;
    return static_cast<int>(std::min<long long>(width, INT_MAX / 4));
}

// The option under the pointer, or -1.
int optionAt(const Widget& group, int px, int py) {
    const std::vector<RadioOption>& options = optionsOf(group);
    for (std::size_t i = 0; i < options.size(); ++i) {
        const PixelRect& r = options[i].rect;
        // Right and bottom edges are exclusive: x 10 with width 60 is hit from 10 to 69. The gaps
        // between side-by-side options belong to none.
        if (px >= r.x && py >= r.y && px - r.x < r.width && py - r.y < r.height) return static_cast<int>(i);
    }
    return -1;
}

// The inside of the 12-pixel ring, filled so the ball sits on the field colour.
void fillRing(int x, int y, Colour colour) {
    // The square and its four strips cover offsets 1 to 10 without the corners, leaving the
    // outermost pixels, 0 and 11, to the ring.
    fillRect(x + 2, y + 2, 8, 8, colour);
    fillRect(x + 3, y + 1, 6, 1, colour);
    fillRect(x + 3, y + 10, 6, 1, colour);
    fillRect(x + 1, y + 3, 1, 6, colour);
    fillRect(x + 10, y + 3, 1, 6, colour);
}

void drawRadioGroup(Widget* widget) {
    const Widget& group = *widget;
    if (!widgetBeginDraw(group)) return;
    // The options draw no background of their own: the screen under the
    // group is put back first, which also erases a focus mark it lost.
    if (group.background) blitImage(group.x, group.y, *group.background);
    const bool active = group.state == WidgetActive;
    const std::vector<RadioOption>& options = optionsOf(group);
    for (std::size_t i = 0; i < options.size(); ++i) {
        const PixelRect& r = options[i].rect;
        if (!rectangleNearScreen(r.x, r.y, r.width, r.height)) continue;
        // With a 16-pixel font a row is 20 high, so the ring starts 4 pixels down and the text 2.
        const int ringY = r.y + (r.height - RingSize) / 2;
        drawSunkenRing(r.x, ringY);
        fillRing(r.x, ringY, active ? SchemeField : SchemeFace);
        // Comes after fillRing, which would otherwise paint over the ball.
        if (static_cast<int>(i) == group.value) drawShadedBall(r.x + 2, ringY + 2, active ? SchemeAccent : disabledTextColour());
        drawText(r.x + CaptionLeft, r.y + (r.height - FontHeight) / 2, widget_text::drawable(options[i].caption),
                 active ? SchemeText : disabledTextColour());
        // Starts 2 pixels left of the caption and ends at the option's right edge, as the same 2
        // pixels are added to the width.
        if (static_cast<int>(i) == group.value)
            widgetDrawFocusMark(group, r.x + CaptionLeft - 2, r.y, r.width - CaptionLeft + 2, r.height);
    }
    widgetEndDraw();
}

// Chooses the option and reports the change, as every user's choice does;
// choosing the chosen one changes nothing.
int choose(Widget& group, int option) {
    // The range check also covers callers that pass a number unchecked, such as a reader's part
    // number.
    if (option < 0 || option >= count(group) || option == group.value) return 0;
    group.value = option;
    widgetRedraw(group);
    widgetReportChange(group);
    return ReportClick;
}

// Nothing is chosen yet. A press in a gap stores -1, which makes the release do nothing.
int pressRadioGroup(Widget* group, Widget*) {
    pressedOption(*group) = optionAt(*group, group->root->mouseX, group->root->mouseY);
    return 0;
}

// The pressed option is kept, so a pointer that leaves it and comes back before the release still
// chooses it.
int dragRadioGroup(Widget*, Widget*) { return 0; }

// Released over the option it was pressed on, the click chooses it.
int releaseRadioGroup(Widget* group, Widget* underPointer) {
    if (!group) return 0;  // the focus-lost notice
    const int option = pressedOption(*group);
    // Cleared before the checks below, so a release that chooses nothing leaves no old press
    // behind.
    pressedOption(*group) = -1;
    if (underPointer != group || option < 0) return 0;
    if (optionAt(*group, group->root->mouseX, group->root->mouseY) != option) return 0;
    return choose(*group, option);
}

int keyRadioGroup(Widget* group, int keyCode, int keyExtended) {
    const int n = count(*group);
    if (n == 0) return 0;
    // The focus sits on the chosen option, so choose finds no change and nothing is reported.
    if (isSpaceKey(keyCode, keyExtended)) return choose(*group, group->value);
    int step = 0;
    if (isExtendedKey(keyCode, keyExtended, scan::Down) || isExtendedKey(keyCode, keyExtended, scan::Right)) step = 1;
    if (isExtendedKey(keyCode, keyExtended, scan::Up) || isExtendedKey(keyCode, keyExtended, scan::Left)) step = -1;
    if (step == 0) return 0;
    // The added n keeps the remainder from going negative: of 3 options, Up from 0 gives (-1 + 3)
    // % 3 = 2, and Down from 2 gives 0.
    return choose(*group, ((group->value + step) % n + n) % n);
}

void describeRadioGroup(const Widget* group, AccessNode& node) {
    node.role = AccessRole::RadioGroup;
    // Read before the group's own flags are cleared, because the chosen button takes them over
    // below.
    const bool focused = node.has(access::Focused);
    const bool focusable = node.has(access::Focusable);
    // The group is one stop of Tab: its chosen button takes the focus.
    node.states &= ~(access::Focused | access::Focusable);
    const std::vector<RadioOption>& options = optionsOf(*group);
    for (std::size_t i = 0; i < options.size(); ++i) {
        AccessNode button;
        // Parts count from 1, and actOnRadioGroup subtracts the 1 again: part 3 is option 2.
        button.id = accessPartId(node.id, static_cast<int>(i) + 1);
        button.role = AccessRole::RadioButton;
        button.name = options[i].caption;
        button.rect = options[i].rect;
        button.states = (node.states & (access::Enabled | access::Showing)) | access::Checkable;
        if (static_cast<int>(i) == group->value) {
            button.states |= access::Checked;
            if (focusable) button.states |= access::Focusable;
            if (focused) button.states |= access::Focused;
        }
        node.children.push_back(std::move(button));
    }
}

// A reader's click on a button chooses it; its focus request on the group
// or a button gives the group the focus.
int actOnRadioGroup(Widget* group, const AccessAction& action, int part) {
    if (action.kind == AccessActionKind::Focus) return TakeFocus;
    if (action.kind != AccessActionKind::Press || part < 1) return 0;
    return choose(*group, part - 1);
}

constexpr WidgetKind RadioGroupKind{
    .onDraw = drawRadioGroup,
    .onPress = pressRadioGroup,
    .onDrag = dragRadioGroup,
    .onRelease = releaseRadioGroup,
    .onKey = keyRadioGroup,
    .onDescribe = describeRadioGroup,
    .onAction = actOnRadioGroup,
};

// The options are laid out first because the widget's size comes from them. If the widget cannot
// be made, the unique_ptr frees them.
Widget* createGroup(GuiRoot& root, int x, int y, int chosen, std::vector<std::string> captions, int sideBySide) {
    if (captions.empty()) return nullptr;
    auto data = std::unique_ptr<RadioOptions>(new (std::nothrow) RadioOptions());
    if (!data) return nullptr;
    const int rowHeight = std::max(FontHeight, RingSize) + 4;
    // Side by side, right is where the last option ended; stacked, bottom is, and right keeps the
    // widest row. Both are 64-bit so that sums near the int limits do not overflow.
    long long right = x, bottom = y;
    int at = 0;
    for (std::string& caption : captions) {
        // Measured before the caption is moved away on the next line.
        const int width = optionWidth(caption);
        RadioOption option{std::move(caption), {}};
        if (sideBySide != 0) {
            // From x = 10, captions of 5 and 3 cells take 10 to 70 and 86 to 130, making the group
            // 120 wide.
            option.rect = {static_cast<int>(std::min<long long>(right + (at == 0 ? 0 : SideBySideGap), INT_MAX / 2)), y,
                           width, rowHeight};
            right = static_cast<long long>(option.rect.x) + width;
            bottom = static_cast<long long>(y) + rowHeight;
        } else {
            option.rect = {x, static_cast<int>(std::min<long long>(bottom, INT_MAX / 2)), width, rowHeight};
            right = std::max<long long>(right, static_cast<long long>(x) + width);
            bottom = static_cast<long long>(option.rect.y) + rowHeight;
        }
        data->options.push_back(std::move(option));
        ++at;
    }
    const int width = static_cast<int>(std::min<long long>(right - x, INT_MAX));
    const int height = static_cast<int>(std::min<long long>(bottom - y, INT_MAX));
    Widget* group = guiNewWidget(root, x, y, width, height);
    if (!group) return nullptr;
    group->kindState = std::move(data);
    // Needs the kind state attached above, since count reads it. The early return for no captions
    // keeps the upper bound from falling below 0.
    group->value = std::clamp(chosen, 0, count(*group) - 1);
    // Zero would name the first option as pressed.
    pressedOption(*group) = -1;
    widgetSetKind(*group, RadioGroupKind);
    return guiFinishWidget(*group);
}

}  // namespace

Widget* radioGroupCreate(GuiRoot& root, int x, int y, int chosen, const std::vector<std::u8string>& options,
                         int sideBySide) {
    std::vector<std::string> captions;
    for (const std::u8string& option : options) captions.push_back(widget_text::fromUtf8(option));
    return createGroup(root, x, y, chosen, std::move(captions), sideBySide);
}

Widget* radioGroupCreate(GuiRoot& root, int x, int y, int chosen, const std::vector<std::string>& options,
                         int sideBySide) {
    std::vector<std::string> captions;
    for (const std::string& option : options) captions.push_back(widget_text::fromBytes(option));
    return createGroup(root, x, y, chosen, std::move(captions), sideBySide);
}

// Only the corner of the centred place is used, so the cell's width does not limit the options.
Widget* radioGroupCreate(GuiRoot& root, const PixelRect& cell, int chosen, const std::vector<std::u8string>& options) {
    const PixelRect place = centredIn(cell, RadioButtonHeight);
    return radioGroupCreate(root, place.x, place.y, chosen, options, 1);
}

int radioGroupChosen(const Widget& group) { return group.value; }

void radioGroupChoose(Widget& group, int option) {
    // Of 3 options, 7 becomes 2 and -1 becomes 0. The redraw follows even when the number stays
    // the same.
    group.value = std::clamp(option, 0, count(group) - 1);
    widgetRedraw(group);
}

int radioGroupCount(const Widget& group) { return count(group); }

std::u8string radioGroupCaption(const Widget& group, int option) {
    // Must precede the cast to size_t, which would turn -1 into a huge index.
    if (option < 0 || option >= count(group)) return {};
    const std::u8string_view caption = widget_text::drawable(optionsOf(group)[static_cast<std::size_t>(option)].caption);
    return std::u8string(caption);
}

}  // namespace rgui
