// A new widget kind: a counter that shows a number and counts the clicks it
// receives. A kind is a constructor plus the functions it puts into the
// widget's slots; the program below creates one and clicks it three times on
// the headless backend. Exits 0 when the counter counted right.

#include <cstdio>
#include <string>

#include <rgui/rgui.hpp>

namespace {

// The slot functions. The toolkit calls onDraw whenever the widget's state
// or pressed flag changes. widgetBeginDraw() takes care of a hidden counter
// (it puts back the screen that was under it) and locks the screen, so the
// counter appears in one piece; drawing uses the look's primitives so the
// counter matches every other widget.
void drawCounter(rgui::Widget* counter) {
    if (!rgui::widgetBeginDraw(*counter)) return;
    const int x = counter->x, y = counter->y, w = counter->width, h = counter->height;
    const bool active = counter->state == rgui::WidgetActive;
    rgui::drawFrame(x, y, w, h, counter->pressed);
    rgui::drawButtonFace(x + 1, y + 1, w - 2, h - 2, active ? rgui::SchemeAccent : rgui::SchemeFace, counter->pressed);
    const std::string text = std::to_string(counter->value);
    rgui::drawText(x + (w - 8.0 * static_cast<double>(text.size())) / 2.0, y + (h - rgui::FontHeight) / 2.0, text,
                   rgui::SchemeButtonText);
    rgui::widgetEndDraw();
}

// Left button down on the counter: show it pressed. 0 reports nothing yet.
int pressCounter(rgui::Widget* counter, rgui::Widget*) {
    rgui::widgetSetPressed(*counter, 1);
    return 0;
}

// Button held: pressed only while the pointer stays on the counter.
int dragCounter(rgui::Widget* counter, rgui::Widget* underPointer) {
    const int pressed = underPointer == counter ? 1 : 0;
    if (counter->pressed != pressed) rgui::widgetSetPressed(*counter, pressed);
    return 0;
}

// Button up: count, and report the click, only when released over the
// counter. A null `counter` is the focus-lost notice, which it never gets
// because it never takes the focus.
int releaseCounter(rgui::Widget* counter, rgui::Widget* underPointer) {
    if (!counter) return 0;
    if (underPointer == counter) ++counter->value;
    rgui::widgetSetPressed(*counter, 0);
    return underPointer == counter ? rgui::ReportClick : 0;
}

// What a counter is: its function for each slot it fills. The slots it
// leaves out (the keys, the focus, the wheel, readers) stay empty, and the
// toolkit skips them.
constexpr rgui::WidgetKind CounterKind{
    .onDraw = drawCounter,
    .onPress = pressCounter,
    .onDrag = dragCounter,
    .onRelease = releaseCounter,
};

}  // namespace

// The constructor: a fresh hidden widget, its slots and fields, then finish.
rgui::Widget* counterCreate(rgui::GuiRoot& root, int x, int y, int width, int height) {
    rgui::Widget* counter = rgui::guiNewWidget(root, x, y, width, height);
    if (!counter) return nullptr;
    counter->value = 0;
    rgui::widgetSetKind(*counter, CounterKind);
    return rgui::guiFinishWidget(*counter);
}

int main() {
    rgui::HeadlessBackend& display = rgui::useHeadlessBackend();
    if (!rgui::openScreen()) return 1;
    rgui::guiApplyScheme();
    rgui::OwnedRoot root(rgui::guiCreateRoot());
    rgui::Widget* counter = counterCreate(*root, 200, 150, 64, 32);
    if (!counter) return 1;
    rgui::widgetShow(*counter);

    const int x = counter->x + 10, y = counter->y + 10;
    for (int click = 0; click < 3; ++click)
        display.queue({{x, y, rgui::MouseLeftBit, {}, {}}, {x, y, 0, {}, {}}});
    display.queue({{x, y, rgui::MouseLeftBit, {}, {}}, {5, 5, rgui::MouseLeftBit, {}, {}}, {5, 5, 0, {}, {}}});
    int clicks = 0;
    while (!display.scriptFinished()) {
        rgui::guiUpdate(*root, 0, 1);
        if (root->clickedWidget == counter) ++clicks;
    }
    const bool counted = counter->value == 3 && clicks == 3 && counter->pressed == 0;
    if (!counted) std::fprintf(stderr, "FAILED: value %d, clicks %d\n", counter->value, clicks);

    root.reset();
    rgui::closeScreen();
    return counted ? 0 : 1;
}
