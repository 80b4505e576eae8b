// What the super media window decides without its layout: the media row
// and its fields, the row operations of the list (ticking, bulk editing,
// stepping, sorting, validation), the bulk ranges by tip size and by
// accuracy, the media template file, the batch list of super media files
// and the shares of the media fill-in.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/lottery.h"

namespace velquor {

class TFilterFactoryBase;

// One row as written: six fields.
struct TMediaSetList {
    std::string Check;
    std::string MediaName;
    std::string Tip;
    std::string HitRange;
    std::string TolRange;
    std::string Action;
    int32_t BetCount = 0; // filled only when sorting by size
};
using TArrMediaSetList = std::vector<TMediaSetList>;

// One tip-size class of the bulk ranges, as chosen.
struct TChipShotSet {
    int32_t Lowest = 0;
    int32_t Highest = 0;
    int32_t HitMin = 0;
    int32_t HitMax = 0;
    int32_t TolMin = 0;
    int32_t TolMax = 0;
};
using TArrChipShotSet = std::vector<TChipShotSet>;

struct TSizeClass {
    int32_t Lowest;
    int32_t Highest;
    std::string_view Caption;
    int32_t HitMin, HitMax, TolMin, TolMax; // the boxes' first values
};

// The ranges and action the four boxes and the buttons give new rows.
struct TRowDefaults {
    int32_t HitMin = 8, HitMax = 12, TolMin = 6, TolMax = 14;
    bool Delete = false;
};

// A template entry: media name, hit range "@_@" tolerance range.
using TTemplateEntry = std::pair<std::string, std::string>;

// The fill-in's view of a list of tips.
struct TMediaShares {
    // [match][k] percent, k = 0 for code 3, 1 for code 1, 2 for code 0.
    std::array<std::array<int32_t, 3>, kMatches> Percent{};
    TCodeTexts Consensus; // first, second, third choice per match
};

struct TSupMedia {
    static constexpr std::string_view kKeep = "保留";
    static constexpr std::string_view kDelete = "删除";
    static constexpr std::string_view kBetResultName = "投注结果";
    static constexpr std::string_view kNoDbTips = "对不起，您的数据库中本期媒体推荐数据为空！";
    static constexpr std::string_view kNoRows = "对不起，请先设置媒体推荐复式！";
    static constexpr std::string_view kNoFilter = "对不起，请先设置过滤条件！";
    static constexpr std::string_view kFileBad = "打开文件失败！\r\n文件格式错误或文件已损坏！";
    static constexpr std::string_view kRowsBad = "超级媒体过滤条件设置错误！\r\n";
    static constexpr std::string_view kDuplicate = "出错原因：过滤条件中包含重复媒体推荐数据！";
    static constexpr std::string_view kRowsValid =
        "恭喜，您的超级媒体过滤条件设置有效（条件合法、无重复媒体）！";
    static constexpr std::string_view kSaved = "用户定义过滤条件已经保存!";
    static constexpr std::string_view kBatchBad = "对不起，过滤条件设置错误，批量校验取消！";
    static constexpr std::string_view kTemplateExists = "该模板已经存在，要替换它吗？";
    static constexpr std::string_view kBatchKey = "批量媒体过滤";
    static constexpr std::string_view kTemplateBad = "对不起，媒体过滤模板文件已损坏，无法读取！";

    static const std::vector<std::string_view>& MediaNames();

    // ---- one row -------------------------------------------------------------
    // The fields after the check character: at most 200 characters from the
    // third on, split at "|".
    static std::vector<std::string> Fields(std::string_view row);
    // False unless the row has its six fields.
    static bool ParseRow(std::string_view row, TMediaSetList& out);
    static std::string JoinRow(const TMediaSetList& row);
    // "Y|" + name + "|" + tip + "|" + ranges + "|" + action.
    static std::string MakeRow(std::string_view name, std::string_view tip, const TRowDefaults& d);
    static std::string RangeText(int32_t min, int32_t max);
    // The whole number before the first "-" and the one of at most two
    // characters after it; false when either is not a number.
    static bool ParseRange(std::string_view range, int32_t& min, int32_t& max);

