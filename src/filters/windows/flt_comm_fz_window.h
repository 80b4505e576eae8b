// The dialog of the six grouped filters: an indicator over a group of
// matches within a range, kept or removed.
#pragma once

#include "filters/windows/flt_fz_base_window.h"

namespace velquor {

class TfrmFltCommFz : public TfrmFzFltBase {
    Q_OBJECT
public:
    // name: the filter's Name, which chooses the indicator list.
    TfrmFltCommFz(TWorkbench& workbench, const QString& name, QWidget* parent = nullptr);

    QString HistoryKey() const override;
    std::unique_ptr<TFilter> CreateFilter() const override;
    int AddExclusionsFromBet(const TBinChipF& bet) override;
    void ShowLine(const QString& line) override;
    QString BuildLine() override;
    void LineRange(const QString& line, int& lo, int& hi) const override;

private:
    void IndicatorChosen() override;

    int kind_;
};

} // namespace velquor
