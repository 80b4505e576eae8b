// velquor-cli commands on scheme files.
#include <filesystem>

#include "cli/cli_command.h"
#include "core/ext_ini_file.h"
#include "core/str_util.h"
#include "core/text_codec.h"
#include "filters/comm_filter.h"
#include "filters/filter.h"
#include "filters/filter_factory_base.h"

namespace velquor {

namespace {

// Reads the file as it stands, without making filters, so that a scheme of
// filters this installation lacks can still be looked at. Each filter is
// listed once, as loading the scheme would hold it.
int CmdSchemeShow(TCliContext& c) {
    const std::string& file = c.args[0];
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        c.err << "对不起，文件不存在：" << QuoteInput(file, 1000) << '\n';
        return kRefused;
    }
    const TExtIniFile ini(file);
    if (!ini.LoadError().empty()) {
        c.err << "对不起，投注方案文件格式错误（" << ini.LoadError() << "）！\n";
        return kRefused;
    }
    const std::string listText = ini.ReadString("容错", "高级过滤", "");
    const TTotalErrList list(listText);
    const std::string commonTolerance = ini.ReadString("容错", kCommonFilterName, "");
    TLineWriter out(c.out);
    for (const auto& key : TFilterFactoryBase::SchemeFilterKeys(ini)) {
        const bool common = TFilterFactoryBase::NameKey(key.Name) == kCommonFilterName;
        const bool inTotal = common || list.Contains(key.Name);
        out.Line(key.Name + (inTotal ? " 参与总容错" : " 不参与总容错"));
        std::string tolerant;
        for (const auto& line : SplitLines(TFilter::DecodeText(key.Text))) {
            out.Line("    " + line);
            const std::string_view name = std::string_view(line).substr(0, line.find(':'));
            if (common && TCommFilterBase::IsTolerant(name, commonTolerance))
                tolerant.append(name).append("|");
        }
        if (common) out.Line("  容错条件：" + (tolerant.empty() ? std::string("无") : tolerant));
    }
    out.Line("总容错：" + ini.ReadString("容错", "总容错", ""));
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
