#pragma once

// Recording a session and replaying it. A recording backend wraps any other
// backend and writes, poll by poll, what the program received from it: the
// pointer, the buttons, the keys, the clock's readings, and a fingerprint of
// each new picture shown. The file is the input-script text form
// (headless_backend.hpp) with a few notes on top; a headless replay of it
// (HeadlessBackend::replay) gives the program the same input and checks that
// it shows the same pictures.
//
//     # rgui recording: one line per poll ...
//     @program numberguess
//     @seed 1234567
//     237 95 0 t=3.21 picture=5c1d0e1f2a3b4c5d
//     237 95 1 t=3.25
//     237 95 0 t=3.27 picture=0a9b8c7d6e5f4a3b 49
//
// A program that wants recording wraps its backend before openScreen():
//
//     rgui::useDisplayBackend(rgui::makeRecordingBackend(rgui::makeDefaultBackend(), "bug.rec", {}));

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <rgui/display/display.hpp>
#include <rgui/display/headless_backend.hpp>

namespace rgui {

// What else a replay needs to know, written as "@name value" at the top of
// the recording: the program's name, a random seed, a file it found. Names
// are single words; values may hold any bytes.
struct RecordingNote {
    std::string name;
    std::string value;
    bool operator==(const RecordingNote&) const = default;
};

// A recording read back.
struct Recording {
    std::vector<RecordingNote> notes;
    std::vector<RecordedFrame> frames;
    // The line of the text each frame stands on, for messages.
    std::vector<int> frameLines;
    // The first line that cannot be read (0: none) and why; the frames before
    // it are kept, so a recording cut short by a crash still replays.
    int damagedLine = 0;
    std::string damage;

    // The value of the first note of that name; null when there is none.
    const std::string* note(std::string_view name) const;
};

// Reads a recording (or any input script). Never fails as a whole: what
// cannot be read is reported in damagedLine and damage.
Recording parseRecording(std::string_view text);
// Reads a recording file; nullopt with a reason when it cannot be opened.
std::optional<Recording> readRecording(const std::string& path, std::string* failure = nullptr);

// A fingerprint of the picture's colours (alpha ignored) and size: equal
// pictures have equal fingerprints, and two different ones practically never.
std::uint64_t pictureFingerprint(const Image& picture);

// A backend that passes everything to `inner` and records what the program
// received into the file at `path`, beginning with the notes. Each poll's
// line is written and flushed when the next poll comes, and the line of the
// poll in progress is written too if the program crashes, so a recording
// ends where the program did. Null with a reason when the file cannot be
// created or `inner` is null.
std::unique_ptr<DisplayBackend> makeRecordingBackend(std::unique_ptr<DisplayBackend> inner, const std::string& path,
                                                     const std::vector<RecordingNote>& notes,
                                                     std::string* failure = nullptr);

}  // namespace rgui
