// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every load test starts from: a temporary folder, a sound server and an X server of the test's own, and the
// built program on them. SetUp starts both servers (the test is skipped where no X server can start); a test then
// makes the program, sets its environment and arguments if it needs to, and starts it. A fixture built on this
// one calls its SetUp first and stops when it failed or skipped.

#include <gtest/gtest.h>

#include <memory>

#include "tests/audio/sound_files.h"
#include "tests/load/panel_places.h"
#include "tests/load/panel_program.h"
#include "tests/load/private_sound_server.h"
#include "tests/load/x_session.h"

namespace pad::test {

class PanelOnPrivateServers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sound.start()) << "the test's own sound server did not start";
        if (!x.ok())
            GTEST_SKIP() << x.why();
    }

    // A program on the two servers, not yet started, in place of the one before (which ends first).
    PanelProgram& newProgram()
    {
        program.reset();
        program = std::make_unique<PanelProgram>(x, files.root());
        return *program;
    }

    // Starts the program made last (a new one if none was made); a failure says what it printed.
    void startProgram()
    {
        if (!program)
            newProgram();
        ASSERT_TRUE(program->start()) << "the panel never answered:\n" << program->standardError();
    }

    // "I/O", and the program ends normally within `ms` without a sanitizer's report.
    void endWithIo(int ms)
    {
        x.click(centreOf("Command18"));
        EXPECT_TRUE(program->endsWithin(ms)) << program->standardError();
        EXPECT_EQ(sanitizerReport(program->standardError()), "");
    }

    TempFolder files;
    PrivateSoundServer sound{files.path("sound")};
    XSession x;
    std::unique_ptr<PanelProgram> program;
};

}  // namespace pad::test
