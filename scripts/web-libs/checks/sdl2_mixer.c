/* SDL2_mixer links against this SDL2 and has its MP3 and Ogg decoders: the
   loaders that need no sound device (opening one needs a page). */
#include <SDL.h>
#include <SDL_mixer.h>
#include <stdio.h>

int main(void) {
    SDL_version compiled;
    SDL_MIXER_VERSION(&compiled);
    const SDL_version* linked = Mix_Linked_Version();
    if (compiled.major != linked->major || compiled.minor != linked->minor || compiled.patch != linked->patch) {
        printf("sdl2_mixer: headers %d.%d.%d, library %d.%d.%d\n", compiled.major, compiled.minor, compiled.patch,
               linked->major, linked->minor, linked->patch);
        return 1;
    }
    int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    int got = Mix_Init(wanted);
    if ((got & wanted) != wanted) {
        printf("sdl2_mixer: decoders missing (asked 0x%x, got 0x%x): %s\n", wanted, got, Mix_GetError());
        return 1;
    }
    Mix_Quit();
    return 0;
}
