// velquor-cli filter: a scheme file run over a result file.
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/lottery_init.h"
#include "bets/chip_stream.h"
#include "cli/cli_command.h"
#include "cli/cli_interaction.h"
#include "filters/filter_execution.h"
#include "filters/filter_factory.h"

namespace velquor {

namespace {

int CmdFilter(TCliContext& c) {
    const auto start = std::chrono::steady_clock::now();
    const auto schemeFile = c.Value("scheme");
    if (!schemeFile) {
        c.err << "对不起，请用 --scheme 给出投注方案文件！\n";
        return kUsage;
    }
    TWorkbench wb;
    std::string error;
    if (!TLotteryInit::Run(wb, c.Value("home"), error)) {
        c.err << error << '\n';
        return kRefused;
    }
    TFilterFactory scheme(wb.Folder.Root(), wb.Config.get());
    if (!scheme.LoadFromFile(*schemeFile)) {
        c.err << scheme.LastError() << '\n';
        return kRefused;
    }
    TChipStream store, removed;
    if (!LoadResult(c, c.args[0], store)) return kRefused;
    TCliPrompt prompt(c.err,
                      c.flags.count("yes") ? TCliPrompt::Answer::Yes : TCliPrompt::Answer::No);
    std::string message;
    if (!TFilterExecution::PrepareRun(store, &scheme, prompt, nullptr, message)) {
        for (int i = 0; i < scheme.Count(); ++i)
            if (!scheme.Items(i)->InitError().empty())
                c.err << scheme.Items(i)->Name << "：" << scheme.Items(i)->InitError() << '\n';
        c.err << message << '\n';
        return kRefused;
    }
    const int64_t before = store.TotalBets();
    try {
        if (!TFilterExecution::FilterLoop(store, removed, scheme, c.progress)) {
            c.err << kMsgFilterCancelled << '\n';
            return kRefused;
        }
    } catch (const std::exception& e) {
        c.err << e.what() << '\n';
        return kRefused;
    }
    if (!SaveResult(c, c.args[1], store)) return kRefused;
    if (const auto removedFile = c.Value("removed");
        removedFile && !SaveResult(c, *removedFile, removed))
        return kRefused;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char secs[32];
    std::snprintf(secs, sizeof secs, "%.3f", seconds);
    c.out << "before " << before << "\nafter " << store.TotalBets() << "\nseconds " << secs << '\n';
    return kOk;
}

} // namespace

std::vector<TCliCommand> FilterCommands() {
    return {
        {"filter",
         "filter --scheme FILE.zcp IN OUT [--removed FILE] [--yes]",
         "用投注方案过滤投注结果：保留的写入 OUT，滤除的写入 --removed；--yes "
         "忽略设置错误的过滤条件",
         {"scheme", "removed"},
         {},
         2,
         2,
         CmdFilter},
    };
}

} // namespace velquor
