// SPDX-License-Identifier: GPL-3.0-or-later
// Sample assignment: a sample-picker button asks for a file in the shared file-open dialog and keeps the name
// when such a file exists. Only the stored path changes; the pad's player hears of it at the pad's next start.
#include <string>

#include "panel/form1.h"
#include "platform/toolkit/program_services.h"

namespace pad {

namespace {

// Shows the dialog under the given title and returns the name to keep, or "" to keep nothing. The dialog's
// file name is not reset: it starts from whatever its last use left.
std::string pickExistingFile(CommonDialog& dialog, const ProgramServices& program, const std::string& title)
{
    dialog.setDialogTitle(title);
    dialog.ShowOpen();
    const std::string candidate = dialog.FileName();
    if (candidate.empty() || !program.fileExists(candidate))
        return {};
    return candidate;
}

}  // namespace

void Form1::Command21_Click(std::int16_t Index)
{
    const std::string title = "Select sample for Pad # " + std::to_string(add16(Index, 1));
    const std::string chosen = pickExistingFile(CommonDialog1, m_program, title);
    if (!chosen.empty())
        PadSample(Index) = chosen;
}

void Form1::Command22_Click(std::int16_t Index)
{
    const std::string title = "Select sample for Background Pad # " + std::to_string(add16(Index, 1));
    const std::string chosen = pickExistingFile(CommonDialog1, m_program, title);
    if (!chosen.empty())
        BackgroundSample(Index) = chosen;
}

}  // namespace pad
