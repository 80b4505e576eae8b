// The windows every advanced filter is edited in. TfrmFltBase carries the
// tolerance settings, the condition file (".flt"), the tolerance assistant
// and the simulation of the filter on one bet; TfrmSupFltBase adds the list
// of condition lines with adding, replacing, deleting, range stepping and
// the exclusion of the last draw; TfrmSupFltBase2 shows the list as a list
// view. A family window adds its controls to SettingsArea() and supplies
// the hooks.
#pragma once

#include <QDialog>

#include <memory>

#include "filters/filter_dialog.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QAbstractItemView;
class QPushButton;
class QSpinBox;
class QStandardItem;
class QStandardItemModel;
class QTabWidget;
class QLineEdit;
class QVBoxLayout;
class QHBoxLayout;

namespace velquor {

class TWorkbench;

class TfrmFltBase : public QDialog {
    Q_OBJECT
public:
    TfrmFltBase(TWorkbench& workbench, QWidget* parent = nullptr);
    ~TfrmFltBase() override;

    // Set by "确 定" only; the filter takes the window's text only then.
    bool Confirmed() const { return confirmed_; }
    void SetHelpNumber(int help) { helpNumber_ = help; }
    int HelpNumber() const { return helpNumber_; }

    // The filter's whole text: tolerance lines, then the conditions.
    void SetText(const QString& text);
    QString GetText() const;

    // The hooks a family window supplies.
    virtual bool CheckRange(int min, int max, bool warn);
    virtual QString GetConditionText() const { return {}; }
    virtual void SetConditionText(const QString&) {}
    virtual QString HistoryKey() const { return {}; }
    virtual std::unique_ptr<TFilter> CreateFilter() const { return nullptr; }
    virtual bool CanAccept() { return true; }
    // Conditions that exclude the bet's values; how many were added.
    virtual int AddExclusionsFromBet(const TBinChipF&) { return 0; }

    // The over-tolerance controls are shown by the media windows only.
    void ShowSupErr(bool show);
    // Without the filter's tools (tolerance, assistants, help, simulation):
    // the window as a plain list of lines, for the generation settings.
    virtual void HideFilterTools();

protected:
    // Where a family window puts its own controls.
    QWidget* SettingsArea() const { return settingsArea_; }
    // The pages, for a family window's page of its own.
    QTabWidget* Pages() const { return pageFlt_; }
    // The row of buttons under the simulation lists.
    QHBoxLayout* SimulationButtons() const { return simulationButtons_; }
    TWorkbench& Workbench() const { return workbench_; }
    QString UserFolder() const;
    // The current issue's number, empty when there is none.
    std::string CurrentIssue() const;

    // The range the tolerance assistant proposes for the filter ("a~b"), or
    // empty when the user cancelled.
    QString ErrAssistantRange(TFilter& filter);
    // The range the filter assistant proposes for the history key, or empty.
    QString FilterAssistantRange(const QString& key);

    // Simulation lists, for the list windows' "删除选定过滤条件".
    QListWidget* SimulationConditions() const { return lstFltValidate_; }
    QListWidget* SimulationValues() const { return lstResult_; }

    void done(int result) override;

private:
    void BuildSimulationPage(QWidget* page);
    void UpdateToleranceControls();
    void LoadConditions();
    void SaveConditions();
    void OpenErrAssistant();
    void PickHistoryBet();
    void Simulate();
    void SimulationMenu(const QPoint& at);

    TWorkbench& workbench_;
    bool confirmed_ = false;
    bool supErrShown_ = false;
    int helpNumber_ = 0;
    QTabWidget* pageFlt_;
    QWidget* settingsArea_;
    QCheckBox* chkCanErr_;
    QSpinBox* edtCanErr1_;
    QSpinBox* edtCanErr2_;
    QLabel* lblSupErr_;
    QCheckBox* chkCanSupErr_;
    QSpinBox* edtCanSupErr1_;
    QSpinBox* edtCanSupErr2_;
    QLineEdit* edtAChip_;
    QListWidget* lstFltValidate_;
    QListWidget* lstResult_;
    QLabel* lblFltTimes_;
    QLabel* lblCanErr_;
    QLabel* lblFltResult_;
    QHBoxLayout* simulationButtons_;
};

class TfrmSupFltBase : public TfrmFltBase {
    Q_OBJECT
public:
    TfrmSupFltBase(TWorkbench& workbench, QWidget* parent = nullptr)
        : TfrmSupFltBase(workbench, parent, false) {}
    ~TfrmSupFltBase() override;

    QString GetConditionText() const override;
    void SetConditionText(const QString& text) override;

    // The hooks of a list window.
    virtual void ShowLine(const QString&) {}
    // The filter assistant's proposal, put into the family's bounds.
    virtual void ApplyRange(int /*min*/, int /*max*/) {}
    // The line made from the family's controls; empty (after a warning)
    // when they are incomplete.
    virtual QString BuildLine() { return {}; }
    virtual void LineRange(const QString& line, int& lo, int& hi) const;

    const TConditionList& Lines() const { return lines_; }
    void HideFilterTools() override;
    // Lines added by a family (for instance "全部 =>"); the last one chosen.
    void AddLine(const QString& line);

protected:
    TfrmSupFltBase(TWorkbench& workbench, QWidget* parent, bool listView);
    // The family shows the buttons it uses.
    void ShowHistoryButton(bool show);
    void ShowErrBoundButton(bool show);
    void SetDuplicateCheck(bool on) { duplicateCheck_ = on; }
    // Where the family's controls go, left of the buttons.
    QWidget* FamilyArea() const { return familyArea_; }
    // Where the family's own buttons beside the list go.
    QVBoxLayout* ButtonColumn() const { return buttonColumn_; }
    void ShowStepButtons(bool show);
    QAbstractItemView* ListView() const { return view_; }
    // Shows the lines again, choosing the line at position (-1: none).
    void Refresh(int position);
    // Replaces the lines and chooses the given positions again.
    void SetLines(std::vector<std::string> lines, const std::set<int>& chosen);
    std::set<int> ChosenLines() const;
    // How a list view shows a line: its columns and their headers.
    virtual QList<QStandardItem*> LineItems(const std::string& line) const;
    virtual QStringList Columns() const;

private:
    void LineChosen();
    void AddClicked();
    void ReplaceClicked();
    void DeleteClicked();
    void StepClicked(bool upper, int step);
    void ExcludeLastDraw();
    void DeleteByValidate();
    void HistoryAssistant();
    int CurrentLine() const;

    TConditionList lines_;
    bool duplicateCheck_ = false;
    bool listView_;
    bool itemHints_ = true;
    QStandardItemModel* model_;
    QAbstractItemView* view_;
    QWidget* familyArea_;
    QLabel* lblFltCountInfo_;
    QVBoxLayout* buttonColumn_;
    QPushButton* btnReplace_;
    QPushButton* btnHisFlt_;
    QPushButton* btnErrBound_;
    QWidget* stepRow_;
};

// The list of conditions as a list view (the media windows): no duplicate
// check and no range stepping.
class TfrmSupFltBase2 : public TfrmSupFltBase {
    Q_OBJECT
public:
    explicit TfrmSupFltBase2(TWorkbench& workbench, QWidget* parent = nullptr);
};

} // namespace velquor
