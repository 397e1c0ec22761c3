// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolkit/scripted_file_chooser.h"

namespace pad {

std::string ScriptedFileChooser::chooseFileToOpen(const FileRequest& request)
{
    // Stored before whileOpen runs, so the hook already finds this request in requests().
    m_requests.push_back(request);
    if (whileOpen)
        whileOpen();
    // Tested after whileOpen, which can therefore still script this call's answer.
    if (m_answers.empty())
        return {};
    std::string path = std::move(m_answers.front());
    m_answers.pop_front();
    return path;
}

}  // namespace pad
