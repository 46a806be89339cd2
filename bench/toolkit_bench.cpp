// Costs of the work a frame does: drawing widgets, presenting what changed
// and dispatching input, on the headless display so that only our own code is
// measured. Drawing and presenting are measured apart: drawing alone never
// polls, so nothing is presented while it runs. The BM_Baseline_ figures are
// plain memory operations on the same pixels, for ratios taken in one run
// (bench/measure_performance.py).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/game.hpp"
#include <rgui/display/appearance.hpp>
#include <rgui/display/backends/headless_backend.hpp>
#include <rgui/gui/gui.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/gui/widgets/text_field.hpp>

namespace {

rgui::HeadlessBackend* openHeadless() {
    rgui::HeadlessBackend& display = rgui::useHeadlessBackend();
    rgui::openScreen();
    rgui::guiApplyScheme();
    return &display;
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

void BM_Baseline_FillScreenPixels(benchmark::State& state) {
    std::vector<rgui::Colour> pixels(rgui::ScreenWidth * rgui::ScreenHeight);
    rgui::Colour colour = 0xFF102030;
    for (auto _ : state) {
        std::fill(pixels.begin(), pixels.end(), colour);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
        colour ^= 0x00FFFFFF;
    }
}
BENCHMARK(BM_Baseline_FillScreenPixels);

void BM_FillBoxWholeScreen(benchmark::State& state) {
    openHeadless();
    rgui::Colour colour = 0xFF102030;
    for (auto _ : state) {
        rgui::fillBox(0, 0, rgui::ScreenWidth - 1, rgui::ScreenHeight - 1, colour);
        benchmark::ClobberMemory();
        colour ^= 0x00FFFFFF;
    }
    rgui::closeScreen();
}
BENCHMARK(BM_FillBoxWholeScreen);

// Copies a rectangle between two screen-sized images, row by row.
void copyRect(benchmark::State& state, int width, int height) {
    rgui::Image from(rgui::ScreenWidth, rgui::ScreenHeight, 0xFF102030);
    rgui::Image to(rgui::ScreenWidth, rgui::ScreenHeight);
    for (auto _ : state) {
        for (int y = 0; y < height; ++y)
            std::memcpy(to.row(100 + y) + 30, from.row(100 + y) + 30, static_cast<std::size_t>(width) * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

void BM_Baseline_Copy512x16(benchmark::State& state) {
    rgui::Image from(rgui::ScreenWidth, rgui::ScreenHeight, 0xFF102030);
    rgui::Image to(rgui::ScreenWidth, rgui::ScreenHeight);
    for (auto _ : state) {
        std::memcpy(to.row(100), from.row(100), 512 * 16 * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Baseline_Copy512x16);

void BM_DrawText64(benchmark::State& state) {
    openHeadless();
    std::string line;
    for (int i = 0; i < rgui::TextColumns; ++i)
        line += static_cast<char>('A' + i % 58);
    rgui::Colour colour = 0xFF000000;
    for (auto _ : state) {
        rgui::drawText(0, 100, line, colour);
        benchmark::ClobberMemory();
        colour ^= 0x00FFFFFF;
    }
    rgui::closeScreen();
}
BENCHMARK(BM_DrawText64);

// drawText per character cell: a line of code-page-437 bytes against UTF-8
// lines of the same 64 cells, mixed scripts (Latin with Polish and Danish
// letters, Greek, Cyrillic, the euro sign) and with wide characters (CJK and
// Hangul, two cells each). Items are cells, so the rates compare directly.
void drawLinePerCell(benchmark::State& state, const std::string& line, bool utf8) {
    openHeadless();
    const std::u8string_view utf8Line(reinterpret_cast<const char8_t*>(line.data()), line.size());
    rgui::Colour colour = 0xFF000000;
    for (auto _ : state) {
        if (utf8)
            rgui::drawText(0, 100, utf8Line, colour);
        else
            rgui::drawText(0, 100, std::string_view(line), colour);
        benchmark::ClobberMemory();
        colour ^= 0x00FFFFFF;
    }
    state.SetItemsProcessed(state.iterations() * rgui::TextColumns);
    rgui::closeScreen();
}

void BM_DrawTextCodePage437(benchmark::State& state) {
    drawLinePerCell(state, "Gr\x94\xE1" "e: 20 \xF8" "C, Stra\xE1" "e 5, \x9A" "bung macht den Meister! 0123456789 abcd", false);
}
BENCHMARK(BM_DrawTextCodePage437);

// The same code-page-437 line through the UTF-8 form.
void BM_DrawTextCodePage437AsUtf8(benchmark::State& state) {
    drawLinePerCell(state, "Größe: 20 °C, Straße 5, Übung macht den Meister! 0123456789 abcd", true);
}
BENCHMARK(BM_DrawTextCodePage437AsUtf8);

void BM_DrawTextMixedScripts(benchmark::State& state) {
    drawLinePerCell(state, "Łukasz Zoë Søren Ærø 5 € λόγος жизнь ĉeĥa ŝipo: 0123456789 ąęśćź", true);
}
BENCHMARK(BM_DrawTextMixedScripts);

void BM_DrawTextWide(benchmark::State& state) {
    drawLinePerCell(state, "東京 서울 北京 abcd 日本語の文字 한국어 글자 中文字 xyz 漢字かな", true);
}
BENCHMARK(BM_DrawTextWide);

void BM_Baseline_CopyButtonRect(benchmark::State& state) { copyRect(state, 447, 40); }
BENCHMARK(BM_Baseline_CopyButtonRect);

// A press on a button as a frame shows it: its redraw, then the poll that
// compares the drawn rows with the shown picture and presents the change.
void BM_DrawAndPresentButtonPress(benchmark::State& state) {
    rgui::HeadlessBackend* display = openHeadless();
    rgui::OwnedRoot root(rgui::guiCreateRoot());
    rgui::Widget* button = rgui::buttonCreate(*root, 30, 130, 447, 40, "OK");
    rgui::widgetShow(*button);
    rgui::pollMouse();
    const int presentsBefore = display->presentCount();
    const long long pixelsBefore = display->uploadedPixels();
    int pressed = 0;
    for (auto _ : state) {
        pressed = 1 - pressed;
        rgui::widgetSetPressed(*button, pressed);
        rgui::pollMouse();
    }
    state.counters["presents"] =
        benchmark::Counter(display->presentCount() - presentsBefore, benchmark::Counter::kAvgIterations);
    state.counters["uploaded_pixels"] = benchmark::Counter(
        static_cast<double>(display->uploadedPixels() - pixelsBefore), benchmark::Counter::kAvgIterations);
    rgui::closeScreen();
}
BENCHMARK(BM_DrawAndPresentButtonPress);

// The game's lost screen as every pass rebuilds it: the same picture again,
// so the present finds nothing to upload.
void BM_RebuildIdenticalLostScreen(benchmark::State& state) {
    rgui::HeadlessBackend* display = openHeadless();
    numberguess::Game game(numberguess::RandomSource(7), "/nonexistent/Savefile.sav");
    game.start();
    game.state().points = 0;
    game.runPass();
    const int presentsBefore = display->presentCount();
    for (auto _ : state)
        game.runPass();
    state.counters["presents"] =
        benchmark::Counter(display->presentCount() - presentsBefore, benchmark::Counter::kAvgIterations);
    rgui::closeScreen();
}
BENCHMARK(BM_RebuildIdenticalLostScreen);

// The game from its start to its first picture, then clicks on OK (an empty
// guess): how many presents each takes and how many pixels they upload.
void BM_GameStartAndClicks(benchmark::State& state) {
    for (auto _ : state) {
        rgui::HeadlessBackend* display = openHeadless();
        numberguess::Game game(numberguess::RandomSource(7), "/nonexistent/Savefile.sav");
        game.start();
        game.runPass();
        const int startPresents = display->presentCount();
        constexpr int Clicks = 10;
        for (int i = 0; i < Clicks; ++i)
            display->queue({{200, 150, rgui::MouseLeftBit, {}, {}}, {200, 150, 0, {}, {}}, {200, 150, 0, {}, {}}});
        const long long pixelsBefore = display->uploadedPixels();
        while (!display->scriptFinished())
            game.runPass();
        state.counters["presents_at_start"] = startPresents;
        state.counters["presents_per_click"] = (display->presentCount() - startPresents) / double{Clicks};
        state.counters["uploaded_pixels_per_click"] =
            static_cast<double>(display->uploadedPixels() - pixelsBefore) / Clicks;
        rgui::closeScreen();
    }
}
BENCHMARK(BM_GameStartAndClicks)->Iterations(1);

// A live change of the system's colours on the game's playing screen: the
// screen and every kept background recoloured, every widget drawn anew, in
// the frame that notices it. Each iteration turns the wish over.
void BM_LiveSchemeChange(benchmark::State& state) {
    rgui::HeadlessBackend* display = openHeadless();
    numberguess::Game game(numberguess::RandomSource(7), "/nonexistent/Savefile.sav");
    game.start();
    game.runPass();
    rgui::Appearance dark;
    dark.prefersDark = true;
    bool darkNow = false;
    for (auto _ : state) {
        darkNow = !darkNow;
        display->setAppearance(darkNow ? dark : rgui::Appearance{});
        display->queue(rgui::InputFrame{-1, -1, 0, {}, {}});
        game.runPass();
    }
    rgui::closeScreen();
}
BENCHMARK(BM_LiveSchemeChange);

}  // namespace
