// Bet generation (投注): the bet settings of a scheme, their checks, and the
// modes that turn the user's compound into the current bet result.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/lottery.h"
#include "data/euro_bet.h"

namespace velquor {

class TChipStream;
class TdmLottery;
class TProgress;

inline constexpr std::string_view kDefaultKeepMask = "nnnnnnnnnnnnnn";
inline constexpr std::string_view kChipSection = "投注";
inline constexpr std::string_view kChipStatus = "进行投注操作";

// Mode names.
inline constexpr std::string_view kModeBankerDrag = "普通胆拖";
inline constexpr std::string_view kModeGroupBankerDrag = "分组胆拖";
inline constexpr std::string_view kModeSmartBankerDrag = "智能胆拖";
inline constexpr std::string_view kModeCompoundBankerDrag = "复式胆拖";
inline constexpr std::string_view kModeGroupOverlay = "分组叠加";
inline constexpr std::string_view kModeStandardOverlay = "标准叠加";
inline constexpr std::string_view kModeTailOverlay = "尾号叠加";
inline constexpr std::string_view kModeShrink = "标准缩水";
inline constexpr std::string_view kModeBankerShrink = "加胆缩水";
inline constexpr std::string_view kModeCompoundShrink = "复式缩水";
inline constexpr std::string_view kModeFullExpand = "全排列";
inline constexpr std::string_view kModeWater = "标准注水";
inline constexpr std::string_view kModeColdWater = "冷号注水";
inline constexpr std::string_view kModeBankerCodes = "设胆全排";
inline constexpr std::string_view kModeFullConvert = "全排转换";
inline constexpr std::string_view kModeProbZone = "概率区间";
inline constexpr std::string_view kModePrizeZone = "理论奖金";

// Messages.
inline constexpr std::string_view kMsgChipIncomplete = "对不起，投注复式不完整，请重新设置！";
inline constexpr std::string_view kMsgChipSettingIncomplete = "对不起，投注条件设置错误或不完整！";
inline constexpr std::string_view kMsgChipSettingWrong = "对不起，投注条件设置错误！";
inline constexpr std::string_view kMsgColdInCompound =
    "对不起，所选冷号不能包含投注复式中的投注结果！\r\n\r\n投注复式: ";
inline constexpr std::string_view kMsgChipOddsIncomplete =
    "本期胜负赔率数据为空或不完整，请下载或录入后再试！";
inline constexpr std::string_view kMsgChipExecuteFailed = "执行投注操作时出错或投注结果为0注！";
inline constexpr std::string_view kMsgChipCompoundWrong = "对不起，投注复式错误！";

class TChipBase {
public:
    std::string Message;
    std::vector<std::string> Items;
    std::string Issue;
    int32_t SelectMode = 0;
    std::string Compound; // comma form, items in choice order (first code = banker)
    std::string Mode;
    std::string Setting;
    std::string KeepMask = std::string(kDefaultKeepMask);
    std::string MatchSelect;
    std::string ResultFile = "~CurTZ.tmp";

    virtual ~TChipBase() = default;
    virtual void Reset();
    // "加胆缩水": "level:mask" becomes Setting and KeepMask; false without ":".
    virtual bool PrepareSetting();
    // Items from the compound; PosCount.
    virtual void Prepare();
    virtual bool Validate() = 0;
    virtual int64_t Execute() = 0;
    const std::string& GetMessage() const { return Message; }

    // Section "投注" of a scheme file, the other lines of the file kept;
    // false with Message when the file cannot be written.
    bool SaveSettings(const std::filesystem::path& file);
    // False with Message when the file is missing or cannot be read.
    bool LoadSettings(const std::filesystem::path& file);
};

class TChip : public TChipBase {
public:
    // The bets go into store; db gives the current issue's odds to the zone
    // modes (without db and odds text they fail Validate with the odds
    // message); progress may be null.
    explicit TChip(TChipStream& store, TdmLottery* db = nullptr, TProgress* progress = nullptr);

    int32_t PosCount = kMatches;

    // The odds text the zone modes use instead of asking db for the issue's.
    void SetOddsText(std::string oddsText);
    // The folder of the matrix library files the shrink modes read.
    void SetMatrixFolder(std::filesystem::path folder) { matrixFolder_ = std::move(folder); }
    const std::filesystem::path& MatrixFolder() const { return matrixFolder_; }

    bool Validate() override;
    // The number of bets, or -1 with Message. Refused settings leave the
    // store as it was; a run clears it first.
    int64_t Execute() override;

    // The run operations append their bets to the store (Execute has emptied
    // it) and return their number, or -1 with Message.
    virtual int64_t RunBankerDrag(); // "普通胆拖" and "分组胆拖"
    virtual int64_t RunSmartBankerDrag();
    virtual int64_t RunCompoundBankerDrag();
    virtual int64_t RunShrink();
    virtual int64_t RunFullExpand();
    virtual int64_t RunBankerCodes();
    virtual int64_t RunFullConvert();
    virtual int64_t RunWater(); // "标准注水" and "冷号注水"
    virtual int64_t RunOverlay();
    virtual int64_t RunProbZone();
    virtual int64_t RunPrizeZone();

    // Shrinks the current result in place: kinds 1..20 greedy covering with
    // that tolerance, 101 nearest-bet shrink at level 1, 102..200 matrix
    // covering at level kind mod 100; any other kind 0. The number of bets
    // kept; -1 when cancelled, or when the shrink could not start, Message
    // then saying why. A covering that misses bets leaves Message set too.
    virtual int64_t ShrinkResult(int kind);
    // The greedy covering of the current result: centres such that every bet
    // lies within tolerance misses of one, written back in their order.
    int64_t GreedyShrink(int tolerance);
    // The "标准缩水" bets of a compound at a level, expanded, into out; the
    // count or -1 with Message.
    int64_t ShrinkUnion(std::string_view compound, int level, TChipStream& out);

    int64_t CurrentTotal() const;
    // Every position mask with min..max set bits: P at set positions, Q at the
    // others (masks needing an empty set skipped), expanded into single bets.
    int64_t BankerDragCore(const TBinChipF& p, const TBinChipF& q, int min, int max);
    static bool IsKnownMode(std::string_view mode);
    // The matrix shrinks and the smart banker-drag that needs one.
    static bool IsShrinkMode(std::string_view mode);
    static bool IsZoneMode(std::string_view mode);

private:
    int64_t Dispatch();
    // Empty when the compound, the mode and its setting can be run.
    std::string RefusalBeforeRun();
    std::string SettingError() const;
    std::string OddsText() const;
    int64_t CoveringShrink(int level);
    int64_t NearestShrink();
    static bool OddsComplete(std::string_view odds);
    // The current issue's odds for the zone modes; nothing (with Message) when incomplete.
    std::optional<TOddsRecord> ZoneOdds();

    TChipStream& store_;
    TdmLottery* db_;
    TProgress* progress_;
    std::optional<std::string> oddsText_;
    std::filesystem::path matrixFolder_;
};

} // namespace velquor
