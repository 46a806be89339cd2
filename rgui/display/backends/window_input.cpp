/*
 * Holds a window's events until the program polls for them, and decides when the program's pauses
 * start and end. WindowInput collects button changes, wheel steps and keys separately, and sets
 * flags that tell a waiting pause that something arrived. Each WindowBackend poll takes the owed
 * pause first, then reads events, then hands out input, so it sees what came in during the pause.
 * Asking for a pause also begins a new button frame. Free functions beside these classes place the
 * picture, map points to its pixels and build key strings from characters, text and key names.
 */
#include <rgui/display/backends/window_input.hpp>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include <rgui/display/font.hpp>
#include <rgui/display/internal/utf8.hpp>

namespace rgui {
namespace {

// Floor division, so that points left of or above the picture stay negative.
int divideDown(int value, int divisor) {
    // C++ division truncates towards zero: -1 / 3 is 0 with a remainder, so it is lowered to -1,
    // while -3 / 3 is exact and stays -1. The divisor must be positive.
    int quotient = value / divisor;
    if (value % divisor != 0 && value < 0) --quotient;
    return quotient;
}

}  // namespace

PicturePlacement placePicture(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight) {
    PicturePlacement placement;
    if (pictureWidth <= 0 || pictureHeight <= 0) return placement;
    // A 700x700 area and a 320x200 picture give min(2, 3) = 2. A 300 wide area gives 0, which is
    // raised to 1.
    placement.scale = std::max(1, std::min(areaWidth / pictureWidth, areaHeight / pictureHeight));
    // 64-bit: an absurd area must not overflow the centring arithmetic.
    const long long shownWidth = static_cast<long long>(pictureWidth) * placement.scale;
    const long long shownHeight = static_cast<long long>(pictureHeight) * placement.scale;
    // Negative when the picture is cropped: (300 - 320) / 2 is -10, so both sides lose the same
    // amount.
    placement.x = static_cast<int>((areaWidth - shownWidth) / 2);
    placement.y = static_cast<int>((areaHeight - shownHeight) / 2);
    return placement;
}

PicturePoint picturePointAt(const PicturePlacement& placement, int pictureWidth, int pictureHeight, int areaX,
                            int areaY) {
    if (placement.scale <= 0) return {};
    const int x = divideDown(areaX - placement.x, placement.scale);
    const int y = divideDown(areaY - placement.y, placement.scale);
    // The rounding down matters here: with truncation, points just left of the picture would count
    // as column 0.
    if (x < 0 || y < 0 || x >= pictureWidth || y >= pictureHeight) return {};
    return {x, y};
}

bool PictureFit::shrunk() const { return width < pictureWidth || height < pictureHeight; }

PictureFit fitPicture(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight) {
    PictureFit fit;
    fit.pictureWidth = pictureWidth;
    fit.pictureHeight = pictureHeight;
    // The fit keeps a shown size of 0, which picturePointAt answers as off the picture, so it
    // never divides by it.
    if (pictureWidth <= 0 || pictureHeight <= 0) return fit;
    if (areaWidth >= pictureWidth && areaHeight >= pictureHeight) {
        const PicturePlacement whole = placePicture(areaWidth, areaHeight, pictureWidth, pictureHeight);
        return {whole.x, whole.y, pictureWidth * whole.scale, pictureHeight * whole.scale, pictureWidth,
                pictureHeight};
    }
    // The side that is shorter in proportion decides; 64-bit products.
    const long long w = std::max(areaWidth, 1), h = std::max(areaHeight, 1);
    // Compares w / pictureWidth with h / pictureHeight without fractions. For a 160x150 area and a
    // 320x200 picture, 32000 <= 48000, so the width decides.
    if (w * pictureHeight <= h * pictureWidth) {
        fit.width = static_cast<int>(w);
        // Adding half the divisor rounds to the nearest pixel: (32000 + 160) / 320 gives 100. A
        // very flat picture would round to 0, hence the minimum of 1.
        fit.height = static_cast<int>(std::max(1LL, (w * pictureHeight + pictureWidth / 2) / pictureWidth));
    } else {
        fit.height = static_cast<int>(h);
        fit.width = static_cast<int>(std::max(1LL, (h * pictureWidth + pictureHeight / 2) / pictureHeight));
    }
    fit.x = (areaWidth - fit.width) / 2;
    fit.y = (areaHeight - fit.height) / 2;
    return fit;
}

PicturePoint picturePointAt(const PictureFit& fit, int areaX, int areaY) {
    if (fit.width <= 0 || fit.height <= 0) return {};
    const long long dx = static_cast<long long>(areaX) - fit.x;
    const long long dy = static_cast<long long>(areaY) - fit.y;
    if (dx < 0 || dy < 0 || dx >= fit.width || dy >= fit.height) return {};
    // Since dx is below fit.width, the result is below pictureWidth. Shown 160 wide, a 320 wide
    // picture maps dx 159 to column 318; shown 960 wide, dx 5 maps to column 1.
    return {static_cast<int>(dx * fit.pictureWidth / fit.width), static_cast<int>(dy * fit.pictureHeight / fit.height)};
}

namespace {

bool isControlCharacter(char32_t character) { return character < 0x20 || (character >= 0x7F && character <= 0x9F); }

// A code-page-437 byte that a key can be: from 32, and not 127 (both would
// read as control keys).
bool isTypingByte(unsigned char code) { return code >= 32 && code != 127; }

}  // namespace

std::string keyForCharacter(char32_t character) {
    if (isControlCharacter(character) || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return {};
    // A character whose code-page byte is below 32 or is 127 falls through to the long form, as
    // its single byte would read as a control key.
    if (const auto code = cp437FromUnicode(character); code && isTypingByte(*code))
        return std::string(1, static_cast<char>(*code));
    // The braces build a string of these two characters, not a repeated one.
    std::string key{ExtendedKeyPrefix, scan::Character};
    utf8::append(key, character);
    return key;
}

std::optional<char32_t> characterOfKey(std::string_view key) {
    if (key.size() == 1) {
        const auto code = static_cast<unsigned char>(key[0]);
        if (!isTypingByte(code)) return std::nullopt;
        return unicodeFromCp437(code);
    }
    // The shortest long form is the two leading bytes and one byte of UTF-8.
    if (key.size() < 3 || key[0] != ExtendedKeyPrefix || key[1] != scan::Character) return std::nullopt;
    std::size_t length = 0;
    // Decoding starts behind the two leading bytes, and the length must reach the key's end.
    // Converting back also rejects a plain letter in the long form, because keyForCharacter gives
    // that letter as one byte.
    const std::optional<char32_t> character = utf8::decodeOne(key, 2, length);
    // Exactly one character, and one that keyForCharacter gives this key for.
    if (!character || length != key.size() - 2 || keyForCharacter(*character) != key) return std::nullopt;
    return character;
}

std::vector<std::string> keysFromText(std::string_view text) { return keysFromText(text, SIZE_MAX); }

std::vector<std::string> keysFromText(std::string_view text, std::size_t most) {
    std::vector<std::string> keys;
    std::size_t at = 0;
    // The limit is tested before the next character is decoded. Characters that give no key do not
    // count towards it.
    while (at < text.size() && keys.size() < most) {
        // A broken byte is U+FFFD, and the next byte may begin a character again.
        if (std::string key = keyForCharacter(utf8::next(text, at)); !key.empty()) keys.push_back(std::move(key));
    }
    return keys;
}

bool typesCharacter(std::string_view key) { return characterOfKey(key).has_value(); }

// Keys enter only here and leave only through take(), which keeps typing_ equal to the number of
// waiting keys that type a character. The test comes before the key is moved away.
void KeyQueue::add(std::string key, bool pastedWithPrevious) {
    if (typesCharacter(key)) ++typing_;
    entries_.push_back({std::move(key), pastedWithPrevious});
}

// The queue must not be empty; both callers check that.
std::string KeyQueue::take() {
    std::string key = std::move(entries_.front().key);
    entries_.pop_front();
    if (typesCharacter(key)) --typing_;
    return key;
}

void KeyQueue::push(std::string key, bool pastedWithPrevious) {
    if (entries_.size() < capacity_) add(std::move(key), pastedWithPrevious);
}

// This can take the queue past its capacity, which pasteRoom has to allow for.
void KeyQueue::pushAlways(std::string key) { add(std::move(key), false); }

std::size_t KeyQueue::pasteRoom(int room) const {
    // Without a text input nothing takes a paste.
    if (room == NoTextRoom) return 0;
    // A negative room becomes 0 before the conversion, which would otherwise make it huge.
    std::size_t most = static_cast<std::size_t>(std::max(room, 0));
    // What the typed keys still waiting will fill first.
    most -= std::min(most, typing_);
    // With room for 10, 3 typed keys waiting and 4094 of 4096 places used, most is 7 and the
    // result 2. The inner min keeps the unsigned subtraction from wrapping when the queue is over
    // capacity.
    return std::min(most, capacity_ - std::min(capacity_, entries_.size()));
}

// The first key is left unmarked, so pop() delivers it like a typed key and popPasted() then
// yields the rest of the run.
std::size_t KeyQueue::paste(std::string_view utf8, int room) {
    std::vector<std::string> keys = keysFromText(utf8, pasteRoom(room));
    for (std::size_t i = 0; i < keys.size(); ++i)
        add(std::move(keys[i]), i > 0);
    return keys.size();
}

std::string KeyQueue::pop() {
    if (entries_.empty()) return {};
    return take();
}

// The mark on the front key ends the run: a key queued separately behind a paste stays for pop().
std::string KeyQueue::popPasted() {
    if (entries_.empty() || !entries_.front().pastedWithPrevious) return {};
    return take();
}

PastePatience::Clock::duration PastePatience::leftAt(Clock::time_point now) const {
    if (!lastReadEnd_ || now <= *lastReadEnd_) return leftAfterRead_;
    // With 1 second left after a read, 5 seconds later there are 1.5, and never more than Whole.
    return std::min(Whole, leftAfterRead_ + (now - *lastReadEnd_) / SlowerRegained);
}

PastePatience::Clock::duration PastePatience::left(Clock::time_point now) const {
    const Clock::duration left = leftAt(now);
    // 200 ms left counts as none; 500 ms later it has grown to 250 ms and a read may start.
    return left >= Least ? left : Clock::duration::zero();
}

void PastePatience::spent(Clock::time_point start, Clock::time_point end) {
    const Clock::duration took = std::max(end - start, Clock::duration::zero());
    // What was left is taken at the read's start, and must be worked out before lastReadEnd_
    // changes, because leftAt counts from the previous read's end.
    leftAfterRead_ = std::max(leftAt(start) - took, Clock::duration::zero());
    lastReadEnd_ = end;
}

void ButtonTracker::change(int buttonBit, bool down, int x, int y) {
    if (buttonBit == 0) return;
    // When full, the oldest change is applied to reported_ before it is dropped, so a lost release
    // does not leave its button down.
    if (pending_.size() >= MaxPending) {
        const Change& oldest = pending_.front();
        reported_ = oldest.down ? (reported_ | oldest.buttonBit) : (reported_ & ~oldest.buttonBit);
        pending_.pop_front();
    }
    pending_.push_back({buttonBit, down, x, y});
}

int ButtonTracker::poll(int& x, int& y) {
    // The fifth poll since a pause opens a new frame by itself, so waiting changes still come out.
    if (++framePolls_ > FramePolls) paused();
    // A press and release between two polls: the first poll reports the press and stops at the
    // release, and the first poll after paused() reports the release.
    while (!pending_.empty()) {
        const Change next = pending_.front();
        // A change that matches the reported state is dropped without using up the button's one
        // change in this frame.
        const bool isDown = (reported_ & next.buttonBit) != 0;
        if (isDown != next.down) {
            // A second change of the same button waits for the next frame.
            if ((changedInFrame_ & next.buttonBit) != 0) break;
            reported_ ^= next.buttonBit;
            changedInFrame_ |= next.buttonBit;
            changeX_ = next.x;
            changeY_ = next.y;
        }
        pending_.pop_front();
    }
    // While changes wait, the state is that of the latest one handed out.
    if (!pending_.empty() && changedInFrame_ != 0) {
        x = changeX_;
        y = changeY_;
    }
    return reported_;
}

void ButtonTracker::paused() {
    changedInFrame_ = 0;
    framePolls_ = 0;
}

void WheelSteps::add(int right, int down) {
    const auto saturated = [](int sum, int more) {
        // The sum is made in 64 bits and then cut, so INT_MAX plus 1 stays INT_MAX.
        return static_cast<int>(std::clamp<long long>(static_cast<long long>(sum) + more, INT_MIN, INT_MAX));
    };
    right_ = saturated(right_, right);
    down_ = saturated(down_, down);
}

void WheelSteps::take(int& right, int& down) {
    right = right_;
    down = down_;
    right_ = 0;
    down_ = 0;
}

void WindowInput::pointerMoved(int x, int y) {
    pointerMoved_ = true;
    pointerInside_ = true;
    pointerX_ = x;
    pointerY_ = y;
}

// The position stays the last known one until a move or a button event brings another.
void WindowInput::pointerEntered() {
    pointerInside_ = true;
    pointerMoved_ = true;
}

// Leaving counts as movement, so a wait for input ends and the program learns that the pointer is
// gone.
void WindowInput::pointerLeft() {
    pointerInside_ = false;
    pointerMoved_ = true;
}

void WindowInput::pictureMoved() { pointerMoved_ = true; }

// Takes the position along, so a click without a move before it still lands in the right place. A
// bit of 0 updates the position but is neither queued nor counted as input.
void WindowInput::buttonChanged(int buttonBit, bool down, int x, int y) {
    pointerInside_ = true;
    pointerX_ = x;
    pointerY_ = y;
    buttons_.change(buttonBit, down, x, y);
    if (buttonBit != 0) inputArrived_ = true;
}

void WindowInput::wheelTurned(int right, int down) {
    wheel_.add(right, down);
    if (right != 0 || down != 0) inputArrived_ = true;
}

// Fullness is checked here as well as in push(), because a dropped key must not set inputArrived_
// and cut a pause short.
void WindowInput::queueKey(std::string key) {
    if (key == extendedKey(scan::CloseWindow))
        keys_.pushAlways(std::move(key));
    else if (keys_.size() < MaxQueuedKeys)
        keys_.push(std::move(key));
    else
        return;
    inputArrived_ = true;
}

void WindowInput::pasteText(std::string_view utf8) {
    if (keys_.paste(utf8, textRoom_) > 0) inputArrived_ = true;
}

// keysPolled_ lasts until the next pause is taken, whereas keysEverPolled_ stays set.
std::string WindowInput::pollKey() {
    keysPolled_ = true;
    keysEverPolled_ = true;
    return keys_.pop();
}

bool WindowInput::askPause(int milliseconds, int longestMs) {
    // The frame ends even when the pause is only joined to the next and no waiting happens yet.
    buttons_.paused();
    // Two pauses of 1 ms: the first leaves 1 owed and is not due, the second makes it 2 and is.
    // Negative times count as 0.
    owedMs_ = static_cast<int>(std::min<long long>(static_cast<long long>(owedMs_) + std::max(milliseconds, 0), INT_MAX));
    owedLongestMs_ = std::max(longestMs, 0);
    pauseOwed_ = true;
    // A pause of 0 is the program's way of letting the window have its turn.
    return milliseconds <= 0 || owedMs_ >= ShortestSeparatePauseMs;
}

WindowInput::Pause WindowInput::takePause() {
    const Pause pause{owedMs_, owedLongestMs_};
    owedMs_ = 0;
    owedLongestMs_ = 0;
    pauseOwed_ = false;
    return pause;
}

// Unread input ends the pause only if the program polled for that kind; otherwise input it never
// reads would end every pause at once.
bool WindowInput::endsSleep() const {
    return inputArrived_ || (mousePolled_ && !buttons_.caughtUp()) || (keysPolled_ && !keys_.empty());
}

bool WindowInput::endsWaitForInput() const {
    return inputArrived_ || pointerMoved_ || !buttons_.caughtUp() || (keysEverPolled_ && !keys_.empty());
}

// Must follow the waiting: endsSleep() reads these flags while the pause runs.
void WindowInput::pauseTaken() {
    inputArrived_ = false;
    mousePolled_ = false;
    keysPolled_ = false;
}

MouseState WindowBackend::pollMouse() {
    takeOwedPause();
    readEvents();
    // Without a window the result is a default MouseState, and the waiting button changes and
    // wheel steps stay where they are.
    if (!isOpen()) return {};
    return input_.pollMouse([this](int x, int y) { return pictureAt(x, y); });
}

// Keys are handed out even when no window is open, so a queued close request can still be read.
std::string WindowBackend::pollKey() {
    takeOwedPause();
    readEvents();
    return input_.pollKey();
}

void WindowBackend::pause(int milliseconds, int longestMs) {
    if (input_.askPause(milliseconds, longestMs)) takeOwedPause();
}

void WindowBackend::takeOwedPause() {
    if (!input_.pauseOwed()) return;
    // takePause() clears the debt before the waiting begins, so the same pause is not taken twice.
    wait(input_.takePause());
    input_.pauseTaken();
}

std::string keyFromKeyName(std::string_view name) {
    struct Named {
        std::string_view name;
        char byte;
        bool extended;
    };
    static constexpr Named Keys[] = {
        {"Enter", KeyEnter, false},      {"Backspace", KeyBackspace, false},
        {"Tab", KeyTab, false},          {"Escape", KeyEscape, false},
        {"ArrowLeft", scan::Left, true}, {"ArrowRight", scan::Right, true},
        {"ArrowUp", scan::Up, true},     {"ArrowDown", scan::Down, true},
        {"Home", scan::Home, true},      {"End", scan::End, true},
        {"PageUp", scan::PageUp, true},  {"PageDown", scan::PageDown, true},
        {"Insert", scan::Insert, true},  {"Delete", scan::Delete, true},
        {"F1", scan::F1, true},          {"F2", scan::F2, true},
        {"F3", scan::F3, true},          {"F4", scan::F4, true},
        {"F5", scan::F5, true},          {"F6", scan::F6, true},
        {"F7", scan::F7, true},          {"F8", scan::F8, true},
        {"F9", scan::F9, true},          {"F10", scan::F10, true},
        {"BackTab", scan::BackTab, true},
    };
    // Has to come first, as the comparisons below expect the bare key name.
    const int modifiers = takeModifierNames(name);
    // With Ctrl a letter is a key too (Ctrl+A), in lower case.
    if (name.size() == 1 && (modifiers & KeyCtrl) != 0) {
        const char letter = name[0];
        if (letter >= 'a' && letter <= 'z') return modifiedKey(modifiers, name);
        // Capitals are folded, so "Ctrl+Shift+Z" and "Ctrl+Shift+z" give the same key.
        if (letter >= 'A' && letter <= 'Z') return modifiedKey(modifiers, std::string(1, static_cast<char>(letter - 'A' + 'a')));
        return {};
    }
    // Names must match exactly, capitals included. A single character without Ctrl matches no
    // entry and gives an empty key.
    for (const Named& key : Keys) {
        if (key.name == name) return modifiedKey(modifiers, key.extended ? extendedKey(key.byte) : std::string(1, key.byte));
    }
    return {};
}

}  // namespace rgui
