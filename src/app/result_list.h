// The main window's result list: paging through the current result and
// loading a result file into it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velquor {

class TChipStream;
class TUnDoList;

inline constexpr std::string_view kMsgBadPageNumber = "对不起，请输入正确的页码！";
inline constexpr std::string_view kMsgLoadResultFailed =
    "对不起，打开文件失败！\r\n文件格式错误或文件已损坏！";

struct TResultList {
    // The page box's text moved by delta (-1 "<<上页", +1 "下页>>", 0 "跳到"):
    // 0 or less becomes 1, then more than pageCount becomes pageCount, so an
    // empty result shows page 0. None when the text is not a number.
    static std::optional<int32_t> TargetPage(std::string_view pageText, int delta,
                                             int32_t pageCount);

    // A row of TChipStream::GetPage (" 12=3103...") as its number and its bet.
    static std::pair<std::string, std::string> SplitRow(std::string_view row);

    struct TLoadOutcome {
        bool Loaded = false;
        bool BackedUp = false; // the result before went into the undo history
        std::string Message;   // the refusal to show; empty otherwise
    };
    // "调出投注结果": nothing for a file that does not exist; otherwise the
    // current result goes into the undo history and the file is loaded. A
    // refused file leaves the store as it was.
    static TLoadOutcome Load(TChipStream& store, TUnDoList* undo,
                             const std::filesystem::path& file);
};

} // namespace velquor
