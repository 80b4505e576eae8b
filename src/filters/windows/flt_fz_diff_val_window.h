// The dialog of "分组场次差值过滤": an indicator over group A minus the same
// indicator over group B, within a range.
#pragma once

#include "filters/windows/flt_fz_base_window.h"

namespace velquor {

class TfrmFltFzDiffVal : public TfrmFzFltBase {
    Q_OBJECT
public:
    explicit TfrmFltFzDiffVal(TWorkbench& workbench, QWidget* parent = nullptr);

    QString HistoryKey() const override;
    std::unique_ptr<TFilter> CreateFilter() const override;
    int AddExclusionsFromBet(const TBinChipF& bet) override;
    void ShowLine(const QString& line) override;
    QString BuildLine() override;
    void LineRange(const QString& line, int& lo, int& hi) const override;

private:
    void IndicatorChosen() override;
    bool GroupsChosen();

    std::array<QCheckBox*, kMatches> groupB_{};
};

} // namespace velquor
