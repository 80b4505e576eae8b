// "复式胆注选择": the matches whose compound item a banker shrink keeps,
// as the 14-character Y/n keep mask.
#pragma once

#include <QDialog>

#include <array>

#include "core/lottery.h"

class QCheckBox;

namespace velquor {

class TWorkbench;

class TfrmFsKeepSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFsKeepSet(TWorkbench& workbench, QWidget* parent = nullptr);

    void SetMask(const QString& mask);
    QString Mask() const;

    void done(int result) override;

private:
    TWorkbench& workbench_;
    std::array<QCheckBox*, kMatches> boxes_{};
};

} // namespace velquor
