// The compound bet panel: three code cells per match, chosen in order, the
// first being the banker.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

#include "core/lot_fs_chip_model.h"
#include "ui/lot_chip_panel_base.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace velquor {

class TfraLotFsChip : public TfraLotChipBase {
    Q_OBJECT
public:
    explicit TfraLotFsChip(QWidget* parent = nullptr);

    const TLotFsChipModel& Model() const { return model_; }
    // Bracket form; multi-code items bracketed, empty items "#".
    QString CompoundText() const;
    QString BankerText() const;
    QString Item(int match) const;
    QString SizeLine() const;
    // Comma or bracket form; false when the text did not have 14 items.
    bool SetFromText(const QString& text);

    // match is 0-based; cell 0 is the banker.
    void LeftClick(int match, int cell);
    void RightClick(int match, int cell);
    void KeepBanker(int match);
    void KeepBankerAll();
    void Complete(int match);
    void CompleteAll();
    void ClearMatch(int match);
    void SelectAll();
    void ClearAll();
    void RandomFill(uint32_t seed);
    void RandomFill();

    // "数字": asks for the compound as text, pre-filled with the current one,
    // until it is well-formed or the user cancels. False when cancelled.
    bool InputNumbers();

protected:
    void FillMatchMenu(int match, QMenu& menu) override;

private:
    // Redraws the rows from the model; emits changed() when the text moved.
    void Mirror();

    TLotFsChipModel model_;
    std::array<std::array<TChipCell*, TLotFsChipModel::kCells>, kMatches> cells_{};
    std::array<QLineEdit*, kMatches> edits_{};
    QLabel* lblSize_;
    QString shownText_;
};

} // namespace velquor
