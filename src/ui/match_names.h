// Where the bet-entry panels get the teams of the current issue's matches.
#pragma once

#include <QString>

#include <array>
#include <string>

#include "core/lottery.h"
#include "data/lot_issue.h"

namespace velquor {

struct TMatchTeams {
    QString Host;
    QString Guest;
};

// The default names every match shows until the issue's data is known.
class TMatchNames {
public:
    virtual ~TMatchNames() = default;
    // match is 0-based.
    virtual TMatchTeams Teams(int match) const;
    // "主队 VS 客队".
    QString TeamLine(int match) const;
};

// Names set match by match; matches never set keep the default names.
class TListMatchNames : public TMatchNames {
public:
    TMatchTeams Teams(int match) const override;
    void SetTeams(int match, const QString& host, const QString& guest);
    // The ticket's names of an issue's matches (GetMatches), by position;
    // positions the issue lacks keep the default names.
    void SetMatches(const TArrTeamVs& matches);
    // The names of the issue's matches in the database; the default names
    // when there is no open database or no issue.
    void SetIssue(TdmLottery* db, const std::string& issue);
    void Clear();

private:
    std::array<TMatchTeams, kMatches> teams_{};
};

} // namespace velquor
