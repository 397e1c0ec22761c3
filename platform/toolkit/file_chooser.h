// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the file-open dialog asks of the desktop: a modal chooser that returns when the user closes it.

#include <string>

namespace pad {

struct FileRequest {
    std::string title;     // "" gives the desktop's own title
    std::string fileName;  // the name the dialog starts from
    std::string initDir;   // "" for the current directory
    std::string filter;    // "" for every file
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // Blocks (modal) until the user closes the chooser; the chosen file's full path, or "" when none was chosen.
    virtual std::string chooseFileToOpen(const FileRequest& request) = 0;
};

}  // namespace pad
