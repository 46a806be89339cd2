#pragma once

// The display and input service: one 512 x 384 framebuffer window, drawing
// into it and into off-screen images, bitmap text, and mouse, keyboard and
// clock input. Every pixel the toolkit shows and every input it reads goes
// through these functions.
//
// The service is one per process. The program chooses a backend
// (useDisplayBackend) before openScreen(); without a choice openScreen() uses
// the platform's window: the SDL window on the desktop, the page's canvas in
// a browser build. The headless backend (headless_backend.hpp) serves tests.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <rgui/display/colour.hpp>
#include <rgui/display/image.hpp>

namespace rgui {

struct AccessTree;  // accessibility.hpp
struct Appearance;  // appearance.hpp

// The framebuffer's size in pixels, and in 8 x 16 character cells.
inline constexpr int ScreenWidth = 512;
inline constexpr int ScreenHeight = 384;
inline constexpr int TextColumns = 64;
inline constexpr int TextRows = 24;

// Mouse button bits as pollMouse() reports them.
inline constexpr int MouseLeftBit = 1;
inline constexpr int MouseRightBit = 2;
inline constexpr int MouseMiddleBit = 4;

// An extended key arrives as this byte followed by the PC scan-code byte.
inline constexpr char ExtendedKeyPrefix = '\xFF';

// Scan-code bytes of extended keys (the byte after ExtendedKeyPrefix).
namespace scan {
inline constexpr char F1 = ';', F2 = '<', F3 = '=', F4 = '>', F5 = '?';
inline constexpr char F6 = '@', F7 = 'A', F8 = 'B', F9 = 'C', F10 = 'D';
inline constexpr char Home = 'G', Up = 'H', PageUp = 'I', Left = 'K', Right = 'M';
inline constexpr char End = 'O', Down = 'P', PageDown = 'Q', Insert = 'R', Delete = 'S';
// Shift+Tab.
inline constexpr char BackTab = '\x0F';
// Not a key: the window's close button.
inline constexpr char CloseWindow = 'k';
// A typed character that code page 437 lacks: the key is ExtendedKeyPrefix,
// this byte, then the character's UTF-8 bytes (one well-formed character).
inline constexpr char Character = '\0';
// A key pressed with Shift, Ctrl or Alt held (see modifiedKey): the key is
// ExtendedKeyPrefix, this byte, the modifier bits as the digit '1' ... '7',
// then the key itself as it comes without them.
inline constexpr char Modified = '\x01';
}  // namespace scan

// The two bytes of the extended key with this scan code.
inline std::string extendedKey(char scanCode) { return std::string{ExtendedKeyPrefix, scanCode}; }

// Modifier bits of a modified key.
inline constexpr int KeyShift = 1;
inline constexpr int KeyCtrl = 2;
inline constexpr int KeyAlt = 4;
inline constexpr int KeyModifierBits = KeyShift | KeyCtrl | KeyAlt;

// `key` (one plain byte, or an extended key) pressed with the modifiers: the
// navigation keys with Shift, Ctrl or Alt (Shift+Left, Ctrl+Home, Alt+Down),
// Ctrl with a letter (a lower-case byte: Ctrl+Shift+Z is KeyCtrl | KeyShift
// with 'z'), Ctrl with Tab or Backspace. Without modifiers it is `key`
// itself; a key that cannot be modified (empty, a character key, a modified
// one) gives empty. Shift alone with a plain key is that key (Shift with
// Tab is scan::BackTab): what it changes is the character typed.
std::string modifiedKey(int modifiers, std::string_view key);
// Splits a modified key into its modifier bits and the key itself; false for
// any other key (modifiers 0, base the key unchanged).
bool splitModifiedKey(std::string_view key, int& modifiers, std::string_view& base);
// The modifiers as people write them before a key: "Shift+", "Ctrl+" and
// "Alt+" in that order ("" for none).
std::string modifierNames(int modifiers);
// Takes such names off the front of `text` (in any order, each once) and
// returns their bits.
int takeModifierNames(std::string_view& text);

// Ordinary key bytes with a meaning of their own.
inline constexpr char KeyBackspace = 8;
inline constexpr char KeyTab = 9;
inline constexpr char KeyEnter = 13;
inline constexpr char KeyEscape = 27;

// The screen's size: pixels and character cells.
struct ScreenInfo {
    int width;
    int height;
    int rows;
    int columns;
};

// The pointer in framebuffer pixels and the buttons held, as one poll saw
// them, and the wheel turned since the poll before.
struct MouseState {
    int x = -1;  // negative when the pointer is outside the window
    int y = -1;
    int buttons = 0;  // MouseLeftBit | MouseRightBit | MouseMiddleBit
    // Wheel steps (notches) in screen directions: wheelY > 0 turned toward
    // the user, to see what lies further down; wheelX > 0 to the right. A
    // horizontal wheel, and the vertical wheel turned with Shift held, give
    // wheelX. 0 when the wheel did not move.
    int wheelX = 0;
    int wheelY = 0;
    bool operator==(const MouseState&) const = default;
};

// A rectangle of pixels: its top-left corner and its size.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// What a backend provides: a place to show the framebuffer, input and time.
// Drawing itself is the service's, shared by all backends.
class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;

