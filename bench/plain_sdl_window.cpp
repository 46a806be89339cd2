// The comparison window for the window measurements: as little as an SDL2
// program can do. It opens a window of the size the game gets at scale 2,
// fills it, then blocks in SDL_WaitEvent and refills it in the other colour
// on each mouse press. It uses the same window pixel buffer as the game, so
// the difference between the two is the game's own work.

#include <SDL.h>

int main() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("plain SDL window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768, 0);
    if (window == nullptr) return 1;
    bool light = false;
    auto refill = [&] {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (surface == nullptr) return;
        SDL_FillRect(surface, nullptr,
                     light ? SDL_MapRGB(surface->format, 220, 220, 220) : SDL_MapRGB(surface->format, 100, 200, 25));
        SDL_UpdateWindowSurface(window);
    };
    refill();
    SDL_Event event;
    while (SDL_WaitEvent(&event) != 0) {
        if (event.type == SDL_QUIT) break;
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            light = !light;
            refill();
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            SDL_UpdateWindowSurface(window);
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
