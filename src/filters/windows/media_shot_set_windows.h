// The bulk range windows of the super media dialog: ranges by tip size
// ("媒体命中范围批量设置") and ranges from the result the player expects
// ("正确度批量命中范围设置").
#pragma once

#include <QDialog>

#include <array>

#include "bets/windows/chip_edit_window.h"
#include "filters/families/media_filter_view.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace velquor {

class TWorkbench;

class TfrmSupFltShotSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSupFltShotSet(TWorkbench& workbench, QWidget* parent = nullptr);

    // The ticked classes in table order with their four boxes.
    TArrChipShotSet Ticked() const;
    // "选中媒体" rather than "全部媒体".
    bool ChosenOnly() const;
    void SetTicked(const TArrChipShotSet& ticked);
    bool SaveFile(const QString& file);
    bool LoadFile(const QString& file);

private:
    struct TRow {
        QCheckBox* Check;
        std::array<QComboBox*, 4> Boxes;
    };
    void Ticking(size_t row);

    TWorkbench& workbench_;
    std::array<TRow, 12> rows_{};
    QRadioButton* rdbAll_;
    QRadioButton* rdbChosen_;
};

class TfrmUserShotSet : public TfrmChipEditBase {
    Q_OBJECT
public:
    explicit TfrmUserShotSet(TWorkbench& workbench, QWidget* parent = nullptr);

    // Read when confirmed: ten-thousandths.
    int64_t Lower() const { return lower_; }
    int64_t Upper() const { return upper_; }
    void accept() override;

private:
    TWorkbench& workbench_;
    QLineEdit* edtMinVal_;
    QLineEdit* edtMaxVal_;
    int64_t lower_ = 0;
    int64_t upper_ = 0;
};

} // namespace velquor
