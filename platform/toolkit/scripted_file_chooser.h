// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A chooser for tests, standing in for the person who picks a file: it answers from a script ("" cancels) and
// keeps every request it was shown. whileOpen runs while the chooser is "open", to stage events that arrive
// during the modal dialog.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/toolkit/file_chooser.h"

namespace pad {

class ScriptedFileChooser : public FileChooser {
public:
    void answer(std::string path) { m_answers.push_back(std::move(path)); }
    const std::vector<FileRequest>& requests() const { return m_requests; }
    std::function<void()> whileOpen;

    // Answers the next scripted path; with the script empty it cancels.
    std::string chooseFileToOpen(const FileRequest& request) override;

private:
    std::deque<std::string> m_answers;
    std::vector<FileRequest> m_requests;
};

}  // namespace pad
