/*
 * Runs the db commands against a temporary home folder and opens the result with TdmLottery to
 * check what they wrote. init creates the database, prints its path and leaves the file
 * byte-identical when run again. run-script reports how many statements succeeded and refuses a
 * script where none did. A file that is not a database, standing where the database belongs, is
 * refused.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/text_codec.h"
#include "data/ado_base.h"
#include "support/test_support.h"

namespace velquor {
namespace {

namespace fs = std::filesystem;
using testing::Cli;

TEST(DbCommands, InitAndRunScript) {
    testing::TTempDir dir;
    const std::string home = (dir.Path() / "home").string();
    const auto init = Cli({"db", "init", "--home", home});
    ASSERT_EQ(init.status, 0) << init.err;
    const fs::path file = dir.Path() / "home" / "Data" / "derud.db";
    EXPECT_EQ(init.out, file.string() + "\n");
    // a second start changes nothing
    const std::string before = testing::ReadAll(file);
    // Global options may also come before the command.
    ASSERT_EQ(Cli({"--home", home, "db", "init"}).status, 0);
    EXPECT_EQ(testing::ReadAll(file), before);

    const fs::path script = dir.Path() / "s.sql";
    // The script is GBK text with CRLF lines, mixing a comment, inserts, a line that is not SQL
    // and a delete; two statements succeed, so run-script prints 2.
    std::ofstream(script, std::ios::binary)
        << *Utf8ToGbk("-- 期号\r\nINSERT INTO FL_Issue(LotIssue, EndTime) VALUES('2099001', "
                      "45000)\r\nnot sql at all\r\nINSERT INTO FL_Issue(LotIssue) "
                      "VALUES('2099001')\r\nDELETE FROM FL_Issue WHERE 38499 > EndTime\r\n");
    const auto run = Cli({"db", "run-script", script.string(), "--home", home});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "2\n");
    TdmLottery db;
    ASSERT_TRUE(db.OpenDatabase(file));
    // The EndTime written as a number reads back as date-time text, so the inserted row survived
    // the delete.
    EXPECT_EQ(db.QueryStr("SELECT EndTime FROM FL_Issue WHERE LotIssue = '2099001'", ""),
              "2023-03-15 00:00:00");
    // a new program folder starts with the draw history, of which the eight
    // issues closing before 2005-05-27 (day 38499) are gone
    EXPECT_EQ(db.QueryInt("SELECT COUNT(*) FROM FL_Issue", 0), 3193);

    // nothing that worked: refused
    std::ofstream(script, std::ios::binary) << "-- nothing\r\n";
    // A script holding only a comment runs no statement and is refused, as is a missing script.
    EXPECT_EQ(Cli({"db", "run-script", script.string(), "--home", home}).status, 1);
    EXPECT_EQ(
        Cli({"db", "run-script", (dir.Path() / "absent.sql").string(), "--home", home}).status, 1);
    // a database file that is none is refused and left alone
    const std::string other = (dir.Path() / "other").string();
    fs::create_directories(dir.Path() / "other" / "Data");
    // 2048 bytes of 'z' stand where the database file should be.
    std::ofstream(dir.Path() / "other" / "Data" / "derud.db", std::ios::binary)
        << std::string(2048, 'z');
    const auto bad = Cli({"db", "init", "--home", other});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("无法打开彩票数据库"), std::string::npos) << bad.err;
}

} // namespace
} // namespace velquor
