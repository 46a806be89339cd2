#pragma once

// The real window: an SDL2 window that shows the framebuffer enlarged by a
// whole factor, and SDL's mouse, keyboard and clock as the service's input.
// Only this header's source file talks to SDL; the helpers below hold the
// window's arithmetic and input bookkeeping so they can be checked without a
// display.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <rgui/display/display.hpp>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace rgui {

inline constexpr const char* DefaultWindowTitle = "Zahlenraten";

// The window for when no backend was chosen.
std::unique_ptr<DisplayBackend> makeSdlBackend(const std::string& title = DefaultWindowTitle);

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

// The factor for a new window: the largest at which the window, together with
// a margin for the title bar and frame, fits the usable desktop; at least 1.
int initialWindowScale(int usableWidth, int usableHeight, int pictureWidth, int pictureHeight);

// The picture pixel under a point of the drawable area, or (-1, -1) when the
// point lies off the picture (letterbox or outside the window).
struct PicturePoint {
    int x = -1;
    int y = -1;
    bool operator==(const PicturePoint&) const = default;
};
PicturePoint picturePointAt(const PicturePlacement& placement, int pictureWidth, int pictureHeight, int areaX,
                            int areaY);

// The keys that typed text gives: one code-page-437 byte per character.
// Characters the code page lacks give nothing, and so do those whose code
// would be read as a control key (below 32, and 127). Broken UTF-8 is
// skipped byte by byte.
std::vector<std::string> keysFromText(std::string_view utf8);

// Mouse buttons as the polls see them. Button changes are kept in the order
// they happened and handed out at most one per button and poll, so a press
// and release that both fall between two polls (a touchpad tap) show as down
// in one poll and up in the next instead of vanishing.
class ButtonTracker {
public:
    // A button went down or up with the pointer at (x, y).
    void change(int buttonBit, bool down, int x, int y);
    // The buttons for this poll. When changes are still waiting after this
    // one, the state is that of an earlier moment, and (x, y) is set to the
    // pointer position of that moment; otherwise (x, y) is left alone.
    int poll(int& x, int& y);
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

    std::deque<Change> pending_;
    int reported_ = 0;
};

class SdlBackend final : public DisplayBackend {
public:
    // The window opens at open() with this title (UTF-8).
    explicit SdlBackend(std::string title = DefaultWindowTitle);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool open(int width, int height, std::string& failure) override;
    void present(const Image& framebuffer) override;
    MouseState pollMouse() override;
    std::string pollKey() override;
    void sleepMs(int milliseconds) override;
    double timerSeconds() override;

    // The factor the picture is shown at now (0 before open()).
    int pictureScale();

private:
    void shutDown();
    void pumpEvents();
    void handle(const SDL_Event& event);
    void queueKey(std::string key);
    void render();
    PicturePlacement placement();
    PicturePoint picturePointAtWindow(int windowX, int windowY);

    std::string title_;
    int width_ = 0;
    int height_ = 0;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool hasPicture_ = false;
    bool needsRender_ = false;

    bool pointerInside_ = false;
    int pointerX_ = 0;  // window coordinates
    int pointerY_ = 0;
    ButtonTracker buttons_;
    std::deque<std::string> keys_;

    std::uint64_t clockStart_ = 0;
    double clockFrequency_ = 1.0;
};

}  // namespace rgui
