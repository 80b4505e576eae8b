// The dialog of "分组赔率过滤": the odds in a grid and a list of
// conditions, each an odds value (sum, product or an average) over a group
// of matches with its range, kept or removed.
#pragma once

#include <array>

#include "filters/families/odds_filter_view.h"
#include "filters/windows/flt_base_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace velquor {

class TOddsGrid;

class TfrmFltOddFz : public TfrmSupFltBase {
    Q_OBJECT
public:
    explicit TfrmFltOddFz(TWorkbench& workbench, QWidget* parent = nullptr);

    QString GetConditionText() const override;
    void SetConditionText(const QString& text) override;
    std::unique_ptr<TFilter> CreateFilter() const override;
    QString HistoryKey() const override;
    void ShowLine(const QString& line) override;
    QString BuildLine() override;
    bool CanAccept() override { return !GetConditionText().isEmpty(); }

    TOddsGrid* Grid() const { return grid_; }
    // The average of the lowest odds over the ticked matches, as shown.
    void UpdateMinAvg();

private:
    TPositionSet Positions() const;

    TOddsGrid* grid_;
    std::array<QCheckBox*, kMatches> matches_{};
    QComboBox* cbxKind_;
    QRadioButton* rdbKeep_;
    QRadioButton* rdbDelete_;
    QLineEdit* edtMin_;
    QLineEdit* edtMax_;
    QLabel* lblMinAvg_;
};

} // namespace velquor
