/*
 * Supplies the team names shown on each row's team line. TMatchNames gives "主队" and "客队" for every
 * match. TListMatchNames keeps per-match names and falls back to those defaults for any empty side
 * or out-of-range match.
 */
#include "ui/match_names.h"

namespace velquor {

TMatchTeams TMatchNames::Teams(int) const {
    return {QStringLiteral("主队"), QStringLiteral("客队")};
}

QString TMatchNames::TeamLine(int match) const {
    const TMatchTeams teams = Teams(match);
    return teams.Host + QStringLiteral(" VS ") + teams.Guest;
}

TMatchTeams TListMatchNames::Teams(int match) const {
    TMatchTeams teams = TMatchNames::Teams(match);
    if (match >= 0 && match < kMatches) {
        // Each side falls back on its own, so a stored host with an empty guest shows as the host
        // name "VS 客队".
        if (!teams_[match].Host.isEmpty()) teams.Host = teams_[match].Host;
        if (!teams_[match].Guest.isEmpty()) teams.Guest = teams_[match].Guest;
    }
    return teams;
}

void TListMatchNames::SetTeams(int match, const QString& host, const QString& guest) {
    if (match < 0 || match >= kMatches) return;
    teams_[match] = {host.trimmed(), guest.trimmed()};
}

void TListMatchNames::SetMatches(const TArrTeamVs& matches) {
    Clear();
    // ItemID is 1-based: ItemID 1 fills slot 0, and SetTeams drops IDs outside 1 to kMatches.
    for (const TTeamVs& m : matches)
        SetTeams(m.ItemID - 1, QString::fromStdString(m.sHostTeam),
                 QString::fromStdString(m.sVisitTeam));
}

void TListMatchNames::SetIssue(TdmLottery* db, const std::string& issue) {
    TArrTeamVs matches;
    // Without an open database or an issue, the list is simply cleared, so every match shows the
    // defaults.
    if (db && db->IsOpen() && !issue.empty()) matches = TLotIssue(*db).GetMatches(issue);
    SetMatches(matches);
}

void TListMatchNames::Clear() {
    teams_ = {};
}

} // namespace velquor
