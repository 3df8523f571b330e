// The reference for the start-up and memory figures: the least an SDL program must do to show one
// picture. It opens a window with the game's renderer flags (accelerated, vsync, the GL attributes
// the game asks for) or, with --offscreen, SDL's software renderer on an ARGB8888 surface as the
// game's headless runs use; decodes one picture, draws it, presents one frame, and prints when that
// frame was shown and what the process holds (VmRSS, VmHWM from /proc/self/status).
//   bare_sdl [--offscreen] PICTURE
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

/// "VmRSS: 1234 kB" -> 1234; 0 when missing.
long statusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(key);
    while (std::getline(status, line))
        if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':') return std::stol(line.substr(n + 1));
    return 0;
}

int fail(const char* what) {
    std::fprintf(stderr, "bare_sdl: %s: %s\n", what, SDL_GetError());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    bool offscreen = false;
    const char* picture = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--offscreen") == 0)
            offscreen = true;
        else
            picture = argv[i];
    }
    if (!picture) {
        std::fprintf(stderr, "usage: bare_sdl [--offscreen] PICTURE\n");
        return 2;
    }
    const Uint64 start = SDL_GetPerformanceCounter();
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (offscreen) {
        if (SDL_Init(0) != 0) return fail("init");
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return fail("surface");
        renderer = SDL_CreateSoftwareRenderer(surface);
    } else {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("init");
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
        if (!window) return fail("window");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    if (!renderer) return fail("renderer");
    IMG_Init(IMG_INIT_PNG);
    SDL_Surface* loaded = IMG_Load(picture);
    if (!loaded) return fail("picture");
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, loaded);
    SDL_FreeSurface(loaded);
    if (!texture) return fail("texture");
    if (window) SDL_ShowWindow(window);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    if (!window) SDL_RenderFlush(renderer);
    SDL_PumpEvents();
    const double ms = double(SDL_GetPerformanceCounter() - start) * 1000.0 / double(SDL_GetPerformanceFrequency());
    std::fprintf(stderr, "bare first frame %.1f ms\n", ms);
    std::printf("VmRSS %ld kB VmHWM %ld kB\n", statusKb("VmRSS"), statusKb("VmHWM"));
    std::fflush(stdout);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    IMG_Quit();
    SDL_Quit();
    return 0;
}
