// velquor-cli commands that make and change the lottery database itself.
#include "app/lottery_init.h"
#include "cli/cli_command.h"
#include "core/str_util.h"
#include "data/ado_base.h"

namespace velquor {

namespace {

int CmdDbInit(TCliContext& c) {
    TWorkbench wb;
    if (!OpenWorkbenchDb(c, wb)) return kRefused;
    c.out << wb.Db->FileName().string() << '\n';
    return kOk;
}

int CmdDbRunScript(TCliContext& c) {
    TWorkbench wb;
    if (!OpenWorkbenchDb(c, wb)) return kRefused;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(c.args[0], ec)) {
        c.err << "对不起，文件不存在：" << QuoteInput(c.args[0], 1000) << '\n';
        return kRefused;
    }
    const int done = wb.Db->RunSqlFile(c.args[0], c.progress);
    c.out << done << '\n';
    if (done < 1) {
        c.err << "对不起，脚本中没有一条语句执行成功！\n";
        return kRefused;
    }
    return kOk;
}

} // namespace

std::vector<TCliCommand> DbAdminCommands() {
    return {
        {"db init",
         "db init",
         "创建或升级程序目录中的彩票数据库，输出其文件名",
         {},
         {},
         0,
         0,
         CmdDbInit},
        {"db run-script",
         "db run-script FILE",
         "在一个事务中逐行执行 SQL 脚本，输出成功执行的语句数",
         {},
         {},
         1,
         1,
         CmdDbRunScript},
    };
}

} // namespace velquor
