#pragma once

// Testing a program's screens on the headless display (target rgui::testing).
//
// A Player queues input frames the way a person uses the program: it moves
// the pointer, presses, drags and releases the left button, clicks widgets,
// types text and keys, waits on the virtual clock and chooses menu items by
// their captions. The program under test then runs its own frame loop over
// those frames (or Player::run does). Afterwards textAt() reads text back off
// the screen and compareScreen() compares the screen, or a rectangle of it,
// with a reviewed PNG picture, writing <name>.actual.png and <name>.diff.png
// beside the reference when they differ.
//
// Nothing here needs a test framework; <rgui/testing/gtest.hpp> adds a
// GoogleTest fixture and assertions on top.
//
//     rgui::HeadlessBackend& display = rgui::useHeadlessBackend();
//     rgui::openScreen();
//     ... create the screen ...
//     rgui::testing::Player player(display);
//     player.click(*field).type("57").press(rgui::testing::Enter);
//     player.run(*root);
//     auto same = rgui::testing::compareScreen("reference/typed.png");
//     if (!same) std::puts(same.message.c_str());

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <rgui/display/backends/headless_backend.hpp>
#include <rgui/display/backends/recording.hpp>
#include <rgui/display/display.hpp>
#include <rgui/gui/gui.hpp>

namespace rgui::testing {

// Keys as the display service delivers them; an extended key is two bytes.
inline const std::string Enter(1, KeyEnter);
inline const std::string Backspace(1, KeyBackspace);
inline const std::string Tab(1, KeyTab);
inline const std::string Escape(1, KeyEscape);
using rgui::extendedKey;
inline const std::string LeftArrow = extendedKey(scan::Left);
inline const std::string RightArrow = extendedKey(scan::Right);
inline const std::string UpArrow = extendedKey(scan::Up);
inline const std::string DownArrow = extendedKey(scan::Down);
inline const std::string Home = extendedKey(scan::Home);
inline const std::string End = extendedKey(scan::End);
inline const std::string PageUp = extendedKey(scan::PageUp);
inline const std::string PageDown = extendedKey(scan::PageDown);
inline const std::string Insert = extendedKey(scan::Insert);
inline const std::string Delete = extendedKey(scan::Delete);
inline const std::string ShiftTab = extendedKey(scan::BackTab);
inline const std::string F10 = extendedKey(scan::F10);
// Not a key: the window's close button, which sets the root's quitRequested.
inline const std::string CloseButton = extendedKey(scan::CloseWindow);

// A key held with modifiers, as the window gives it: shift(LeftArrow),
// ctrl('a'), ctrl(shift('z')), alt(DownArrow). A key that cannot be held so
// (a character key) gives empty.
inline std::string withModifiers(int modifiers, std::string_view key) {
    int held = 0;
    std::string_view base;
    splitModifiedKey(key, held, base);
    return modifiedKey(held | modifiers, base);
}
inline std::string shift(std::string_view key) { return withModifiers(KeyShift, key); }
inline std::string ctrl(std::string_view key) { return withModifiers(KeyCtrl, key); }
inline std::string alt(std::string_view key) { return withModifiers(KeyAlt, key); }
inline std::string ctrl(char letter) { return ctrl(std::string_view(&letter, 1)); }

// The centre of a widget, where a player would click it.
inline int centreX(const Widget& widget) { return widget.x + widget.width / 2; }
inline int centreY(const Widget& widget) { return widget.y + widget.height / 2; }

// How the program under test takes its frames.
struct Pace {
    // Polls of the pointer in one frame of the program. A list box or list
    // view runs its own frame update inside the caller's and polls once
    // more; a real mouse answers the same both times, so with 2 every step
    // is queued twice (its keys only with the first).
    int pollsPerFrame = 1;
    // When above 0, every frame carries a clock reading this many seconds
    // after the previous one (the first one clockStep after clockStart), so
    // timing rules can be checked exactly. Otherwise the frames carry none
    // and the clock moves only when the program pauses.
    double clockStep = 0;
    double clockStart = 100;
    // Frames between pressing and releasing the button in a click.
    int heldFramesPerClick = 0;
    // The program's pause per frame, used by holdFor() to count frames when
    // the frames carry no clock reading: 10 ms, as the toolkit's loops pause.
    double secondsPerFrame = 0.01;
};

// Pace for screens with a list box or list view: two polls per frame, each
// frame 1/32 s after the previous one (exact in binary, so times compare
// without rounding), and one held frame in every click.
inline Pace compositePace() { return Pace{2, 1.0 / 32, 100, 1, 1.0 / 32}; }

// What one frame of the program's root reported (Player::run).
struct ReportedFrame {
    double clock;    // the clock reading the frame's widgets saw
    Widget* clicked;  // the root's clickedWidget
    std::string key;  // the root's key
};

// Queues input frames on the headless display; each poll consumes one. Every
// call adds frames at the end of the script and returns the player, so calls
// chain: player.click(ok).type("57").press(Enter).
class Player {
public:
    explicit Player(HeadlessBackend& display, Pace pace = {});

