// "28注校验选注": the standard, grouped and fast 28-bet validations, and the
// statistics table of the fast one.
#pragma once

#include <array>
#include <vector>

#include "bets/validate26.h"
#include "bets/windows/result_op_base_window.h"

class QCheckBox;
class QListWidget;
class QSpinBox;
class QTabWidget;
class QTextBrowser;

namespace velquor {

class TfrmValidate26 : public TfrmResultOpBase {
    Q_OBJECT
public:
    explicit TfrmValidate26(TWorkbench& workbench, QWidget* parent = nullptr);

    // "开始校验选注" on the page shown.
    void StartValidation();
    // "结果统计" of the fast page.
    void ShowStatistics();
    QString StatisticsHtml() const { return statisticsHtml_; }

    // The condition editor of the grouped page.
    void AddCondition();
    void DeleteCondition();
    void ClearConditions();
    bool SaveConditionsTo(const QString& file);
    bool LoadConditionsFrom(const QString& file);
    QStringList Conditions() const;

    TStandardValidation StandardSettings() const;

protected:
    void done(int result) override;

private:
    QWidget* BuildStandardPage();
    QWidget* BuildGroupPage();
    QWidget* BuildFastPage();
    std::vector<QWidget*> StandardControls() const;
    void SaveStandard() const;
    void RestoreStandard();
    TGroupValidation GroupSettings() const;

    QTabWidget* pgcValidate_;
    std::array<QCheckBox*, kMatches - 1> chkShot_{};
    std::array<QSpinBox*, kMatches - 1> edtShotA_{};
    std::array<QSpinBox*, kMatches - 1> edtShotB_{};
    QCheckBox* chkCanErr_;
    QSpinBox* edtCanErrMin_;
    QSpinBox* edtCanErrMax_;
    QListWidget* lstCondition_;
    std::array<QCheckBox*, kMatches> chkMatch_{};
    QSpinBox* edtGroupMin_;
    QSpinBox* edtGroupMax_;
    QCheckBox* chkGroupCanErr_;
    QSpinBox* edtGroupCanErrMin_;
    QSpinBox* edtGroupCanErrMax_;
    QSpinBox* edtFastMin_;
    QSpinBox* edtFastMax_;
    QTextBrowser* webStat_;
    QString statisticsHtml_;
};

} // namespace velquor