    // Opens the output for a framebuffer of the given size. On failure returns
    // false and puts a one-line reason into `failure`.
    virtual bool open(int width, int height, std::string& failure) = 0;
    // Shows the whole picture.
    virtual void present(const Image& picture) = 0;
    // Shows the picture where it changed: outside the `changed` rectangles it
    // equals what the previous present showed (the first present names the
    // whole picture). The service calls this at most once between two polls
    // or pauses, only when some pixel changed, and never while a lock is
    // held. `picture` stays valid and unchanged until the next present or
    // until the backend is destroyed, so a backend may show it again (after a
    // resize, say) without copying it. A backend that cannot update parts of
    // its output shows the whole picture.
    virtual void presentChanged(const Image& picture, std::span<const PixelRect> changed) {
        (void)changed;
        present(picture);
    }
    virtual MouseState pollMouse() = 0;
    // The next key typed: empty, one byte, or ExtendedKeyPrefix plus a
    // scan-code byte.
    virtual std::string pollKey() = 0;
    // The next key when it came in one piece with the key read before it (a
    // paste), else empty and nothing is taken. A backend without pastes
    // never has one.
    virtual std::string pollPastedKey() { return {}; }
    // How many more characters the program's focused text input takes, or
    // NoTextRoom; a backend with pastes cuts them to it (see setTextRoom).
    virtual void setTextRoom(int characters) { (void)characters; }
    // Pauses the caller; the service never passes a negative time. A backend with real input may end the pause early
    // once input is waiting for the next poll.
    virtual void sleepMs(int milliseconds) = 0;
    // A pause at which the program is known to be waiting for its user (see
    // the service's sleepMs): it may last up to `longestMs` instead, and then
    // ends as soon as any input arrives that the next poll would see, the
    // pointer's movement included. It never starts waiting while such input
    // is already there. A backend without real input pauses as sleepMs does.
    virtual void waitForInput(int milliseconds, int longestMs) {
        (void)longestMs;
        sleepMs(milliseconds);
    }
    // Seconds since some fixed moment; never goes back.
    virtual double timerSeconds() = 0;
    // Names the output (a window's title, a page's title), in UTF-8. The
    // service calls it before open() when the program named its window, and
    // again whenever the program renames it. Without a call a backend shows
    // its own default. A backend without a title ignores it.
    virtual void setTitle(const std::string& utf8Title) { (void)utf8Title; }
    // True when no input will ever come again (a scripted backend whose
    // script is used up). A window never runs out.
    virtual bool inputExhausted() { return false; }
    // The description of the screen for screen readers changed
    // (accessibility.hpp); called on the program's thread after open(). A
    // backend that serves readers keeps its own copy and answers them from
    // it; the others ignore it.
    virtual void accessTreeChanged(const AccessTree& tree) { (void)tree; }
    // The program announced a text (UTF-8) for readers to speak.
    virtual void accessAnnounce(const std::string& utf8Text) { (void)utf8Text; }
    // Ends the pause or wait for input in progress at once, or the next one
    // to begin if none is in progress. Called from any thread; a backend
    // without real waits ignores it.
    virtual void wake() {}
    // What the user asked of the system's colours, as last learned. Called on
    // the program's thread, often: a backend answers from what it keeps and
    // calls wake() when it learns of a change, so that the program looks.
    virtual Appearance appearance();
};

