// "投注结果替换": replacing one match, replacing a substring, and the code
// frequency statistics with their bar chart and adjustment.
#pragma once

#include <array>
#include <optional>

#include "bets/result_adjust.h"
#include "bets/windows/result_op_base_window.h"

class QCheckBox;
class QChart;
class QChartView;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace velquor {

class TfrmResultAdjust : public TfrmResultOpBase {
    Q_OBJECT
public:
    explicit TfrmResultAdjust(TWorkbench& workbench, QWidget* parent = nullptr);

    void SetSelection(int32_t first, int32_t last) override;

    // The three pages' actions, as their buttons run them.
    void ReplaceMatch();
    void ReplaceText();
    void CountFrequency();
    void AdjustFrequency();

    // The statistics shown, if any.
    const std::optional<TCodeFrequency>& Frequency() const { return frequency_; }
    // The chart's bar sets (0, 1, 3), each with 14 values; stacked or side by side.
    QChart* Chart() const { return chart_; }

private:
    QWidget* BuildMatchPage();
    QWidget* BuildTextPage();
    QWidget* BuildFrequencyPage();
    TRecordRange ChosenRange() const;
    void ShowChart();
    void FrequencyMatchChosen(int index);
    void LoadPercentages(int match);
    void Changed();

    QTabWidget* pgcAdjust_;
    QComboBox* cbxMatch_;
    std::array<QCheckBox*, 5> chkItem_{}; // 0, 1, 2, 3, #
    QRadioButton* rdoNoCondition_;
    QRadioButton* rdoCondition_;
    QComboBox* cbxCondition_;
    QLineEdit* edtFind_;
    QLineEdit* edtReplace_;
    QRadioButton* rdoAll_;
    QRadioButton* rdoSelected_;
    QCheckBox* chkStack_;
    QChartView* chtFrequency_;
    QChart* chart_;
    QComboBox* cbxFreqMatch_;
    std::array<QSpinBox*, 4> spnPercent_{}; // codes 0..3
    std::optional<TCodeFrequency> frequency_;
};

} // namespace velquor
