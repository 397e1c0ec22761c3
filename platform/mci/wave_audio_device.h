// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One open waveaudio device: its format, the take it holds (a temporary WAV in the current directory) and the
// capture session while it records. Every member runs on the UI thread (the interpreter serialises them).

#include "platform/api/mci.h"
#include "platform/mci/wave_audio_options.h"
#include "platform/mci/wav_file.h"

#include <optional>
#include <string>

namespace pad {

// The values of one "set" command; the ones not named keep their setting.
struct FormatRequest {
    std::optional<std::uint32_t> alignment;
    std::optional<std::uint32_t> bitsPerSample;
    std::optional<std::uint32_t> samplesPerSec;
    std::optional<std::uint32_t> channels;
    std::optional<std::uint32_t> bytesPerSec;
};

class WaveAudioDevice {
public:
    // [UI] Every member, under the interpreter's lock: the recorder's commands come from the UI thread.
    explicit WaveAudioDevice(const WaveAudioOptions& options);
    // Closing: stops a recording and deletes its take, unless a failure has kept it for the user.
    ~WaveAudioDevice();
    WaveAudioDevice(const WaveAudioDevice&) = delete;
    WaveAudioDevice& operator=(const WaveAudioDevice&) = delete;

    // Checks, within the connect timeout, that the input answers.
    MciError open();
    MciError set(const FormatRequest& request);
    // Starts or resumes the take; a new take creates its file first, so that an unwritable folder fails here.
    MciError record();
    MciError stop();
    // Stops if recording, then moves the take to name in the current directory. Never replaces a file; on failure
    // the take stays in its temporary file, and in the device for another save.
    MciError save(const std::string& name);

    // The detail for the last failure, naming the file that keeps the take where there is one; empty otherwise.
    const std::string& detail() const { return m_detail; }
    std::uint64_t capturedFrames() const;
    std::uint64_t droppedFrames() const;
    // The temporary file of the take, or "" when there is none.
    std::string takePath() const;
    // "recording", "stopped", or "write failed" once the take's file has refused a write while it records.
    const char* mode() const;

private:
    MciError fail(MciError code, std::string detail);
    MciError keepTake(MciError code, const std::string& reason);

    WaveAudioOptions m_options;
    WaveFormat m_format;
    std::unique_ptr<WavFile> m_take;
    std::unique_ptr<CaptureSession> m_session;
    bool m_kept = false;  // a failure has handed the take's file to the user: closing leaves it
    std::uint64_t m_capturedFrames = 0;
    std::uint64_t m_droppedFrames = 0;
    std::string m_detail;
};

}  // namespace pad
