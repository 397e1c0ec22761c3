// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Program services for tests of Form1. The desktop parts that need a person (the message box, the file chooser)
// are stand-ins: the box only records its text, the chooser answers from a script. The screen size is chosen by
// the test, and a query of it can be made to fail.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/toolkit/program_services.h"
#include "platform/toolkit/scripted_file_chooser.h"

namespace pad {

class TestProgram : public ProgramServices {
public:
    std::string folder = "/opt/pads";
    float width = 1280 * 15.0f;
    float height = 1024 * 15.0f;
    bool screenFails = false;
    int ends = 0;
    std::vector<std::string> messages;
    ScriptedFileChooser chooser;

    void end() override
    {
        ++ends;
        events().close();
    }
    std::string appPath() const override { return folder; }
    float screenWidth() const override { return screenFails ? fail() : width; }
    float screenHeight() const override { return screenFails ? fail() : height; }
    void msgBox(const std::string& prompt) override { messages.push_back(prompt); }
    FileChooser& fileChooser() override { return chooser; }

private:
    static float fail() { throw std::runtime_error("no screen"); }
};

}  // namespace pad
