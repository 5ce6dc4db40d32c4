// Preloaded into a pelko run by window_house.py: writes the monotonic time (ns) of the first
// frame shown and of the first sound effect played to the files named by PELKO_FIRST_FRAME_FILE
// and PELKO_FIRST_SOUND_FILE. The title plays its jingle once its sheets have loaded, so the
// second stamp is when the title is ready. Works on any build, the older ones included.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static void stamp(const char* variable) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    const char* path = getenv(variable);
    FILE* f = path ? fopen(path, "w") : NULL;
    if (!f) return;
    fprintf(f, "%lld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
    fclose(f);
}

void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*);
    static int seen;
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (!seen) {
        seen = 1;
        stamp("PELKO_FIRST_FRAME_FILE");
    }
    real(renderer);
}

int Mix_PlayChannel(int channel, void* chunk, int loops) {
    static int (*real)(int, void*, int);
    static int seen;
    if (!real) real = (int (*)(int, void*, int))dlsym(RTLD_NEXT, "Mix_PlayChannel");
    if (!seen) {
        seen = 1;
        stamp("PELKO_FIRST_SOUND_FILE");
    }
    return real(channel, chunk, loops);
}

int Mix_PlayChannelTimed(int channel, void* chunk, int loops, int ticks) {
    static int (*real)(int, void*, int, int);
    static int seen;
    if (!real) real = (int (*)(int, void*, int, int))dlsym(RTLD_NEXT, "Mix_PlayChannelTimed");
    if (!seen) {
        seen = 1;
        stamp("PELKO_FIRST_SOUND_FILE");
    }
    return real(channel, chunk, loops, ticks);
}
