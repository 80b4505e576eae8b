#include "ui/select_dir_dialog.h"

#include <QDir>
#include <QLineEdit>

#include "app/system_info.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"

namespace velquor {

TSelectDirDialog::TSelectDirDialog(QWidget* parent, const QString& folder)
    : QFileDialog(parent, QStringLiteral("选择目录"), folder) {
    setObjectName(QStringLiteral("dlgSelectDir"));
    TFileDialog::Prepare(*this);
    setOption(QFileDialog::ShowDirsOnly, true);
    setFileMode(QFileDialog::Directory);
    setAcceptMode(QFileDialog::AcceptOpen);
}

void TSelectDirDialog::accept() {
    const QStringList chosen = selectedFiles();
    const QString folder = chosen.isEmpty() ? QString() : chosen.first();
    if (!IsExistingFolder(QDir::fromNativeSeparators(folder).toStdString())) {
        TMessageBox::ShowError(this, QString::fromStdString(InvalidPathMessage(
                                         QDir::toNativeSeparators(folder).toStdString())));
        return;
    }
    QFileDialog::accept();
}

bool TSelectDirDialog::Choose(QWidget* parent, QString& folder) {
    TSelectDirDialog dialog(parent, folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    folder = dialog.selectedFiles().first();
    return true;
}

} // namespace velquor
