// Costs of the menu bar's frames: opening and closing a drop-down (saving and
// putting back the screen under it) and following the pointer over its items.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <rgui/display/backends/headless_backend.hpp>
#include <rgui/gui/gui.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/menu_bar.hpp>

namespace {

rgui::HeadlessBackend* openHeadless() {
    rgui::HeadlessBackend& display = rgui::useHeadlessBackend();
    rgui::openScreen();
    rgui::guiApplyScheme();
    return &display;
}

// Two titles; menu 1 holds ten items, the third checked, the fifth a separator.
rgui::Menu* defineMenus(rgui::GuiRoot& root) {
    rgui::Menu* menu = rgui::menuSet(root, 1, 0, rgui::MenuEnabled, "Datei").menu;
    rgui::menuSet(root, 2, 0, rgui::MenuEnabled, "Ansicht");
    for (int i = 1; i <= 10; ++i) {
        const int flags = i == 3   ? rgui::MenuEnabled | rgui::MenuChecked
                          : i == 5 ? rgui::MenuSeparator
                                   : rgui::MenuEnabled;
        rgui::menuSet(root, 1, i, flags, "Eintrag " + std::to_string(i));
    }
    rgui::menuBarShow(root);
    return menu;
}

void BM_MenuOpenAndClose(benchmark::State& state) {
    openHeadless();
    rgui::OwnedRoot root(rgui::guiCreateRoot());
    rgui::Menu* menu = defineMenus(*root);
    for (auto _ : state) {
        menu->onOpen(root.get(), menu);
        menu->onClose(root.get(), menu);
    }
    rgui::closeScreen();
}
BENCHMARK(BM_MenuOpenAndClose);

// One frame each, the pointer moving between two items of the open
// drop-down: two items are redrawn per frame.
void BM_MenuFrameFollowingItems(benchmark::State& state) {
    rgui::HeadlessBackend* display = openHeadless();
    rgui::OwnedRoot root(rgui::guiCreateRoot());
    defineMenus(*root);
    display->queue({{30, 10, rgui::MouseLeftBit, {}, {}}, {30, 10, rgui::MouseLeftBit, {}, {}}, {30, 10, 0, {}, {}}});
    for (int i = 0; i < 3; ++i)
        rgui::guiUpdate(*root, 0, 1);
    int frame = 0;
    for (auto _ : state) {
        display->queue(rgui::InputFrame{40, (++frame % 2) ? 30 : 50, 0, {}, {}});
        rgui::guiUpdate(*root, 0, 1);
    }
    if (!root->openMenu) state.SkipWithError("the drop-down did not open");
    rgui::closeScreen();
}
BENCHMARK(BM_MenuFrameFollowingItems);

}  // namespace
