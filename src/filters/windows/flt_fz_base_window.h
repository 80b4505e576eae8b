// The dialog base of the grouped filters: a row of 14 match boxes choosing
// the group, the bound lists, keep or delete mode and the filter assistant.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "filters/families/group_filter_view.h"
#include "filters/windows/flt_base_window.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QRadioButton;

namespace velquor {

class TfrmFzFltBase : public TfrmSupFltBase {
    Q_OBJECT
public:
    TfrmFzFltBase(TWorkbench& workbench, QWidget* parent = nullptr);

    void ApplyRange(int min, int max) override;

protected:
    // The match boxes as flags, and set from flags.
    TPositionSet Positions() const { return Checked(matchBoxes_); }
    void SetPositions(const TPositionSet& p) { SetChecked(matchBoxes_, p); }
    bool AnyPosition() const;
    // The bound lists hold the numbers low..high; the minimum list chooses
    // low, the maximum list high.
    void FillBounds(int low, int high);
    // False (with the warning, focus on the empty list) when a list has no value.
    bool Bounds(int& min, int& max);
    void SelectBounds(int min, int max);
    bool DeleteMode() const;
    void SetMode(bool hasMode, bool isDelete);

    // Fourteen boxes named prefix + 1..14, showing the current issue's teams.
    std::array<QCheckBox*, kMatches> MatchBoxes(QWidget* parent, const QString& prefix);
    static TPositionSet Checked(const std::array<QCheckBox*, kMatches>& boxes);
    static void SetChecked(const std::array<QCheckBox*, kMatches>& boxes, const TPositionSet& p);

    // The indicator list ("cbxFZType") at the top; choosing an entry calls
    // IndicatorChosen, which fills the bounds.
    void AddIndicatorBox(const std::vector<std::string>& names);
    virtual void IndicatorChosen() {}
    QString Indicator() const;
    // "全部 =>": one line per indicator with its whole range; stops at the
    // first that cannot be built.
    void AddAllIndicators();
    // Adds the lines; how many.
    int AddLines(const std::vector<std::string>& lines);
    // A grouped or difference line shown in the controls; the parsed line
    // (for the family's own parts) or nothing when it cannot be read.
    std::optional<TGroupLine> ShowGroupLine(const QString& line);

    // Family controls above the match boxes, and below the bounds.
    QGridLayout* Top() const { return top_; }
    QVBoxLayout* Bottom() const { return bottom_; }
    QWidget* MatchFrame() const { return fraCheck_; }

private:
    QComboBox* cbxFZType_ = nullptr;
    QGridLayout* top_;
    QVBoxLayout* bottom_;
    QWidget* fraCheck_;
    std::array<QCheckBox*, kMatches> matchBoxes_{};
    QComboBox* cbxMin_;
    QComboBox* cbxMax_;
    QRadioButton* rdbKeep_;
    QRadioButton* rdbDelete_;
};

} // namespace velquor
