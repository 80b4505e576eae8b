// velquor-cli commands on the configuration file of the program folder.
#include <iostream>

#include "app/config.h"
#include "app/lottery_init.h"
#include "cli/cli_command.h"
#include "core/ext_ini_file.h"

namespace velquor {

namespace {

bool OpenWorkbench(TCliContext& c, TWorkbench& wb) {
    std::string error;
    if (TLotteryInit::Run(wb, c.Value("home"), error)) return true;
    c.err << error << '\n';
    return false;
}

bool Printable(std::string_view s) {
    for (unsigned char ch : s)
        if (ch < 0x20) return false;
    return true;
}

int CmdConfigGet(TCliContext& c) {
    TWorkbench wb;
    if (!OpenWorkbench(c, wb)) return kRefused;
    const std::string& section = c.args[0];
    const std::string& key = c.args[1];
    c.out << wb.Config->ReadString(section, key, DefaultFor(section, key, wb.Folder)) << '\n';
    return kOk;
}

int CmdConfigSet(TCliContext& c) {
    const std::string& section = c.args[0];
    const std::string& key = c.args[1];
    const std::string& value = c.args[2];
    if (section.empty() || key.empty() || section.find(']') != std::string::npos ||
        key.find('=') != std::string::npos || !Printable(section) || !Printable(key) ||
        !Printable(value)) {
        c.err << "对不起，设置的节名、键名或值无效！\n";
        return kRefused;
    }
    TWorkbench wb;
    if (!OpenWorkbench(c, wb)) return kRefused;
    auto* ini = dynamic_cast<TExtIniFile*>(wb.Config.get());
    wb.Config->WriteString(section, key, value);
    if (ini && !ini->SaveError().empty()) {
        c.err << ini->SaveError() << '\n';
        return kRefused;
    }
    return kOk;
}

} // namespace

std::vector<TCliCommand> ConfigCommands() {
    return {
        {"config get",
         "config get SECTION KEY",
         "程序目录中 derud.ini 的一个设置值（没有时为默认值）",
         {},
         {},
         2,
         2,
         CmdConfigGet},
        {"config set",
         "config set SECTION KEY VALUE",
         "写入 derud.ini 的一个设置值",
         {},
         {},
         3,
         3,
         CmdConfigSet},
    };
}

} // namespace velquor
