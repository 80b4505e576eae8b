// European odds (欧赔) of an issue: reading odds texts and files, the odds
// sums, averages and products of a bet, the order of a match's codes by odds,
// the rank of an outcome among all 3^14 by odds product, and the expected
// first prize. Also keeps the derived columns of FL_LossRatio.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/currency.h"
#include "core/lottery.h"

namespace velquor {

class TdmLottery;
class TProgress;
class TPrompt;

// [match][k]: k = 0 home win (code 3), 1 draw (code 1), 2 away win (code 0).
// Missing odds are 0.
using TOddsRecord = std::array<std::array<TCurrency, 3>, kMatches>;
// Per match: home, draw, away.
using TProbabilities = std::array<std::array<double, 3>, kMatches>;

inline constexpr int kProductBounds = 27;
using TProductBounds = std::array<TCurrency, kProductBounds>;

// All 3^14 odds products of one set of odds, sorted ascending, with their
// 27 zone bounds.
struct TOddsProducts {
    TOddsRecord Odds{};
    TArrCurrency Sorted;
    TProductBounds Bounds{};
    // Every kIndexStep-th entry of Sorted: a rank then searches a small table
    // that stays in the cache, and one short stretch of the list.
    static constexpr size_t kIndexStep = 64;
    TArrCurrency Index;

    // ProductRank of the product in Sorted, the same number found faster.
    int32_t Rank(TCurrency product) const;
};

// What the odds say of one outcome: the odds sum and product of its codes,
// its rank and zone among all outcomes, and the expected first prize.
struct TOutcomeStats {
    TCurrency Sum = 0;
    TCurrency Product = 0;
    int32_t ProbID = 1, ProbZone = 1, BonusExp = 0, BonusExpZone = 0;
};

class TEuroBet {
public:
    explicit TEuroBet(TdmLottery& db) : db_(db) {}

    // ---- texts and files --------------------------------------------------
    static TOddsRecord ParseOdds(std::string_view text);
    // One odds value: a decimal number with "." as decimal point, below
    // kMaxOddsValue.
    static bool ReadOddsValue(std::string_view text, TCurrency& value);
    // The odds text of a ".pl" file, one-line or INI form; empty when the
    // file is missing, empty, unreadable or of another form.
    static std::string ReadOddsFile(const std::filesystem::path& file);
    // The one-line form: the odds text without line end, in GBK.
    static bool WriteOddsFile(const std::filesystem::path& file, std::string_view odds);
    // The bigger files are no odds file.
    static constexpr size_t kMaxOddsFileBytes = size_t{1} << 20;
    // True when the text holds exactly the 14 matches' three odds, every one
    // a number above 0 and below kMaxOddsValue; else false with a message
    // naming the first fault. Files and the odds grids take only such odds;
    // the filters also take missing odds (empty or "-", read as 0) when
    // missingAllowed, as a match without odds (a void match) has none.
    static bool CheckOddsText(std::string_view text, std::string& error,
                              bool missingAllowed = false);
    // The same for odds that may have missing values ("" or "-"): every value
    // given is a number above 0 and below kMaxOddsValue, and there are no
    // more than 42.
    static bool CheckOddsValues(std::string_view text, std::string& error);
    // ReadOddsFile, then CheckOddsText; false with a message and an empty
    // text when the file is missing, of another form or its odds are not whole.
    static bool ReadCheckedOddsFile(const std::filesystem::path& file, std::string& odds,
                                    std::string& error);
    // Odds this high are a typing slip; they would also let sums overflow.
    static constexpr TCurrency kMaxOddsValue = 100000 * kCurrencyOne;

    // ---- codes ordered by odds ----------------------------------------------
    static TCodeTexts OrderOddsCodes(const TOddsRecord& odds);
    static TCodeTexts OrderOddsCodes(std::string_view oddsText) {
        return OrderOddsCodes(ParseOdds(oddsText));
    }