// Hands the service its backend; it takes effect at the next openScreen().
// A null backend means the default SDL window.
void useDisplayBackend(std::unique_ptr<DisplayBackend> backend);

// The platform's window, for when no backend was chosen: the SDL window on
// the desktop (sdl_backend.cpp), the page in a browser (browser_backend.cpp).
std::unique_ptr<DisplayBackend> makeDefaultBackend();

// Opens the window (or the chosen backend). On failure returns false and
// writes a one-line reason into *failure when given.
bool openScreen(std::string* failure = nullptr);
// Closes the window and drops the backend; a later openScreen() starts anew.
void closeScreen();
// True between a successful openScreen() and closeScreen().
bool screenIsOpen();

// Names the program's window, before or after openScreen(), on every backend:
// the SDL window's title, the browser page's document.title; the headless
// backend keeps it (HeadlessBackend::title()). As with every text of the
// toolkit, std::string_view is code-page-437 bytes and std::u8string_view
// UTF-8, which keeps every character. A program that names nothing gets a neutral name:
// its executable's name on the desktop ("rgui" where that is unknown), the
// page's own title in a browser, which the build sets to the program's name.
void setWindowTitle(std::string_view title);
void setWindowTitle(std::u8string_view title);
// The title the program set, in code page 437 ('?' for what it lacks) and in
// UTF-8; empty when it set none.
const std::string& windowTitle();
const std::string& windowTitleUtf8();

// ScreenWidth x ScreenHeight pixels, TextColumns x TextRows cells.
ScreenInfo screenInfo();

// The framebuffer itself, for tests and tools that read whole pictures.
const Image& screenImage();

// The default colours: the foreground for drawText() without a colour, the
// background for clearScreen(). Both start black.
void setColours(Colour foreground, Colour background);
Colour foregroundColour();
Colour backgroundColour();
// Fills the whole screen with the background colour.
void clearScreen();

// Nesting lock: nothing drawn is shown while the counter is above zero; all
// of it appears when the counter returns to zero. The picture is shown at
// most once between two polls or pauses: when something was already shown
// since the last one, or something was drawn outside any lock (a screen being
// rebuilt piece by piece), it appears at the next poll or pause instead, so
// no half-built picture is ever shown.
void lockScreen();
void unlockScreen();

// Drawing on the screen, in pixels from the top-left corner (0, 0), x to
// the right and y down. Whatever lies outside the screen is clipped, so any
// coordinates are safe. Drawing is shown at the next poll or unlock.
void drawPixel(int x, int y, Colour colour);
// The pixel's colour; TransparentColour outside the screen.
Colour readPixel(int x, int y);
// A straight line, both ends included.
void drawLine(int x1, int y1, int x2, int y2, Colour colour);
// The outline of the rectangle with corners (x1, y1) and (x2, y2), both
// included, in either order.
void drawBox(int x1, int y1, int x2, int y2, Colour colour);
// The same rectangle filled.
void fillBox(int x1, int y1, int x2, int y2, Colour colour);
// (x, y) is the top-left corner of the first character cell; real-valued
// positions are rounded to the nearest pixel, halves away from zero.
// Each byte is a code-page-437 character, 8 pixels wide and 16 high; only the
// glyph's own pixels are drawn, the cell's background stays.
void drawText(double x, double y, std::string_view text, Colour colour);
void drawText(double x, double y, std::string_view text);  // default foreground
// The same with UTF-8 text: every character with its glyph, in one cell or,
// when wide, two (font.hpp: characterCells, textCells); a character without
// a glyph as a box, broken bytes as U+FFFD.
void drawText(double x, double y, std::u8string_view text, Colour colour);
void drawText(double x, double y, std::u8string_view text);

