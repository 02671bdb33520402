// The bound of the game's start-up and memory figures: the least an SDL2 program does to show one
// frame in a 480 x 800 window (a renderer, a clear, a filled rectangle, a present), and nothing else.
#include <SDL.h>

#include <cstdio>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480, 800, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) {
        SDL_Quit();
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 20, 20, 60, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect box{40, 40, 400, 720};
    SDL_SetRenderDrawColor(renderer, 200, 120, 40, 255);
    SDL_RenderFillRect(renderer, &box);
    SDL_RenderPresent(renderer);
    // The frame is on the screen: the benchmark times the start-up to this line.
    std::fputs("drawn\n", stdout);
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
