// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file-open dialog. It is invisible until ShowOpen, which is modal and returns when the user closes it.
// FileName is the chosen file's full path, "" when none was chosen; cancelling raises no error unless
// CancelError is set. Only what a use of the dialog puts changes between uses: FileName is not reset.

#include <cstdint>
#include <string>

#include "platform/toolkit/control.h"

namespace pad {

class FileChooser;

class CommonDialog : public Control {
public:
    explicit CommonDialog(FileChooser& chooser) : m_chooser(chooser) {}

    const std::string& DialogTitle() const { return m_title; }
    void setDialogTitle(const std::string& title) { m_title = title; }
    const std::string& FileName() const { return m_fileName; }
    void setFileName(const std::string& name) { m_fileName = name; }
    const std::string& Filter() const { return m_filter; }
    void setFilter(const std::string& filter) { m_filter = filter; }
    const std::string& InitDir() const { return m_initDir; }
    void setInitDir(const std::string& folder) { m_initDir = folder; }
    const std::string& DefaultExt() const { return m_defaultExt; }
    void setDefaultExt(const std::string& ext) { m_defaultExt = ext; }
    std::int32_t Flags() const { return m_flags; }
    void setFlags(std::int32_t flags) { m_flags = flags; }
    std::int16_t MaxFileSize() const { return m_maxFileSize; }
    void setMaxFileSize(std::int16_t size) { m_maxFileSize = size; }
    bool CancelError() const { return m_cancelError; }
    void setCancelError(bool raise) { m_cancelError = raise; }

    void ShowOpen();

private:
    FileChooser& m_chooser;
    std::string m_title;
    std::string m_fileName;
    std::string m_filter;
    std::string m_initDir;
    std::string m_defaultExt;
    std::int32_t m_flags = 0;
    std::int16_t m_maxFileSize = 260;
    bool m_cancelError = false;
};

}  // namespace pad
