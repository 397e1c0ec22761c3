// SPDX-License-Identifier: GPL-3.0-or-later
// Recording the wave input through command strings: the rec and stop buttons, and the start and stop sequences.
#include <array>
#include <string>

#include "panel/form1.h"
#include "platform/api/mci.h"
#include "platform/toolkit/program_services.h"
#include "recorder/capture_format.h"
#include "recorder/failure_report.h"
#include "recorder/record_file_name.h"
#include "recorder/recording_state.h"

namespace pad {

namespace {

template <std::size_t N>
MciError send(const std::string& command, std::array<char, N>& reply)
{
    return mciSendStringA(command.c_str(), reply.data(), static_cast<unsigned>(N), nullptr);
}

}  // namespace

void Form1::rec_Click()
{
    // A click while recording only restarts the clock; the take goes on into the same file.
    RecMinutes = 0;
    RecSeconds = 0;
    if (rec.Caption() != recording::Idle)
        return;
    rec.setCaption(recording::Recording);
    RecordFileName = recordFileName(m_program.now());
    RecordWave(16.0f, 2.0f, 44100);
}

void Form1::stop_Click()
{
    if (rec.Caption() != recording::Recording)
        return;
    rec.setCaption(recording::Idle);
    rec.setBackColor(colour::Red);
    // Painted before the save begins, which holds this thread until the take is in place.
    Label1.setCaption(recording::WaitNotice);
    Refresh();
    stoprec();
    Label1.setCaption("");
    Refresh();
}

void Form1::RecordWave(float BitRate, float Channels, std::int32_t SamplesPerSeconds)
{
    std::array<char, 260> openReply;
    openReply.fill(' ');
    std::array<char, 255> reply{};
    const std::string setCommand = captureSetCommand(BitRate, Channels, SamplesPerSeconds);

    // Closes whatever this program left open, an earlier capture device among them; its result says nothing.
    send("close all", openReply);
    MciError code = send("open new type waveaudio alias capture", openReply);
    if (code == MciOk)
        code = send(setCommand, reply);
    if (code == MciOk)
        code = send("record capture", reply);
    if (code == MciOk)
        return;
    reportCaptureFailure(m_program, code);
    // Nothing records: the panel must not go on showing a recording.
    rec.setCaption(recording::Idle);
    rec.setBackColor(colour::Red);
}

bool Form1::recordingStoppedByItsFile()
{
    std::array<char, 64> reply{};
    if (send("status capture mode", reply) != MciOk || std::string(reply.data()) != "write failed")
        return false;
    // Idle before the box, so that a tick while it is open finds nothing to do: the clock stops, rec stops
    // blinking. The stop fails with the reason and keeps what fit; the report says so.
    rec.setCaption(recording::Idle);
    rec.setBackColor(colour::Red);
    reportCaptureFailure(m_program, send("stop capture", reply));
    return true;
}

void Form1::stoprec()
{
    std::array<char, 255> reply{};
    MciError code = send("stop capture", reply);
    if (code == MciOk) {
        // A take started within the same second as an earlier one would get its name: it gets a free one instead,
        // and RecordFileName says which.
        RecordFileName = unusedFileName(RecordFileName);
        code = send("save capture " + RecordFileName, reply);
    }
    if (code == MciOk)
        code = mciSendStringA("close capture", nullptr, 0, nullptr);
    if (code != MciOk)
        reportCaptureFailure(m_program, code);
}

}  // namespace pad