    // ---- the list --------------------------------------------------------------
    // mode 0 ticks every non-empty row, 1 unticks, 2 inverts.
    static void SetChecks(std::vector<std::string>& rows, int mode);
    // The check-box click: "Y" becomes "n", anything else "Y".
    static void Toggle(std::string& row);
    // Bulk editing of one part of a row: 0 hit minimum, 1 hit maximum,
    // 2 tolerance minimum, 3 tolerance maximum, 4 the action word.
    static void SetPart(std::string& row, int part, std::string_view value);
    // A bound of the hit (or tolerance) range by step, kept within 0..14.
    static void StepBound(std::string& row, bool tolerance, bool upper, int step);
    static void SortBySize(std::vector<std::string>& rows);
    static void SortByName(std::vector<std::string>& rows);
    // The position of the first invalid or duplicate row and the message
    // that goes with it; -1 and the congratulation when every row passes.
    static int Validate(const std::vector<std::string>& rows, std::string& message);

    // ---- rows from other sources -----------------------------------------------
    static std::string DrawRow(std::string_view issue, std::string_view result,
                               const TRowDefaults& d);
    // The three consensus rows "媒体首选", "媒体次选", "媒体三选".
    static std::vector<std::string> ConsensusRows(const TCodeTexts& codes, const TRowDefaults& d);

    // ---- bulk ranges -----------------------------------------------------------
    static const std::array<TSizeClass, 12>& SizeClasses();
    // Rows in a ticked class get its ranges (only the chosen rows when the
    // set is given); returns how many changed.
    static int ApplySizeClasses(std::vector<std::string>& rows, const TArrChipShotSet& ticked,
                                const std::set<int>* chosen);
    static std::string SizeClassFileText(const TArrChipShotSet& ticked);
    // The classes a size-class file ticks, in table order, the last line of
    // a class winning.
    static TArrChipShotSet ParseSizeClassFile(std::string_view text);
    // "0" + text as a decimal, in ten-thousandths; false outside 0..14.
    static bool ReadAccuracyBound(std::string_view text, int64_t& tenThousandths);
    // Every row's ranges from its expected hits against the reference.
    static int ApplyAccuracy(std::vector<std::string>& rows, const TBinChipF& reference,
                             int64_t lower, int64_t upper);
    // Rounds num / den (den > 0) to the nearest whole number, halves to even.
    static int64_t RoundHalfEven(int64_t num, int64_t den);

    // ---- templates -------------------------------------------------------------
    // Applies the entries by trimmed media name; the positions of the rows
    // left unchanged go to unchanged.
    static void ApplyTemplate(std::vector<std::string>& rows,
                              const std::vector<TTemplateEntry>& entries,
                              std::vector<int>& unchanged);
    static void Untick(std::vector<std::string>& rows, const std::vector<int>& positions);
    static std::vector<TTemplateEntry> TemplateOf(const std::vector<std::string>& rows);
    static std::vector<std::string> RowsFromTemplate(const std::vector<TTemplateEntry>& entries);
    // The template file: its names, one template's entries, and a template
    // written (replacing one of that name). False with a message when the
    // file cannot be read or written.
    static bool TemplateNames(const std::filesystem::path& file, std::vector<std::string>& names,
                              std::string& error);
    static bool ReadTemplate(const std::filesystem::path& file, std::string_view name,
                             std::vector<TTemplateEntry>& entries, std::string& error);
    static bool HasTemplate(const std::filesystem::path& file, std::string_view name);
    static bool WriteTemplate(const std::filesystem::path& file, std::string_view name,
                              const std::vector<TTemplateEntry>& entries, std::string& error);

    // ---- super media files and the batch page -----------------------------------
    // The rows (and tolerance lines) of a ".zsm" file; false with the
    // message when it cannot be read or a row lacks fields.
    static bool LoadSuperMediaFile(const std::filesystem::path& file, std::string& text,
                                   std::string& error);
    // Writes the text as it is (GBK, CR LF); false with a message when it
    // cannot be written or holds characters GBK lacks.
    static bool SaveSuperMediaFile(const std::filesystem::path& file, std::string_view text,
                                   std::string& error);
    static std::string BatchListValue(const std::vector<std::string>& files, bool tolerance,
                                      int32_t min, int32_t max);
    static void ParseBatchList(std::string_view value, std::vector<std::string>& files,
                               bool& tolerance, int32_t& min, int32_t& max);
    // The scheme cleared and one filter per file appended, every one in the
    // total tolerance, which is on with the bounds only when asked.
    static void BuildBatchScheme(TFilterFactoryBase& scheme, const std::vector<std::string>& files,
                                 bool tolerance, int32_t min, int32_t max);

    // ---- the fill-in -------------------------------------------------------------
    static TMediaShares Shares(const std::vector<std::string>& tips);
    // The compound at threshold percent.
    static std::string FillInText(const TMediaShares& shares, int threshold);
};

} // namespace velquor
