// Costs of the work a frame does: drawing widgets and dispatching input, on
// the headless display so that only our own code is measured.

#include <benchmark/benchmark.h>

#include <memory>

#include <rgui/display/headless_backend.hpp>
#include <rgui/gui/gui.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/gui/widgets/text_field.hpp>

namespace {

rgui::HeadlessBackend* openHeadless() {
    auto backend = std::make_unique<rgui::HeadlessBackend>();
    rgui::HeadlessBackend* display = backend.get();
    rgui::useDisplayBackend(std::move(backend));
    rgui::openScreen();
    rgui::guiApplyScheme();
    return display;
}

void BM_DrawPushButton(benchmark::State& state) {
    openHeadless();
    rgui::OwnedRoot root(rgui::guiCreateRoot());
    rgui::Widget* button = rgui::buttonCreate(*root, 30, 130, 447, 40, "OK");
    for (auto _ : state)
        rgui::widgetShow(*button);
    rgui::closeScreen();
}
BENCHMARK(BM_DrawPushButton);

void BM_DrawFocusedTextField(benchmark::State& state) {
    openHeadless();
    rgui::OwnedRoot root(rgui::guiCreateRoot());
    rgui::Widget* field = rgui::textFieldCreate(*root, 30, 85, 55, 40, "1234567890", 0, rgui::InputAny, 1);
    rgui::widgetSetPressed(*field, 1);
    for (auto _ : state)
        rgui::widgetShow(*field);
    rgui::closeScreen();
}
BENCHMARK(BM_DrawFocusedTextField);

void BM_ClearScreen(benchmark::State& state) {
    openHeadless();
    for (auto _ : state)
        rgui::clearScreen();
    rgui::closeScreen();
}
BENCHMARK(BM_ClearScreen);

// One idle frame of a screen with eight widgets: poll, state machines, hit
// test and focus tick, without any drawing.
void BM_IdleFrame(benchmark::State& state) {
    rgui::HeadlessBackend* display = openHeadless();
    rgui::OwnedRoot root(rgui::guiCreateRoot());
    for (int i = 0; i < 7; ++i)
        rgui::widgetShow(*rgui::buttonCreate(*root, 30, 10 + 50 * i, 447, 40, "Knopf"));
    rgui::widgetShow(*rgui::textFieldCreate(*root, 30, 360, 55, 40, "", 0, rgui::InputAny, 1));
    for (auto _ : state) {
        display->queue(rgui::InputFrame{200, 200, 0, {}, {}});
        rgui::guiUpdate(*root, 0, 1);
    }
    rgui::closeScreen();
}
BENCHMARK(BM_IdleFrame);

}  // namespace