// The same operations on an off-screen image.
void drawPixel(Image& target, int x, int y, Colour colour);
Colour readPixel(const Image& target, int x, int y);
void drawLine(Image& target, int x1, int y1, int x2, int y2, Colour colour);
void drawBox(Image& target, int x1, int y1, int x2, int y2, Colour colour);
void fillBox(Image& target, int x1, int y1, int x2, int y2, Colour colour);
void drawText(Image& target, double x, double y, std::string_view text, Colour colour);
void drawText(Image& target, double x, double y, std::u8string_view text, Colour colour);

// Copies the inclusive screen rectangle into `image`, which is of its size.
// Parts of the rectangle off the screen leave the image's pixels as they are
// (a new image holds TransparentColour there).
void captureImage(int x1, int y1, int x2, int y2, Image& image);
// Copies the whole image to the screen at (x, y), every pixel opaque, clipped.
void blitImage(int x, int y, const Image& image);

// The pointer in framebuffer pixels ((-1, -1) off the picture), the buttons
// held and the wheel steps since the last poll. Shows what was drawn first.
// Before openScreen(): (-1, -1), none.
MouseState pollMouse();
// The next key typed: empty when none is waiting, one code-page-437 byte, or
// ExtendedKeyPrefix plus a scan-code byte (see scan::).
std::string pollKey();
// Text pasted into the window arrives as a run of typed keys: the first
// comes from pollKey(), and each further one from pollPastedKey(), which
// returns the next key only while it belongs to the same paste (empty
// otherwise, taking nothing). A text input takes a whole paste in one frame
// this way, so a key pressed after the paste is answered in the next frame.
std::string pollPastedKey();
// The focused text input tells how many more characters it takes; a paste
// is cut to that many keys, less the typed keys still waiting, and the rest
// of it is dropped at once. NoTextRoom when no text input has the focus:
// a paste then gives nothing, and the clipboard is not even read (nor when
// the room is 0). Starts as NoTextRoom.
void setTextRoom(int characters);
int textRoom();
inline constexpr int NoTextRoom = -1;
// Waits the given milliseconds (negative counts as 0); on the headless
// backend it only moves the virtual clock.
//
// A program waiting for its user is not woken for nothing: once it has read
// no input (the pointer still, no button held, no key), shown no change and
// read no clock for QuietBeforeInputWaitMs of the pauses it asked for, each
// further pause may last until input arrives, up to LongestInputWaitMs (the
// desktop window, which wakeDisplay() can wake, waits without a limit). The
// first pass that reads input, shows a change or reads the clock ends that,
// and the next pause is as long as asked again. A window answers input at
// once either way, and the clock always tells the true time.
void sleepMs(int milliseconds);
inline constexpr int QuietBeforeInputWaitMs = 500;
// Ends the program's pause in progress (or the next one) at once. Safe to
// call from any thread: a program whose pictures change on a thread of its
// own calls it after drawing, and a screen reader's thread after queuing an
// action. Does nothing while no screen is open.
void wakeDisplay();
inline constexpr int LongestInputWaitMs = 2000;
// Seconds on the backend's clock, with fractions; 0 before openScreen().
double timerSeconds();
// True when the backend will deliver no further input: a headless script is
// used up. Loops that wait for the user (messageBox) end then instead of
// waiting for ever. Always false for a window, and before openScreen().
bool inputExhausted();

// Rounds a real drawing position to a pixel: nearest, halves away from zero,
// saturated to the int range.
int roundPixel(double position);

}  // namespace rgui
