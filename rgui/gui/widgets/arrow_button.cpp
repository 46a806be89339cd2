#include <rgui/gui/widgets/arrow_button.hpp>

#include <rgui/gui/accessibility.hpp>
#include <rgui/gui/layout.hpp>
#include <rgui/gui/look.hpp>

namespace rgui {
namespace {

// The arrow button's use of the widget's general-purpose fields. `pressed`
// is 1 while the button is held.
int& direction(Widget& button) { return button.aux1; }
int direction(const Widget& button) { return button.aux1; }
int& repeatPhase(Widget& button) { return button.aux2; }

// Phases of the auto-repeat while the button is held.
constexpr int RepeatIdle = 0;
constexpr int RepeatWaiting = 1;  // the first held frame started the clock
constexpr int RepeatRunning = 2;

constexpr double FirstRepeatDelaySeconds = 0.8;
constexpr double RepeatIntervalSeconds = 0.05;

// The time of the last repeat step. Only one widget can be held at a time,
// so every arrow button of the program shares it.
double lastRepeatSeconds = 0.0;

// A size of button and where it puts its triangle: the corner of the
// triangle's bounding box lies `inset` pixels from the button's edge along
// the pointing axis (the left edge for a left or right arrow, the top edge
// for an up or down arrow) and `margin` pixels from the edge across it.
struct ArrowLook {
    int longSide;
    int shortSide;
    int triangleSize;
    int inset;
    int margin;
};
constexpr ArrowLook NormalLook{ArrowButtonLength, ArrowButtonHeight, 4, 5, 3};
constexpr ArrowLook SmallLook{10, 9, 2, 3, 2};

bool isDirection(int value) {
    return value == ArrowLeft || value == ArrowRight || value == ArrowUp || value == ArrowDown;
}
bool pointsSideways(int value) { return value == ArrowLeft || value == ArrowRight; }

// Only a button with pixels on the screen is drawn: a button of an unknown
// direction has none, and the coordinates handed to the look stay far from
// the ends of the int range.
void drawArrowButton(Widget& button, const ArrowLook& look) {
    if (!widgetBeginDraw(button)) return;
    const int x = button.x, y = button.y, w = button.width, h = button.height;
    if (rectangleOnScreen(x, y, w, h)) {
        const bool active = button.state == WidgetActive;
        const int pressed = active && button.pressed ? 1 : 0;
        drawFrame(x, y, w, h, pressed);
        drawButtonFace(x + 1, y + 1, w - 2, h - 2, active ? SchemeAccent : SchemeFace, pressed);
        const int dir = direction(button);
        if (isDirection(dir)) {
            // Pressing moves the triangle one pixel the way it points.
            const int shift = dir == ArrowLeft || dir == ArrowUp ? -pressed : pressed;
            const int along = look.inset + shift;
            const int triangleX = pointsSideways(dir) ? x + along : x + look.margin;
            const int triangleY = pointsSideways(dir) ? y + look.margin : y + along;
            const Colour colour = active ? SchemeButtonText : disabledTextColour();
            drawArrow(triangleX, triangleY, look.triangleSize, dir, colour);
        }
        widgetDrawFocusMark(button, x + 2, y + 2, w - 4, h - 4);
    }
    widgetEndDraw();
}

void drawNormalArrowButton(Widget* button) { drawArrowButton(*button, NormalLook); }
void drawSmallArrowButton(Widget* button) { drawArrowButton(*button, SmallLook); }

// The press itself is the first step.
int pressArrowButton(Widget* button, Widget*) {
    widgetSetPressed(*button, 1);
    return ReportClick;
}

// Runs on every held frame. The pointer off the button suspends the repeat;
// back on it, a step that fell due meanwhile comes at once.
int repeatArrowButton(Widget* button, Widget* underPointer) {
    if (underPointer != button) return 0;
    int result = 0;
    int& phase = repeatPhase(*button);
    if (phase == RepeatRunning && timerSeconds() >= lastRepeatSeconds + RepeatIntervalSeconds) {
        lastRepeatSeconds = timerSeconds();
        result = ReportClick;
    }
    if (phase == RepeatWaiting && timerSeconds() >= lastRepeatSeconds + FirstRepeatDelaySeconds) {
        lastRepeatSeconds = timerSeconds();
        phase = RepeatRunning;
        result = ReportClick;
    }
    if (phase == RepeatIdle) {
        lastRepeatSeconds = timerSeconds();
        phase = RepeatWaiting;
    }
    return result;
}

int releaseArrowButton(Widget* button, Widget*) {
    if (!button) return 0;  // arrow buttons never hold the focus
    repeatPhase(*button) = RepeatIdle;
    widgetSetPressed(*button, 0);
    return 0;
}

// Space is one step, as a press is; a held Space repeats at the keyboard's
// own repeat rate.
int keyArrowButton(Widget*, int keyCode, int keyExtended) { return isSpaceKey(keyCode, keyExtended) ? ReportClick : 0; }

// Named by the way it points, in a sign every reader speaks alike.
void describeArrowButton(const Widget* button, AccessNode& node) {
    node.role = AccessRole::PushButton;
    switch (direction(*button)) {
        case ArrowUp: node.name = "\u25B2"; break;     // ▲
        case ArrowDown: node.name = "\u25BC"; break;   // ▼
        case ArrowLeft: node.name = "\u25C0"; break;   // ◀
        case ArrowRight: node.name = "\u25B6"; break;  // ▶
        default: break;
    }
    if (button->pressed) node.states |= access::Pressed;
}

// A reader's click is one step, as the press's first report.
int actOnArrowButton(Widget*, const AccessAction& action, int) {
    return action.kind == AccessActionKind::Press ? ReportClick : 0;
}

// The two sizes differ only in how they draw.
constexpr WidgetKind arrowButtonKind(DrawSlot draw) {
    return {
        .onDraw = draw,
        .onPress = pressArrowButton,
        .onDrag = repeatArrowButton,
        .onRelease = releaseArrowButton,
        .onKey = keyArrowButton,
        .onDescribe = describeArrowButton,
        .onAction = actOnArrowButton,
    };
}
constexpr WidgetKind ArrowButtonKind = arrowButtonKind(drawNormalArrowButton);
constexpr WidgetKind SmallArrowButtonKind = arrowButtonKind(drawSmallArrowButton);

Widget* createArrowButton(GuiRoot& root, int x, int y, int dir, const ArrowLook& look, const WidgetKind& kind) {
    int width = 0, height = 0;
    if (isDirection(dir)) {
        width = pointsSideways(dir) ? look.longSide : look.shortSide;
        height = pointsSideways(dir) ? look.shortSide : look.longSide;
    }
    Widget* button = guiNewWidget(root, x, y, width, height);
    if (!button) return nullptr;
    direction(*button) = dir;
    widgetSetKind(*button, kind);
    return guiFinishWidget(*button);
}

}  // namespace

Widget* arrowButtonCreate(GuiRoot& root, int x, int y, int direction) {
    return createArrowButton(root, x, y, direction, NormalLook, ArrowButtonKind);
}

Widget* smallArrowButtonCreate(GuiRoot& root, int x, int y, int direction) {
    return createArrowButton(root, x, y, direction, SmallLook, SmallArrowButtonKind);
}

Widget* arrowButtonCreate(GuiRoot& root, const PixelRect& cell, int direction) {
    const bool sideways = direction == ArrowLeft || direction == ArrowRight;
    const PixelRect place = centredIn(cell, sideways ? ArrowButtonHeight : ArrowButtonLength);
    return arrowButtonCreate(root, place.x, place.y, direction);
}

}  // namespace rgui
