// A lottery database of its own for each test, and small helpers to fill it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ado_base.h"
#include "support/test_support.h"

namespace velquor::testing {

// A day number from "yyyy-mm-dd[ hh:nn[:ss]]".
inline double Day(std::string_view text) {
    double d = 0;
    EXPECT_TRUE(TextToDayNumber(text, d)) << text;
    return d;
}

struct TIssueRow {
    std::string LotIssue;
    std::string EndTime; // "" stores null
    std::string Result;
};

class TTestDb {
public:
    TTestDb() {
        if (!db.OpenDatabase(dir.Path() / "Data" / "derud.db"))
            ADD_FAILURE() << "database: " << db.LastError();
    }
    void Add(const TIssueRow& r) {
        TDbValue end = std::monostate{};
        if (!r.EndTime.empty()) end = DayNumberToText(Day(r.EndTime));
        EXPECT_TRUE(db.ExecSql("INSERT INTO FL_Issue(LotIssue, EndTime, Result) VALUES(?, ?, ?)",
                               {r.LotIssue, end, r.Result}))
            << db.LastError();
    }
    void Add(const std::vector<TIssueRow>& rows) {
        for (const auto& r : rows) Add(r);
    }
    void Exec(std::string_view sql, const TDbParams& params = {}) {
        EXPECT_TRUE(db.ExecSql(sql, params)) << sql << ": " << db.LastError();
    }
    int64_t Count(std::string_view table) {
        return db.QueryInt("SELECT COUNT(*) FROM " + std::string(table), -1);
    }
    // Every row of a query, the columns joined with "|", the rows with ",".
    std::string Rows(std::string_view sql, const TDbParams& params = {}) {
        std::string out;
        db.ForEachRow(sql, params, [&](const TDbRow& row) {
            if (!out.empty()) out += ',';
            for (int c = 0; c < row.ColumnCount(); ++c) {
                if (c > 0) out += '|';
                out += row.IsNull(c) ? "null" : row.Str(c);
            }
            return true;
        });
        return out;
    }

    TTempDir dir;
    TdmLottery db;
};

} // namespace velquor::testing