    // One frame with the pointer at (x, y), the buttons as they are: with the
    // left button down this is a drag.
    Player& moveTo(int x, int y);
    Player& moveTo(const Widget& widget);  // to its centre
    Player& dragTo(int x, int y) { return moveTo(x, y); }
    Player& dragTo(const Widget& widget) { return moveTo(widget); }

    // The left button down (one frame), where the pointer is or after moving
    // there.
    Player& pressButton();
    Player& pressButton(int x, int y) { return moveTo(x, y).pressButton(); }
    Player& pressButton(const Widget& widget) { return moveTo(widget).pressButton(); }
    // The left button up (one frame).
    Player& releaseButton();
    Player& releaseButton(int x, int y) { return moveTo(x, y).releaseButton(); }
    Player& releaseButton(const Widget& widget) { return moveTo(widget).releaseButton(); }

    // Move there, press, hold for Pace::heldFramesPerClick frames, release.
    Player& click(int x, int y);
    Player& click(const Widget& widget);

    // One frame per byte typed where the pointer is (a byte 0xFF too is
    // typed as itself).
    Player& type(std::string_view text);
    // The same text written in UTF-8, one frame per character, each typed
    // as the window gives it (keyForCharacter in window_input.hpp): its
    // code-page-437 byte where the code page has it, else a character key
    // that carries it, so type(u8"Łukasz 5 €") types every character. A
    // control character is typed as its byte (u8"\r" is Enter); each byte
    // that is not part of well-formed UTF-8 types U+FFFD.
    Player& type(std::u8string_view text);
    // The pieces in order, one frame per key: a piece that is an extended
    // key (ExtendedKeyPrefix and its scan-code byte, such as LeftArrow) or a
    // character key is one key, any other piece is typed byte by byte:
    // type({"12", LeftArrow, "3"}).
    Player& type(std::initializer_list<std::string_view> pieces);
    // One frame in which this key is typed: press(Enter), press(Delete).
    Player& press(std::string_view key);
    // One frame in which all these keys are waiting at its first poll.
    Player& keys(std::vector<std::string> waiting);
    // One frame in which this text (code-page-437 bytes) arrives pasted: a
    // run of keys, one per byte, that a text input takes at once. `before`
    // are keys typed before the paste and still waiting in that frame.
    Player& paste(std::string_view text, std::vector<std::string> before = {});
    // The same text written in UTF-8, its keys as the window gives them for
    // a paste (keysFromText in window_input.hpp): a key per character, line
    // ends and other control characters left out.
    Player& paste(std::u8string_view text, std::vector<std::string> before = {});

    // Frames in which nothing changes; with the button down, held frames.
    Player& idle(int frames = 1);
    // One frame in which the mouse wheel turns where the pointer is: steps
    // down (toward the user; negative: up) and to the right (a horizontal
    // wheel, or Shift with the vertical one; negative: left).
    Player& turnWheel(int stepsDown, int stepsRight = 0);
    // Nothing changes for `seconds` of the program's time: as many frames as
    // the pace takes for it (at least one).
    Player& holdFor(double seconds);

    // Chooses an item of the root's menu bar as a user does: presses the
    // title with this caption, slides down to the item with this caption and
    // lets go there (two frames each way). Captions are the menu's own
    // code-page-437 texts. Throws std::invalid_argument, naming the captions
    // the bar has, when there is no such title or item. The menu bar must be
    // laid out already, as it is once menuSet() defined the captions.
    Player& chooseMenuItem(const GuiRoot& root, std::string_view title, std::string_view item);
    // The same with the captions in UTF-8: chooseMenuItem(root, u8"Hilfe", u8"Über").
    // The message of a missing caption shows every caption in UTF-8.
    Player& chooseMenuItem(const GuiRoot& root, std::u8string_view title, std::u8string_view item);

    // Runs the root's frame updates until every queued frame has been
    // polled, pausing `pauseMs` after each like a program's loop, and returns
    // what each frame reported.
    std::vector<ReportedFrame> run(GuiRoot& root, int pauseMs = 0);
    // The same, calling afterEachFrame() right after each frame's update, to
    // note or check what else the frame left behind.
    std::vector<ReportedFrame> run(GuiRoot& root, int pauseMs, const std::function<void()>& afterEachFrame);

