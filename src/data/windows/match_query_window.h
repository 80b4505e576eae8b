// "比赛信息查询": league matches found by season and round or by day, one of
// which the user picks for a row of a match table.
#pragma once

#include "data/windows/data_window_base.h"

#include <vector>

#include "data/lot_issue.h"
#include "data/lottery_data_view.h"

class QComboBox;
class QDateEdit;
class QTabWidget;
class QTableWidget;

namespace velquor {

class TdmLottery;
class TWorkbench;

class TfrmMatchQuery : public TfrmDataBase {
    Q_OBJECT
public:
    enum TPage { pgSeason = 0, pgDate = 1 };

    // Opens with the search by season already run.
    explicit TfrmMatchQuery(TWorkbench& workbench, QWidget* parent = nullptr);

    // "查 询" of the page shown.
    void Search();
    // "确 定" (or a double click): refused while no match is listed.
    void Confirm();
    // The match of the current row; MatchID 0 when there is none.
    TTeamVs Chosen() const;

private:
    QWidget* BuildSeasonPage();
    QWidget* BuildDatePage();
    void FillSeasons();
    void FillRounds();
    int LeagueId(const QComboBox* box) const;
    void ShowMatches(const std::vector<TMatchRow>& rows);

    QTabWidget* pcQuery_ = nullptr;
    QComboBox* cbxLeague_ = nullptr;
    QComboBox* cbxSeason_ = nullptr;
    QComboBox* cbxRound_ = nullptr;
    QComboBox* cbxDateLeague_ = nullptr;
    QDateEdit* dtpDate_ = nullptr;
    QTableWidget* grdMatch_ = nullptr;
};

// Shows the picker modally: the chosen match's number and short team names;
// MatchID stays 0 when the user cancels.
TTeamVs PickMatch(TWorkbench& workbench, QWidget* parent = nullptr);

} // namespace velquor
