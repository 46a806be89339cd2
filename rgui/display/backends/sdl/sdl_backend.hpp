#pragma once

// The real window: an SDL2 window that shows the framebuffer enlarged by a
// whole factor, and SDL's mouse, keyboard and clock as the service's input.
// The picture is enlarged straight into the window's own pixel buffer, and
// only the rectangles that changed are enlarged and sent to the window system.
// Only its source files (sdl_backend.cpp: the window and waiting;
// sdl_events.cpp: the input; sdl_picture.cpp: the picture in the window)
// talk to SDL; the window's arithmetic and input bookkeeping live in
// window_input.hpp so they can be checked without a display.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <rgui/display/accessibility.hpp>
#include <rgui/display/appearance.hpp>
#include <rgui/display/backends/window_input.hpp>
#include <rgui/display/display.hpp>

struct SDL_Window;
struct SDL_Surface;
struct _XDisplay;
union SDL_Event;
struct SDL_WindowEvent;
struct SDL_MouseWheelEvent;

namespace rgui {

class AtkBridge;          // atk_bridge.hpp
class DesktopAppearance;  // desktop_appearance.hpp
class X11Clipboard;       // x11_clipboard.hpp

// The window for when no backend was chosen. Its minimum size is the
// picture at scale 1.
std::unique_ptr<DisplayBackend> makeSdlBackend();

// The title of a window the program did not name: the running executable's
// file name, or "rgui" where that cannot be found out (UTF-8).
std::string defaultWindowTitle();

// The factor for a new window: the largest at which the window, together with
// a margin for the title bar and frame, fits the usable desktop; at least 1.
int initialWindowScale(int usableWidth, int usableHeight, int pictureWidth, int pictureHeight);

class SdlBackend final : public WindowBackend {
public:
    SdlBackend();
    ~SdlBackend() override;

    bool open(int width, int height, std::string& failure) override;
    void present(const Image& picture) override;
    void presentChanged(const Image& picture, std::span<const PixelRect> changed) override;
    double timerSeconds() override;
    // Renames the window, or names the window open() will open.
    void setTitle(const std::string& utf8Title) override;
    // The window owns the clipboard and hands the text to whoever pastes.
    void setClipboardText(const std::string& utf8Text) override;
    // Screen readers: where the ATK packages were found at build time and a
    // session bus is there, the description and the announcements go to the
    // AT-SPI bridge (atk_bridge.hpp); otherwise they are dropped.
    void accessTreeChanged(const AccessTree& tree) override;
    void accessAnnounce(const std::string& utf8Text) override;
    // Ends the pause in progress, or the next one; from any thread.
    void wake() override;
    // The desktop's dark and higher-contrast settings, where GIO was found
    // at build time and a session bus is there (desktop_appearance.hpp): read
    // as the window opens, and followed as they change, each change waking
    // the program. Nothing asked otherwise.
    Appearance appearance() override;

    // The factor the picture is shown at now (0 before open()).
    int pictureScale();

private:
    // The steps of open(); each reports why it failed.
    bool startVideo(std::string& failure);
    bool createWindow(std::string& failure);
    // Notes the X connection for waiting on it directly, where possible.
    void watchConnection();
    void shutDown();
    // Reads the window system's events unless that was done a moment ago.
    void pumpEventsIfStale();
    void pumpEvents();
    // The window's side of the polls and pauses (WindowBackend).
    void readEvents() override { pumpEventsIfStale(); }
    bool isOpen() const override { return window_ != nullptr; }
    PicturePoint pictureAt(int x, int y) override { return picturePointAtWindow(x, y); }
    void pause(int milliseconds, int longestMs) override;
    int inputWaitLimitMs(int longestMs) const override;
    // Waits for the window system's events until the time is up or the
    // pause ends.
    void wait(const WindowInput::Pause& pause) override;
    // Blocks until the window system sends something or the deadline (in
    // clock ticks) passes, and handles what it sent.
    void waitForEvents(std::uint64_t deadline);
    // True when the window system has certainly sent nothing new.
    bool connectionQuiet();
    // True when events were taken from the connection but not handled yet
    // (SDL's queue or Xlib's holds them): the connection no longer shows
    // them, so a wait on it would not end for them.
    bool eventsHeld() const;
    void handle(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void handleWheel(const SDL_MouseWheelEvent& event);
    void afterEvents();
    // Ctrl+V: the clipboard's text as typed keys.
    void pasteClipboard();
    void keepMinimumSize(int windowWidth, int windowHeight);
    // Redraws the whole window: letterbox and picture.
    void redrawAll();
    // Enlarges one rectangle of the picture into the window's pixels and
    // returns the window rectangle it covers (empty when off the window).
    PixelRect enlarge(SDL_Surface& surface, const PicturePlacement& where, const PixelRect& part);
    PicturePlacement placement();
    PicturePoint picturePointAtWindow(int windowX, int windowY);
    std::uint64_t now() const;
    // Takes a wake asked for since the last one: true when there was one.
    bool takeWake();
    // Tells the readers' bridge where the picture lies on the desktop.
    void placeForReaders();

    std::string title_;
    int width_ = 0;
    int height_ = 0;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    // The picture last presented; see DisplayBackend::presentChanged.
    const Image* picture_ = nullptr;
    // The window stays hidden until it has a picture to show.
    bool windowShown_ = false;
    // The window's size changed: its pixels are gone and the letterbox moved.
    bool needsRedraw_ = false;
    // The window system lost what the window showed (it was covered).
    bool needsRepost_ = false;
    std::vector<std::uint32_t> scaledRow_;
    // The X connection, when waiting on it directly is possible; else -1.
    int connection_ = -1;
    // SDL's X connection, whose event queue the wait looks at; else null.
    _XDisplay* x11Display_ = nullptr;
    // The X display the window is on, for reading the clipboard; else empty.
    std::string x11DisplayName_;
    // The window's own X id, to tell whether it owns the clipboard; else 0.
    unsigned long x11Window_ = 0;
    // The X clipboard reader for Ctrl+V, connected at the first paste.
    std::unique_ptr<X11Clipboard> clipboard_;
    // How long pastes may still wait for the clipboard's owner.
    PastePatience pastePatience_;
    std::uint64_t lastPump_ = 0;
    // When the connection was last seen without news.
    std::uint64_t lastQuiet_ = 0;
    // Talking to the window system (a present waits for its answer) may have
    // queued events that the connection no longer shows: pump before waiting.
    bool eventsUnsure_ = true;
    // An Alt key is down and no other key came since: its release is F10.
    bool altAlone_ = false;
    // Shift as the key events so far left it: a wheel event is read with
    // the Shift of its own moment, not of the moment it is handled.
    bool shiftHeld_ = false;

    // Other threads end a pause through this: a flag, and an event counter
    // the wait watches beside the window system's connection (-1 where
    // there is none; SDL's own waiting then gets an event instead).
    std::atomic<bool> wakeRequested_{false};
    int wakeFd_ = -1;
    std::unique_ptr<AtkBridge> readers_;
    std::unique_ptr<DesktopAppearance> desktopAppearance_;

    std::uint64_t clockStart_ = 0;
    double clockFrequency_ = 1.0;
};

}  // namespace rgui
