// A program folder of its own with a lottery database and a few rows, for
// the tests of the data windows.
#pragma once

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <string>

#include "app/workbench.h"
#include "data/ado_base.h"

#include "ui/window_test_support.h"

namespace velquor::test {

template <class T> T* Find(const QWidget& window, const char* name) {
    return FindChild<T>(window, name);
}

// Clicks the named button of a window that must have it.
inline void Press(const QWidget& window, const char* name) {
    QTest::mouseClick(Find<QAbstractButton>(window, name), Qt::LeftButton);
}

struct TDataHome {
    TDataHome() {
        workbench.Folder = TProgramFolder(dir.path().toStdString());
        workbench.Options.DefaultChipDir = dir.path().toStdString();
        std::string error;
        if (!workbench.OpenDatabase(error)) qFatal("%s", error.c_str());
        // a new database starts with the draw history; these tests want their own rows only
        Exec("DELETE FROM FL_Player");
        Exec("DELETE FROM FL_Issue");
    }

    TdmLottery& Db() const { return *workbench.Db; }
    void Exec(const std::string& sql, const TDbParams& params = {}) {
        if (!Db().ExecSql(sql, params)) qFatal("%s: %s", sql.c_str(), Db().LastError().c_str());
    }
    int64_t Count(const std::string& sql, const TDbParams& params = {}) {
        return Db().QueryInt(sql, -1, params);
    }
    std::string Text(const std::string& sql, const TDbParams& params = {}) {
        return Db().QueryStr(sql, "<none>", params);
    }
    QString Path(const QString& name) const { return dir.filePath(name); }

    void AddIssue(const std::string& issue, const std::string& endTime,
                  const std::string& result = {}, int64_t sale = 0) {
        Exec("INSERT INTO FL_Issue(LotIssue, EndTime, Result, Sale, Count1, Bonus1, Count2, "
             "Bonus2) VALUES(?, ?, ?, ?, 1, 500000, 20, 8000)",
             {issue, endTime, result, sale});
    }
    void AddMatch(const std::string& issue, int item, const std::string& host,
                  const std::string& visit, int64_t matchId = 0) {
        Exec("INSERT INTO FL_Player(LotIssue, ItemID, HostTeam, VisitTeam, MatchID) "
             "VALUES(?, ?, ?, ?, ?)",
             {issue, int64_t{item}, host, visit, matchId});
    }
    void AddOdds(const std::string& issue, const std::string& odds, int64_t company = 1) {
        Exec("INSERT INTO FL_LossRatio(LotIssue, PubCompany, LossRatio) VALUES(?, ?, ?)",
             {issue, company, odds});
    }
    void AddTip(const std::string& issue, const std::string& name, const std::string& tip) {
        Exec("INSERT INTO FL_MediaCommend(LotIssue, MediaName, Commend, FsCount) "
             "VALUES(?, ?, ?, 1)",
             {issue, name, tip});
    }

    // Issue 2099001 names match 1 only; issue 2099002 has no matches.
    void AddTeamNameIssues() {
        AddIssue("2099001", "2099-01-01 20:00:00");
        AddIssue("2099002", "2099-01-08 20:00:00");
        AddMatch("2099001", 1, "曼联", "利物浦");
    }

    QTemporaryDir dir;
    TWorkbench workbench;
};

// The cases of a window that shows the current issue's team names over AddTeamNameIssues.
inline void AddTeamNameColumns() {
    QTest::addColumn<QString>("issue");
    QTest::addColumn<int>("match");
    QTest::addColumn<QString>("line");
    QTest::newRow("named match") << "2099001" << 1 << "曼联 VS 利物浦";
    QTest::newRow("match the issue lacks") << "2099001" << 2 << "主队 VS 客队";
    QTest::newRow("issue without matches") << "2099002" << 1 << "主队 VS 客队";
    QTest::newRow("no current issue") << "" << 1 << "主队 VS 客队";
}

// The team line of a match on a bet panel.
inline QString TeamLine(const QWidget& panel, int match) {
    return Find<QLabel>(panel, QStringLiteral("lblTeam%1").arg(match).toLatin1())->text();
}

} // namespace velquor::test
