// The main window: bet entry, filters and result in three columns.
#pragma once

#include <QKeySequence>
#include <QMainWindow>

#include <array>
#include <memory>
#include <string>
#include <vector>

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
class TChipBase;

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

    // Scheme files: bet settings first, then the filter settings. Loading
    // sets the controls and clears SchemeModified; false when the file is
    // missing or a part of it was refused.
    bool LoadSchemeFile(const QString& path);
    bool SaveSchemeFile(const QString& path);
    // The file written from scratch with the parts asked for; false on an error.
    bool WriteSchemeParts(const QString& path, bool withBetSettings, bool withFilterSettings);
    // The scheme loaded when the window first shows; empty: "LastProj.tmp"
    // of the program folder when "AutoLoadProj" is on.
    void SetStartupScheme(const QString& path) { startupScheme_ = path; }
    // Another start of the same program folder asked for this window.
    void BringToFront();
    // "新建投注方案", after the unsaved-changes question.
    void NewScheme();
    // The unsaved-changes question; false when the user cancels.
    bool AskSaveScheme();
    // "保存投注结果" (F12).
    void SaveResult();
    // "清空过滤条件", after its question.
    void ClearFilterConditions();
    // "总容错助手".
    void TotalErrAssistant();
    // The plug-in filters registered in the configuration, one row each.
    int PluginRowCount() const { return static_cast<int>(dllRows_.size()); }

    static inline const QString kSchemeFilter = QStringLiteral("投注方案文件(*.zcp)");
    static constexpr std::string_view kMsgSchemeChanged =
        "当前投注方案被修改，是否需要将当前投注方案保存？\r\n\r\n[是] "
        "保存当前投注方案，继续操作\r\n"
        "[否] 不保存当前投注方案，继续操作\r\n[取消] 取消当前操作\r\n";

protected:
    // The first time the window shows, what start-up has to tell the user
    // (a damaged configuration, say) comes up in message boxes, and the
    // start-up scheme is loaded.
    void showEvent(QShowEvent* event) override;
    // The unsaved-changes question may keep the window; "LastProj.tmp" is kept.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // A row of the page "过滤插件".
    struct TDllRow {
        QString Name;
        QString Path;
        std::string Text;
        QCheckBox* Enable = nullptr;
        QLineEdit* Conditions = nullptr;
        QPushButton* EditButton = nullptr;
        QCheckBox* InTotal = nullptr;
    };
    QWidget* BuildPluginPage(QWidget* parent);
    void EditPlugin(size_t index);
    void ShowPluginText(TDllRow& row);
    void RefreshTolerance();
    // "选择" and "容错" of an advanced or plug-in page.
    void TogglePage(QWidget* page, bool tolerance);
    QWidget* WithPageButtons(QWidget* page);
    void ClearFilterPanel();
    bool ApplyBetSettings(const TChipBase& chip);
    void ApplyFilterSettings();
    bool SaveBetPart(const QString& path);
    bool SaveFilterPart(const QString& path);
    bool LoadFilterPart(const QString& path);
    void ChooseLoadScheme();
    bool ChooseSaveScheme();
    void ChooseLoadFilterSettings();
    void ChooseSaveFilterSettings();
    // The bet or filter part of a scheme into a file the user names.
    void ChooseSaveSchemePart(const QString& caption, const QString& nameSuffix, bool withBet,
                              bool withFilter);
    void ChooseLoadBetSettings();
    void ChooseSaveBetSettings();
    QString UserFolder() const;
    QString SaveDialog(const QString& caption, const QString& folder, const QString& defaultName,
                       const QStringList& filters);
    void LoadStartupScheme();
    void SaveLastScheme();
    void RemoveTempFiles() const;
    void RestoreGeometry();
    // Result-list operations that open a window.
    bool SplitCompoundsAsked();
    void OpenResultAdjust();
    void OpenRandSelect();
    void OpenAllInOne();
    void OpenFltCallback();
    void OpenValidate26();
    void OpenShotQuery();
    void EditResultRow();
    void DeleteSelectedRows();
    void AddResultRow();
    void ResultMenuAboutToShow();
    QString BuildCaption() const;

    void ShowStartupNotes();
    QWidget* BuildColumn(const QString& name, const QString& title, QWidget* menuButton,
                         QWidget* body);
    QWidget* BuildChipColumn();
    QWidget* BuildFilterColumn();
    QWidget* BuildResultColumn();
    void BuildMenus();
    // An action of the window; one with a key works without its menu open.
    QAction* NewAction(const char* name, const QString& caption, QKeySequence key = {});
    // An action whose window comes later: present, disabled, saying so.
    QAction* LaterAction(const char* name, const QString& caption, QKeySequence key = {});
    void ResultToCompound();
    void ClearResult();
    void CopySelectedRows();
    void RecomputeStatistics();
    // Opens the lottery database when the workbench has a program folder;
    // a failure is told once and the data actions stay disabled.
    void OpenLotteryDatabase();
    void UpdateDataActions();
    void BuildStatusBar();
    void ShowChipSummary();
    void GoPage(int delta);
    void ChooseResultFile();
    void StepHistory(bool back);
    void IssueChosen();
    // The bet settings of the controls, checked; false with the chip's Message.
    bool GatherBetSettings(TChip& chip);
    // The same without the checks.
    void FillBetSettings(TChipBase& chip);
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
    // Bet, filter and result column: Tab walks them in turn.
    std::vector<QWidget*> columns_;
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
    std::vector<TDllRow> dllRows_;
    QWidget* tabDllFlt_ = nullptr;
    QAction* actSaveResult_ = nullptr;
    QAction* actChipEdit_ = nullptr;
    QAction* actChipDeleteSelect_ = nullptr;
    QAction* actDataStat_ = nullptr;
    QString startupScheme_;
    bool schemeModified_ = false;
    bool shownOnce_ = false;
    bool closing_ = false;
};

} // namespace velquor
