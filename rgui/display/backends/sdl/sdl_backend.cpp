#include <rgui/display/backends/sdl/sdl_backend.hpp>

#ifdef RGUI_HAVE_ATK_BRIDGE
#include <rgui/display/backends/sdl/internal/atk_bridge.hpp>
#else
namespace rgui {
class AtkBridge {};
}  // namespace rgui
#endif
#ifdef RGUI_HAVE_DESKTOP_APPEARANCE
#include <rgui/display/backends/sdl/internal/desktop_appearance.hpp>
#else
namespace rgui {
class DesktopAppearance {};
}  // namespace rgui
#endif
#ifdef RGUI_HAVE_X11_CLIPBOARD
#include <rgui/display/backends/sdl/internal/x11_clipboard.hpp>
#else
namespace rgui {
class X11Clipboard {};
}  // namespace rgui
#endif

#include <SDL.h>
#include <SDL_syswm.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <system_error>
#include <utility>

// On X11 the backend waits on the X connection itself (see waitForEvents).
#if defined(SDL_VIDEO_DRIVER_X11) && defined(__linux__)
#define RGUI_WAIT_ON_X11_CONNECTION 1
#include <poll.h>

#include <cerrno>
#include <ctime>
#else
#define RGUI_WAIT_ON_X11_CONNECTION 0
#endif

namespace rgui {

namespace {

// Room for the title bar and frame that a window manager adds around the
// window; the desktop's usable bounds do not include them.
constexpr int DecorationWidth = 32;
constexpr int DecorationHeight = 64;

// How long opening the window waits for the desktop's colour settings, so
// that the first picture shows the look the user asked for. A portal that
// answers later is followed all the same: the look changes then.
constexpr std::chrono::milliseconds DesktopAppearancePatience{250};

std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

// Settings for every window this backend opens.
void setWindowHints() {
    // The program decides what Ctrl+C and SIGTERM do; SDL would turn them
    // into a close request that a program may choose to ignore.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The close button is a key for the program, not the end of SDL.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A small picture shown only where it changes needs no GPU: the window's
    // own pixel buffer, an X11 shared-memory image, is enough, starts at
    // once, and works on any display. Without this hint SDL would load the GL
    // driver to back that buffer with a texture. The environment can still
    // choose otherwise.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A windowed program should not switch off the desktop compositor.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The click that brings the window to the front counts as a click too.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Nothing here plays by itself, so the screen saver may come as usual.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
}

}  // namespace

std::unique_ptr<DisplayBackend> makeSdlBackend() { return std::make_unique<SdlBackend>(); }

std::string defaultWindowTitle() {
    std::error_code unknown;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", unknown);
    if (unknown || program.filename().empty()) return "rgui";
    return program.filename().string();
}

std::unique_ptr<DisplayBackend> makeDefaultBackend() { return makeSdlBackend(); }

int initialWindowScale(int usableWidth, int usableHeight, int pictureWidth, int pictureHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0) return 1;
    const int byWidth = (usableWidth - DecorationWidth) / pictureWidth;
    const int byHeight = (usableHeight - DecorationHeight) / pictureHeight;
    return std::max(1, std::min(byWidth, byHeight));
}

SdlBackend::SdlBackend() : title_(defaultWindowTitle()) {
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    clockStart_ = SDL_GetPerformanceCounter();
    clockFrequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
}

SdlBackend::~SdlBackend() {
    shutDown();
    if (wakeFd_ >= 0) close(wakeFd_);
}

void SdlBackend::setTitle(const std::string& utf8Title) {
    title_ = utf8Title;
    if (window_ != nullptr) SDL_SetWindowTitle(window_, title_.c_str());
#ifdef RGUI_HAVE_ATK_BRIDGE
    if (readers_) readers_->setTitle(title_);
#endif
}

void SdlBackend::setClipboardText(const std::string& utf8Text) {
    if (!videoStarted_) return;
    SDL_SetClipboardText(utf8Text.c_str());
}

void SdlBackend::accessTreeChanged(const AccessTree& tree) {
#ifdef RGUI_HAVE_ATK_BRIDGE
    if (!readers_) return;
    placeForReaders();
    readers_->update(tree);
#else
    (void)tree;
#endif
}

void SdlBackend::accessAnnounce(const std::string& utf8Text) {
#ifdef RGUI_HAVE_ATK_BRIDGE
    if (readers_) readers_->announce(utf8Text);
#else
    (void)utf8Text;
#endif
}

void SdlBackend::placeForReaders() {
#ifdef RGUI_HAVE_ATK_BRIDGE
    if (!readers_ || window_ == nullptr) return;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    const PicturePlacement where = placement();
    readers_->setPlacement({x + where.x, y + where.y, where.scale});
#endif
}

