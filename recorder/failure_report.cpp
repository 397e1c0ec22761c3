// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/failure_report.h"

#include <array>
#include <string>

#include "platform/toolkit/program_services.h"

namespace pad {

void reportCaptureFailure(ProgramServices& program, MciError code)
{
    mciSendStringA("stop capture", nullptr, 0, nullptr);
    mciSendStringA("close capture", nullptr, 0, nullptr);
    std::array<char, 255> errorText{};  // all NUL
    mciGetErrorStringA(code, errorText.data(), static_cast<unsigned>(errorText.size()));
    // The text is what is left of the whole buffer once every NUL is taken out.
    std::string text;
    for (char c : errorText)
        if (c != '\0')
            text += c;
    program.msgBox(text);
}

}  // namespace pad
