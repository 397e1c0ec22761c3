// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_file_chooser.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace pad {

// Runs a modal open dialog in a nested event loop and returns the chosen file's absolute path, or
// an empty string when the user cancels.
std::string QtFileChooser::chooseFileToOpen(const FileRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.title));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // No option flags: a typed name need not exist; the caller tests it.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (!request.filter.empty())
        dialog.setNameFilter(QString::fromStdString(request.filter));
    if (!request.initDir.empty())
        dialog.setDirectory(QString::fromStdString(request.initDir));
    if (!request.fileName.empty()) {
        const QFileInfo start(QString::fromStdString(request.fileName));
        // An explicit initDir wins over the folder of fileName. With fileName "/a/b.wav" and no
        // initDir, the dialog starts in /a with b.wav filled in.
        if (request.initDir.empty())
            dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QFileInfo(dialog.selectedFiles().front()).absoluteFilePath().toStdString();
}

}  // namespace pad