    // The clock reading of the frame queued last (clockStep pace only).
    double clock() const { return clock_; }
    const Pace& pace() const { return pace_; }

private:
    void frame(std::vector<std::string> waiting = {}, int wheelDown = 0, int wheelRight = 0);
    Player& pasteKeys(std::vector<std::string> keys, std::vector<std::string> before);

    HeadlessBackend& display_;
    Pace pace_;
    int x_ = -1;
    int y_ = -1;
    int buttons_ = 0;
    double clock_;
};

// Reads `length` characters of text drawn in `colour` with its first cell at
// (x, y): each cell whose pixels of that colour are exactly a glyph of the
// font gives that character (the lowest code where glyphs look alike), any
// other cell gives '?'. The text is code-page-437 bytes.
std::string textAt(int x, int y, int length, Colour colour);
// The same text as UTF-8, with every glyph the font draws read back: a cell
// that shows no code-page-437 glyph is read as the wide font's character
// whose glyph it shows (the lowest code point where glyphs look alike),
// spanning two of the `length` cells when that glyph is wide; a cell that
// shows no glyph at all (the box of a character without one included) gives
// '?'.
std::string textAtUtf8(int x, int y, int length, Colour colour);

// The outcome of a picture comparison; true when the pictures matched.
struct Comparison {
    bool matched = false;
    std::string message;  // why not, and where the pictures were written
    explicit operator bool() const { return matched; }
};

// Compares the whole screen, or the rectangle `area` of it, with the PNG
// picture `reference` (colours only; alpha is ignored). On a difference,
// writes <name>.actual.png (what the screen shows) and <name>.diff.png (the
// differing pixels red, the others dimmed) beside the reference. A missing
// reference is a failure whose message says how to create it: run once with
// RGUI_UPDATE_REFERENCES=1 in the environment, which writes every compared
// picture as the new reference, then look at it and keep it with the tests.
Comparison compareScreen(const std::filesystem::path& reference);
Comparison compareScreen(const std::filesystem::path& reference, PixelRect area);

// Plays back the recording at `path` (made by a program whose backend was
// wrapped with makeRecordingBackend, <rgui/display/backends/recording.hpp>) on the
// headless display (opening the screen if it is not open yet): calls `start`
// (which builds the program's screen and may read the recording's notes),
// then runs `pass` (one pass of the program's loop, false once the program
// ends) until the recording's frames are used up. True when the program
// showed every recorded picture and read the clock as recorded; otherwise
// the message names the first frame and line that differ and the poll's
// time, and the pictures of writeDivergencePictures() are written beside
// the recording (<recording without .rec>.diverged.png and .matched.png). The screen stays
// open for further checks.
Comparison replayRecording(HeadlessBackend& display, const std::filesystem::path& path,
                           const std::function<bool(const Recording&)>& start, const std::function<bool()>& pass);

// A picture the display showed during a replay, and the clock reading it
// was shown at.
using ShownPicture = std::function<void(const Image& picture, double seconds)>;

// The same for a recording already read from `path` (which names it in the
// messages and places the divergence pictures). A file without pictures (an
// input script) is only played: its frames go to the program unchecked, and
// a line that cannot be read is reported once they are used up. When given,
// `shown` sees each picture the display showed after a pass, once.
Comparison replayRecording(HeadlessBackend& display, const Recording& recording, const std::filesystem::path& path,
                           const std::function<bool(const Recording&)>& start, const std::function<bool()>& pass,
                           const ShownPicture& shown = {});

// After a replay diverged on `display`: writes the picture the program
// showed to <stem>.diverged.png and the latest picture that agreed with the
// recording to <stem>.matched.png (where there are such pictures), each with
// the rectangle in which they differ outlined in red, and returns a sentence
// naming the files and the rectangle (empty when there was nothing to
// write). replayRecording() does this beside the recording, and so does
// rgui-replay.
std::string writeDivergencePictures(const HeadlessBackend& display, const std::filesystem::path& stem);
// The smallest rectangle holding every pixel in which the pictures differ
// (a picture of another size differs everywhere); empty when they agree.
PixelRect differingRect(const Image& one, const Image& other);

// Where reference pictures named without a folder are looked for (the
// GoogleTest assertions): the folder set here, or "reference" under the
// working directory.
void setReferenceDirectory(std::filesystem::path directory);
const std::filesystem::path& referenceDirectory();

}  // namespace rgui::testing
