// "彩票数据维护": issues and draw results, match tables, odds and media tips
// of the lottery database, edited by hand; PickOdds and PickMediaTips let
// other windows take odds or tips from it.
#pragma once

#include "data/windows/data_window_base.h"
#include <QString>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/lottery.h"
#include "data/lottery_data.h"
#include "data/lottery_data_view.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;

namespace velquor {

class TdmLottery;
class TWorkbench;

class TfrmLotteryData : public TfrmDataBase {
    Q_OBJECT
public:
    enum TPage { pgIssue = 0, pgMatch = 1, pgOdds = 2, pgMedia = 3 };

    // Without an open database the window says so and can only be closed.
    explicit TfrmLotteryData(TWorkbench& workbench, QWidget* parent = nullptr);
    ~TfrmLotteryData() override;

    void SetPage(int page);
    int Page() const;
    // "确 定", for the pickers; hidden otherwise.
    void SetOkVisible(bool on);
    // The issue chosen on the match, odds and media pages.
    void SelectIssue(const QString& issue);

    // The odds text of the grid.
    QString OddsText() const;
    // The tips listed on the media page, trimmed, joined with CR LF.
    QString MediaTipsText() const;
    // The trimmed result of the issue chosen on the issue page.
    QString DrawResult() const;

    // Page 1.
    void AddIssue();
    void SaveIssue();
    void DeleteIssue();
    void ClearIssues();
    void ImportRecords();
    void ExportRecords(bool codesOnly);
    // Page 2.
    void LoadMatchTable();
    void PickMatchRow(int row);
    void SaveMatchTable();
    void DeleteMatchTable();
    // Page 3.
    void LoadOdds();
    void SaveOdds();
    void DeleteOdds();
    void ImportOddsFile();
    void ExportOddsFile();
    // A cell still being typed in counts as typed.
    void CommitOddsCell();
    // Page 4.
    void LoadMediaTips();
    void AddMediaTip();
    void EditMediaTip();
    void DeleteMediaTips();
    void ClearMediaTips();
    void ExportMediaTips();

private:
    QWidget* BuildIssuePage();
    QWidget* BuildMatchPage();
    QWidget* BuildOddsPage();
    QWidget* BuildMediaPage();
    QComboBox* NewIssueBox(QWidget* parent, const char* name);

    void ReloadIssues();
    void FillIssueFields(int row);
    // The fields of page 1; false (with the message shown) when the issue
    // number cannot be made.
    bool GatherIssueFields(TIssueFields& fields);
    void RefreshIssueLists();
    QString ChosenIssue(const QComboBox* box) const;
    // The message of an action: information when it was done, else a warning.
    void Tell(const TDataAction& action, std::string_view fallback = {});
    QString UserFolder() const;

    std::unique_ptr<TLotteryData> data_;

    QTabWidget* pcData_ = nullptr;
    QPushButton* btnOk_ = nullptr;

    // Page 1.
    QTableWidget* grdIssue_ = nullptr;
    std::vector<TIssueRow> issueRows_;
    QComboBox* cbxYear_ = nullptr;
    QComboBox* cbxSerial_ = nullptr;
    QDateEdit* dtpEndTime_ = nullptr;
    QLineEdit* edtResult_ = nullptr;
    QLineEdit* edtSale_ = nullptr;
    QLineEdit* edtCount1_ = nullptr;
    QLineEdit* edtBonus1_ = nullptr;
    QLineEdit* edtCount2_ = nullptr;
    QLineEdit* edtBonus2_ = nullptr;

    // Page 2.
    QComboBox* cbxMatchIssue_ = nullptr;
    QLabel* lblMatchEndTime_ = nullptr;
    std::array<QLineEdit*, kMatches> edtHost_{};
    std::array<QLineEdit*, kMatches> edtVisit_{};
    std::array<QLineEdit*, kMatches> edtMatchId_{};

    // Page 3.
    QComboBox* cbxOddsIssue_ = nullptr;
    QLabel* lblOddsEndTime_ = nullptr;
    QTableWidget* grdOdds_ = nullptr;

    // Page 4.
    QComboBox* cbxMediaIssue_ = nullptr;
    QLabel* lblMediaIssue_ = nullptr;
    QTreeWidget* lstMedia_ = nullptr;
    std::vector<TMediaTip> mediaTips_;
};

// The window on its odds page with "确 定": the odds text of the grid when
// confirmed, else empty.
QString PickOdds(TWorkbench& workbench, QWidget* parent = nullptr);
// The window on its issue page with "确 定": the chosen issue's result when
// confirmed, else empty.
QString PickDrawResult(TWorkbench& workbench, QWidget* parent = nullptr);
// The window on its media page with the issue chosen: the tips listed when
// confirmed, trimmed and joined with CR LF, else empty.
QString PickMediaTips(TWorkbench& workbench, const QString& issue, QWidget* parent = nullptr);

} // namespace velquor
