#include <rgui/display/sdl_backend.hpp>

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace rgui {

namespace {

// Room for the title bar and frame that a window manager adds around the
// window; the desktop's usable bounds do not include them.
constexpr int DecorationWidth = 32;
constexpr int DecorationHeight = 64;

// Far beyond any typing speed; only bounds memory when a program stops
// reading keys altogether. The close request is queued regardless.
constexpr std::size_t MaxQueuedKeys = 4096;

std::string extendedKey(char scanCode) { return std::string{ExtendedKeyPrefix, scanCode}; }

// The keypad's navigation keys act as such only with Num Lock off; with it on
// they type digits, which arrive as text.
std::string keypadNavigationKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_KP_7: return extendedKey(scan::Home);
        case SDLK_KP_8: return extendedKey(scan::Up);
        case SDLK_KP_9: return extendedKey(scan::PageUp);
        case SDLK_KP_4: return extendedKey(scan::Left);
        case SDLK_KP_6: return extendedKey(scan::Right);
        case SDLK_KP_1: return extendedKey(scan::End);
        case SDLK_KP_2: return extendedKey(scan::Down);
        case SDLK_KP_3: return extendedKey(scan::PageDown);
        case SDLK_KP_0: return extendedKey(scan::Insert);
        case SDLK_KP_PERIOD: return extendedKey(scan::Delete);
        default: return {};
    }
}

// Keys that type no text. Printable keys are left to SDL_TEXTINPUT, which
// knows the keyboard layout and dead keys.
std::string keyFromKeyDown(const SDL_Keysym& keysym) {
    switch (keysym.sym) {
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER: return std::string(1, KeyEnter);
        case SDLK_BACKSPACE: return std::string(1, KeyBackspace);
        case SDLK_TAB: return std::string(1, KeyTab);
        case SDLK_ESCAPE: return std::string(1, KeyEscape);
        case SDLK_LEFT: return extendedKey(scan::Left);
        case SDLK_RIGHT: return extendedKey(scan::Right);
        case SDLK_UP: return extendedKey(scan::Up);
        case SDLK_DOWN: return extendedKey(scan::Down);
        case SDLK_HOME: return extendedKey(scan::Home);
        case SDLK_END: return extendedKey(scan::End);
        case SDLK_PAGEUP: return extendedKey(scan::PageUp);
        case SDLK_PAGEDOWN: return extendedKey(scan::PageDown);
        case SDLK_INSERT: return extendedKey(scan::Insert);
        case SDLK_DELETE: return extendedKey(scan::Delete);
        case SDLK_F1: return extendedKey(scan::F1);
        case SDLK_F2: return extendedKey(scan::F2);
        case SDLK_F3: return extendedKey(scan::F3);
        case SDLK_F4: return extendedKey(scan::F4);
        case SDLK_F5: return extendedKey(scan::F5);
        case SDLK_F6: return extendedKey(scan::F6);
        case SDLK_F7: return extendedKey(scan::F7);
        case SDLK_F8: return extendedKey(scan::F8);
        case SDLK_F9: return extendedKey(scan::F9);
        case SDLK_F10: return extendedKey(scan::F10);
        default: break;
    }
    if ((keysym.mod & KMOD_NUM) == 0) return keypadNavigationKey(keysym.sym);
    return {};
}

int buttonBit(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return MouseLeftBit;
        case SDL_BUTTON_RIGHT: return MouseRightBit;
        case SDL_BUTTON_MIDDLE: return MouseMiddleBit;
        default: return 0;
    }
}

std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

}  // namespace

std::unique_ptr<DisplayBackend> makeSdlBackend(const std::string& title) { return std::make_unique<SdlBackend>(title); }

std::unique_ptr<DisplayBackend> makeDefaultBackend() { return makeSdlBackend(); }

int initialWindowScale(int usableWidth, int usableHeight, int pictureWidth, int pictureHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0) return 1;
    const int byWidth = (usableWidth - DecorationWidth) / pictureWidth;
    const int byHeight = (usableHeight - DecorationHeight) / pictureHeight;
    return std::max(1, std::min(byWidth, byHeight));
}

SdlBackend::SdlBackend(std::string title) : title_(std::move(title)) {
    clockStart_ = SDL_GetPerformanceCounter();
    clockFrequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
}

SdlBackend::~SdlBackend() { shutDown(); }

void SdlBackend::shutDown() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    hasPicture_ = false;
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

    // The program decides what Ctrl+C and SIGTERM do; SDL would turn them
    // into a close request that a program may choose to ignore.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The close button is a key for the program, not the end of SDL.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // A small picture shown only when it changes needs no GPU: SDL's own
    // renderer writing straight into an X11 shared-memory image is enough,
    // starts at once, and works on any display. Without these hints SDL
    // would load the GL driver, even for its software renderer's window
    // surface. The environment can still choose otherwise.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A windowed program should not switch off the desktop compositor.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The click that brings the window to the front counts as a click too.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Nothing here plays by itself, so the screen saver may come as usual.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");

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

    int scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) scale = initialWindowScale(usable.w, usable.h, width, height);

    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(0), SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                               width * scale, height * scale, SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) {
        failure = oneLine(std::string("cannot open the window: ") + SDL_GetError());
        shutDown();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, width, height);

    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
        failure = oneLine(std::string("cannot draw into the window: ") + SDL_GetError());
        shutDown();
        return false;
    }
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture_ == nullptr) {
        failure = oneLine(std::string("cannot draw into the window: ") + SDL_GetError());
        shutDown();
        return false;
    }
    // Pixels are copied as they are: the alpha byte takes no part.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);

    SDL_StartTextInput();
    render();
    return true;
}

