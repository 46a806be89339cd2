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

namespace rgui {

// What one poll delivers. pollMouse() consumes one frame: it reports the
// frame's pointer and buttons and queues the frame's keys for pollKey().
// A recorded session is a list of these, poll by poll, so replaying it
// reproduces the same picture.
struct InputFrame {
    int mouseX = -1;
    int mouseY = -1;
    int buttons = 0;
    std::vector<std::string> keys;
    // When set, the clock reads this value from this poll on (a recording
    // carries the time of each poll of the real session).
    std::optional<double> clockSeconds;
    // Wheel steps reported by this poll (MouseState::wheelX, wheelY).
    int wheelX = 0;
    int wheelY = 0;
    // For each of `keys`, true when it was pasted together with the key
    // before it (pollPastedKey reads such keys); shorter than `keys` when
    // the rest are false, empty when nothing was pasted.
    std::vector<bool> pasted{};
    bool operator==(const InputFrame&) const = default;
};

// One poll of a recording: the input the program received,
// and what else the recording knows of that moment.
struct RecordedFrame {
    InputFrame input;
    // What the program's clock readings after this poll returned, in order;
    // a replay returns them again.
    std::vector<double> clockReadings;
    // The fingerprint (pictureFingerprint) of the picture shown anew since
    // the previous poll, where it changed; a replay checks it.
    std::optional<std::uint64_t> picture;
    bool operator==(const RecordedFrame&) const = default;
};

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

// The text form of an input script, one frame per line:
//   <x> <y> <buttons> [t=<seconds>] [wx=<steps>] [wy=<steps>] [key ...]
// keys are written as decimal byte codes joined by '+' for a two-byte
// extended key (255+77 is the right arrow), and a character that code page
// 437 lacks as U+ and its code point in hexadecimal (U+20AC is the euro
// sign; read back, U+ names any character, and one the code page has gives
// its byte: U+00E9 reads as 130); keys pasted together are one word, joined
// by ',' (72,97,108 is "Hal" pasted). wy=3 is the wheel turned three
// steps down (toward the user), wy=-1 one step up, wx=<steps> the same to
// the right and left; a frame without them has no wheel steps. Lines
// starting with '#' and empty lines are ignored. A recording
// is a script with more: notes on lines starting with '@', and on a frame's
// line the words clock=<seconds> (a clock reading) and picture=<16 hex
// digits> (a new picture's fingerprint); a script reader passes over them.
std::string formatInputScript(const std::vector<InputFrame>& frames);
// nullopt when a line cannot be read; `errorLine` then holds its number.
std::optional<std::vector<InputFrame>> parseInputScript(std::string_view text, int* errorLine = nullptr);
// One recorded frame's line, without the line end.
std::string formatRecordedFrame(const RecordedFrame& frame);
// How a recording begins: its comment on the format, then a line per note.
std::string formatRecordingHead(const std::vector<RecordingNote>& notes);
// Reads one frame's line; nullopt when it cannot, with the reason in `why`
// when given.
std::optional<RecordedFrame> parseRecordedFrame(std::string_view line, std::string* why = nullptr);

// Reads a recording (or any input script). Never fails as a whole: what
// cannot be read is reported in damagedLine and damage.
Recording parseRecording(std::string_view text);
// Reads a recording file; nullopt with a reason when it cannot be opened.
std::optional<Recording> readRecording(const std::string& path, std::string* failure = nullptr);

// A fingerprint of the picture's colours (alpha ignored) and size: equal
// pictures have equal fingerprints, and two different ones practically never.
std::uint64_t pictureFingerprint(const Image& picture);

// How a recording went. A recording that cannot be written (a full disk)
// stops there while the program goes on; complete is then false and
// failure says why, for the program to tell its user.
struct RecordingStatus {
    bool complete = true;
    std::string failure;
};

// A backend that passes everything to `inner` and records what the program
// received into the file at `path`, beginning with the notes. Each poll's
// line is written when the next poll comes, and the line of the poll in
// progress is written too if the program crashes, so a recording ends where
// the program did. Null with a reason when the file cannot be created, is
// not a regular file (a pipe, a device), or `inner` is null; `status`, when
// given, learns whether every line was written.
std::unique_ptr<DisplayBackend> makeRecordingBackend(std::unique_ptr<DisplayBackend> inner, const std::string& path,
                                                     const std::vector<RecordingNote>& notes,
                                                     std::string* failure = nullptr,
                                                     std::shared_ptr<RecordingStatus> status = nullptr);

}  // namespace rgui
