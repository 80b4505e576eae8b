// League fixtures, scores and teams: the league tables the ticket's matches
// link to.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/ado_base.h"
#include "data/lot_issue.h"

namespace velquor {

class TMatch {
public:
    explicit TMatch(TdmLottery& db) : db_(db) {}

    // Result310 (3, 1, 0) of every played match from its score; with reset
    // every result is derived again, otherwise only the unknown ones. False
    // when a statement failed (nothing is changed then).
    bool RecalcMatchResults(bool reset);
    // The seasons of a league (every league when the id is 0 or less) as
    // "2004-2005 赛季", each followed by CR LF, oldest first.
    std::string GetSeasonList(int leagueId) const;
    // The rounds of a league's season, each followed by CR LF.
    std::string GetRoundList(int leagueId, int season) const;
    // The year a season text ends in ("2004-2005 赛季" gives 2005); the
    // current year when the text holds none.
    static int SeasonYear(std::string_view seasonText, const TDayClock& clock = NowDayNumber);
    // The league of that full or short name; -1 when there is none.
    int GetMatchTypeID(std::string_view name) const;
    // Short or full names of the leagues (only those offered for selection
    // when asked), each followed by CR LF.
    std::string GetMatchTypeList(bool shortNames, bool selectedOnly) const;

    // Walks the matches of a round, or of one calendar day (of every league
    // when the id is 0 or less), in kick-off order. Each row has the columns
    // MatchID, HostTeam, VisitTeam (short names), MatchDate, Winning, Losing
    // and Result310. False when the query failed.
    using TRowWalk = std::function<bool(const TDbRow&)>;
    bool OpenMatchesByRound(int leagueId, int season, int round, const TRowWalk& row) const;
    bool OpenMatchesByDate(int leagueId, double date, const TRowWalk& row) const;

private:
    TdmLottery& db_;
};

class TTeam {
public:
    explicit TTeam(TdmLottery& db) : db_(db) {}
    // Empty when the team is unknown.
    std::string GetTeamName(int teamId) const;
    std::string GetTeamShortName(int teamId) const;

private:
    TdmLottery& db_;
};

} // namespace velquor
