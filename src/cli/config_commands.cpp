// velquor-cli commands on the configuration file of the program folder.
#include <iostream>

#include "app/config.h"
#include "app/lottery_init.h"
#include "cli/cli_command.h"
#include "core/ext_ini_file.h"
#include "core/text_codec.h"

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

// Why the configuration file could not give the entry back as written;
// empty when it can. A line that begins with "[" is a section header to the
// reader, the first "=" of a line ends its key, and the file is GBK text.
std::string EntryRefusal(std::string_view section, std::string_view key, std::string_view value) {
    if (section.empty() || key.empty()) return "对不起，节名和键名不能为空！";
    if (!Printable(section) || !Printable(key) || !Printable(value))
        return "对不起，设置的节名、键名和值不能含有控制字符！";
    if (section.find(']') != std::string_view::npos) return "对不起，节名不能含有“]”！";
    if (key.front() == '[' || key.find('=') != std::string_view::npos)
        return "对不起，键名不能以“[”开头，也不能含有“=”！";
    for (const std::string_view text : {section, key, value})
        if (!IsValidUtf8(text) || !Utf8ToGbk(text))
            return "对不起，设置的节名、键名或值含有 GBK 编码无法保存的字符！";
    return {};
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
    if (const std::string refusal = EntryRefusal(section, key, value); !refusal.empty()) {
        c.err << refusal << '\n';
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
