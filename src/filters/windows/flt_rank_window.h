// The dialog of "首次末选过滤": every match's codes ranked first, second and
// last (from the compound bet, a typed compound, the odds or the media
// tips), the ranks that count chosen match by match, and how many matches
// of a bet may play them.
#pragma once

#include "filters/windows/flt_fz_base_window.h"

class QLabel;

namespace velquor {

class TfrmFltRank : public TfrmFzFltBase {
    Q_OBJECT
public:
    explicit TfrmFltRank(TWorkbench& workbench, QWidget* parent = nullptr);

    QString HistoryKey() const override;
    std::unique_ptr<TFilter> CreateFilter() const override;
    void ShowLine(const QString& line) override;
    QString BuildLine() override;
    void LineRange(const QString& line, int& lo, int& hi) const override;

    // The ranks shown; false (nothing changed) unless the text gives 14 matches.
    bool SetRanksFromCompound(const QString& compound);
    void FromOdds();
    void FromMedia();
    const TCodeTexts& Ranks() const { return ranks_; }

private:
    void SetRanks(const TCodeTexts& ranks);
    std::array<TPositionSet, 3> Selected() const;

    TCodeTexts ranks_;
    bool mediaKey_ = false;
    std::array<std::array<QCheckBox*, 3>, kMatches> boxes_{};
};

} // namespace velquor