void SdlBackend::present(const Image& framebuffer) {
    if (texture_ == nullptr) return;
    if (framebuffer.width() != width_ || framebuffer.height() != height_) return;
    SDL_UpdateTexture(texture_, nullptr, framebuffer.data(), width_ * static_cast<int>(sizeof(Colour)));
    hasPicture_ = true;
    render();
}

void SdlBackend::render() {
    if (renderer_ == nullptr) return;
    needsRender_ = false;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (hasPicture_) {
        const PicturePlacement where = placement();
        const SDL_Rect target{where.x, where.y, width_ * where.scale, height_ * where.scale};
        SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    }
    SDL_RenderPresent(renderer_);
}

PicturePlacement SdlBackend::placement() {
    int outputWidth = 0;
    int outputHeight = 0;
    if (renderer_ == nullptr || SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) return {};
    return placePicture(outputWidth, outputHeight, width_, height_);
}

int SdlBackend::pictureScale() {
    if (renderer_ == nullptr) return 0;
    return placement().scale;
}

PicturePoint SdlBackend::picturePointAtWindow(int windowX, int windowY) {
    int windowWidth = 0;
    int windowHeight = 0;
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    if (renderer_ == nullptr || SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) return {};
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    // On high-density screens the drawable area has more pixels than the
    // window has coordinates.
    const auto toOutput = [](int position, int outputSize, int windowSize) {
        const long long scaled = static_cast<long long>(position) * outputSize;
        const long long quotient = scaled / windowSize;
        return static_cast<int>(scaled < 0 && scaled % windowSize != 0 ? quotient - 1 : quotient);
    };
    return picturePointAt(placePicture(outputWidth, outputHeight, width_, height_), width_, height_,
                          toOutput(windowX, outputWidth, windowWidth), toOutput(windowY, outputHeight, windowHeight));
}

void SdlBackend::pumpEvents() {
    if (window_ == nullptr) return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        handle(event);
    if (needsRender_) render();
}

void SdlBackend::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: queueKey(extendedKey(scan::CloseWindow)); break;
                case SDL_WINDOWEVENT_ENTER: pointerInside_ = true; break;
                case SDL_WINDOWEVENT_LEAVE: pointerInside_ = false; break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: needsRender_ = true; break;
                default: break;
            }
            break;
        case SDL_QUIT:
            // With quitting on the last window's close switched off, this comes
            // only from outside (a session ending); it is a close request too,
            // unless the window's own close request is already waiting.
            if (keys_.empty() || keys_.back() != extendedKey(scan::CloseWindow))
                queueKey(extendedKey(scan::CloseWindow));
            break;
        case SDL_MOUSEMOTION:
            pointerInside_ = true;
            pointerX_ = event.motion.x;
            pointerY_ = event.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            pointerInside_ = true;
            pointerX_ = event.button.x;
            pointerY_ = event.button.y;
            buttons_.change(buttonBit(event.button.button), event.type == SDL_MOUSEBUTTONDOWN, pointerX_, pointerY_);
            break;
        case SDL_KEYDOWN: {
            // Held keys repeat as further key-down events; text repeats by itself.
            std::string key = keyFromKeyDown(event.key.keysym);
            if (!key.empty()) queueKey(std::move(key));
            break;
        }
        case SDL_TEXTINPUT:
            for (std::string& key : keysFromText(event.text.text))
                queueKey(std::move(key));
            break;
        default: break;
    }
}

void SdlBackend::queueKey(std::string key) {
    if (keys_.size() >= MaxQueuedKeys && key != extendedKey(scan::CloseWindow)) return;
    keys_.push_back(std::move(key));
}

MouseState SdlBackend::pollMouse() {
    pumpEvents();
    MouseState state;
    if (window_ == nullptr) return state;
    int x = pointerX_;
    int y = pointerY_;
    state.buttons = buttons_.poll(x, y);
    // A button change from an earlier moment carries the pointer of that
    // moment, which was inside the window then.
    const bool inside = pointerInside_ || !buttons_.caughtUp();
    if (inside) {
        const PicturePoint point = picturePointAtWindow(x, y);
        state.x = point.x;
        state.y = point.y;
    }
    return state;
}

std::string SdlBackend::pollKey() {
    pumpEvents();
    if (keys_.empty()) return {};
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

void SdlBackend::sleepMs(int milliseconds) {
    if (milliseconds > 0) SDL_Delay(static_cast<Uint32>(milliseconds));
}

double SdlBackend::timerSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter() - clockStart_) / clockFrequency_;
}

}  // namespace rgui
