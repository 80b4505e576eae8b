// The main window: bet entry, filters and result in three columns.
#pragma once

#include <QMainWindow>

#include <array>
#include <memory>
#include <string>

#include "filters/filter_execution.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QTreeWidget;

namespace velquor {

class TFilterFactory;
class TWorkbench;
class TfraLotFsChip;
class TfrmCommFlt;
class TSupFltRows;
class TfraChipMode;
class TChip;

class TfrmMain : public QMainWindow, private TFilterRunHost {
    Q_OBJECT
public:
    explicit TfrmMain(TWorkbench& workbench, QWidget* parent = nullptr);
    ~TfrmMain() override;

    TfraLotFsChip* ChipPanel() const { return fraChip_; }
    TfrmCommFlt* CommFltPage() const { return frmCommFlt_; }
    TSupFltRows* SupFltRows() const { return supFltRows_; }
    // True once the bet or filter settings changed since the last scheme load or save.
    bool SchemeModified() const { return schemeModified_; }

    // "号码录入": the compound as text, put into the bet editor when confirmed.
    void CodeInput();

    // Shows page `page` (from 1) of the current result; with refreshCounts
    // also the bet count and the page count.
    void ShowResultPage(int page, bool refreshCounts);
    // "调出投注结果" on a chosen file; false when nothing was loaded.
    bool LoadResultFile(const QString& path);
    // "过滤 >>": the scheme gathered from the filter column, run over the
    // current result behind the progress window.
    void RunFilter();
    // "系统设置".
    void OpenConfig();
    // "开奖记录维护", "对阵表维护", "赔率数据维护", "媒体数据维护": the data
    // window on page 0 to 3.
    void OpenLotteryData(int page);
    // The issue the program works on; the bet panel shows its teams.
    void SetCurrentIssue(const std::string& issue);
    // "投注 >>" (F5): the bet settings gathered from the bet column, then the
    // mode run into the current result behind the progress window.
    void Generate();
    // The issue box filled from the database, the current issue chosen.
    void RefreshIssues();
    TfraChipMode* ChipModePanel() const { return fraChipMode_; }

    // "投注结果排序": the current result sorted by the mode of the store's
    // SortBy; the odds orders use the current issue's odds, asking to edit
    // them when there are none. Page 1 is shown afterwards.
    void SortResult(int mode);
    // "乱序重排".
    void ShuffleResult();
    // "投注结果缩水" (kinds 1 to 10) and "自由缩水" (101 to 103): the current
    // result shrunk in place behind the progress window, the history first.
    void ShrinkResult(int kind);

protected:
    // The first time the window shows, what start-up has to tell the user
    // (a damaged configuration, say) comes up in message boxes.
    void showEvent(QShowEvent* event) override;

private:
    void ShowStartupNotes();
    QWidget* BuildColumn(const QString& name, const QString& title, QWidget* menuButton,
                         QWidget* body);
    QWidget* BuildChipColumn();
    QWidget* BuildFilterColumn();
    QWidget* BuildResultColumn();
    void BuildMenus();
    // Opens the lottery database when the workbench has a program folder;
    // a failure is told once and the data actions stay disabled.
    void OpenLotteryDatabase();
    void UpdateDataActions();
    void BuildStatusBar();
    void ShowChipSummary();
    void TotalErrToggled(bool on);
    void GoPage(int delta);
    void ChooseResultFile();
    void StepHistory(bool back);
    void IssueChosen();
    // The bet settings of the controls, checked; false with the chip's Message.
    bool GatherBetSettings(TChip& chip);
    void UpdateHistoryActions();
    // The scheme from the controls; false when a filter cannot be made.
    bool GatherScheme();

    // The run's steps on the GUI thread.
    bool Prepare(std::string& message) override;
    void BackupForUndo() override;
    void ReloadResult() override;
    void Finish(const std::string& message, bool cancelled) override;

    TWorkbench& workbench_;
    std::unique_ptr<TFilterFactory> scheme_;
    TfraLotFsChip* fraChip_ = nullptr;
    QTabWidget* pcFilter_ = nullptr;
    TfrmCommFlt* frmCommFlt_ = nullptr;
    TSupFltRows* supFltRows_ = nullptr;
    TfraChipMode* fraChipMode_ = nullptr;
    QComboBox* cbxIssue_ = nullptr;
    QLabel* lblIssueTime_ = nullptr;
    QPushButton* btnChip_ = nullptr;
    QAction* actChip_ = nullptr;
    QCheckBox* chkTotalErr_ = nullptr;
    QComboBox* cbxTotalErr1_ = nullptr;
    QComboBox* cbxTotalErr2_ = nullptr;
    QPushButton* btnFilter_ = nullptr;
    QTreeWidget* lstResult_ = nullptr;
    QLineEdit* edtCurPage_ = nullptr;
    QLabel* lblTotalPage_ = nullptr;
    QLabel* lblResultCount_ = nullptr;
    QLabel* stpInfo_ = nullptr;
    QLabel* stpChip_ = nullptr;
    QLabel* stpTime_ = nullptr;
    QTimer* clock_ = nullptr;
    QAction* actCodeRandom_ = nullptr;
    QAction* actCodeSelectAll_ = nullptr;
    QAction* actCodeClearAll_ = nullptr;
    QAction* actCodeInput_ = nullptr;
    QAction* actFilter_ = nullptr;
    QAction* actLoadResult_ = nullptr;
    QAction* actUnDo_ = nullptr;
    QAction* actReDo_ = nullptr;
    QAction* actSysConfig_ = nullptr;
    QAction* actFileExit_ = nullptr;
    std::array<QAction*, 4> actDataBouns_{};
    std::string dbError_;
    bool schemeModified_ = false;
    bool shownOnce_ = false;
};

} // namespace velquor
