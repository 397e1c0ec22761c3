// SPDX-License-Identifier: GPL-3.0-or-later
// The window steps: fit and show (each step dropped on failure without stopping the rest), minimise, quit.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "panel/form1.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/manual_device.h"
#include "tests/panel/test_program.h"

namespace pad {
namespace {

// A view that refuses one chosen change of the window, as a desktop that rejects a request would.
struct RefusingView : ControlObserver {
    int refuseAt = 0;  // 1-based count of changes; 0 refuses nothing
    int changes = 0;
    void modelChanged() override
    {
        if (++changes == refuseAt)
            throw std::runtime_error("refused");
    }
};

struct WindowFixture : ::testing::Test {
    AudioEngine engine{std::make_unique<ManualDevice>(44100, 256), 18};
    TestProgram program;
};

TEST_F(WindowFixture, FitAndShowCoversTheScreenWithoutBorder)
{
    program.width = 1920 * 15.0f;
    program.height = 1080 * 15.0f;
    Form1 form(engine, program);
    form.setLeft(300);
    form.setTop(200);
    form.fitAndShow();
    EXPECT_EQ(form.Left(), 0);
    EXPECT_EQ(form.Top(), 0);
    EXPECT_EQ(form.Width(), 28800);
    EXPECT_EQ(form.Height(), 16200);
    EXPECT_EQ(form.Appearance(), 0);
    EXPECT_EQ(form.BorderStyle(), 0);
    EXPECT_TRUE(form.Visible());
}

TEST_F(WindowFixture, AFailingScreenQueryDropsOnlyTheSizeSteps)
{
    program.screenFails = true;
    Form1 form(engine, program);
    form.setLeft(300);
    form.fitAndShow();
    EXPECT_EQ(form.Left(), 0);
    EXPECT_EQ(form.Width(), 13380);  // the stored client size stays
    EXPECT_EQ(form.Height(), 10020);
    EXPECT_EQ(form.Appearance(), 0);
    EXPECT_TRUE(form.Visible());
}

TEST_F(WindowFixture, WhicheverStepFailsTheLaterStepsStillRun)
{
    // Steps: left, top, height, width, appearance, border style, show.
    for (int failing = 1; failing <= 6; ++failing) {
        SCOPED_TRACE("failing step " + std::to_string(failing));
        Form1 form(engine, program);
        form.setLeft(300);
        form.setTop(200);
        form.setAppearance(1);
        form.setBorderStyle(2);
        RefusingView view;
        view.refuseAt = failing;
        form.setObserver(&view);
        form.fitAndShow();
        form.setObserver(nullptr);
        EXPECT_EQ(view.changes, 7);
        // Each value as fitted, except the failed step's, which keeps what it was.
        const float before[] = {300, 200, 10020, 13380, 1, 2};
        const float fitted[] = {0, 0, program.height, program.width, 0, 0};
        const float actual[] = {form.Left(),
                                form.Top(),
                                form.Height(),
                                form.Width(),
                                static_cast<float>(form.Appearance()),
                                static_cast<float>(form.BorderStyle())};
        for (int step = 1; step <= 6; ++step)
            EXPECT_EQ(actual[step - 1], step == failing ? before[step - 1] : fitted[step - 1]) << step;
        EXPECT_TRUE(form.Visible());
    }
}

TEST_F(WindowFixture, MinimiseChangesOnlyTheWindowState)
{
    Form1 form(engine, program);
    form.fitAndShow();
    form.Command27.click();
    EXPECT_EQ(form.WindowState(), 1);
    EXPECT_TRUE(form.Visible());
    EXPECT_TRUE(form.Timer1.Enabled());
    EXPECT_EQ(form.Width(), program.width);
    EXPECT_EQ(program.ends, 0);
}

TEST_F(WindowFixture, QuitEndsTheProgramAndNoLaterHandlerRuns)
{
    Form1 form(engine, program);
    int ticks = 0;
    form.Timer1.onTimer = [&] { ++ticks; };
    program.events().dispatch([&] { form.Command18.click(); });
    program.events().dispatch([&] { form.Timer1.tick(); });
    EXPECT_EQ(program.ends, 1);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(form.WindowsMediaPlayer3.playState(), MediaPlayer::Undefined);
}

}  // namespace
}  // namespace pad
