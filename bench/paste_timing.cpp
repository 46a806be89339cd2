// Times reading the X clipboard for a paste, as the window does on Ctrl+V:
// the toolkit's own reader, which keeps only what the focused field takes,
// and SDL's clipboard reading, which reads the whole text. Used by
// measure_paste.sh, with a clipboard owner of its choosing.
//
//   paste_timing <keep bytes> <reads> [sdl]
//       prints "toolkit_ms <ms> <bytes kept>" for each read, and with "sdl"
//       then "sdl_ms <ms> <bytes>" for each read through SDL. SDL reads
//       last: it leaves an owner that hands its text over in parts waiting.

#include <rgui/display/backends/sdl/internal/x11_clipboard.hpp>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (argc == 4 && std::strcmp(argv[3], "sdl") != 0) || argc > 4) {
        std::fprintf(stderr, "usage: paste_timing <keep bytes> <reads> [sdl]\n");
        return 2;
    }
    const std::size_t keepBytes = std::strtoull(argv[1], nullptr, 10);
    const int reads = std::atoi(argv[2]);
    const char* display = std::getenv("DISPLAY");
    rgui::X11Clipboard clipboard(display != nullptr ? display : "");
    if (!clipboard.connected()) {
        std::fprintf(stderr, "paste_timing: cannot open the X display\n");
        return 1;
    }
    rgui::X11ClipboardLimits limits;
    limits.keepBytes = keepBytes;
    for (int i = 0; i < reads; ++i) {
        const Clock::time_point start = Clock::now();
        const std::optional<std::string> text = clipboard.read(limits);
        std::printf("toolkit_ms %.2f %zu\n", millisecondsSince(start), text ? text->size() : 0);
    }
    if (argc == 4) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "paste_timing: %s\n", SDL_GetError());
            return 1;
        }
        SDL_Window* window = SDL_CreateWindow("paste_timing", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
        for (int i = 0; i < reads; ++i) {
            const Clock::time_point start = Clock::now();
            char* text = SDL_GetClipboardText();
            std::printf("sdl_ms %.2f %zu\n", millisecondsSince(start), text != nullptr ? std::strlen(text) : 0);
            SDL_free(text);
        }
        SDL_DestroyWindow(window);
        SDL_Quit();
    }
    std::fflush(stdout);
    return 0;
}
