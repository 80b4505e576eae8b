// The base of the group dialogs of the generation modes ("分组胆拖设置",
// "分组叠加设置"): the grouped-filter dialog's list of lines with adding,
// replacing, deleting, "调 出" and "保 存", without the filter's tolerance
// and simulation, and the bound lists "≤分组猜中≤" over 0..14.
#pragma once

#include <string>

#include "filters/windows/flt_base_window.h"

class QComboBox;
class QVBoxLayout;

namespace velquor {

class TfrmChipGroupSetBase : public TfrmSupFltBase {
    Q_OBJECT
public:
    // The group lines, separated by ";" or line breaks; lines the family
    // cannot read are left out.
    void SetSetting(const QString& text);
    // The lines joined by ";".
    QString Setting() const;

    void SetConditionText(const QString& text) override;

protected:
    TfrmChipGroupSetBase(TWorkbench& workbench, const QString& name, const QString& caption,
                         QWidget* parent);
    // The line as the family writes it, or empty when it cannot be read.
    virtual std::string NormalLine(const std::string& line) const = 0;

    // Where the family's controls go, above the bound lists.
    QVBoxLayout* FamilyLayout() const { return familyLayout_; }
    // The minimum list offers 0..highest (kept within the maximum list's 0..14).
    void LimitMinimum(int highest);
    // False (with the warning) when the minimum lies above the maximum.
    bool Bounds(int& min, int& max);
    void SelectBounds(int min, int max);
    // Once the family has built its controls.
    void RestoreSize();

    void done(int result) override;

private:
    QVBoxLayout* familyLayout_;
    QComboBox* cbxMin_;
    QComboBox* cbxMax_;
};

} // namespace velquor
