// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/sdl_device.h"

#include <SDL.h>

#include "platform/audio/voice_mixer.h"
#include "platform/audio/realtime_thread.h"

namespace pad {

// The device comes back paused, so its callback renders nothing until start() has set the mixer
// and unpaused it.
std::unique_ptr<SdlDevice> SdlDevice::open(int wantedRate, int wantedPeriod, bool allowRateChange, std::string& error)
{
    // The program's own signal handling stays in charge: SDL would otherwise swallow SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Pad Sampler");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Pads");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlDevice> device(new SdlDevice);
    SDL_AudioSpec want{};
    want.freq = wantedRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(wantedPeriod);
    want.callback = &SdlDevice::callback;
    // SDL hands this raw pointer to every callback, so the object must stay at this address until
    // the device is closed.
    want.userdata = device.get();
    SDL_AudioSpec have{};
    device->m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                           allowRateChange ? SDL_AUDIO_ALLOW_FREQUENCY_CHANGE : 0);
    if (device->m_device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // What SDL granted, not what was asked: with allowRateChange the rate may differ from
    // wantedRate, and the mix must run at this one.
    device->m_sampleRate = have.freq;
    device->m_periodFrames = have.samples;
    device->m_description = std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") + " output, " +
                            std::to_string(have.freq) + " Hz, " + std::to_string(have.samples) + " frames a period";
    return device;
}

SdlDevice::~SdlDevice()
{
    stop();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// After stop() the handle is 0, so an output closed on purpose does not count as lost.
bool SdlDevice::lost() const
{
    // SDL goes on calling back for a device whose server has gone, but marks it stopped.
    return m_device != 0 && SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_STOPPED;
}

void SdlDevice::start(VoiceMixer& mixer)
{
    // The lock keeps the callback out while the pointer changes; unpausing comes last, so the
    // first render already finds its mixer.
    SDL_LockAudioDevice(m_device);
    m_mixer = &mixer;
    SDL_UnlockAudioDevice(m_device);
    SDL_PauseAudioDevice(m_device, 0);
}

void SdlDevice::stop()
{
    if (m_device != 0) {
        // Closing waits for a running callback to end, so m_mixer can then be cleared without the
        // lock. The handle is gone for good: start() does not open another.
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
    }
    m_mixer = nullptr;
}

void SdlDevice::callback(void* self, std::uint8_t* stream, int bytes)
{
    auto* device = static_cast<SdlDevice*>(self);
    raiseToRealtimeOnce(device->m_raised);
    auto* out = reinterpret_cast<float*>(stream);
    // A stereo float frame takes 8 bytes, so 4096 bytes are 512 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    if (device->m_mixer)
        device->m_mixer->render(out, frames);
    else
        SDL_memset(stream, 0, static_cast<std::size_t>(bytes));
}

}  // namespace pad
