// A keystroke into a text of 100,000 characters: typing one character in
// the middle of it (the word grouping of the undo history included), and
// Backspace, through the key mapping as a text kind calls it. The counters
// tell the memory the model holds per character of its text, which stays at
// most 4 (the text is kept as UTF-8, the history bounded).

#include <benchmark/benchmark.h>

#include <string>

#include <rgui/display/display.hpp>
#include <rgui/gui/widgets/internal/text_editing.hpp>

namespace {

constexpr std::size_t Characters = 100000;

// A text of words and spaces, some letters beyond ASCII.
std::string sampleText() {
    std::string text;
    const std::string words[] = {"Zahl ", "raten ", "grüße ", "über ", "zu ", "klein! "};
    for (std::size_t i = 0; text.size() < Characters; ++i) text += words[i % 6];
    return text;
}

void reportMemory(benchmark::State& state, const rgui::TextEditing& editing) {
    state.counters["bytes_per_character"] =
        static_cast<double>(editing.memoryBytes()) / static_cast<double>(editing.length());
}

void BM_TypeIntoLargeText(benchmark::State& state) {
    rgui::TextEditing editing(sampleText());
    editing.setCaret(editing.length() / 2);
    int typed = 0;
    for (auto _ : state) {
        // Letters and now and then a space, so the history keeps making steps.
        const int code = ++typed % 7 == 0 ? ' ' : 'a' + typed % 26;
        const rgui::TextActionResult result =
            rgui::applyTextAction(editing, rgui::textKeyAction(code, 0, false, false, true));
        benchmark::DoNotOptimize(result.textChanged);
    }
    reportMemory(state, editing);
}
BENCHMARK(BM_TypeIntoLargeText);

void BM_BackspaceInLargeText(benchmark::State& state) {
    const std::string text = sampleText();
    rgui::TextEditing editing(text);
    editing.setCaret(editing.length() / 2);
    for (auto _ : state) {
        if (editing.caret() == 0) {
            state.PauseTiming();
            editing.setText(text, editing.length() / 2);
            state.ResumeTiming();
        }
        const rgui::TextActionResult result =
            rgui::applyTextAction(editing, rgui::textKeyAction(rgui::KeyBackspace, 0, false, false, true));
        benchmark::DoNotOptimize(result.textChanged);
    }
    reportMemory(state, editing);
}
BENCHMARK(BM_BackspaceInLargeText);

}  // namespace
