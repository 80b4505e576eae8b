// velquor-cli filter: a scheme file run over a result file.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/lottery_init.h"
#include "bets/chip_stream.h"
#include "cli/cli_command.h"
#include "cli/cli_interaction.h"
#include "core/str_util.h"
#include "core/text_codec.h"
#include "filters/filter_execution.h"
#include "filters/filter_factory.h"

namespace velquor {

namespace {

namespace fs = std::filesystem;

// The file a name finally stands for, so two spellings of one file compare equal.
fs::path SameFileKey(const std::string& name) {
    std::error_code ec;
    const fs::path resolved = ResolveLinks(fs::absolute(name, ec));
    const fs::path canonical = fs::weakly_canonical(resolved, ec);
    return ec ? resolved.lexically_normal() : canonical;
}

int CmdFilter(TCliContext& c) {
    const auto start = std::chrono::steady_clock::now();
    const auto schemeFile = c.Value("scheme");
    if (!schemeFile) {
        c.err << "对不起，请用 --scheme 给出投注方案文件！\n";
        return kUsage;
    }
    const auto removedFile = c.Value("removed");
    if (removedFile && SameFileKey(*removedFile) == SameFileKey(c.args[1])) {
        c.err << "对不起，保留的投注与滤除的投注不能写入同一个文件！\n";
        return kUsage;
    }
    // Both destinations are checked before the run and replaced together after it.
    TAtomicFile keptFile(c.args[1]);
    std::optional<TAtomicFile> removedOut;
    if (removedFile) removedOut.emplace(*removedFile);
    for (TAtomicFile* f : {&keptFile, removedOut ? &*removedOut : nullptr}) {
        if (f && !f->Open()) {
            c.err << "对不起，投注结果保存失败！\n"
                  << QuoteInput(f->Target().string(), 1000) << '\n';
            return kRefused;
        }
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
    std::vector<TAtomicFile*> files{&keptFile};
    bool written = store.WriteResultFile(keptFile, c.args[1]);
    if (removedOut) {
        files.push_back(&*removedOut);
        written = written && removed.WriteResultFile(*removedOut, *removedFile);
    }
    if (!written || !CommitAll(files)) {
        c.err << "对不起，投注结果保存失败！\n";
        return kRefused;
    }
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