void SdlBackend::wake() {
    wakeRequested_.store(true);
    if (wakeFd_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
    }
    // SDL's own waiting does not watch the counter: an event ends it.
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

Appearance SdlBackend::appearance() {
#ifdef RGUI_HAVE_DESKTOP_APPEARANCE
    if (desktopAppearance_) return desktopAppearance_->current();
#endif
    return {};
}

bool SdlBackend::takeWake() {
    if (!wakeRequested_.exchange(false)) return false;
    if (wakeFd_ >= 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t read = ::read(wakeFd_, &count, sizeof count);
    }
    return true;
}

void SdlBackend::shutDown() {
    // The window goes at once; the readers' bridge may still be finishing
    // an answer, which needs no window.
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
    readers_.reset();
    // Before SDL goes: a change it reports wakes through SDL's queue.
    desktopAppearance_.reset();
    connection_ = -1;
    x11Display_ = nullptr;
    picture_ = nullptr;
    windowShown_ = false;
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
        // SDL_Quit also frees SDL's global state; nobody else in this
        // process uses SDL, but if someone does, leave SDL to them.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

bool SdlBackend::open(int width, int height, std::string& failure) {
    if (window_ != nullptr) return true;
    if (width <= 0 || height <= 0) {
        failure = "cannot open the window: invalid picture size";
        return false;
    }
    width_ = width;
    height_ = height;
    setWindowHints();
    if (!startVideo(failure)) return false;
#ifdef RGUI_HAVE_DESKTOP_APPEARANCE
    // Asked while the window is made.
    desktopAppearance_ = DesktopAppearance::start([this] { wake(); });
#endif
    if (!createWindow(failure)) return false;
#ifdef RGUI_HAVE_DESKTOP_APPEARANCE
    if (desktopAppearance_) desktopAppearance_->awaitFirstAnswer(DesktopAppearancePatience);
#endif
    SDL_StartTextInput();
    watchConnection();
    eventsUnsure_ = true;
#ifdef RGUI_HAVE_ATK_BRIDGE
    readers_ = AtkBridge::start(defaultWindowTitle());
    if (readers_) readers_->setTitle(title_);
#endif
    return true;
}

bool SdlBackend::startVideo(std::string& failure) {
    // Without a display SDL would fall back to its invisible "offscreen"
    // driver and the program would run unseen; unless a driver was asked for
    // by name, that is no window at all. Checking first also spares the user
    // the messages of SDL's probing.
    const char* requestedDriver = SDL_getenv("SDL_VIDEODRIVER");
    const bool driverRequested = requestedDriver != nullptr && *requestedDriver != '\0';
    if (!driverRequested && SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr) {
        failure = "cannot open the window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        failure = oneLine(std::string("cannot open the window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
        return false;
    }
    videoStarted_ = true;
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!driverRequested && (driver == "offscreen" || driver == "dummy")) {
        failure = "cannot open the window: no display available";
        shutDown();
        return false;
    }
    return true;
}

bool SdlBackend::createWindow(std::string& failure) {
    int scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) scale = initialWindowScale(usable.w, usable.h, width_, height_);
    // Hidden until the first picture, so that no empty window is ever seen.
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(0), SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                               width_ * scale, height_ * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) {
        failure = oneLine(std::string("cannot open the window: ") + SDL_GetError());
        shutDown();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, width_, height_);
    if (SDL_GetWindowSurface(window_) == nullptr) {
        failure = oneLine(std::string("cannot draw into the window: ") + SDL_GetError());
        shutDown();
        return false;
    }
    return true;
}

void SdlBackend::keepMinimumSize(int windowWidth, int windowHeight) {
    // A window manager keeps the window at least as large as its minimum
    // size; without one, anybody may make it smaller, and it grows back.
    if (windowWidth >= width_ && windowHeight >= height_) return;
    SDL_SetWindowSize(window_, std::max(windowWidth, width_), std::max(windowHeight, height_));
    eventsUnsure_ = true;
}

void SdlBackend::watchConnection() {
#if RGUI_WAIT_ON_X11_CONNECTION
    SDL_SysWMinfo system;
    SDL_VERSION(&system.version);
    if (SDL_GetWindowWMInfo(window_, &system) == SDL_TRUE && system.subsystem == SDL_SYSWM_X11) {
        connection_ = ConnectionNumber(system.info.x11.display);
        x11Display_ = system.info.x11.display;
        x11DisplayName_ = DisplayString(system.info.x11.display);
        x11Window_ = system.info.x11.window;
    }
#endif
}

std::uint64_t SdlBackend::now() const { return SDL_GetPerformanceCounter(); }

