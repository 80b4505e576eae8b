/*
 * Builds the SQL text the database layer runs. It covers the statements that create every table
 * and index, the triggers that rewrite the listed date columns through VqDateText, the column
 * additions of the upgrade, and one statement that turns all-zero sales figures into NULL. Nothing
 * here runs a statement; the connection that runs the triggers must know the function VqDateText.
 * SchemaStatements and UpgradeStatements build their lists once and return the same vector on
 * every call.
 */
#include "data/schema.h"

namespace velquor {

namespace {

// Tables and their date columns: a date written as a day number or in another
// readable spelling is kept as "yyyy-mm-dd hh:nn:ss", so dates compare and
// sort as texts.
struct TDateColumn {
    const char* table;
    const char* column;
};
// Each entry yields two triggers, one for INSERT and one for UPDATE, so the seven entries give
// fourteen.
constexpr TDateColumn kDateColumns[] = {
    {"FL_Issue", "EndTime"},    {"FL_LossRatio", "PubDate"}, {"FT_MatchInfo", "MatchDate"},
    {"FT_EuroBet", "BetTime"},  {"FT_AsiaBet", "BetTime"},   {"Tmp_EuroBet", "BetTime"},
    {"Tmp_AsiaBet", "BetTime"},
};

} // namespace

std::vector<std::string> DateTriggerStatements() {
    std::vector<std::string> out;
    for (const auto& d : kDateColumns) {
        const std::string t = d.table, c = d.column;
        for (const char* when : {"INSERT", "UPDATE"}) {
            // Example: FL_Issue and EndTime give the trigger vq_FL_Issue_EndTime_INSERT. The WHEN
            // test rewrites the value only while it differs from VqDateText of itself, so the
            // trigger's own update finds the value already in form and goes no further. IS NOT
            // treats two NULLs as equal, so a NULL that VqDateText keeps NULL fires nothing. IF
            // NOT EXISTS lets the list run on a database that already has the triggers.
            out.push_back("CREATE TRIGGER IF NOT EXISTS vq_" + t + "_" + c + "_" + when +
                          " AFTER " + when + " ON " + t + " WHEN NEW." + c +
                          " IS NOT VqDateText(NEW." + c + ") BEGIN UPDATE " + t + " SET " + c +
                          " = VqDateText(NEW." + c + ") WHERE rowid = NEW.rowid; END");
        }
    }
    return out;
}

const std::vector<std::string>& SchemaStatements() {
    // The lambda runs on the first call only; later calls get the same vector.
    static const std::vector<std::string> statements = [] {
        // These are plain CREATE statements without IF NOT EXISTS, so the list is meant for a
        // database that has none of these tables yet.
        std::vector<std::string> s{
            "CREATE TABLE FL_Issue (LotIssue TEXT NOT NULL PRIMARY KEY, EndTime TEXT, "
            "Result TEXT, Result2 TEXT, Sale INTEGER, Count1 INTEGER, Count2 INTEGER, "
            "Count3 INTEGER, Bonus1 INTEGER, Bonus2 INTEGER, Bonus3 INTEGER, Memo TEXT)",
            "CREATE INDEX FL_Issue_EndTime ON FL_Issue (EndTime)",
            "CREATE TABLE FL_Player (LotIssue TEXT NOT NULL, ItemID INTEGER NOT NULL, "
            "HostTeam TEXT, VisitTeam TEXT, MatchID INTEGER DEFAULT 0, LotID INTEGER, "
            "PRIMARY KEY (LotIssue, ItemID))",
            "CREATE TABLE FL_MediaCommend (LotIssue TEXT NOT NULL, MediaName TEXT NOT NULL, "
            "Commend TEXT, FsCount INTEGER, MatchNum INTEGER, PRIMARY KEY (LotIssue, MediaName))",
            "CREATE TABLE FL_LossRatio (OID INTEGER PRIMARY KEY AUTOINCREMENT, LotIssue TEXT, "
            "PubCompany INTEGER, LossRatio TEXT, PubDate TEXT, LossRatioAvg REAL, "
            "FirstShot INTEGER, SecondShot INTEGER, ThirdShot INTEGER, BetMult REAL DEFAULT 0, "
            "ProbID INTEGER DEFAULT 0, ProbZone INTEGER DEFAULT 0, BonusExp NUMERIC, "
            "BonusExpZone INTEGER, WorthyVal NUMERIC, BetBqc TEXT)",
            "CREATE INDEX FL_LossRatio_Issue ON FL_LossRatio (LotIssue, PubCompany)",
            "CREATE TABLE FL_Bet310 (LotIssue TEXT, Bet310 TEXT, BetScore TEXT, BetJqs TEXT)",
            "CREATE TABLE BetInfo (BetID INTEGER PRIMARY KEY, BetName TEXT)",
            "CREATE TABLE FT_MatchInfo (MatchID INTEGER PRIMARY KEY, MatchType INTEGER, "
            "LeagueSeason INTEGER, LeagueRound INTEGER, MatchDate TEXT, HostTeam INTEGER, "
            "VisitTeam INTEGER, Winning INTEGER, Losing INTEGER, Result310 INTEGER)",
            "CREATE INDEX FT_MatchInfo_Round ON FT_MatchInfo (MatchType, LeagueSeason, "
            "LeagueRound)",
            "CREATE INDEX FT_MatchInfo_Date ON FT_MatchInfo (MatchDate)",
            "CREATE TABLE FT_Teams (TeamID INTEGER PRIMARY KEY, TeamName TEXT, TeamSimpName TEXT)",
            "CREATE TABLE FT_MatchType (TypeID INTEGER PRIMARY KEY, TypeName TEXT, "
            "ShortName TEXT, Selected INTEGER)",
            "CREATE TABLE FT_BetCorpInfo (BetCorpID INTEGER PRIMARY KEY, BetCorpName TEXT, "
            "Active INTEGER)",
            "CREATE TABLE FT_EuroBet (MatchID INTEGER, BetCorpID INTEGER, BetTime TEXT, "
            "Bet3 REAL, Bet1 REAL, Bet0 REAL)",
            "CREATE INDEX FT_EuroBet_Match ON FT_EuroBet (MatchID, BetCorpID)",
            "CREATE TABLE FT_AsiaBet (MatchID INTEGER, BetCorpID INTEGER, BetTime TEXT, "
            "LoseCount REAL, BetHost REAL, BetVisit REAL, BetType INTEGER)",
            "CREATE INDEX FT_AsiaBet_Match ON FT_AsiaBet (MatchID, BetCorpID)",
            "CREATE TABLE FT_EuroOddStat (BetCorpID INTEGER, LotID INTEGER, LotIssue TEXT, "
            "OddSum REAL, OddCount INTEGER, Shot1 INTEGER, Shot2 INTEGER, Shot3 INTEGER)",
            "CREATE TABLE Tmp_EuroBet (ID INTEGER PRIMARY KEY AUTOINCREMENT, BetCorpID INTEGER, "
            "BetTime TEXT, Bet3 REAL, Bet1 REAL, Bet0 REAL, Trend3 INTEGER, Trend1 INTEGER, "
            "Trend0 INTEGER)",
            "CREATE TABLE Tmp_AsiaBet (BetTime TEXT, LoseCount REAL, BetHost REAL, "
            "TrendHost INTEGER, BetVisit REAL, TrendVisit INTEGER, BetType INTEGER)",
        };
        // The triggers come after the tables, because a trigger can only be created on a table
        // that exists.
        for (auto& t : DateTriggerStatements()) s.push_back(std::move(t));
        return s;
    }();
    return statements;
}

// Table names are not case-sensitive in SQL, so FL_LOSSRATIO names the FL_LossRatio table. These
// are the same six columns that SchemaStatements already gives that table, so a new database has
// them from the start.
const std::vector<std::string>& UpgradeStatements() {
    // The engine sets a default only when a column is added, so each default
    // comes with its column.
    static const std::vector<std::string> statements{
        "ALTER TABLE FL_LOSSRATIO ADD BetMult REAL DEFAULT 0",
        "ALTER TABLE FL_LOSSRATIO ADD ProbID INTEGER DEFAULT 0",
        "ALTER TABLE FL_LOSSRATIO ADD ProbZone INTEGER DEFAULT 0",
        "ALTER TABLE FL_LOSSRATIO ADD BonusExp NUMERIC",
        "ALTER TABLE FL_LOSSRATIO ADD BonusExpZone INTEGER",
        "ALTER TABLE FL_LOSSRATIO ADD WorthyVal NUMERIC",
    };
    return statements;
}

// Sale, Count1, Bonus1, Count2 and Bonus2 must each be exactly 0, so a row where any of them is
// NULL or non-zero is left alone; Count3 and Bonus3 may be 0 or NULL. Example: a row with every
// figure 0 and Count3 NULL gets NULL in all seven columns, while a row with Sale 1200 keeps all
// its figures.
std::string_view UnknownFiguresStatement() {
    return "UPDATE FL_Issue SET Sale = NULL, Count1 = NULL, Bonus1 = NULL, Count2 = NULL, "
           "Bonus2 = NULL, Count3 = NULL, Bonus3 = NULL WHERE Sale = 0 AND Count1 = 0 AND "
           "Bonus1 = 0 AND Count2 = 0 AND Bonus2 = 0 AND IFNULL(Count3, 0) = 0 AND "
           "IFNULL(Bonus3, 0) = 0";
}

} // namespace velquor
