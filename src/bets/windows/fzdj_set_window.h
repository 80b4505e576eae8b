// "分组叠加设置": groups of the compound's codes by rank (the 1st, 2nd and
// 3rd code of every match), each with how many of them must come right; a
// group line is the 42-character pattern + ":" + min "-" max.
#pragma once

#include "bets/chip_settings.h"
#include "bets/windows/chip_group_set_base_window.h"

class QCheckBox;

namespace velquor {

class TfrmFZDJSet : public TfrmChipGroupSetBase {
    Q_OBJECT
public:
    explicit TfrmFZDJSet(TWorkbench& workbench, QWidget* parent = nullptr);

    QString BuildLine() override;
    void ShowLine(const QString& line) override;

protected:
    std::string NormalLine(const std::string& line) const override;

private:
    TRankSelection Ranks() const;
    void ToggleColumn(int rank);

    std::array<std::array<QCheckBox*, 3>, kMatches> boxes_{};
};

} // namespace velquor
