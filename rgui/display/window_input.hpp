#pragma once

// What a window backend does between the platform's events and the
// service's polls, apart from any platform: where the picture lies in the
// window's drawable area, which picture pixel a point of that area is, the
// keys that typed text and named keys give, and the bookkeeping that lets a
// quick click survive between two polls. The SDL window and the browser page
// share it, so both map input the same way.

#include <cstddef>
#include <deque>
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

// The keys that typed text gives: one code-page-437 byte per character.
// Characters the code page lacks give nothing, and so do those whose code
// would be read as a control key (below 32, and 127). Broken UTF-8 is
// skipped byte by byte.
std::vector<std::string> keysFromText(std::string_view utf8);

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

// The key for a key that types no text, by the name the web platform gives
// it (KeyboardEvent.key: "Enter", "ArrowLeft", "F5", ...): one byte for
// Enter, Backspace, Tab and Escape, ExtendedKeyPrefix plus the scan code for
// the navigation and function keys the window maps, empty for any other
// name. The keypad's keys have these names too when Num Lock is off.
// "BackTab" (the page's name for Tab with Shift) is Shift+Tab.
std::string keyFromKeyName(std::string_view name);

}  // namespace rgui
