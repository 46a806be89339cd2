#pragma once

// What a window backend does between the platform's events and the
// service's polls, apart from any platform: where the picture lies in the
// window's drawable area, which picture pixel a point of that area is, the
// keys that typed text and named keys give, the bookkeeping that lets a quick
// click survive between two polls, and the input and pauses a window holds
// until the program takes them. The SDL window and the browser page share
// it, so both map input and wait the same way.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <rgui/display/display.hpp>

namespace rgui {

// Where the picture lies in a drawable area: its top-left corner and the
// whole factor it is enlarged by.
struct PicturePlacement {
    int x = 0;
    int y = 0;
    int scale = 1;
    bool operator==(const PicturePlacement&) const = default;
};

// The largest whole factor at which the picture fits the area (at least 1,
// so an area too small crops the picture instead of shrinking it), centred.
PicturePlacement placePicture(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight);

// Where the picture lies on a page: its top-left corner and the size it is
// shown at. An area that holds the whole picture shows it at the largest
// whole factor, as placePicture does; a smaller one shows it shrunk to fit,
// its sides in their ratio (at least one pixel each), centred.
struct PictureFit {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // The picture's own size.
    int pictureWidth = 0;
    int pictureHeight = 0;
    // Shrunk below its own size: shown smoothed, not as sharp blocks.
    bool shrunk() const;
    bool operator==(const PictureFit&) const = default;
};
PictureFit fitPicture(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight);

// The picture pixel under a point of the drawable area, or (-1, -1) when the
// point lies off the picture (letterbox or outside the window).
struct PicturePoint {
    int x = -1;
    int y = -1;
    bool operator==(const PicturePoint&) const = default;
};
PicturePoint picturePointAt(const PicturePlacement& placement, int pictureWidth, int pictureHeight, int areaX,
                            int areaY);
PicturePoint picturePointAt(const PictureFit& fit, int areaX, int areaY);

// The key a typed character gives: its code-page-437 byte where the code
// page has it and the byte does not read as a control key (32 and up, not
// 127); any other character gives scan::Character's key, ExtendedKeyPrefix
// and scan::Character followed by the character's UTF-8. Control characters
// (U+0000 ... U+001F, U+007F ... U+009F), surrogates and values beyond
// U+10FFFF type nothing and give an empty key.
std::string keyForCharacter(char32_t character);
// The character a key types: the one of keyForCharacter, which gives the
// same key back; nothing for a key that types none (Enter, an arrow, a
// malformed key).
std::optional<char32_t> characterOfKey(std::string_view key);

// The keys that typed text gives, one per character (keyForCharacter).
// Control characters give none (a pasted line break or tab types nothing);
// each byte that is not part of well-formed UTF-8 gives the key of U+FFFD,
// the replacement character, so the characters around it stay. The text is
// taken as it comes: whoever hands it over normalises it first.
std::vector<std::string> keysFromText(std::string_view utf8);
// The same, ending after the first `most` keys: the rest of the text is not
// read at all.
std::vector<std::string> keysFromText(std::string_view utf8, std::size_t most);

// The keys a window received and the program has not read yet, in order.
// Pasted text is one run of keys that a text input takes in one frame
// (pollPastedKey), cut to the room the program's focused text input has
// left (setTextRoom in display.hpp).
class KeyQueue {
public:
    // At most `capacity` keys wait; more are dropped. The bound only keeps
    // memory in check when a program stops reading keys altogether.
    explicit KeyQueue(std::size_t capacity) : capacity_(capacity) {}

    // A key typed on its own, or one pasted together with the key queued
    // before it; dropped when the queue is full.
    void push(std::string key, bool pastedWithPrevious = false);
    // The same even when the queue is full (the window's close request).
    void pushAlways(std::string key);
    // Pasted text (UTF-8) as its keys (keysFromText), one run: at most
    // `room` of them less the typed keys already waiting, none when `room`
    // is NoTextRoom. What does not fit is dropped. Returns the number of
    // keys queued.
    std::size_t paste(std::string_view utf8, int room);
    // How many keys a paste would queue at most now.
    std::size_t pasteRoom(int room) const;

    // The next key, or empty.
    std::string pop();
    // The next key if it was pasted together with the key popped before it,
    // else empty (and nothing is taken).
    std::string popPasted();

    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    const std::string& back() const { return entries_.back().key; }
    // Waiting keys that type a character.
    std::size_t typing() const { return typing_; }

private:
    struct Entry {
        std::string key;
        bool pastedWithPrevious = false;
    };
    void add(std::string key, bool pastedWithPrevious);
    std::string take();

    std::deque<Entry> entries_;
    std::size_t capacity_;
    std::size_t typing_ = 0;
};

// Whether a key types a character (characterOfKey finds one).
bool typesCharacter(std::string_view key);

// The time clipboard owners may hold the program up, shared by all pastes.
// A paste waits for a slow, silent or endless owner only as long as is left,
// and what it waited is spent; the time comes back a tenth as fast as time
// passes between the reads, up to the whole. With less than Least left a
// paste reads nothing: a run of Ctrl+V against such an owner holds the
// program up once, not once per key.
class PastePatience {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration Whole = std::chrono::seconds(3);
    static constexpr Clock::duration Least = std::chrono::milliseconds(250);
    static constexpr int SlowerRegained = 10;

