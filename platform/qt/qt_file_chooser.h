// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file-open dialog as a real Qt dialog, modal over the whole program.

#include "platform/toolkit/file_chooser.h"

namespace pad {

class QtFileChooser : public FileChooser {
public:
    std::string chooseFileToOpen(const FileRequest& request) override;
};

}  // namespace pad
