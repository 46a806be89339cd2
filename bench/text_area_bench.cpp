// A keystroke in a text area holding 100,000 characters: one whole frame of
// the program (poll, the key's edit, the re-wrapping of what it touched,
// drawing the rows shown, the description for readers), typed in the
// middle of the text. The memory the text takes in the area (the model,
// its rows) is reported beside it, as bytes per byte of the text.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <string>
#include <utility>

#include <rgui/display/backends/headless_backend.hpp>
#include <rgui/display/text_encoding.hpp>
#include <rgui/gui/gui.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/text_area.hpp>

namespace {

// Paragraphs of German words, about 100,000 characters in all.
std::string longNotes(std::size_t characters) {
    const std::string sentence = "Die Donau fließt durch Wien und Budapest, im Sommer fahren Schiffe. ";
    std::string text;
    for (int paragraph = 0; text.size() < characters; ++paragraph) {
        for (int i = 0; i < 6; ++i) text += sentence;
        text += '\n';
    }
    return text;
}

std::size_t heapInUse() { return mallinfo2().uordblks; }

void BM_TextAreaKeystrokeIn100000Characters(benchmark::State& state) {
    rgui::HeadlessBackend& display = rgui::useHeadlessBackend();
    rgui::openScreen();
    rgui::guiApplyScheme();
    rgui::OwnedRoot root(rgui::guiCreateRoot());
    const std::string notes = longNotes(100000);
    rgui::Widget* area =
        rgui::textAreaCreate(*root, {.x = 8, .y = 8, .columns = 60, .rows = 20, .maxLength = 1000000}, u8"");
    // What the text costs beyond the empty area (whose pictures of the
    // screen under its parts do not grow with the text).
    const std::size_t heapBefore = heapInUse();
    rgui::textAreaSetText(*area, rgui::asUtf8(notes));
    const std::size_t textBytes = heapInUse() - heapBefore;
    rgui::widgetShow(*area);
    rgui::guiSetFocus(*root, area, 1);
    rgui::textAreaSelect(*area, 50000, 50000);
    // Typing a letter, then taking it back, so the text keeps its size.
    bool typeLetter = true;
    for (auto _ : state) {
        rgui::InputFrame frame;
        frame.keys = {typeLetter ? std::string("x") : std::string(1, rgui::KeyBackspace)};
        display.queue(std::move(frame));
        rgui::guiUpdate(*root, 0, 1);
        typeLetter = !typeLetter;
    }
    state.counters["text_bytes"] = static_cast<double>(notes.size());
    state.counters["area_bytes_per_text_byte"] = static_cast<double>(textBytes) / static_cast<double>(notes.size());
    root.reset();
    rgui::closeScreen();
}
BENCHMARK(BM_TextAreaKeystrokeIn100000Characters)->Unit(benchmark::kMicrosecond);

}  // namespace
