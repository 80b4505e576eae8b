// The dialog of "胜负赔率过滤": the issue's odds in a grid, the favourite,
// second and third choice codes they give, the range of the odds sum and,
// for each choice, the numbers of matches a bet may play it in.
#pragma once

#include <array>

#include "filters/families/odds_filter_view.h"
#include "filters/windows/flt_base_window.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;

namespace velquor {

class TOddsGrid;

class TfrmFltEuroBet : public TfrmFltBase {
    Q_OBJECT
public:
    explicit TfrmFltEuroBet(TWorkbench& workbench, QWidget* parent = nullptr);

    QString GetConditionText() const override;
    void SetConditionText(const QString& text) override;
    std::unique_ptr<TFilter> CreateFilter() const override;
    bool CanAccept() override { return !GetConditionText().isEmpty(); }

    TOddsGrid* Grid() const { return grid_; }

private:
    TEuroBetSettings Settings() const;
    void UpdateChoices();
    void UpdateEnabled();
    void ImportData();
    void ImportFile();
    void SaveFile();

    TOddsGrid* grid_;
    std::array<QLineEdit*, 3> choices_{};
    QCheckBox* chkSum_;
    QLineEdit* edtSumMin_;
    QLineEdit* edtSumMax_;
    std::array<QCheckBox*, 3> chkCount_{};
    std::array<QGroupBox*, 3> grpCount_{};
    std::array<std::array<QCheckBox*, kMatches + 1>, 3> counts_{};
};

// The grid buttons of the odds filter dialogs: "导入数据" (the odds of the
// maintenance window), "导入文件" and "保存文件" (".pl" files in the user
// folder; damaged files and incomplete odds are refused with the reason).
void ImportOddsData(TWorkbench& workbench, TOddsGrid& grid, QWidget* parent);
void ImportOddsFile(TOddsGrid& grid, const QString& folder, QWidget* parent);
void SaveOddsFile(TOddsGrid& grid, const QString& folder, const QString& issue, QWidget* parent);

} // namespace velquor
