// The bound of the game's memory: the least an SDL2 program holds to draw the game's pictures,
// each once at its drawn size, in a 480 x 800 window (a renderer, one texture per picture, one
// frame with every texture drawn, a present). The sizes come one "width height" pair a line in
// the file named first on the command line.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Size {
    int width = 0;
    int height = 0;
};

std::vector<Size> readSizes(const char* file) {
    std::vector<Size> sizes;
    if (std::FILE* in = std::fopen(file, "r")) {
        Size size;
        while (std::fscanf(in, "%d %d", &size.width, &size.height) == 2) {
            if (size.width > 0 && size.height > 0) {
                sizes.push_back(size);
            }
        }
        std::fclose(in);
    }
    return sizes;
}

// A texture of that size filled with opaque pixels, as a decoded picture would fill it.
SDL_Texture* filledTexture(SDL_Renderer* renderer, Size size) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                             size.width, size.height);
    if (!texture) {
        return nullptr;
    }
    std::vector<Uint32> pixels(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height),
                               0xff804020u);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), size.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

// With every texture made and drawn, where its resident bytes are: the heap's and the files'.
void printResidentKinds() {
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            long kb = 0;
            if (std::sscanf(line, "RssAnon: %ld", &kb) == 1) {
                std::printf("anon_MB %.2f\n", static_cast<double>(kb) / 1024);
            } else if (std::sscanf(line, "RssFile: %ld", &kb) == 1) {
                std::printf("files_MB %.2f\n", static_cast<double>(kb) / 1024);
            }
        }
        std::fclose(status);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480, 800, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) {
        SDL_Quit();
        return 1;
    }
    std::vector<SDL_Texture*> textures;
    for (const Size& size : readSizes(argv[1])) {
        if (SDL_Texture* texture = filledTexture(renderer, size)) {
            textures.push_back(texture);
        }
    }
    SDL_RenderClear(renderer);
    for (SDL_Texture* texture : textures) {
        SDL_Rect at{0, 0, 0, 0};
        SDL_QueryTexture(texture, nullptr, nullptr, &at.w, &at.h);
        SDL_RenderCopy(renderer, texture, nullptr, &at);
    }
    SDL_RenderPresent(renderer);
    std::printf("textures %zu\n", textures.size());
    printResidentKinds();
    for (SDL_Texture* texture : textures) {
        SDL_DestroyTexture(texture);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return textures.empty() ? 1 : 0;
}
