#pragma once

// The real window: an SDL2 window that shows the framebuffer enlarged by a
// whole factor, and SDL's mouse, keyboard and clock as the service's input.
// Only this header's source file talks to SDL; the window's arithmetic and
// input bookkeeping live in window_input.hpp so they can be checked without a
// display.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <rgui/display/display.hpp>
#include <rgui/display/window_input.hpp>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace rgui {

inline constexpr const char* DefaultWindowTitle = "Zahlenraten";

// The window for when no backend was chosen.
std::unique_ptr<DisplayBackend> makeSdlBackend(const std::string& title = DefaultWindowTitle);

// The factor for a new window: the largest at which the window, together with
// a margin for the title bar and frame, fits the usable desktop; at least 1.
int initialWindowScale(int usableWidth, int usableHeight, int pictureWidth, int pictureHeight);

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
