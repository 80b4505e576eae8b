/*
 * Values filter conditions and error counts over the drawn issues of an issue range, for two
 * assistants. ForEachDraw runs the history query and hands each trimmed issue and its
 * ready-to-judge result to a visitor, and TAssistantRun collects the values, keeps fixed-point
 * bounds, and derives the average, a histogram and a proposed range. TFltErrAssistant records per
 * draw either one filter's raw error count or a scheme's summed counts. TFltAssistant turns a
 * filter name and key into a TAssistantItem once with PrepareItem, then values each draw with
 * ItemValue; GeneralNumber prints the fixed-point numbers.
 */
#include "filters/filter_assistant.h"

#include <algorithm>
#include <charconv>
#include <functional>

#include "core/currency.h"
#include "core/str_util.h"
#include "data/ado_base.h"
#include "data/euro_bet.h"
#include "data/lot_issue.h"
#include "data/media_func.h"
#include "filters/comm_filter.h"
#include "filters/filter.h"
#include "filters/filter_factory_base.h"

namespace velquor {

namespace {

// The filters whose conditions the assistant can value.
constexpr int32_t kCommonCode = 501;
// Its key is an indicator name, a colon and two match masks joined by '-'.
constexpr int32_t kGroupDiffCode = 510;
// Like kCommonCode, its key is an indicator name alone.
constexpr int32_t kHisIndicatorCode = 624;
constexpr int32_t kSameIndicatorCode = 636;
// Its key is a ranking source, '|', then comma-separated match masks, one per rank.
constexpr int32_t kRankCode = 637;
// Their key is an indicator name, a colon and one match mask.
constexpr int32_t kMaskedCodes[] = {505, 506, 507, 508, 509, 603};
// The media averages name the matches instead of the key.
constexpr int32_t kAvgHitCode = 632;
constexpr int32_t kHisMediaAvgHitCode = 855;

// The rank key source that selects the media consensus; any other selects the odds order.
constexpr std::string_view kMediaSource = "媒体";

bool ToInt(std::string_view s, int32_t& v) {
    // Rejects empty input, trailing characters and overflow.
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// The id of an indicator name; filter names and unknown names are none.
std::optional<int32_t> IndicatorId(std::string_view name) {
    const int32_t id = TLotFunc::NameToId(TrimView(name));
    // Only ids from 1 up to one below kCommonCode are indicators.
    if (id < 1 || id >= kCommonCode) return std::nullopt;
    return id;
}

// A 14-character match mask of "Y" and "n".
std::optional<TSelection> MatchMask(std::string_view mask) {
    // The length must be exact; a mask with spaces around it fails unless the caller trimmed it.
    if (mask.size() != static_cast<size_t>(kMatches)) return std::nullopt;
    TSelection selection{};
    PosMaskFlags(mask, selection);
    return selection;
}

// A draw result as the filters judge it: trimmed, a 13-match result with
// its last match open.
std::string DrawText(std::string_view result) {
    std::string text = Trim(result);
    // Only a result exactly kDrawnResultLength long gets the '#'; other lengths pass on trimmed,
    // and a result already carrying it is left alone.
    if (text.size() == static_cast<size_t>(kDrawnResultLength)) text += '#';
    return text;
}

std::string ShortIssue(std::string_view issue) {
    const std::string_view trimmed = TrimView(issue);
    // Drops the first two characters, "1234567" giving "34567"; an issue of two characters or
    // fewer gives an empty string.
    return std::string(trimmed.size() > 2 ? trimmed.substr(2) : std::string_view());
}

// Walks the drawn issues of the range: the trimmed issue and the result
// ready to be judged.
void ForEachDraw(TdmLottery& db, std::string_view lower, std::string_view upper,
                 const std::function<void(const std::string&, const std::string&)>& visit) {
    const TSqlQuery q = TLotIssueOne::BuildHistoryRangeSql(lower, upper);
    db.ForEachRow(q.Sql, q.Params, [&](const TDbRow& row) {
        // A row lacking either column is not visited, and the callback answers false.
        const int issueColumn = row.Index("LotIssue");
        const int resultColumn = row.Index("Result");
        if (issueColumn < 0 || resultColumn < 0) return false;
        visit(Trim(row.Str(issueColumn)), DrawText(row.Str(resultColumn)));
        return true;
    });
}

} // namespace

// ---- the run ------------------------------------------------------------------

void TAssistantRun::Add(std::string issue, std::string result, int32_t value) {
    // The bounds are kept in fixed point, value times kAssistantFixedOne, so they print through
    // GeneralNumber like the average, while each entry keeps the plain integer.
    const int64_t fixed = static_cast<int64_t>(value) * kAssistantFixedOne;
    MinValue = std::min(MinValue, fixed);
    MaxValue = std::max(MaxValue, fixed);
    Values.push_back({std::move(issue), std::move(result), value});
}

int64_t TAssistantRun::Average() const {
    int64_t sum = 0;
    for (const auto& v : Values) sum += static_cast<int64_t>(v.Value) * kAssistantFixedOne;
    // An empty run divides 0 by 1 and averages 0.
    const int64_t count = std::max<int64_t>(1, static_cast<int64_t>(Values.size()));
    return RoundDivEven(sum, count);
}

std::string TAssistantRun::SummaryText() const {
    return "最小值：" + GeneralNumber(MinValue) + ", 最大值：" + GeneralNumber(MaxValue) +
           ", 平均值：" + GeneralNumber(Average());
}

// One bar per value in lo..hi that occurs, in ascending order; values 2, 2 and 5 with lo 0 and hi
// 5 give (2, 2) and (5, 1). Values outside are dropped, and hi below lo gives none.
std::vector<std::pair<int32_t, int32_t>> TAssistantRun::Histogram(int32_t lo, int32_t hi) const {
    std::vector<std::pair<int32_t, int32_t>> bars;
    if (hi < lo) return bars;
    std::vector<int32_t> counts(static_cast<size_t>(hi - lo) + 1, 0);
    for (const auto& v : Values)
        if (v.Value >= lo && v.Value <= hi) ++counts[static_cast<size_t>(v.Value - lo)];
    for (size_t i = 0; i < counts.size(); ++i)
        if (counts[i] > 0) bars.emplace_back(lo + static_cast<int32_t>(i), counts[i]);
    return bars;
}

void TAssistantRun::ProposeRange() {
    // Without a value the bounds are still their starting values, 99999 and
    // -99999: a range that would remove every bet.
    if (Values.empty()) {
        RangeText.clear();
        return;
    }
    // Values 1 and 3 give "1~3", since whole numbers print without a fraction.
    RangeText = GeneralNumber(MinValue) + "~" + GeneralNumber(MaxValue);
}

std::string GeneralNumber(int64_t fixed) {
    const bool negative = fixed < 0;
    // Through unsigned, so that the smallest value has a magnitude too.
    const uint64_t magnitude =
        negative ? uint64_t{0} - static_cast<uint64_t>(fixed) : static_cast<uint64_t>(fixed);
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / kAssistantFixedOne);
    uint64_t fraction = magnitude % kAssistantFixedOne;
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        // The fraction is padded to four digits and its trailing zeros trimmed, so a remainder of
        // 500 prints as ".05".
        digits.insert(0, 4 - digits.size(), '0');
        while (digits.back() == '0') digits.pop_back();
        text += '.' + digits;
    }
    return text;
}

