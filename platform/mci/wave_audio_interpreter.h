// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The interpreter of the waveaudio commands the recorder sends, with devices addressed by alias:
//   open new type waveaudio alias A      set A (alignment|bitspersample|samplespersec|channels|bytespersec) N ...
//   record A    stop A    save A <file name, the rest of the line>    close A    close all
//   status A (frames|dropped|take|mode)  -- a reply: frames captured, frames lost to overruns, the take's file,
//                                           and "recording", "stopped" or "write failed" (the take's file refused
//                                           a write while it records: a stop says why and keeps what fit)
// Keywords and aliases ignore case. Members may be called from any thread; calls run one at a time.

#include "platform/api/mci.h"
#include "platform/mci/wave_audio_options.h"

#include <map>
#include <mutex>

namespace pad {

class CommandWords;
class WaveAudioDevice;

class WaveAudioInterpreter : public MciInterpreter {
public:
    // [UI] The product's interpreter: capture from the sound server's default input.
    WaveAudioInterpreter();
    explicit WaveAudioInterpreter(WaveAudioOptions options);
    // [UI] Closes every device, as "close all" does.
    ~WaveAudioInterpreter() override;

    // [any] One command at a time under its lock; the recorder calls from the UI thread.
    MciError send(std::string_view command, std::string& reply) override;
    // [any] The fixed text of the code; for the code of the last failure, followed by what is known of it (kept until
    // the next failure).
    std::string errorText(MciError code) override;

private:
    // Both put what is known of a failure into detail.
    MciError run(const CommandWords& words, std::string& reply, std::string& detail);
    MciError open(const CommandWords& words, std::string& detail);
    MciError close(const CommandWords& words);
    MciError set(WaveAudioDevice& device, const CommandWords& words);
    MciError status(WaveAudioDevice& device, const CommandWords& words, std::string& reply);

    std::mutex m_lock;  // one command at a time
    WaveAudioOptions m_options;
    std::map<std::string, std::unique_ptr<WaveAudioDevice>> m_devices;  // by aliasKey
    MciError m_lastError = MciOk;
    std::string m_lastDetail;
};

}  // namespace pad
