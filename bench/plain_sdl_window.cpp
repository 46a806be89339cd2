// The comparison window for the window measurements: as little as an SDL2
// program can do. It opens a window of the size the game gets at scale 2,
// fills it, then blocks in SDL_WaitEvent. On each mouse press it refills one
// rectangle in the other colour and sends only that rectangle to the window
// system, as the game does for a button it redraws: by default the game's
// OK button at scale 2, or the rectangle given as
//   plain_sdl_window <x> <y> <width> <height>
// It uses the same window pixel buffer as the game, so the difference
// between the two is the game's own work.

#include <SDL.h>

#include <cstdlib>

int main(int argc, char** argv) {
    SDL_Rect pressed{60, 260, 894, 80};
    if (argc == 5) pressed = {std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4])};
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("plain SDL window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768, 0);
    if (window == nullptr) return 1;
    bool light = false;
    auto colour = [&](SDL_Surface* surface) {
        return light ? SDL_MapRGB(surface->format, 220, 220, 220) : SDL_MapRGB(surface->format, 100, 200, 25);
    };
    if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
        SDL_FillRect(surface, nullptr, colour(surface));
        SDL_UpdateWindowSurface(window);
    }
    SDL_Event event;
    while (SDL_WaitEvent(&event) != 0) {
        if (event.type == SDL_QUIT) break;
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            light = !light;
            if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
                SDL_FillRect(surface, &pressed, colour(surface));
                SDL_UpdateWindowSurfaceRects(window, &pressed, 1);
            }
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            SDL_UpdateWindowSurface(window);
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