    // ---- per bet (no allocation; codes other than 3, 1, 0 are skipped) ------
    // The highest code of each bit set; an empty set gives no code.
    static TBinChipD MaskToCodes(const TBinChipF& mask);
    static TCurrency OddsSum(const TOddsRecord& odds, const TBinChipD& bet);
    static TCurrency OddsSum(const TOddsRecord& odds, std::string_view bet);
    static TCurrency OddsSumOfMask(const TOddsRecord& odds, const TBinChipF& mask);
    static TCurrency OddsProduct(const TOddsRecord& odds, const TBinChipD& bet);
    static TCurrency OddsProduct(const TOddsRecord& odds, std::string_view bet);
    static TCurrency OddsSumAt(const TOddsRecord& odds, const TBinChipD& bet,
                               const TPositionSet& at);
    static TCurrency OddsAvgAt(const TOddsRecord& odds, const TBinChipD& bet,
                               const TPositionSet& at);
    static TCurrency OddsProductAt(const TOddsRecord& odds, const TBinChipD& bet,
                                   const TPositionSet& at);
    static TCurrency OddsAvgAtEqual(const TOddsRecord& odds, const TBinChipD& bet,
                                    const TPositionSet& at, const TBinChipD& reference);
    static TCurrency OddsAvgAtCode(const TOddsRecord& odds, const TBinChipD& bet, int code,
                                   const TPositionSet& at);
    static TCurrency MinOddsAvgAt(std::string_view oddsText, const TPositionSet& at);

    // ---- all outcomes -------------------------------------------------------
    static TArrCurrency AllOddsProducts(const TOddsRecord& odds);
    // The sorted products and bounds of these odds, computed once and kept
    // while the same odds are asked for again.
    static std::shared_ptr<const TOddsProducts> ProductsFor(const TOddsRecord& odds);
    static int32_t ProductRank(const TArrCurrency& sorted, TCurrency product);
    static TProductBounds ProductBounds(const TArrCurrency& sorted);
    static int ProductZone(const TProductBounds& bounds, TCurrency product);

    // ---- expected prize -----------------------------------------------------
    static TProbabilities ImpliedProbabilities(const TOddsRecord& odds);
    static int32_t BonusExpectation(const TBinChipD& result, const TProbabilities& probabilities,
                                    int64_t carryOver, int64_t sales, TCurrency poolRate);
    static int BonusZone(int64_t value);
    // Rank, zone and prize only with ranked set (a whole result of bookmaker
    // 1) and a product above 1; otherwise 1, 1, 0, 0.
    static TOutcomeStats OutcomeStats(const TOddsRecord& odds, const TBinChipD& outcome,
                                      bool ranked);

    // ---- the database -------------------------------------------------------
    // The first stored odds of the issue (bookmaker 1 when present).
    std::string GetIssueOdds(std::string_view issue) const;
    bool GetIssueOddsOrder(std::string_view issue, TCodeTexts& codes) const;
    // True when at least one match of the text has odds.
    static bool HasOdds(std::string_view oddsText);
    // The issue's odds; when it has none, asks whether to edit them now and
    // takes what the editor gives. Empty when there are still no odds (a
    // text without a single value counts as none).
    std::string GetIssueOddsOrAsk(std::string_view issue, TPrompt& prompt,
                                  const std::function<std::string()>& editOdds) const;
    static constexpr std::string_view kAskEditOdds =
        "本期胜负赔率数据为空，要立即进行赔率数据编辑吗？";
    int64_t GetProbID(std::string_view issue) const;
    int64_t GetProbZone(std::string_view issue) const;
    int64_t GetBonusExpZone(std::string_view issue) const;
    // Fills the derived columns of the odds rows of drawn issues where they
    // are missing; false when there was nothing to do.
    bool UpdateOddsStats(TProgress* progress = nullptr);
    void ResetOddsStats(TProgress* progress = nullptr);
    static constexpr std::string_view kStatsInfo = "正在进行历史赔率数据统计，请稍等 ...";

private:
    static bool CheckOdds(std::string_view text, bool whole, bool missingAllowed,
                          std::string& error);

    TdmLottery& db_;
};

} // namespace velquor