    // How long a read that starts at `now` may take; zero when it should
    // not start.
    Clock::duration left(Clock::time_point now) const;
    // A read took the time from `start` to `end`.
    void spent(Clock::time_point start, Clock::time_point end);

private:
    Clock::duration leftAt(Clock::time_point now) const;

    // What was left when the last read ended.
    Clock::duration leftAfterRead_ = Whole;
    std::optional<Clock::time_point> lastReadEnd_;
};

// Mouse buttons as the polls see them. Button changes are kept in the order
// they happened and handed out at most one per button and frame, so a press
// and release that both fall between two polls (a touchpad tap) show as down
// in one frame and up in the next instead of vanishing. A frame ends at the
// program's next pause: a composite widget polls again within its caller's
// frame, and must see the same press its caller saw. A program that never
// pauses gets a new frame every FramePolls polls.
class ButtonTracker {
public:
    // A button went down or up with the pointer at (x, y).
    void change(int buttonBit, bool down, int x, int y);
    // The buttons for this poll. When changes are still waiting after this
    // one, the state is that of an earlier moment, and (x, y) is set to the
    // pointer position of that moment; otherwise (x, y) is left alone.
    int poll(int& x, int& y);
    // The program paused: the next poll begins a new frame.
    void paused();
    bool caughtUp() const { return pending_.empty(); }

private:
    struct Change {
        int buttonBit;
        bool down;
        int x;
        int y;
    };
    // Bounds memory when the program stops polling for a long time; the
    // oldest changes are then settled without being seen.
    static constexpr std::size_t MaxPending = 64;

    static constexpr int FramePolls = 4;

    std::deque<Change> pending_;
    int reported_ = 0;
    // The buttons changed in this frame, the polls it has had, and where
    // its latest change happened.
    int changedInFrame_ = 0;
    int framePolls_ = 0;
    int changeX_ = 0;
    int changeY_ = 0;
};

// Wheel steps gathered between two polls, each direction saturating.
class WheelSteps {
public:
    void add(int right, int down);
    // The steps since the last take, then none.
    void take(int& right, int& down);

private:
    int right_ = 0;
    int down_ = 0;
};

// What a window took from its platform's events and the program has not
// read yet, and the pauses the program asked for and has not taken yet. The
// window's platform code hands its events over here and asks here whether a
// pause is due and when it ends, so the SDL window and the browser page wait
// by the same rules.
class WindowInput {
public:
    // Pauses shorter than this are joined to the next one: each waking costs
    // about as much as a frame's work.
    static constexpr int ShortestSeparatePauseMs = 2;

    // The events, the pointer in the window's own coordinates.
    void pointerMoved(int x, int y);
    void pointerEntered();
    void pointerLeft();
    // The window's size or layout changed: the same point may lie over
    // another picture pixel now.
    void pictureMoved();
    void buttonChanged(int buttonBit, bool down, int x, int y);
    void wheelTurned(int right, int down);
    // Keys queue up to a bound, far beyond any typing speed, that only keeps
    // memory in check when a program stops reading keys; the close request
    // is queued regardless.
    void queueKey(std::string key);
    bool lastKeyIs(std::string_view key) const { return !keys_.empty() && keys_.back() == key; }
    // Pasted text (UTF-8), cut to what the program's focused text input
    // still takes (setTextRoom) less the typed keys waiting, as one run of
    // keys (KeyQueue::paste). Only what is kept is read of the text.
    void pasteText(std::string_view utf8);
    // The most bytes of UTF-8 a paste can use now (four per character), so a
    // clipboard read can stop there.
    std::size_t pasteBytesWanted() const { return keys_.pasteRoom(textRoom_) * 4; }
    void setTextRoom(int characters) { textRoom_ = characters; }

    // The program's polls. pictureAt turns a window point into the picture
    // pixel under it.
    template <typename PictureAt>
    MouseState pollMouse(PictureAt pictureAt) {
        mousePolled_ = true;
        pointerMoved_ = false;
        MouseState state;
        int x = pointerX_;
        int y = pointerY_;
        state.buttons = buttons_.poll(x, y);
        wheel_.take(state.wheelX, state.wheelY);
        // A button change from an earlier moment carries the pointer of that
        // moment, which was inside the window then.
        if (pointerInside_ || !buttons_.caughtUp()) {
            const PicturePoint point = pictureAt(x, y);
            state.x = point.x;
            state.y = point.y;
        }
        return state;
    }
    std::string pollKey();
    // The next key of the paste the key polled last began, or empty.
    std::string pollPastedKey() { return keys_.popPasted(); }

