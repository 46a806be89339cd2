// The display service: the one screen, its backend and presenter, drawing on
// the screen (with drawing.hpp) and telling the presenter what changed, and
// the input, clock and pauses that pass through to the backend, watched by
// the rest watch.

#include <rgui/display/display.hpp>

#include <rgui/display/appearance.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>

#include <rgui/display/internal/drawing.hpp>
#include <rgui/display/internal/presenter.hpp>
#include <rgui/display/internal/rest_watch.hpp>
#include <rgui/display/text_encoding.hpp>
#include <rgui/display/internal/utf8.hpp>

namespace rgui {
namespace {

using namespace drawing;

// The screen: the framebuffer that drawing writes, and the presenter that
// shows it through the backend.
struct Service {
    // Holds a choice only until the next openScreen(), which moves it out; a later open without a
    // new choice gets the default backend.
    std::unique_ptr<DisplayBackend> chosenBackend;
    // Null unless a screen is open, so each function that passes input or time through tests it
    // first.
    std::unique_ptr<DisplayBackend> backend;
    Image framebuffer{0, 0};
    presenting::Presenter presenter;
    // Whether the program is waiting for its user.
    RestWatch rest;
    Colour foreground = 0x00000000;
    Colour background = 0x00000000;
    std::string title;      // UTF-8; empty: the backend's default
    std::string cp437Title;  // the same in code page 437, for windowTitle()
    // The room last told to the backend, kept so that setTextRoom() can skip repeats.
    int textRoom = NoTextRoom;
    // The open backend as other threads reach it to end a wait: set and
    // cleared under the mutex, so a wake never meets a closed backend.
    std::mutex wakeMutex;
    DisplayBackend* wakeTarget = nullptr;
};

// Built on first use, which the language makes safe even when two threads arrive together;
// wakeDisplay() may be called from any thread.
Service& service() {
    static Service instance;
    return instance;
}

void screenChanged(const std::optional<Area>& area) { service().presenter.changed(area); }

// Fills on the screen; rows filled from end to end are remembered as such,
// and left alone when they already hold the colour.
void fillScreen(int x1, int y1, int x2, int y2, Colour colour) {
    Service& s = service();
    Image& screen = s.framebuffer;
    const std::optional<Area> area = clipped(screen, x1, y1, x2, y2);
    if (!area) return;
    // Only a fill that reaches both screen edges can leave a row in a single colour; a narrower
    // one is drawn and reported as one area.
    if (area->left != 0 || area->right != screen.width() - 1) {
        screenChanged(fillOn(screen, area->left, area->top, area->right, area->bottom, colour));
        return;
    }
    for (int y = area->top; y <= area->bottom; ++y) {
        // Skipping the row also reports no change, so clearing an already clear screen gives the
        // presenter nothing to show.
        if (s.presenter.rowHolds(y, colour)) continue;
        fillPixels(screen.row(y), static_cast<std::size_t>(screen.width()), colour);
        screenChanged(Area{0, y, screen.width() - 1, y});
        s.presenter.rowFilled(y, colour);
    }
}

}  // namespace

namespace {

// One plain byte, or an extended key that is neither a character nor modified.
bool isModifiable(std::string_view key) {
    // A modified key matches neither form: it is at least four bytes long. That keeps modifiers
    // from being nested.
    if (key.size() == 1) return true;
    return key.size() == 2 && key[0] == ExtendedKeyPrefix && key[1] != scan::Character && key[1] != scan::Modified;
}

}  // namespace

std::string modifiedKey(int modifiers, std::string_view key) {
    if ((modifiers & ~KeyModifierBits) != 0) return {};
    // Tested before the case without modifiers, so an empty, character or already modified key
    // gives empty even when modifiers is 0.
    if (!isModifiable(key)) return {};
    if (modifiers == 0) return std::string(key);
    // Shift alone changes what a plain key types, not the key.
    if (key.size() == 1 && modifiers == KeyShift) return key[0] == KeyTab ? extendedKey(scan::BackTab) : std::string(key);
    // Ctrl+Shift with 'z' has bits 2 + 1 = 3 and gives four bytes: FF, 01, '3', 'z'. Ctrl+Home
    // gives five: FF, 01, '2', FF, 'G'. splitModifiedKey() relies on these two lengths.
    return std::string{ExtendedKeyPrefix, scan::Modified, static_cast<char>('0' + modifiers)} + std::string(key);
}

// The inverse of modifiedKey(). The base is a view into the caller's key, not a copy, so it is
// valid only as long as those bytes are. Both results are set before the first test, which is why
// every false return leaves them at 0 and the whole key.
bool splitModifiedKey(std::string_view key, int& modifiers, std::string_view& base) {
    modifiers = 0;
    base = key;
    // Three leading bytes plus a base of one or two bytes make four or five.
    if (key.size() < 4 || key.size() > 5 || key[0] != ExtendedKeyPrefix || key[1] != scan::Modified) return false;
    const int bits = key[2] - '0';
    // Zero is refused because modifiedKey() never writes the digit '0'. A byte that is no digit
    // from '1' to '7' falls outside the range too, whether char is signed or not.
    if (bits < 1 || bits > KeyModifierBits) return false;
    const std::string_view rest = key.substr(3);
    if (!isModifiable(rest)) return false;
    modifiers = bits;
    base = rest;
    return true;
}

namespace {

struct ModifierName {
    std::string_view name;
    int bit;
};
// The order here is the order in which modifierNames() writes the names. The plus sign belongs to
// each name, so "Shift" without it is not taken.
constexpr ModifierName ModifierNames[] = {{"Shift+", KeyShift}, {"Ctrl+", KeyCtrl}, {"Alt+", KeyAlt}};

}  // namespace

std::string modifierNames(int modifiers) {
    std::string names;
    for (const ModifierName& modifier : ModifierNames)
        if ((modifiers & modifier.bit) != 0) names += modifier.name;
    return names;
}

// Passes over the table repeat until one takes nothing, which allows any order. "Alt+Shift+F4"
// loses "Alt+" in the first pass and "Shift+" in the second; the third finds nothing, leaving "F4"
// and the result 4 + 1 = 5. A repeated name stays in the text: "Ctrl+Ctrl+X" gives 2 and leaves
// "Ctrl+X".
int takeModifierNames(std::string_view& text) {
    int modifiers = 0;
    for (bool more = true; more;) {
        more = false;
        for (const ModifierName& modifier : ModifierNames) {
            if ((modifiers & modifier.bit) == 0 && text.starts_with(modifier.name)) {
                modifiers |= modifier.bit;
                text.remove_prefix(modifier.name.size());
                more = true;
            }
        }
    }
    return modifiers;
}

void useDisplayBackend(std::unique_ptr<DisplayBackend> backend) { service().chosenBackend = std::move(backend); }

bool openScreen(std::string* failure) {
    Service& s = service();
    // The old backend is gone before the new one opens, so two are never open at once. A choice
    // made beforehand survives this, as closing does not touch it.
    closeScreen();
    std::unique_ptr<DisplayBackend> backend = std::move(s.chosenBackend);
    if (!backend) backend = makeDefaultBackend();
    if (!s.title.empty()) backend->setTitle(s.title);
    std::string reason;
    // The backend stays in a local variable until it has opened. On failure it is destroyed on
    // return, the service remains closed, and the choice is used up.
    if (!backend->open(ScreenWidth, ScreenHeight, reason)) {
        if (failure) *failure = reason.empty() ? "the display could not be opened" : reason;
        return false;
    }
    s.backend = std::move(backend);
    {
        const std::lock_guard lock(s.wakeMutex);
        s.wakeTarget = s.backend.get();
    }
    // The framebuffer gets its full size before the presenter is attached to it; while closed it
    // is 0 x 0.
    s.framebuffer = Image(ScreenWidth, ScreenHeight, 0xFF000000u);
    s.presenter.attach(s.framebuffer, *s.backend, 0xFF000000u);
    s.rest.reset();
    s.textRoom = NoTextRoom;  // a new backend starts so too
    return true;
}

// Also runs when nothing is open, since openScreen() begins with it. The order matters: the
// presenter lets go first, then other threads lose the wake target, then the backend is destroyed.
// The framebuffer goes last, because a backend may show the picture again until it is destroyed.
void closeScreen() {
    Service& s = service();
    s.presenter.detach();
    {
        const std::lock_guard lock(s.wakeMutex);
        s.wakeTarget = nullptr;
    }
    s.backend.reset();
    s.framebuffer = Image(0, 0);
}

bool screenIsOpen() { return service().backend != nullptr; }

namespace detail {
// Borrowed, and null while closed; the pointer must not be kept beyond closeScreen().
DisplayBackend* openBackend() { return service().backend.get(); }
// A reader's action was read: input, so the next pause does not wait.
void readerInputRead() { service().rest.activity(); }
}  // namespace detail

void setWindowTitle(std::string_view title) { setWindowTitle(utf8::asUtf8(codePage437ToUtf8(title))); }

void setWindowTitle(std::u8string_view title) {
    Service& s = service();
    // The repaired text is stored, and the code page 437 form is made from it, so both titles
    // describe the same characters. Closing the screen keeps them, and the next openScreen() hands
    // the title to its new backend.
    s.title = validUtf8(utf8::asChars(title));
    s.cp437Title = utf8ToCodePage437(s.title);
    if (s.backend) s.backend->setTitle(s.title);
}

const std::string& windowTitle() { return service().cp437Title; }
const std::string& windowTitleUtf8() { return service().title; }

ScreenInfo screenInfo() { return {ScreenWidth, ScreenHeight, TextRows, TextColumns}; }

// This is the live picture, including drawing that has not been shown yet.
const Image& screenImage() { return service().framebuffer; }

void setColours(Colour foreground, Colour background) {
    service().foreground = foreground;
    service().background = background;
}
Colour foregroundColour() { return service().foreground; }
Colour backgroundColour() { return service().background; }

void clearScreen() {
    Image& screen = service().framebuffer;
    fillScreen(0, 0, screen.width() - 1, screen.height() - 1, service().background);
}

void lockScreen() { service().presenter.lock(); }

void unlockScreen() { service().presenter.unlock(); }

void drawPixel(int x, int y, Colour colour) {
    Image& screen = service().framebuffer;
    // A pixel off the screen must neither be written nor reported as a change.
    if (!screen.contains(x, y)) return;
    screen.setPixel(x, y, colour);
    screenChanged(Area{x, y, x, y});
}
Colour readPixel(int x, int y) { return service().framebuffer.pixel(x, y); }
void drawLine(int x1, int y1, int x2, int y2, Colour colour) {
    // Straight lines along an axis are fills one pixel thick, so a horizontal line across the
    // whole screen also benefits from the remembered row colours.
    if (x1 == x2 || y1 == y2) return fillScreen(x1, y1, x2, y2, colour);
    screenChanged(lineOn(service().framebuffer, x1, y1, x2, y2, colour));
}
void drawBox(int x1, int y1, int x2, int y2, Colour colour) {
    // Each side is reported separately, which keeps the untouched inside of the box out of the
    // changed area.
    for (const std::optional<Area>& side : boxOn(service().framebuffer, x1, y1, x2, y2, colour))
        screenChanged(side);
}
void fillBox(int x1, int y1, int x2, int y2, Colour colour) { fillScreen(x1, y1, x2, y2, colour); }
void drawText(double x, double y, std::string_view text, Colour colour) {
    screenChanged(textOn(service().framebuffer, x, y, text, colour));
}
void drawText(double x, double y, std::string_view text) { drawText(x, y, text, service().foreground); }

void captureImage(int x1, int y1, int x2, int y2, Image& image) {
    order(x1, x2);
    order(y1, y2);
    const Image& screen = service().framebuffer;
    // Only the part that lies both on the screen and inside the image is copied.
    const std::int64_t width = std::min<std::int64_t>(std::int64_t{x2} - x1 + 1, image.width());
    // The sums are done in 64 bits because extreme coordinates would overflow an int, both in the
    // size and when x1 or y1 is negated.
    const std::int64_t height = std::min<std::int64_t>(std::int64_t{y2} - y1 + 1, image.height());
    // Columns and rows are counted within the image. With x1 = -3, x2 = 4 and an image 8 wide,
    // they run from 3 to 7, which takes screen columns 0 to 4; image columns 0 to 2 keep their
    // pixels.
    const std::int64_t firstColumn = std::max<std::int64_t>(0, -std::int64_t{x1});
    const std::int64_t lastColumn = std::min<std::int64_t>(width - 1, std::int64_t{screen.width()} - 1 - x1);
    const std::int64_t firstRow = std::max<std::int64_t>(0, -std::int64_t{y1});
    const std::int64_t lastRow = std::min<std::int64_t>(height - 1, std::int64_t{screen.height()} - 1 - y1);
    // Rows need no such test, as their loop simply does not run; an empty column range would still
    // form pointers and a count from it.
    if (lastColumn < firstColumn) return;
    for (std::int64_t r = firstRow; r <= lastRow; ++r) {
        const Colour* from = screen.row(static_cast<int>(y1 + r)) + (x1 + firstColumn);
        std::copy(from, from + (lastColumn - firstColumn + 1), image.row(static_cast<int>(r)) + firstColumn);
    }
}

void blitImage(int x, int y, const Image& image) {
    Image& screen = service().framebuffer;
    const std::int64_t firstColumn = std::max<std::int64_t>(0, -std::int64_t{x});
    // An image 32 wide placed at x = 500 ends at column min(31, 511 - 500) = 11, so 12 columns
    // land on 500 to 511.
    const std::int64_t lastColumn = std::min<std::int64_t>(image.width() - 1, std::int64_t{screen.width()} - 1 - x);
    const std::int64_t firstRow = std::max<std::int64_t>(0, -std::int64_t{y});
    const std::int64_t lastRow = std::min<std::int64_t>(image.height() - 1, std::int64_t{screen.height()} - 1 - y);
    // Must come before the byte count, where a negative width would turn into a huge unsigned
    // number.
    if (lastColumn < firstColumn || lastRow < firstRow) return;
    const auto bytes = static_cast<std::size_t>(lastColumn - firstColumn + 1) * sizeof(Colour);
    for (std::int64_t r = firstRow; r <= lastRow; ++r) {
        const Colour* from = image.row(static_cast<int>(r)) + firstColumn;
        Colour* to = screen.row(static_cast<int>(y + r)) + (x + firstColumn);
        // Putting back what a hidden widget covered mostly finds it there
        // already; such rows are not drawn on at all.
        if (std::memcmp(to, from, bytes) == 0) continue;
        std::memmove(to, from, bytes);  // the image may be the screen itself
        screenChanged(Area{static_cast<int>(x + firstColumn), static_cast<int>(y + r), static_cast<int>(x + lastColumn),
                           static_cast<int>(y + r)});
    }
}

MouseState pollMouse() {
    Service& s = service();
    if (!s.backend) return {};
    // What was drawn so far is offered for showing before the input is read, so the user's next
    // action answers the current picture.
    s.presenter.frameBoundary();
    const MouseState mouse = s.backend->pollMouse();
    s.rest.mousePolled(mouse);
    return mouse;
}

std::string pollKey() {
    Service& s = service();
    if (!s.backend) return {};
    s.presenter.frameBoundary();
    std::string key = s.backend->pollKey();
    // Only a real key counts as activity; empty polls let the rest watch go on counting towards a
    // longer wait.
    if (!key.empty()) s.rest.activity();
    return key;
}

// Unlike pollKey(), this marks no frame boundary, so a whole paste can be read without a picture
// being shown between its keys.
std::string pollPastedKey() {
    Service& s = service();
    if (!s.backend) return {};
    std::string key = s.backend->pollPastedKey();
    if (!key.empty()) s.rest.activity();
    return key;
}

void setTextRoom(int characters) {
    Service& s = service();
    // Every negative number becomes NoTextRoom, so different negative values do not look like
    // changes.
    characters = std::max(characters, NoTextRoom);
    if (characters == s.textRoom) return;
    s.textRoom = characters;
    if (s.backend) s.backend->setTextRoom(characters);
}

int textRoom() { return service().textRoom; }

// Defined here because the header only declares Appearance, and returning one by value needs the
// full type.
Appearance DisplayBackend::appearance() { return {}; }

Appearance systemAppearance() {
    Service& s = service();
    return s.backend ? s.backend->appearance() : Appearance{};
}

bool inputExhausted() {
    Service& s = service();
    return s.backend && s.backend->inputExhausted();
}

void sleepMs(int milliseconds) {
    Service& s = service();
    if (!s.backend) return;
    // Comes before presents() is read below, so that a picture shown at this boundary is already
    // counted when the rest watch decides.
    s.presenter.frameBoundary();
    const int pause = std::max(milliseconds, 0);
    if (s.rest.pauseMayWait(pause, s.presenter.presents()))
        s.backend->waitForInput(pause, LongestInputWaitMs);
    else
        s.backend->sleepMs(pause);
}

// The lock is held during the backend's wake(), so closeScreen() on another thread cannot destroy
// the backend in the middle of the call. The mutex is not recursive: a backend's wake() must not
// call back into this function, openScreen() or closeScreen().
void wakeDisplay() {
    Service& s = service();
    const std::lock_guard lock(s.wakeMutex);
    if (s.wakeTarget) s.wakeTarget->wake();
}

double timerSeconds() {
    Service& s = service();
    if (!s.backend) return 0.0;
    // A program that reads the clock may be animating, so this counts as activity and keeps its
    // pauses as short as it asked.
    s.rest.activity();
    return s.backend->timerSeconds();
}

void drawText(double x, double y, std::u8string_view text, Colour colour) {
    screenChanged(utf8TextOn(service().framebuffer, x, y, utf8::asChars(text), colour));
}

void drawText(double x, double y, std::u8string_view text) { drawText(x, y, text, service().foreground); }

}  // namespace rgui
