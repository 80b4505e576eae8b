/*
 * Turns the super media filter's text into ticked rows and scores bets against them. Prepare first
 * swaps a text naming a .zsm file for that file's lines. PrepareRows splits off the e and s
 * tolerance lines, keeps only rows starting with Y or y, and builds one item per row. Evaluate and
 * Debug then count each item's tip hits on the bet. After PrepareRows, Conditions[i] is the text
 * of Items[i], and Debug relies on that to show each row.
 */
#include "filters/families/media_filter.h"

#include "core/a_chip_func.h"
#include "core/lot_func.h"
#include "core/str_util.h"
#include "core/text_codec.h"
#include "filters/families/media_filter_view.h"

namespace velquor {

namespace {

// A super media file of the data download holds a few hundred rows; this
// bound keeps a wrong file from being read whole into a filter.
constexpr size_t kMaxSuperMediaFile = size_t{16} << 20;

bool Outside(int32_t h, int32_t min, int32_t max) {
    return h < min || h > max;
}

} // namespace

// True only for a text under 500 bytes holding ".zsm" in any letter case after its first byte;
// "a.ZSM" passes, ".zsm" alone does not, and the extension need not end the text.
bool TSupMTFilter::NamesSuperMediaFile(std::string_view text) {
    if (text.size() >= 500) return false;
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const size_t at = lower.find(".zsm");
    return at != std::string::npos && at >= 1;
}

bool TSupMTFilter::ReadSuperMediaFile(const std::string& file, std::string& text) {
    text.clear();
    const auto lines = ReadGbkLines(file, kMaxSuperMediaFile);
    if (!lines) return false;
    // Every line, the last too, gets a CR LF, so content with at least one line reaches ParseText
    // as lines rather than as the one-line stored form.
    for (const auto& line : *lines) text += line + "\r\n";
    return true;
}

bool TSupMTFilter::ParseText() {
    if (Text.find_first_of("\r\n") == std::string::npos) return TSupFilter::ParseText();
    // The base's rules without the one-line decoding, which would take a
    // ";" in a media name for a line break.
    Conditions = SplitLines(Text);
    if (TrimView(Text).empty() || Conditions.empty()) {
        initError_ = "过滤条件为空";
        return false;
    }
    // Only the first line can be the e tolerance and only the line after it the s tolerance, so e
    // must come before s; an s line without an e line is still found in first place.
    CanErr = ParseErrLine(Conditions.front(), 'e', ErrMin, ErrMax);
    if (CanErr) Conditions.erase(Conditions.begin());
    if (!Conditions.empty()) {
        CanSupErr = ParseErrLine(Conditions.front(), 's', SupErrMin, SupErrMax);
        if (CanSupErr) Conditions.erase(Conditions.begin());
    }
    if (Conditions.empty()) {
        initError_ = "只有容错行，没有过滤条件";
        return false;
    }
    return true;
}

bool TSupMTFilter::Prepare() {
    if (NamesSuperMediaFile(Text)) {
        std::string content;
        ReadSuperMediaFile(Trim(Text), content);
        Text = content;
    }
    return PrepareRows();
}

bool TSupMTFilter::PrepareRows() {
    Items.clear();
    if (!ParseText()) return false;
    std::vector<std::string> ticked;
    for (auto& line : Conditions)
        if (!line.empty() && (line[0] == 'Y' || line[0] == 'y')) ticked.push_back(std::move(line));
    Conditions = std::move(ticked);
    Items.reserve(Conditions.size());
    for (const std::string& line : Conditions) {
        TMediaSetList row;
        TMediaHitItem item;
        if (!TSupMedia::ParseRow(line, row) ||
            !TSupMedia::ParseRange(row.HitRange, item.HitMin, item.HitMax) ||
            !TSupMedia::ParseRange(row.TolRange, item.TolMin, item.TolMax)) {
            initError_ = "超级媒体过滤条件“" + QuoteInput(line) + "”格式错误";
            return false;
        }
        item.Tip = TAChipFunc::TextToBin(TrimView(row.Tip));
        item.Delete = row.Action == TSupMedia::kDelete;
        Items.push_back(item);
    }
    return true;
}

void TSupMTFilter::Evaluate(const TCurrentBet& bet, int32_t& errCount, int32_t& supErrCount) {
    int32_t e = 0, s = 0;
    const bool supErr = CanSupErr;
    for (const TMediaHitItem& item : Items) {
        const int32_t h = TSupLotFunc::Hits(item.Tip, bet.Bits);
        // A keep row fails when the hits fall outside its hit range, a delete row when they fall
        // inside; e.g. a keep row with hit 3-5 and tolerance 2-6 fails on 6 hits, and on 7 it also
        // counts toward the super tolerance.
        if (Outside(h, item.HitMin, item.HitMax) == item.Delete) continue;
        if (IsOverErr(++e)) break;
        if (supErr && Outside(h, item.TolMin, item.TolMax) != item.Delete && ++s > SupErrMax) break;
    }
    errCount = e;
    supErrCount = s;
}

void TSupMTFilter::Debug(const TCurrentBet& bet, bool showAll, TDebugResult& result) {
    TSupFilter::Debug(bet, showAll, result);
    for (size_t i = 0; i < Items.size(); ++i) {
        const TMediaHitItem& item = Items[i];
        const int32_t h = TSupLotFunc::Hits(item.Tip, bet.Bits);
        const bool failed = Outside(h, item.HitMin, item.HitMax) != item.Delete;
        const bool beyond = failed && Outside(h, item.TolMin, item.TolMax) != item.Delete;
        result.ErrCount += failed;
        result.SupErrCount += beyond;
        if (showAll || failed)
            result.Items.push_back({Conditions[i], std::to_string(h), beyond ? 2 : failed ? 1 : 0});
    }
}

} // namespace velquor
