#include "platform/audio/audio_engine.h"

#include <cstdio>

#include "platform/audio/audio_device.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sample_loader.h"
#include "platform/audio/reconnecting_output.h"

namespace pad {

namespace {

constexpr int PreferredRate = 44100;  // the rate of the default kit: no conversion for it
constexpr int PreferredPeriod = 256;  // about 6 ms: a pad sounds as the click lands

}  // namespace

AudioEngine::AudioEngine(std::unique_ptr<AudioDevice> device, int slots)
    : m_mixer(std::make_unique<Mixer>(slots, device->sampleRate())),
      m_loader(std::make_unique<SampleLoader>(*m_mixer, device->sampleRate())),
      m_device(std::move(device))
{
    m_device->start(*m_mixer);
}

AudioEngine::~AudioEngine()
{
    // No render may run while the loader frees the samples the mixer still holds.
    m_device->stop();
    m_loader->shutdown();
    // A dropout is the one fault a player hears but cannot see: say it once, when the program ends.
    const uint64_t underruns = m_device->underruns();
    const uint64_t waited = m_mixer->starvedFrames();
    if (underruns > 0 || waited > 0)
        std::fprintf(stderr, "padsampler: %llu output underruns, %llu frames waited for decoding during this run\n",
                     static_cast<unsigned long long>(underruns), static_cast<unsigned long long>(waited));
}

std::unique_ptr<AudioEngine> AudioEngine::openDefaultOutput(
    int slots, const std::function<std::unique_ptr<AudioDevice>(std::string& why)>& first)
{
    return std::make_unique<AudioEngine>(std::make_unique<ReconnectingOutput>(PreferredRate, PreferredPeriod, first),
                                         slots);
}

int AudioEngine::slots() const
{
    return m_mixer->slots();
}

int AudioEngine::sampleRate() const
{
    return m_mixer->sampleRate();
}

void AudioEngine::start(int slot, const std::string& path)
{
    const uint32_t generation = m_mixer->beginStart(slot);
    m_device->wake();
    m_loader->request(slot, generation, path);
}

void AudioEngine::stop(int slot)
{
    m_mixer->stop(slot);
}

void AudioEngine::setGains(int slot, float left, float right)
{
    m_mixer->setGains(slot, {left, right});
}

void AudioEngine::setLoop(int slot, bool loop)
{
    m_mixer->setLoop(slot, loop);
}

bool AudioEngine::isPlaying(int slot) const
{
    return m_mixer->isPlaying(slot);
}

}  // namespace pad