    // A pause the program asks for: an ordinary one (sleepMs) when longestMs
    // is 0, else a wait for input of up to longestMs. Short pauses are joined
    // to the next, which decides whether the joined one waits for input.
    // True when the joined pause is due now; otherwise it is taken at the
    // latest before the program next looks at its input or the clock.
    bool askPause(int milliseconds, int longestMs);
    // The program paused without a pause to take: its frame ended.
    void frameEnded() { buttons_.paused(); }
    bool pauseOwed() const { return pauseOwed_; }
    struct Pause {
        int milliseconds = 0;
        int longestMs = 0;  // a wait for input: the longest it may last; else 0
        bool forInput() const { return longestMs > 0; }
        // The longest the pause may last.
        int upToMs() const { return forInput() ? std::max(milliseconds, longestMs) : milliseconds; }
    };
    // The joined pause, which is no longer owed.
    Pause takePause();
    // True when the pause being taken ends now: an ordinary pause ends early
    // for a press or a key, so that it is answered at once; a wait for input
    // ends for anything the program would see, and never starts while such
    // input is there.
    bool endsPause(const Pause& pause) const { return pause.forInput() ? endsWaitForInput() : endsSleep(); }
    // An ordinary pause's end: input arrived since the last pause, or input
    // of a kind the program polled since then is still unread.
    bool endsSleep() const;
    // A wait for input's end: input of any kind that the next polls would
    // see, the pointer's movement included; waiting keys only for a program
    // that reads keys at all.
    bool endsWaitForInput() const;
    // The pause was taken. What stays unread after the next polls ends a
    // pause again only once the program has polled for it.
    void pauseTaken();

private:
    // Far beyond any typing speed.
    static constexpr std::size_t MaxQueuedKeys = 4096;

    bool pointerInside_ = false;
    int pointerX_ = 0;
    int pointerY_ = 0;
    ButtonTracker buttons_;
    WheelSteps wheel_;
    KeyQueue keys_{MaxQueuedKeys};
    int textRoom_ = NoTextRoom;

    // The pause asked for and not yet taken.
    bool pauseOwed_ = false;
    int owedMs_ = 0;
    int owedLongestMs_ = 0;
    // A press, a turn of the wheel or a key arrived since the last pause.
    bool inputArrived_ = false;
    // The program polled since the last pause.
    bool mousePolled_ = false;
    bool keysPolled_ = false;
    // The pointer moved, or the picture under it, since the last mouse poll.
    bool pointerMoved_ = false;
    // The program reads keys at all.
    bool keysEverPolled_ = false;
};

// What the SDL window and the browser page do alike with the service's polls
// and pauses: each poll first takes the pause owed and reads the platform's
// events, and each pause is joined and ended by the rules of WindowInput.
// A backend supplies reading its events, mapping a point to the picture and
// waiting out a pause.
class WindowBackend : public DisplayBackend {
public:
    WindowBackend() = default;
    // A window is one of a kind.
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    MouseState pollMouse() final;
    std::string pollKey() final;
    // The rest of a paste, which is queued whole.
    std::string pollPastedKey() final { return input_.pollPastedKey(); }
    // Pastes are cut to it.
    void setTextRoom(int characters) final { input_.setTextRoom(characters); }
    // Short pauses are joined to the next one; a pause ends early when
    // input arrives, so a press is answered at once however long the
    // program pauses between polls.
    void sleepMs(int milliseconds) final { pause(milliseconds, 0); }
    // The same, up to inputWaitLimitMs(longestMs), ended by any input, the
    // pointer's movement included.
    void waitForInput(int milliseconds, int longestMs) final { pause(milliseconds, inputWaitLimitMs(longestMs)); }

protected:
    // Reads the platform's events into input_.
    virtual void readEvents() = 0;
    // Whether there is a window at all: without one the pointer is nowhere.
    virtual bool isOpen() const = 0;
    // The picture pixel under a point of the window.
    virtual PicturePoint pictureAt(int x, int y) = 0;
    // Waits until the pause's time is up or it ends (WindowInput::endsPause).
    virtual void wait(const WindowInput::Pause& pause) = 0;
    // The longest a wait for input lasts when the program allows
    // `longestMs`: that, unless the window can be woken from elsewhere.
    virtual int inputWaitLimitMs(int longestMs) const { return longestMs; }
    // Asks for a pause and takes it when it is due.
    virtual void pause(int milliseconds, int longestMs);
    // Takes the pause joined so far, before the program looks at its input
    // or the clock.
    void takeOwedPause();

    // The input taken from the platform and not yet read, and the pause owed.
    WindowInput input_;
};

// The key for a key that types no text, by the name the web platform gives
// it (KeyboardEvent.key: "Enter", "ArrowLeft", "F5", ...): one byte for
// Enter, Backspace, Tab and Escape, ExtendedKeyPrefix plus the scan code for
// the navigation and function keys the window maps, empty for any other
// name. The keypad's keys have these names too when Num Lock is off.
// "BackTab" (the page's name for Tab with Shift) is Shift+Tab. A name may
// begin with "Shift+", "Ctrl+" and "Alt+" (in any order): the key pressed
// with those (modifiedKey), and with Ctrl a single letter is a key too
// ("Ctrl+Shift+z").
std::string keyFromKeyName(std::string_view name);

}  // namespace rgui
