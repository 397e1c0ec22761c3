// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the recorder's tests share: a scratch folder as the current directory (where takes are saved), one log in
// which the commands, the error-text requests, the repaints of the window and the message boxes appear in the
// order they happened, a scripted command interpreter, and program services with a chosen clock.
//
// The scripted interpreter stands in for the capture device where the test needs a device that fails on a chosen
// command; the message box is a stand-in because a real one waits for a person.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "panel/form1.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/manual_device.h"
#include "platform/api/mci.h"
#include "tests/panel/test_program.h"

#include "tests/audio/sound_files.h"

namespace pad::test {

using EventLog = std::vector<std::string>;

// Logs every command but a status query as it is sent ("cmd <text>") and every text request ("text <code>"); a
// command that starts with a scripted prefix returns that prefix's code, every other one 0 with an empty reply.
class ScriptedInterpreter : public MciInterpreter {
public:
    explicit ScriptedInterpreter(EventLog& log) : m_log(log) {}
    std::map<std::string, MciError> failures;  // command prefix -> code
    std::string textOverride;                  // when set, the text of every code

    MciError send(std::string_view command, std::string& reply) override;
    std::string errorText(MciError code) override;

private:
    EventLog& m_log;
};

// Program services whose clock says what the test chooses (the real clock when empty), and whose message box
// logs "box <text> | rec=<caption of rec at that moment>".
class RecorderProgram : public TestProgram {
public:
    explicit RecorderProgram(EventLog& log) : m_log(log) {}
    std::string time;
    const Form1* form = nullptr;

    std::string now() const override { return time.empty() ? ProgramServices::now() : time; }
    void msgBox(const std::string& prompt) override;

private:
    EventLog& m_log;
};

// Logs each repaint of the window as "refresh <caption of Label1>".
class RepaintLog : public ControlObserver {
public:
    RepaintLog(Form1& form, EventLog& log) : m_form(form), m_log(log) { form.setObserver(this); }
    ~RepaintLog() override { m_form.setObserver(nullptr); }
    void modelChanged() override {}
    void repaintNow() override { m_log.push_back("refresh " + m_form.Label1.Caption()); }

private:
    Form1& m_form;
    EventLog& m_log;
};

// Installs an interpreter for one test and puts the product's back afterwards.
class InstalledInterpreter {
public:
    explicit InstalledInterpreter(std::shared_ptr<MciInterpreter> interpreter)
    {
        setMciInterpreter(std::move(interpreter));
    }
    ~InstalledInterpreter() { setMciInterpreter(nullptr); }
};

// Form1 on a manual audio device, in a scratch folder, with the log wired up. The fixtures built on it install
// their interpreter.
class RecorderTest : public ::testing::Test {
protected:
    RecorderTest() { program.form = &form; }

    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            form.Timer1.tick();
    }

    EventLog log;
    ScratchFolder folder;
    AudioEngine engine{std::make_unique<ManualDevice>(44100, 256), 18};
    RecorderProgram program{log};
    Form1 form{engine, program};
    RepaintLog repaints{form, log};
};

}  // namespace pad::test
