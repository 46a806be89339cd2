// Opens the real window, shows a known picture and reports every input it
// receives on stdout, one line each, so a script driving the window from
// outside can check what arrives:
//   ready <width> <height> <scale>   once the window shows the picture
//   press|release|move <x> <y> <buttons>
//   key <byte> ...                   a key's bytes (255 0 and UTF-8 for a
//                                    character code page 437 lacks)
//   bye                              after F10, which ends the probe
//   titled                           after 't', once the title is set
// Pastes are taken as by a text field with room for PasteRoom characters
// that never fills up; F2 fills it (no room), F3 empties it again.
// Arguments: [milliseconds between polls] [seconds before giving up]
// [a title in code page 437, set at the key 't'].

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include <rgui/display/backends/sdl/sdl_backend.hpp>
#include <rgui/display/display.hpp>

namespace {

constexpr rgui::Colour Background = 0xFF203040u;
constexpr rgui::Colour Marker = 0xFFFF0000u;
constexpr rgui::Colour TopLeft = 0xFF00FF00u;
constexpr rgui::Colour BottomRight = 0xFF0000FFu;

constexpr int PasteRoom = 64;

void drawPicture() {
    rgui::lockScreen();
    rgui::setColours(0xFFFFFFFFu, Background);
    rgui::clearScreen();
    rgui::drawText(8, 8, "window probe");
    rgui::drawPixel(0, 0, TopLeft);
    rgui::drawPixel(rgui::ScreenWidth - 1, rgui::ScreenHeight - 1, BottomRight);
    rgui::drawPixel(100, 50, Marker);
    rgui::unlockScreen();
}

void reportMouse(const rgui::MouseState& now, const rgui::MouseState& before) {
    const char* what = nullptr;
    if ((now.buttons & ~before.buttons) != 0) {
        what = "press";
    } else if ((before.buttons & ~now.buttons) != 0) {
        what = "release";
    } else if (now.x != before.x || now.y != before.y) {
        what = "move";
    }
    if (what != nullptr) std::printf("%s %d %d %d\n", what, now.x, now.y, now.buttons);
    if (now.wheelX != 0 || now.wheelY != 0) std::printf("wheel %d %d\n", now.wheelX, now.wheelY);
}

int parsed(const char* text, int fallback) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return (end != text && *end == '\0' && value >= 0 && value <= 100000) ? static_cast<int>(value) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const int pollInterval = argc > 1 ? parsed(argv[1], 5) : 5;
    const int timeoutSeconds = argc > 2 ? parsed(argv[2], 120) : 120;

    // A title given as the third argument is set once the key 't' arrives;
    // until then the window keeps the name it has without one.
    const char* laterTitle = argc > 3 ? argv[3] : nullptr;
    if (!laterTitle) rgui::setWindowTitle("rgui window probe");
    auto backend = std::make_unique<rgui::SdlBackend>();
    rgui::SdlBackend* window = backend.get();
    rgui::useDisplayBackend(std::move(backend));
    std::string failure;
    if (!rgui::openScreen(&failure)) {
        std::fprintf(stderr, "window_probe: %s\n", failure.c_str());
        return 1;
    }
    rgui::setTextRoom(PasteRoom);
    drawPicture();
    rgui::MouseState before = rgui::pollMouse();
    const rgui::ScreenInfo info = rgui::screenInfo();
    std::printf("ready %d %d %d\n", info.width, info.height, window->pictureScale());
    std::fflush(stdout);

    const double deadline = rgui::timerSeconds() + timeoutSeconds;
    bool finished = false;
    bool nap = false;
    while (!finished) {
        const rgui::MouseState now = rgui::pollMouse();
        reportMouse(now, before);
        before = now;
        for (std::string key = rgui::pollKey(); !key.empty(); key = rgui::pollKey()) {
            std::printf("key");
            for (const char byte : key)
                std::printf(" %d", static_cast<unsigned char>(byte));
            std::printf("\n");
            if (key == std::string{rgui::ExtendedKeyPrefix, rgui::scan::F10}) finished = true;
            if (key == "s") nap = true;
            if (key == std::string{rgui::ExtendedKeyPrefix, rgui::scan::F2}) rgui::setTextRoom(0);
            if (key == std::string{rgui::ExtendedKeyPrefix, rgui::scan::F3}) rgui::setTextRoom(PasteRoom);
            if (key == "t" && laterTitle) {
                rgui::setWindowTitle(laterTitle);
                std::printf("titled\n");
            }
        }
        std::fflush(stdout);
        // 's' makes the program busy for a while, reading nothing: what
        // happens meanwhile is all handled at the next poll.
        if (nap) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        nap = false;
        if (!finished && rgui::timerSeconds() > deadline) {
            std::printf("timeout\n");
            rgui::closeScreen();
            return 2;
        }
        rgui::sleepMs(pollInterval);
    }
    std::printf("bye\n");
    rgui::closeScreen();
    return 0;
}
