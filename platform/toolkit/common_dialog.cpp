// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolkit/common_dialog.h"

#include "platform/toolkit/file_chooser.h"
#include "platform/toolkit/toolkit_error.h"

namespace pad {

// Passes the current properties to the chooser and stores the answer before the cancel check, so
// FileName is already empty when this throws.
void CommonDialog::ShowOpen()
{
    m_fileName = m_chooser.chooseFileToOpen({m_title, m_fileName, m_initDir, m_filter});
    if (m_fileName.empty() && m_cancelError)
        throw ToolkitError("Cancel was selected.");
}

}  // namespace pad
