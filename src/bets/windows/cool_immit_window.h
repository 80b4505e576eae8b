// "冷号注水": the cold codes (codes outside the compound) in the bet-edit
// dialog's code panel, the compound's own codes disabled, and how many
// matches may take one; its text is the cold compound + ":" + min "-" max.
#pragma once

#include <array>
#include <cstdint>

#include "bets/windows/chip_edit_window.h"
#include "core/lottery.h"

class QComboBox;

namespace velquor {

class TfrmCoolImmit : public TfrmChipEditBase {
    Q_OBJECT
public:
    explicit TfrmCoolImmit(TWorkbench& workbench, QWidget* parent = nullptr);

    // The compound whose codes cannot be cold (bracket or comma form; an
    // empty item counts as all three codes). Chosen cold codes it holds
    // are dropped.
    void SetCompound(const QString& compound);
    // A cold-water text; one that cannot be read leaves the dialog as it is.
    void SetSetting(const QString& text);
    QString Setting() const;

    // "号码全选": every code the panel offers; "号码全清".
    void SelectAllCodes();
    void ClearAllCodes();

    void accept() override;
    void done(int result) override;

private:
    void DropDisabledCodes();

    TWorkbench& workbench_;
    std::array<uint8_t, kMatches> disabled_{};
    QComboBox* cbxMin_;
    QComboBox* cbxMax_;
};

} // namespace velquor
