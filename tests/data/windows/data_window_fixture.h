// A program folder of its own with a lottery database and a few rows, for
// the tests of the data windows.
#pragma once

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

    QTemporaryDir dir;
    TWorkbench workbench;
};

} // namespace velquor::test
