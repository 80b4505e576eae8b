// The code panel: per match the codes 3, 1 and 0 switch on and off; the text
// box lists the chosen codes in click order.
#pragma once

#include <QString>

#include <array>

#include "core/lot_fs_chip_model.h"
#include "ui/lot_chip_panel_base.h"

class QLineEdit;

namespace velquor {

class TfraLotCodeChip : public TfraLotChipBase {
    Q_OBJECT
public:
    explicit TfraLotCodeChip(QWidget* parent = nullptr);

    // The columns from left to right.
    static constexpr std::array<char, 3> kColumnCodes{'3', '1', '0'};

    const TLotCodeChipModel& Model() const { return model_; }
    QString CompoundText() const;
    QString Item(int match) const;
    bool Selected(int match, char code) const;
    // "#" clears a match, "*" selects all three; false without 14 items.
    bool SetFromText(const QString& text);

    void Toggle(int match, char code);
    // "全" of a column.
    void ToggleColumn(char code);
    // "反".
    void InvertAll();
    void ClearAll();

private:
    void Mirror();

    TLotCodeChipModel model_;
    std::array<std::array<TChipCell*, 3>, kMatches> cells_{};
    std::array<QLineEdit*, kMatches> edits_{};
    QString shownText_;
};

} // namespace velquor
