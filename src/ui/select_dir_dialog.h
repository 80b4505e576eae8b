// The folder chooser "选择目录": refuses a typed folder that does not exist
// and stays open.
#pragma once

#include <QFileDialog>

namespace velquor {

class TSelectDirDialog final : public QFileDialog {
    Q_OBJECT
public:
    TSelectDirDialog(QWidget* parent, const QString& folder);

    // The chosen folder; false when the user cancelled.
    static bool Choose(QWidget* parent, QString& folder);

public slots:
    void accept() override;
};

} // namespace velquor
