// libFuzzer target: the text form of headless input scripts and of
// recordings. Whatever parses formats into a script that parses to the same
// frames; a recording reader reports damage at a line of the text.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <rgui/display/backends/headless_backend.hpp>
#include <rgui/display/backends/recording.hpp>

namespace {

// Puts each input through two parsers, parseRecording and then parseInputScript. Frames they
// accept must survive being formatted and parsed again, and an error line they report must lie
// within the text. Every rule goes through check, which prints the broken one and aborts, so the
// code after a check may rely on it, as when it dereferences an optional.
void check(bool holds, const char* rule) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", rule);
    std::abort();
}

// The clock needs more than ==: two NaNs count as the same, or a frame holding one would never
// match its own copy, while 0.0 and -0.0 count as different, so a sign lost in formatting shows.
bool sameFrame(const rgui::InputFrame& a, const rgui::InputFrame& b) {
    if (a.mouseX != b.mouseX || a.mouseY != b.mouseY || a.buttons != b.buttons || a.keys != b.keys ||
        a.wheelX != b.wheelX || a.wheelY != b.wheelY)
        return false;
    if (a.clockSeconds.has_value() != b.clockSeconds.has_value()) return false;
    if (!a.clockSeconds) return true;
    const double x = *a.clockSeconds, y = *b.clockSeconds;
    return (std::isnan(x) && std::isnan(y)) || (x == y && std::signbit(x) == std::signbit(y));
}

void checkRecording(std::string_view text) {
    const rgui::Recording recording = rgui::parseRecording(text);
    // Lines are newlines plus one: "a\nb" and "a\n" both have 2, and an empty text has 1. So a
    // line number just past a final newline is still accepted.
    long lines = 1;
    for (const char c : text)
        lines += c == '\n';
    check(recording.damagedLine >= 0 && recording.damagedLine <= lines, "damage names a line of the text");
    check((recording.damagedLine == 0) == recording.damage.empty(), "damage comes with a reason");
    check(recording.frames.size() == recording.frameLines.size(), "every frame has its line");
    for (std::size_t i = 0; i < recording.frames.size(); ++i) {
        const rgui::RecordedFrame& frame = recording.frames[i];
        check(recording.frameLines[i] >= 1 && recording.frameLines[i] <= lines, "a frame's line is in the text");
        const auto again = rgui::parseRecordedFrame(rgui::formatRecordedFrame(frame));
        check(again.has_value(), "a formatted recorded frame parses");
        // Clock readings are compared by their number alone, not by their values.
        check(sameFrame(frame.input, again->input) && frame.picture == again->picture &&
                  frame.clockReadings.size() == again->clockReadings.size(),
              "formatting keeps a recorded frame as it was");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkRecording(text);
    int errorLine = 0;
    const auto frames = rgui::parseInputScript(text, &errorLine);
    if (!frames) {
        // A rejected script has no frames to format, so the line of its error is all there is to
        // check.
        long lines = 1;
        for (const char c : text)
            lines += c == '\n';
        check(errorLine >= 1 && errorLine <= lines, "the error names a line of the text");
        return 0;
    }
    for (const rgui::InputFrame& frame : *frames)
        for (const std::string& key : frame.keys)
            check(!key.empty() && key.size() <= 2, "a key is one byte or an extended key");

    const std::string formatted = rgui::formatInputScript(*frames);
    const auto again = rgui::parseInputScript(formatted);
    check(again.has_value(), "a formatted script parses");
    check(again->size() == frames->size(), "formatting keeps every frame");
    for (std::size_t i = 0; i < frames->size(); ++i)
        check(sameFrame((*frames)[i], (*again)[i]), "formatting keeps each frame as it was");
    // Compares texts, not frames: the formatter must spell frames read back from its own output
    // exactly as before.
    check(rgui::formatInputScript(*again) == formatted, "formatting is stable");
    return 0;
}
