/*
 * Statistics over the media tips stored in FL_MediaCommend: how many matches of a tip a draw
 * result hits (cached in MatchNum), per-match code counts and the consensus of an issue's tips,
 * the share of tips or tip pairs within chosen hit counts, and histograms comparing two media over
 * past issues. Tip and result texts become TBinChipF bit sets through TAChipFunc, and hits are
 * counted by TLotFunc::Hits. Shares are fixed-point with 10000 standing for one. Methods that
 * query while walking rows first copy the rows into a vector.
 */
#include "data/media_func.h"

#include <algorithm>

#include "core/a_chip_func.h"
#include "core/currency.h"
#include "core/interaction.h"
#include "core/lot_func.h"
#include "core/str_util.h"
#include "data/lot_issue.h"

namespace velquor {

namespace {

constexpr std::string_view kUpdateInfo = "正在进行历史媒体数据统计，请稍等 ...";
// A result shorter than this is no draw to count tips against.
constexpr size_t kMinResultLength = 12;
// The pair histograms skip issues whose result is not longer than this.
constexpr size_t kMinPairResultLength = 2;

std::string Text(std::string_view s) {
    return std::string(s);
}

// num * 10000 / den rounded to the nearest integer, halves to even.
int64_t Share(int64_t num, int64_t den) {
    // Example: 7 over 3 is 23333.33, giving 23333; 1 over 8 gives exactly 1250.
    return RoundDivEven<int64_t>(num * 10000, den);
}

// The part of a statement over the tips of two media of the same issue, with
// the optional bounds; the newest issues first, at most 50.
TSqlQuery PairQuery(std::string select, std::string_view extra, std::string_view a,
                    std::string_view b, int lastIssue, int firstIssue) {
    // Parameters follow the placeholders in order: a, b, then the first and the last bound, each
    // added only when nonzero, so 0 means unbounded. Bounds are passed as strings; the row limit
    // is appended as a literal.
    TSqlQuery q;
    q.Sql = std::move(select);
    q.Sql += " FROM FL_MediaCommend AS a, FL_MediaCommend AS b WHERE a.LotIssue = b.LotIssue AND "
             "a.MediaName = ? AND b.MediaName = ?";
    q.Sql += extra;
    q.Params = {Text(a), Text(b)};
    if (firstIssue != 0) {
        q.Sql += " AND a.LotIssue >= ?";
        q.Params.emplace_back(std::to_string(firstIssue));
    }
    if (lastIssue != 0) {
        q.Sql += " AND a.LotIssue <= ?";
        q.Params.emplace_back(std::to_string(lastIssue));
    }
    q.Sql += " ORDER BY a.LotIssue DESC LIMIT " + std::to_string(kHistogramIssues);
    return q;
}

} // namespace

int TMediaFunc::TipHits(std::string_view tip, std::string_view result) {
    // Both texts are trimmed before conversion, so surrounding spaces do not change the count.
    return TipHits(TAChipFunc::TextToBin(TrimView(tip)), TAChipFunc::TextToBin(TrimView(result)));
}

int TMediaFunc::TipHits(const TBinChipF& tip, const TBinChipF& result) {
    return TLotFunc::Hits(tip, result);
}

TTipCodeCounts TMediaFunc::TipCodeCounts(const std::vector<std::string>& tips) {
    // Each tip becomes a comma list through BracketToComma, '*' widened to all three codes "013",
    // then split; a tip without exactly kMatches parts is skipped whole. Per match, slot 0 counts
    // code '0', slot 1 code '1', slot 2 code '3'; other characters are ignored. Example: a part
    // "31" adds one to slots 2 and 1 of that match.
    TTipCodeCounts counts{};
    for (const auto& tip : tips) {
        std::string comma;
        for (char c : TAChipFunc::BracketToComma(TrimView(tip))) {
            if (c == '*')
                comma += "013";
            else
                comma += c;
        }
        const auto parts = SplitAt(comma, ',');
        if (parts.size() != static_cast<size_t>(kMatches)) continue;
        for (int i = 0; i < kMatches; ++i) {
            for (char c : parts[static_cast<size_t>(i)]) {
                if (c == '0')
                    ++counts[static_cast<size_t>(i)][0];
                else if (c == '1')
                    ++counts[static_cast<size_t>(i)][1];
                else if (c == '3')
                    ++counts[static_cast<size_t>(i)][2];
            }
        }
    }
    return counts;
}

TCodeTexts TMediaFunc::ConsensusCodes(const TTipCodeCounts& counts) {
    // Per match, each successive text gets the next most frequent code: the best slot is taken,
    // then set to -1 so the next pass picks the runner-up. The strict > makes ties go to the lower
    // slot, so '0' before '1' before '3'. Example: counts {2, 5, 5} give '1' to the first text,
    // '3' to the next, then '0'.
    static constexpr char kCodes[3] = {'0', '1', '3'};
    TCodeTexts texts;
    for (const auto& match : counts) {
        auto left = match;
        for (auto& text : texts) {
            size_t best = 0;
            for (size_t k = 1; k < 3; ++k)
                if (left[k] > left[best]) best = k;
            text += kCodes[best];
            left[best] = -1;
        }
    }
    return texts;
}

bool TMediaFunc::UpdateTipHits(TProgress* progress) {
    struct TTipRow {
        std::string issue, name, tip;
    };
    // Read first: the rows are written while they are walked.
    std::vector<TTipRow> rows;
    // Only rows with MatchNum null or not positive are scored, so a tip scored with 0 hits is
    // scored again on each run. Rows are ordered by issue, so the result is looked up once per run
    // of equal issues. Returns false only when the read failed or found nothing; cancelling or
    // failing UPDATEs still give true.
    const bool read =
        db_.ForEachRow("SELECT LotIssue, MediaName, Commend FROM FL_MediaCommend "
                       "WHERE (MatchNum IS NULL) OR (MatchNum <= 0) ORDER BY LotIssue",
                       {}, [&](const TDbRow& row) {
                           rows.push_back({row.Str(0), row.Str(1), row.Str(2)});
                           return true;
                       });
    if (!read || rows.empty()) return false;

    if (progress) {
        progress->SetInfo(kUpdateInfo);
        progress->SetMax(static_cast<int64_t>(rows.size()));
    }
    const TLotIssue issues(db_);
    // One transaction keeps thousands of small writes fast; a failing UPDATE
    // only leaves its row for the next run.
    db_.InTransaction([&] {
        std::string lastIssue, result;
        bool first = true;
        int64_t position = 0;
        for (const auto& row : rows) {
            // Cancelling stops the loop, but the lambda still returns true.
            if (progress && progress->Cancelled()) break;
            // first forces a lookup for the first row even when its issue equals the empty initial
            // lastIssue.
            if (first || row.issue != lastIssue) {
                result = Trim(issues.GetIssueResult(row.issue));
                lastIssue = row.issue;
                first = false;
            }
            // Issues whose trimmed result is 12 characters or fewer are left unscored, so they are
            // picked up again by a later run.
            if (result.size() > kMinResultLength)
                db_.ExecSql("UPDATE FL_MediaCommend SET MatchNum = ? WHERE LotIssue = ? AND "
                            "MediaName = ?",
                            {int64_t{TipHits(row.tip, result)}, row.issue, row.name});
            if (progress) progress->SetPosition(++position);
        }
        return true;
    });
    return true;
}

void TMediaFunc::ResetTipHits(TProgress* progress) {
    // Clearing every MatchNum makes each row eligible, so UpdateTipHits scores them all; the
    // result of neither call is reported.
    db_.ExecSql("UPDATE FL_MediaCommend SET MatchNum = NULL");
    UpdateTipHits(progress);
}

std::string TMediaFunc::GetMediaNames() const {
    // Distinct names, each followed by CR LF, the last one included.
    std::string out;
    db_.ForEachRow("SELECT DISTINCT MediaName FROM FL_MediaCommend ORDER BY MediaName", {},
                   [&](const TDbRow& row) {
                       out += row.Str(0);
                       out += "\r\n";
                       return true;
                   });
    return out;
}

std::string TMediaFunc::GetIssueTips(std::string_view issue) const {
    // Unlike IssueTipTexts, tips that trim to empty stay as empty lines; CR LF goes only between
    // tips, and the query sets no row order.
    std::string out;
    bool first = true;
    db_.ForEachRow("SELECT Commend FROM FL_MediaCommend WHERE LotIssue = ?", {Text(issue)},
                   [&](const TDbRow& row) {
                       if (!first) out += "\r\n";
                       first = false;
                       out += Trim(row.Str(0));
                       return true;
                   });
    return out;
}

std::vector<std::string> TMediaFunc::IssueTipTexts(std::string_view issue) const {
    std::vector<std::string> tips;
    db_.ForEachRow("SELECT Commend FROM FL_MediaCommend WHERE LotIssue = ?", {Text(issue)},
                   [&](const TDbRow& row) {
                       // a row without a tip text is no tip
                       std::string tip = Trim(row.Str(0));
                       if (!tip.empty()) tips.push_back(std::move(tip));
                       return true;
                   });
    return tips;
}

std::vector<TBinChipF> TMediaFunc::IssueTipRecords(std::string_view issue) const {
    std::vector<TBinChipF> records;
    for (const auto& tip : IssueTipTexts(issue)) records.push_back(TAChipFunc::TextToBin(tip));
    return records;
}

bool TMediaFunc::GetIssueConsensus(std::string_view issue, TCodeTexts& codes) const {
    // codes is cleared and false returned when the issue has no non-empty tip.
    const auto tips = IssueTipTexts(issue);
    if (tips.empty()) {
        codes = {};
        return false;
    }
    codes = ConsensusCodes(TipCodeCounts(tips));
    return true;
}

int64_t TMediaFunc::AvgTipHits(std::string_view issue, std::string_view bet) const {
    // Average hits of the issue's tips against bet, times 10000: tips hitting 10, 11 and 12 give
    // 33/3, returned as 110000. No tips give 0, unlike the share methods' kNoShare.
    const auto tips = IssueTipRecords(issue);
    if (tips.empty()) return 0;
    const TBinChipF betBits = TAChipFunc::TextToBin(TrimView(bet));
    int64_t sum = 0;
    for (const auto& tip : tips) sum += TipHits(tip, betBits);
    return Share(sum, static_cast<int64_t>(tips.size()));
}

int64_t TMediaFunc::TipHitShare(std::string_view issue, const THitSet& hits,
                                const TBinChipF& bet) const {
    return TipHitShare(IssueTipRecords(issue), hits, bet);
}

int64_t TMediaFunc::TipPairDiffShare(std::string_view issue, const THitSet& diffs,
                                     const TBinChipF& bet) const {
    return TipPairDiffShare(IssueTipRecords(issue), diffs, bet);
}

int64_t TMediaFunc::TipHitShare(const std::vector<TBinChipF>& tips, const THitSet& hits,
                                const TBinChipF& bet) {
    // hits is indexed by hit count. Example: 4 tips with 13, 14, 12 and 14 hits and hits flagging
    // 13 and 14 give 3 of 4, returned as 7500.
    if (tips.empty()) return kNoShare;
    int64_t in = 0;
    for (const auto& tip : tips) in += hits[static_cast<size_t>(TipHits(tip, bet))];
    return Share(in, static_cast<int64_t>(tips.size()));
}

int64_t TMediaFunc::TipPairDiffShare(const std::vector<TBinChipF>& tips, const THitSet& diffs,
                                     const TBinChipF& bet) {
    // Share of unordered tip pairs whose hit counts differ by a flagged amount. For difference 0
    // the n tips with the same count form n*(n-1)/2 pairs; for d above 0 each tip with h hits
    // pairs with each tip with h+d. Example: counts {12, 12, 13} with difference 1 flagged give 2
    // of 3 pairs, returned as 6667.
    const int64_t n = static_cast<int64_t>(tips.size());
    if (n < 2) return kNoShare;
    // Pairs by difference from the counts of each hit count, instead of
    // looking at every pair.
    std::array<int64_t, kCountHistogramSize> ofHits{};
    for (const auto& tip : tips) ++ofHits[static_cast<size_t>(TipHits(tip, bet))];
    int64_t in = 0;
    for (size_t d = 0; d < diffs.size(); ++d) {
        if (!diffs[d]) continue;
        // h + d stays below the histogram size, so ofHits[h + d] is in range.
        for (size_t h = 0; h + d < ofHits.size(); ++h)
            in += d == 0 ? ofHits[h] * (ofHits[h] - 1) / 2 : ofHits[h] * ofHits[h + d];
    }
    return Share(in, n * (n - 1) / 2);
}

std::vector<int32_t> TMediaFunc::MediaHitDiffHistogram(std::string_view a, std::string_view b,
                                                       int lastIssue, int firstIssue) const {
    std::vector<int32_t> histogram(kDiffHistogramSize, 0);
    // Only pairs where both stored MatchNum are positive count, which leaves out unscored tips and
    // tips with no hit; the index is a's count minus b's, shifted by kMatches so equal counts land
    // at index kMatches.
    const TSqlQuery q =
        PairQuery("SELECT a.MatchNum - b.MatchNum", " AND a.MatchNum > 0 AND b.MatchNum > 0", a, b,
                  lastIssue, firstIssue);
    db_.ForEachRow(q.Sql, q.Params, [&](const TDbRow& row) {
        const int64_t index = row.Int(0) + kMatches;
        // a count beyond 14 is damaged data, not a difference to show
        if (index >= 0 && index < kDiffHistogramSize) ++histogram[static_cast<size_t>(index)];
        return true;
    });
    return histogram;
}

template <class Pair>
void TMediaFunc::ForEachTipPair(std::string_view a, std::string_view b, int lastIssue,
                                int firstIssue, Pair&& pair) const {
    struct TRow {
        std::string issue, tipA, tipB;
    };
    // Rows are copied out first, so the GetIssueResult queries run after the walk has ended.
    // Issues whose trimmed result is 2 characters or fewer are skipped; every other row calls pair
    // with both tips and the result as bit sets.
    std::vector<TRow> rows;
    const TSqlQuery q = PairQuery("SELECT a.LotIssue, a.Commend AS MtChip1, b.Commend AS MtChip2",
                                  "", a, b, lastIssue, firstIssue);
    db_.ForEachRow(q.Sql, q.Params, [&](const TDbRow& row) {
        rows.push_back({row.Str(0), row.Str(1), row.Str(2)});
        return true;
    });
    const TLotIssue issues(db_);
    for (const auto& row : rows) {
        const std::string result = Trim(issues.GetIssueResult(row.issue));
        if (result.size() <= kMinPairResultLength) continue;
        pair(TAChipFunc::TextToBin(TrimView(row.tipA)), TAChipFunc::TextToBin(TrimView(row.tipB)),
             TAChipFunc::TextToBin(result));
    }
}

std::vector<int32_t> TMediaFunc::MediaPairHitHistogram(std::string_view a, std::string_view b,
                                                       int lastIssue, int firstIssue,
                                                       const TPositionSet& positions) const {
    std::vector<int32_t> histogram(kDiffHistogramSize, 0);
    ForEachTipPair(a, b, lastIssue, firstIssue,
                   [&](const TBinChipF& tipA, const TBinChipF& tipB, const TBinChipF& result) {
                       // Only flagged positions count; diff is a's hits minus b's over them,
                       // shifted by kMatches as the index. Example: on three flagged matches a
                       // hits all and b hits one, so diff 2 lands at index kMatches + 2.
                       int diff = 0;
                       for (size_t i = 0; i < static_cast<size_t>(kMatches); ++i) {
                           if (!positions[i]) continue;
                           diff += (tipA[i] & result[i]) != 0;
                           diff -= (tipB[i] & result[i]) != 0;
                       }
                       ++histogram[static_cast<size_t>(diff + kMatches)];
                   });
    return histogram;
}

std::vector<int32_t> TMediaFunc::MediaPairAgreeHistogram(std::string_view a, std::string_view b,
                                                         int lastIssue, int firstIssue,
                                                         int kind) const {
    std::vector<int32_t> histogram(kCountHistogramSize, 0);
    ForEachTipPair(a, b, lastIssue, firstIssue,
                   [&](const TBinChipF& tipA, const TBinChipF& tipB, const TBinChipF& result) {
                       // kind 1 counts matches both tips missed, kind 2 matches where both agree,
                       // hit or missed, and any other kind matches both hit; the count, 0 to
                       // kMatches, is the index.
                       int count = 0;
                       for (size_t i = 0; i < static_cast<size_t>(kMatches); ++i) {
                           const bool hitA = (tipA[i] & result[i]) != 0;
                           const bool hitB = (tipB[i] & result[i]) != 0;
                           const bool bothHit = hitA && hitB, bothMissed = !hitA && !hitB;
                           if (kind == 1)
                               count += bothMissed;
                           else if (kind == 2)
                               count += bothHit || bothMissed;
                           else
                               count += bothHit;
                       }
                       ++histogram[static_cast<size_t>(count)];
                   });
    return histogram;
}

} // namespace velquor
