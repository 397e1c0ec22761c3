// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mci/wave_audio_device.h"

#include "platform/audio/mix_tap.h"
#include "platform/mci/mix_capture_source.h"
#include "platform/mci/pulse_capture_source.h"
#include "platform/mci/record_source.h"
#include "platform/mci/source_opener.h"

#include <algorithm>
#include <cerrno>

namespace pad {
namespace {

// Carries one recording from an opened input to a saved WAV file. record makes or reuses m_take
// and starts an m_session that writes into it; stop ends the session, adds its frame counts to the
// totals and finishes the file, so a later record continues the same take. save stops first and
// then renames the file, after which the device holds no take. Failures pass through fail or
// keepTake, which set the detail text; keepTake also marks the file so that closing does not
// delete it.
std::string fileProblem(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return "the folder or file may not be written";
    case EROFS: return "the disk is read-only";
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EFBIG: return "the file has reached the largest size it can have";
    case ENOENT: return "the folder no longer exists";
    case ENAMETOOLONG: return "the name is too long";
    default: return "system error " + std::to_string(error);
    }
}

// "1 minute 5 seconds", "12 seconds", "0 seconds".
std::string lengthInWords(std::uint64_t seconds)
{
    const auto plural = [](std::uint64_t n, const char* unit) {
        return std::to_string(n) + " " + unit + (n == 1 ? "" : "s");
    };
    const std::uint64_t minutes = seconds / 60;
    if (minutes == 0)
        return plural(seconds, "second");
    // Whole minutes drop the seconds, so 120 gives "2 minutes"; there is no hour unit, so 3600
    // gives "60 minutes".
    return plural(minutes, "minute") + (seconds % 60 ? " " + plural(seconds % 60, "second") : "");
}

// Multiplies before dividing, so a time under one second still counts: at 176400 bytes per second,
// 250 ms gives 44100 bytes. Fractions of a byte are dropped.
std::size_t bytesFor(const WaveFormat& format, std::chrono::milliseconds time)
{
    return static_cast<std::size_t>(format.bytesPerSec()) * static_cast<std::size_t>(time.count()) / 1000;
}

// A name that stays in the current directory: no folder part, not "." or "..".
bool isPlainFileName(const std::string& name)
{
    // saveAs hands the name on as a C string, which would end at an embedded null and give the
    // file a shorter name than the one checked. An empty name must stop here too, because saveAs
    // looks at its first character.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

WaveAudioOptions WaveAudioOptions::defaults()
{
    WaveAudioOptions options;
    // The factory below keeps its own copy of the block size, so changing options.blockFrames
    // afterwards does not reach it.
    std::size_t blockFrames = options.blockFrames;
    // Read at every open and record, so that the player's choice holds from the next take on.
    options.source = [blockFrames]() -> std::unique_ptr<CaptureSource> {
        if (recordSource() == RecordSource::PadMix)
            return std::make_unique<MixCaptureSource>(MixTap::program(), blockFrames);
        return std::make_unique<PulseCaptureSource>(blockFrames);
    };
    return options;
}

WaveAudioDevice::WaveAudioDevice(const WaveAudioOptions& options) : m_options(options) {}

WaveAudioDevice::~WaveAudioDevice()
{
    // The session must end before the file is touched, because its writer appends to the same
    // WavFile. Only then can a kept take get its final sizes, or an unsaved one be deleted.
    if (m_session)
        m_session->stop();
    m_session.reset();
    if (m_take && m_kept)
        m_take->updateSizes();
    else if (m_take)
        m_take->discard();
}

// Replaces the previous detail even when the new one is empty, so text from an older failure is
// not read as belonging to this one.
MciError WaveAudioDevice::fail(MciError code, std::string detail)
{
    m_detail = std::move(detail);
    return code;
}

// Needs a take, since the message names its path. The mark lasts until the take is saved, so
// resuming a kept take does not make it deletable again.
MciError WaveAudioDevice::keepTake(MciError code, const std::string& reason)
{
    m_kept = true;
    return fail(code, reason + " What was recorded is kept in " + m_take->path() + ".");
}

MciError WaveAudioDevice::open()
{
    // The opened source is only a probe and is freed at once; record opens another one for the
    // capture itself.
    if (!openCaptureSourceWithin(m_options.source, m_format, m_options.connectTimeout))
        return fail(MciErrNoCaptureDevice, "");
    return MciOk;
}

MciError WaveAudioDevice::set(const FormatRequest& request)
{
    // A take's header and data share one format, so it stays fixed as long as a take exists, even
    // while stopped.
    if (m_session || m_take)
        return fail(MciErrDeviceBusy, "");
    WaveFormat format = m_format;
    format.bitsPerSample = static_cast<std::uint16_t>(request.bitsPerSample.value_or(format.bitsPerSample));
    format.channels = static_cast<std::uint16_t>(request.channels.value_or(format.channels));
    format.samplesPerSec = request.samplesPerSec.value_or(format.samplesPerSec);
    // Tests the requested numbers at full width: 65538 channels would narrow to 2 in 16 bits and
    // look valid, but 65538 <= 2 fails here. A value not named passes.
    bool fits = request.bitsPerSample.value_or(16) <= 32 && request.channels.value_or(2) <= 2;
    // Alignment and byte rate follow from the rest; a value given for them has to agree.
    if (!fits || !format.isRecordable() || request.alignment.value_or(format.alignment()) != format.alignment() ||
        request.bytesPerSec.value_or(format.bytesPerSec()) != format.bytesPerSec())
        return fail(MciErrFormatRefused, "");
    m_format = format;
    return MciOk;
}

MciError WaveAudioDevice::record()
{
    if (m_session)
        return MciOk;
    // An existing take is resumed: its file is appended to and the frame totals go on counting.
    // finish left the write position at the end of the data, so new blocks follow directly.
    bool newTake = !m_take;
    if (newTake) {
        int error = 0;
        m_take = WavFile::createTemporary(m_format, bytesFor(m_format, m_options.reserveTime), error);
        if (!m_take)
            return fail(MciErrFileNotWritable,
                        "A new file could not be made in the current folder: " + fileProblem(error) + ".");
        m_kept = false;
        m_capturedFrames = 0;
        m_droppedFrames = 0;
    }
    std::unique_ptr<CaptureSource> source = openCaptureSourceWithin(m_options.source, m_format,
                                                                    m_options.connectTimeout);
    if (!source) {
        // Only a file made by this call is removed. A take being resumed keeps its earlier audio
        // and stays ready for another record or save.
        if (newTake) {
            m_take->discard();
            m_take.reset();
        }
        return fail(MciErrNoCaptureDevice, "");
    }
    CaptureSession::Settings settings;
    settings.blockFrames = m_options.blockFrames;
    // The ring holds at least two blocks, however short ringTime is: with 1024 frames of 4 bytes
    // the floor is 2 * 1024 * 4 = 8192 bytes.
    settings.ringBytes = std::max(bytesFor(m_format, m_options.ringTime),
                                  2 * settings.blockFrames * m_format.alignment());
    settings.sizeInterval = m_options.sizeInterval;
    m_session = std::make_unique<CaptureSession>(std::move(source), *m_take, settings);
    return MciOk;
}

MciError WaveAudioDevice::stop()
{
    if (!m_session)
        return MciOk;
    m_session->stop();
    bool writeFailed = m_session->writeFailed();
    bool inputLost = m_session->inputLost();
    // The counts move into the totals just before the session is dropped, so capturedFrames and
    // droppedFrames neither lose them nor add them twice.
    m_capturedFrames += m_session->capturedFrames();
    m_droppedFrames += m_session->droppedFrames();
    m_session.reset();
    // Runs after a failed write too, so that the header matches the bytes counted in the file.
    // When it succeeds it leaves an earlier lastError in place for the message below.
    bool finished = m_take->finish();
    // A write failure is reported ahead of a lost input when both happened. The length rounds
    // down: 900000 bytes at 176400 per second are told as 5 seconds.
    if (writeFailed || !finished) {
        // What fit is the take: say how long it is, so that the player knows what was lost.
        const std::uint64_t seconds = m_take->dataBytes() / std::max<std::uint32_t>(m_format.bytesPerSec(), 1);
        return keepTake(MciErrFileNotWritable, "The take stopped after " + lengthInWords(seconds) + " because " +
                                                   fileProblem(m_take->lastError()) + ".");
    }
    if (inputLost)
        return keepTake(MciErrNoCaptureDevice, "The sound input was lost during the recording.");
    return MciOk;
}

MciError WaveAudioDevice::save(const std::string& name)
{
    // A failed stop ends the save before the name is looked at. The session is gone by then, so a
    // second save gets past this line and can still store what was recorded.
    if (MciError stopped = stop(); stopped != MciOk)
        return stopped;
    if (!m_take)
        return fail(MciErrNothingRecorded, "");
    if (!isPlainFileName(name))
        return keepTake(MciErrBadFileName, "\"" + name + "\" is not a plain file name.");
    int error = m_take->saveAs(name);
    if (error == EEXIST)
        return keepTake(MciErrFileExists, "\"" + name + "\" is taken.");
    if (error != 0)
        return keepTake(MciErrFileNotWritable, "\"" + name + "\" could not be made: " + fileProblem(error) + ".");
    // Closes the renamed file without deleting it. The next record then starts a new take, and the
    // frame totals keep their values until it does.
    m_take.reset();
    m_kept = false;
    m_detail.clear();
    return MciOk;
}

std::uint64_t WaveAudioDevice::capturedFrames() const
{
    return m_capturedFrames + (m_session ? m_session->capturedFrames() : 0);
}

std::uint64_t WaveAudioDevice::droppedFrames() const
{
    return m_droppedFrames + (m_session ? m_session->droppedFrames() : 0);
}

std::string WaveAudioDevice::takePath() const
{
    return m_take ? m_take->path() : std::string();
}

const char* WaveAudioDevice::mode() const
{
    // A session stays in place after a write failure until stop is called, which is what lets the
    // failure show here.
    if (!m_session)
        return "stopped";
    return m_session->writeFailed() ? "write failed" : "recording";
}

}  // namespace pad
