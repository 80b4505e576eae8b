// velquor-cli commands on scheme files.
#include <filesystem>

#include "cli/cli_command.h"
#include "core/ext_ini_file.h"
#include "core/str_util.h"
#include "core/text_codec.h"
#include "filters/filter.h"
#include "filters/filter_factory_base.h"

namespace velquor {

namespace {

// Reads the file as it stands, without making filters, so that a scheme of
// filters this installation lacks can still be looked at.
int CmdSchemeShow(TCliContext& c) {
    const std::string& file = c.args[0];
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        c.err << "对不起，文件不存在：" << file << '\n';
        return kRefused;
    }
    const TExtIniFile ini(file);
    if (!ini.LoadError().empty()) {
        c.err << "对不起，投注方案文件格式错误（" << ini.LoadError() << "）！\n";
        return kRefused;
    }
    if (!ini.HasSection("容错")) {
        c.err << "对不起，投注方案文件中没有过滤设置（缺少[容错]部分）！\n";
        return kRefused;
    }
    const std::string list = ini.ReadString("容错", "高级过滤", "");
    std::vector<std::string> keys;
    ini.ReadSection("过滤", keys);
    for (const auto& key : keys) {
        const bool inTotal = key == kCommonFilterName || list.find(key + "|") != std::string::npos;
        c.out << key << (inTotal ? " 参与总容错" : " 不参与总容错") << '\n';
        for (const auto& line : SplitLines(TFilter::DecodeText(ini.ReadString("过滤", key, ""))))
            c.out << "    " << line << '\n';
    }
    c.out << "总容错：" << ini.ReadString("容错", "总容错", "") << '\n';
    return kOk;
}

} // namespace

std::vector<TCliCommand> SchemeCommands() {
    return {
        {"scheme show",
         "scheme show FILE",
         "按执行顺序列出投注方案中的过滤条件和总容错",
         {},
         {},
         1,
         1,
         CmdSchemeShow},
    };
}

} // namespace velquor
