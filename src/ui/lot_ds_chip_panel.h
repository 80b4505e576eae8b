// The pattern panel: per match "*" (any code) or one code; yields the
// 14-character pattern that single bets are matched against.
#pragma once

#include <QString>

#include <array>

#include "ui/lot_chip_panel_base.h"

class QComboBox;

namespace velquor {

class TfraLotDsChip : public TfraLotChipBase {
    Q_OBJECT
public:
    explicit TfraLotDsChip(QWidget* parent = nullptr);

    QString Pattern() const;
    // Characters other than "*", "0", "1", "3" and missing ones read as "*".
    void SetPattern(const QString& pattern);
    // What "全" does: code is one of "*", "0", "1", "3".
    void SetAll(QChar code);

private:
    std::array<QComboBox*, kMatches> boxes_{};
    QComboBox* cbxAll_;
    QString shownPattern_;
    void Changed();
};

} // namespace velquor
