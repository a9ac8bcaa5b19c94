/* SDL2 links and starts: the version it was built as, the platform, and the
   canvas video and Web Audio drivers compiled in. Opening them needs a page. */
#include <SDL.h>
#include <stdio.h>
#include <string.h>

static int has_driver(int count, const char* (*name)(int), const char* wanted) {
    for (int i = 0; i < count; ++i)
        if (strcmp(name(i), wanted) == 0) return 1;
    return 0;
}

int main(void) {
    SDL_version compiled, linked;
    SDL_VERSION(&compiled);
    SDL_GetVersion(&linked);
    if (compiled.major != linked.major || compiled.minor != linked.minor || compiled.patch != linked.patch) {
        printf("sdl2: headers %d.%d.%d, library %d.%d.%d\n", compiled.major, compiled.minor, compiled.patch,
               linked.major, linked.minor, linked.patch);
        return 1;
    }
    if (strcmp(SDL_GetPlatform(), "Emscripten") != 0) {
        printf("sdl2: platform %s\n", SDL_GetPlatform());
        return 1;
    }
    if (!has_driver(SDL_GetNumVideoDrivers(), SDL_GetVideoDriver, "emscripten") ||
        !has_driver(SDL_GetNumAudioDrivers(), SDL_GetAudioDriver, "emscripten")) {
        printf("sdl2: the emscripten video or audio driver is missing\n");
        return 1;
    }
    if (SDL_Init(SDL_INIT_TIMER) != 0) {
        printf("sdl2: SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Quit();
    return 0;
}
