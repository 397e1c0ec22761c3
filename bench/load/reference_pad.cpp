// SPDX-License-Identifier: GPL-3.0-or-later
// The floor that the panel's press-to-sound time is measured against: the least a program can do on this sound
// stack. One borderless SDL2 window and one SDL2 output stream at the period asked for; a key press or a button
// press anywhere in the window toggles a loud square wave, with nothing between the event and the callback but an
// atomic flag. The benchmark plays it exactly as it plays the panel. At its end it prints how many of its
// callbacks came more than two periods after the one before: SDL tells no underruns, and a callback that late has
// let the stream run dry, whatever SDL's driver.
//   reference_pad [PERIOD IN FRAMES, default 256]
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<bool> g_on{false};
std::atomic<long> g_late{0};
long g_lateAfterNs = 0;  // set before the device starts

// Audio thread: the square starts at full level on its first frame, so that nothing of the signal's own rise
// counts in the figure.
void render(void*, Uint8* stream, int bytes)
{
    static int phase = 0;
    static long lastNs = 0;
    const long nowNs = static_cast<long>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
    if (lastNs != 0 && nowNs - lastNs > g_lateAfterNs)
        g_late.fetch_add(1, std::memory_order_relaxed);
    lastNs = nowNs;
    auto* out = reinterpret_cast<float*>(stream);
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    const bool on = g_on.load(std::memory_order_relaxed);
    for (int i = 0; i < frames; ++i) {
        const float v = on ? (phase < 22 ? 0.5f : -0.5f) : 0.0f;
        phase = on ? (phase + 1) % 44 : 0;
        out[2 * i] = out[2 * i + 1] = v;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const int period = argc > 1 ? std::atoi(argv[1]) : 256;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "reference pad: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Reference pad", 0, 0, 1000, 800, SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS);
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(period);
    want.callback = &render;
    SDL_AudioSpec got{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!window || device == 0) {
        std::fprintf(stderr, "reference pad: %s\n", SDL_GetError());
        return 1;
    }
    g_lateAfterNs = 2L * got.samples * 1000000000L / got.freq;
    SDL_PauseAudioDevice(device, 0);
    std::printf("reference pad: %s, %d Hz, %d frames a period\n", SDL_GetCurrentAudioDriver(), got.freq, got.samples);
    std::fflush(stdout);
    for (SDL_Event event; SDL_WaitEvent(&event);) {
        if (event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE))
            break;
        if ((event.type == SDL_KEYDOWN && !event.key.repeat) || event.type == SDL_MOUSEBUTTONDOWN)
            g_on.store(!g_on.load());
    }
    SDL_CloseAudioDevice(device);
    std::printf("reference pad: %ld callbacks late by more than two periods\n", g_late.load());
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