// Both sides must be whole integers after trimming, so "1.5~3" fails; on failure min and max are
// untouched, and a minimum above the maximum is accepted.
bool ParseRangeText(std::string_view text, int32_t& min, int32_t& max) {
    const size_t tilde = text.find('~');
    if (tilde == std::string_view::npos) return false;
    int32_t lo = 0, hi = 0;
    if (!ToInt(TrimView(text.substr(0, tilde)), lo) || !ToInt(TrimView(text.substr(tilde + 1)), hi))
        return false;
    min = lo;
    max = hi;
    return true;
}

// ---- tolerance assistant --------------------------------------------------------

TAssistantRun TFltErrAssistant::RunFilter(TdmLottery& db, std::string_view lower,
                                          std::string_view upper, TFilter& filter) {
    TAssistantRun run;
    ForEachDraw(db, lower, upper, [&](const std::string& issue, const std::string& result) {
        // The bet views result, which lives through the callback.
        const TCurrentBet bet = TCurrentBet::FromText(result);
        // Asks for the error count alone, which leaves the filter with its tolerances widened as
        // GetRawErrCount does.
        run.Add(ShortIssue(issue), result, filter.GetRawErrCount(bet, 1));
    });
    run.ProposeRange();
    return run;
}

TAssistantRun TFltErrAssistant::RunScheme(TdmLottery& db, std::string_view lower,
                                          std::string_view upper, TFilterFactoryBase& scheme) {
    TAssistantRun run;
    ForEachDraw(db, lower, upper, [&](const std::string& issue, const std::string& result) {
        const TCurrentBet bet = TCurrentBet::FromText(result);
        int64_t sum = 0;
        for (int i = 0; i < scheme.Count(); ++i) {
            // Each entry's count is folded by its own tolerances; kCommHardFailure counts as one
            // error, and the int64 sum is clamped into int32 range.
            const int32_t e = scheme.Items(i)->GetErrCountAll(bet);
            sum += e == kCommHardFailure ? 1 : e;
        }
        run.Add(ShortIssue(issue), result,
                static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
    });
    run.ProposeRange();
    return run;
}

std::vector<TAssistantIssueRow> TFltErrAssistant::IssueRows(TdmLottery& db, std::string_view lower,
                                                            std::string_view upper) {
    std::vector<TAssistantIssueRow> rows;
    // Newest issue first, drawn issues only; unlike ForEachDraw the results come untrimmed and
    // without the added '#'.
    db.ForEachRow("SELECT LotIssue, Result, Bonus1 FROM FL_Issue WHERE LotIssue >= ? AND "
                  "LotIssue <= ? AND (Result <> '') AND (Result IS NOT NULL) "
                  "ORDER BY LotIssue DESC",
                  {std::string(lower), std::string(upper)}, [&](const TDbRow& row) {
                      rows.push_back({row.Str(0), row.Str(1), row.Int(2)});
                      return true;
                  });
    return rows;
}

// ---- filter assistant -------------------------------------------------------------

std::optional<TAssistantItem> TFltAssistant::PrepareItem(std::string_view filterName,
                                                         std::string_view key) {
    TAssistantItem item;
    // The code is kept in the item even when the key is then refused.
    item.Code = TLotFunc::NameToId(TrimView(filterName));
    const int32_t code = item.Code;

    if (code == kCommonCode || code == kHisIndicatorCode || code == kSameIndicatorCode) {
        const auto id = IndicatorId(key);
        if (!id) return std::nullopt;
        item.Kind = TAssistantItem::TKind::Indicator;
        item.Indicator = *id;
        return item;
    }

    const bool masked =
        std::find(std::begin(kMaskedCodes), std::end(kMaskedCodes), code) != std::end(kMaskedCodes);
    if (masked || code == kGroupDiffCode) {
        // Split at the first colon: the indicator name before it, the mask or masks after.
        const size_t colon = key.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        const auto id = IndicatorId(key.substr(0, colon));
        if (!id) return std::nullopt;
        item.Indicator = *id;
        const std::string_view masks = TrimView(key.substr(colon + 1));
        if (masked) {
            const auto a = MatchMask(masks);
            if (!a) return std::nullopt;
            item.Kind = TAssistantItem::TKind::Masked;
            item.MaskA = *a;
            return item;
        }
        // Split at the first '-'; the halves are not trimmed, so spaces around the dash make
        // MatchMask refuse them.
        const size_t dash = masks.find('-');
        if (dash == std::string_view::npos) return std::nullopt;
        const auto a = MatchMask(masks.substr(0, dash));
        const auto b = MatchMask(masks.substr(dash + 1));
        if (!a || !b) return std::nullopt;
        item.Kind = TAssistantItem::TKind::MaskedDiff;
        item.MaskA = *a;
        item.MaskB = *b;
        return item;
    }

    if (code == kRankCode) {
        const size_t bar = key.find('|');
        if (bar == std::string_view::npos) return std::nullopt;
        item.Kind = TAssistantItem::TKind::Rank;
        // The source is compared trimmed; anything but the media source uses the odds order.
        item.MediaRanking = TrimView(key.substr(0, bar)) == kMediaSource;
        const std::vector<std::string> groups = SplitAt(TrimView(key.substr(bar + 1)), ',');
        // There must be exactly as many comma groups as the item has ranks.
        if (groups.size() != item.Ranks.size()) return std::nullopt;
        for (size_t r = 0; r < groups.size(); ++r) {
            const auto selection = MatchMask(groups[r]);
            if (!selection) return std::nullopt;
            item.Ranks[r] = *selection;
        }
        return item;
    }
    // Any other filter code cannot be valued.
    return std::nullopt;
}

std::optional<int32_t> TFltAssistant::ItemValue(TdmLottery& db, const TAssistantItem& item,
                                                std::string_view issue, std::string_view result) {
    // Normalized again, so a raw result from IssueRows is judged the same as one from ForEachDraw;
    // a result already normalized is unchanged.
    const std::string text = DrawText(result);
    const TCurrentBet bet = TCurrentBet::FromText(text);
    switch (item.Kind) {
    case TAssistantItem::TKind::Indicator:
        return TLotFunc::Indicator(item.Indicator, bet.Codes());
    case TAssistantItem::TKind::Masked:
        return TLotFunc::IndicatorMasked(item.Indicator, bet.Codes(), item.MaskA);
    case TAssistantItem::TKind::MaskedDiff:
        // The difference of the two masked values, which can be negative.
        return TLotFunc::IndicatorMasked(item.Indicator, bet.Codes(), item.MaskA) -
               TLotFunc::IndicatorMasked(item.Indicator, bet.Codes(), item.MaskB);
    case TAssistantItem::TKind::Rank: {
        TCodeTexts ranking;
        const std::string trimmedIssue = Trim(issue);
        // The ranking is looked up on every call, one lookup per draw; a draw without one has no
        // value.
        const bool found = item.MediaRanking
                               ? TMediaFunc(db).GetIssueConsensus(trimmedIssue, ranking)
                               : TEuroBet(db).GetIssueOddsOrder(trimmedIssue, ranking);
        if (!found) return std::nullopt;
        // Per match the codes of the selected ranks.
        TBinChipF chosen{};
        for (size_t r = 0; r < ranking.size(); ++r) {
            const std::string& codes = ranking[r];
            // For each rank and each selected match, a code character '0'..'3' sets that code's
            // bit; a '3' at match 1 sets bit 8 of chosen[0]. Other characters are ignored, and
            // matches past a short ranking string get no bit from it.
            for (int i = 0; i < kMatches && i < static_cast<int>(codes.size()); ++i) {
                const char c = codes[static_cast<size_t>(i)];
                if (item.Ranks[r][i] && c >= '0' && c <= '3')
                    chosen[i] |= static_cast<uint8_t>(1u << (c - '0'));
            }
        }
        return TLotFunc::Hits(bet.Bits, chosen);
    }
    }
    // Reached only for a kind the switch does not list.
    return std::nullopt;
}

std::optional<int32_t> TFltAssistant::ItemValue(TdmLottery& db, std::string_view filterName,
                                                std::string_view key, std::string_view issue,
                                                std::string_view result) {
    // Parses the key on every call; Run parses it once for the whole range.
    const auto item = PrepareItem(filterName, key);
    if (!item) return std::nullopt;
    return ItemValue(db, *item, issue, result);
}

TAssistantRun TFltAssistant::Run(TdmLottery& db, std::string_view filterName, std::string_view key,
                                 std::string_view lower, std::string_view upper) {
    TAssistantRun run;
    const auto item = PrepareItem(filterName, key);
    // An item that cannot be prepared gives an empty run without querying draws.
    if (!item) return run;
    ForEachDraw(db, lower, upper, [&](const std::string& issue, const std::string& result) {
        // Draws without a value are skipped, so a run may hold fewer values than the range has
        // draws.
        if (const auto v = ItemValue(db, *item, issue, result))
            run.Add(ShortIssue(issue), result, *v);
    });
    run.ProposeRange();
    return run;
}

std::string TFltAssistant::Title(std::string_view filterName, std::string_view key) {
    // The match count comes from LotteryInfo, not from the key.
    const std::string matches = std::to_string(LotteryInfo.MatchCount);
    switch (TLotFunc::NameToId(TrimView(filterName))) {
    case kAvgHitCode:
        return std::string(filterName) + matches + "场(历史开奖-当前媒体)";
    case kHisMediaAvgHitCode:
        return std::string(filterName) + matches + "场(历史开奖-历史媒体)";
    default:
        // Any other filter shows its key in parentheses after its name.
        return std::string(filterName) + "(" + std::string(key) + ")";
    }
}

} // namespace velquor