void SdlBackend::pumpEventsIfStale() {
    // SDL reads the connection a dozen times per round of events. A pause
    // that just found it quiet, or a glance at it, spares the polls that
    // round; now and then SDL gets its round anyway for its own upkeep.
    const std::uint64_t current = now();
    const auto milliseconds = [this](double count) {
        return static_cast<std::uint64_t>(clockFrequency_ * count / 1000.0);
    };
    if (eventsUnsure_ || current - lastPump_ >= milliseconds(250)) return pumpEvents();
    if (current - lastQuiet_ < milliseconds(1)) return;
    if (connectionQuiet()) {
        lastQuiet_ = current;
        return;
    }
    pumpEvents();
}

void SdlBackend::pumpEvents() {
    if (window_ == nullptr) return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        handle(event);
    lastPump_ = now();
    lastQuiet_ = lastPump_;
    eventsUnsure_ = false;
    afterEvents();
}

void SdlBackend::afterEvents() {
    if (needsRedraw_ && windowShown_) {
        redrawAll();
    } else if (needsRepost_ && windowShown_) {
        needsRepost_ = false;
        SDL_UpdateWindowSurface(window_);
        eventsUnsure_ = true;
    }
}

// Nothing but input or a wake (wakeDisplay) ends the wait: a program at rest
// is not woken at all.
int SdlBackend::inputWaitLimitMs(int) const { return INT_MAX; }

void SdlBackend::pause(int milliseconds, int longestMs) {
    if (window_ == nullptr || (milliseconds <= 0 && longestMs <= 0)) {
        input_.frameEnded();
        if (window_ == nullptr && milliseconds > 0) SDL_Delay(static_cast<Uint32>(milliseconds));
        return;
    }
    // A frame's 1 ms and the program's own pause become one wait.
    WindowBackend::pause(milliseconds, longestMs);
}

void SdlBackend::wait(const WindowInput::Pause& pause) {
    const std::uint64_t deadline = now() + static_cast<std::uint64_t>(pause.upToMs() * clockFrequency_ / 1000.0);
    if (eventsUnsure_) pumpEvents();
    // A wake (wakeDisplay) ends it too.
    while (!input_.endsPause(pause) && !takeWake() && now() < deadline)
        waitForEvents(deadline);
}

void SdlBackend::waitForEvents(std::uint64_t deadline) {
    const std::uint64_t current = now();
    if (current >= deadline) return;
    const double seconds = static_cast<double>(deadline - current) / clockFrequency_;
#if RGUI_WAIT_ON_X11_CONNECTION
    if (connection_ >= 0) {
        if (eventsHeld()) {
            pumpEvents();
            return;
        }
        // Blocking on the X connection itself costs one system call per
        // pause; SDL's own waiting reads the connection a dozen times.
        timespec timeout{};
        timeout.tv_sec = static_cast<time_t>(seconds);
        timeout.tv_nsec = static_cast<long>((seconds - static_cast<double>(timeout.tv_sec)) * 1e9);
        pollfd watched[2] = {{connection_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        const pollfd& connection = watched[0];
        const int ready = ppoll(watched, wakeFd_ >= 0 ? 2 : 1, &timeout, nullptr);
        if (ready > 0 && (connection.revents & POLLIN) == 0 && (watched[1].revents & POLLIN) != 0) {
            // Only a wake: the loop around takes it.
        } else if (ready == 0) {
            lastQuiet_ = now();
        } else if (ready > 0 && (connection.revents & POLLIN) != 0) {
            pumpEvents();
        } else if (ready < 0 && errno == EINTR) {
            pumpEvents();
        } else {
            // A broken connection: SDL notices and reports it; wait its way.
            connection_ = -1;
            pumpEvents();
        }
        return;
    }
#endif
    // To the nearest millisecond, SDL's unit: ending up to half a
    // millisecond early beats waking once more for the rest.
    const auto remaining = static_cast<int>(seconds * 1000.0 + 0.5);
    if (remaining <= 0) {
        lastQuiet_ = now();
        return;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, remaining) != 0) handle(event);
    pumpEvents();
}

bool SdlBackend::eventsHeld() const {
    // SDL's own queue: events a call into SDL read (SDL's clipboard reading
    // handles events while it waits), or that are left after the end of a
    // round of polls.
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
#if RGUI_WAIT_ON_X11_CONNECTION
    // Xlib's: events read while waiting for a reply.
    if (x11Display_ != nullptr && QLength(x11Display_) > 0) return true;
#endif
    return false;
}

bool SdlBackend::connectionQuiet() {
#if RGUI_WAIT_ON_X11_CONNECTION
    if (connection_ < 0 || eventsHeld()) return false;
    pollfd connection{connection_, POLLIN, 0};
    const timespec noWait{};
    return ppoll(&connection, 1, &noWait, nullptr) == 0;
#else
    return false;
#endif
}

double SdlBackend::timerSeconds() {
    takeOwedPause();
    return static_cast<double>(SDL_GetPerformanceCounter() - clockStart_) / clockFrequency_;
}

}  // namespace rgui
