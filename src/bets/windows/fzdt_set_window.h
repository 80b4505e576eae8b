// "分组胆拖设置": groups of matches, each with how many of its bankers must
// come right; a group line is the 14-character match mask + ":" + min "-" max.
#pragma once

#include <array>

#include "bets/windows/chip_group_set_base_window.h"
#include "core/lottery.h"

class QCheckBox;

namespace velquor {

class TfrmFZDTSet : public TfrmChipGroupSetBase {
    Q_OBJECT
public:
    explicit TfrmFZDTSet(TWorkbench& workbench, QWidget* parent = nullptr);

    QString BuildLine() override;
    void ShowLine(const QString& line) override;

protected:
    std::string NormalLine(const std::string& line) const override;

private:
    TPositionSet Matches() const;
    void MatchesChanged();

    std::array<QCheckBox*, kMatches> matchBoxes_{};
};

} // namespace velquor
