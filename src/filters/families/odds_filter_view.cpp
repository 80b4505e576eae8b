/*
 * Turns the controls of the two odds filter dialogs into condition text and reads that text back
 * into controls. EuroBetText first checks the odds grid through OddsRefusal, then appends a
 * ",PLH:min~max" item for the sum and a ",PLk:" letter string per enabled choice, and
 * ParseEuroBetText splits those items out again. OddFzLine validates and writes one "D|" or "K|"
 * line of kind, positions and range, and ParseOddFzLine reads it back. OddFzText joins the odds
 * and the lines, and SplitOddFzText undoes that after decoding.
 */
#include "filters/families/odds_filter_view.h"

#include <algorithm>

#include "core/str_util.h"
#include "core/text_codec.h"
#include "data/euro_bet.h"
#include "filters/families/odds_filter.h"
#include "filters/filter.h"

namespace velquor {

// A leading '#', or two '#' side by side with or without a space between them, is taken as an
// empty grid cell and gets the dialogs' own message before the odds check runs.
std::string TOddsFilterView::OddsRefusal(std::string_view odds) {
    if (odds.empty() || odds.front() == '#' || odds.find("##") != std::string_view::npos ||
        odds.find("# #") != std::string_view::npos)
        return std::string(kIncompleteOdds);
    std::string error;
    // Otherwise the refusal is whatever CheckOddsText writes into error, and a passing check gives
    // an empty string.
    return TEuroBet::CheckOddsText(odds, error) ? std::string() : error;
}

std::string TOddsFilterView::EuroBetText(const TEuroBetSettings& s, std::string& refusal,
                                         TOddsFocus& focus) {
    focus = TOddsFocus::None;
    // The grid is checked first, so its refusal wins over any range or no-condition refusal.
    refusal = OddsRefusal(s.Odds);
    if (!refusal.empty()) {
        focus = TOddsFocus::Grid;
        return {};
    }
    std::string text = s.Odds;
    if (s.SumOn) {
        TCurrency lo = 0, hi = 0;
        // The bounds are parsed only to validate them: the text keeps the trimmed strings as
        // typed, so "25" stays "25" rather than its value times 10000.
        if (!ReadDecimal(s.SumMin, lo) || !ReadDecimal(s.SumMax, hi)) {
            refusal = kBadSumRange;
            focus = TOddsFocus::Min;
            return {};
        }
        // With the defaults "25.0" and "35.0" this appends ",PLH:25.0~35.0".
        text += ",PLH:" + Trim(s.SumMin) + "~" + Trim(s.SumMax);
    }
    for (size_t c = 0; c < 3; ++c) {
        if (!s.CountOn[c]) continue;
        text += ",PL" + std::to_string(c + 1) + ":";
        // One letter per flag of Counts[c], 'Y' when set and 'n' when not, in index order.
        for (bool on : s.Counts[c]) text += on ? 'Y' : 'n';
    }
    // This refusal leaves focus at None, and the text already built is dropped.
    if (!s.SumOn && std::none_of(s.CountOn.begin(), s.CountOn.end(), [](bool b) { return b; })) {
        refusal = kNoCondition;
        return {};
    }
    return text;
}

std::optional<TEuroBetSettings> TOddsFilterView::ParseEuroBetText(std::string_view text) {
    text = TrimView(text);
    const size_t p = text.find(',');
    // The odds part before the first comma must have at least 13 characters; odds with no
    // condition item after them have no comma and give nothing.
    if (p == std::string_view::npos || p < 13) return std::nullopt;
    TEuroBetSettings s;
    s.Odds = Trim(text.substr(0, p));
    for (const std::string& raw : SplitAt(text.substr(p + 1), ',')) {
        const std::string item = Trim(raw);
        const size_t colon = item.find(':');
        // Items without a colon and items with an unknown key are skipped.
        if (colon == std::string::npos) continue;
        const std::string key = item.substr(0, colon);
        const std::string value = item.substr(colon + 1);
        if (key == "PLH") {
            const size_t tilde = value.find('~');
            s.SumOn = true;
            s.SumMin = Trim(value.substr(0, tilde));
            // Without a '~' the whole value becomes the minimum and the maximum is empty.
            s.SumMax = tilde == std::string::npos ? std::string() : Trim(value.substr(tilde + 1));
        } else if (key == "PL1" || key == "PL2" || key == "PL3") {
            // key[2] is '1', '2' or '3' here, giving choice 0, 1 or 2.
            const size_t c = static_cast<size_t>(key[2] - '1');
            s.CountOn[c] = true;
            for (size_t k = 0; k < s.Counts[c].size(); ++k)
                s.Counts[c][k] = k < value.size() && value[k] == 'Y';
        }
    }
    // Items not present keep the defaults: SumOn false with "25.0"~"35.0" and every choice off.
    return s;
}

std::string TOddsFilterView::PositionText(const TPositionSet& positions) {
    std::string text;
    for (bool on : positions) text += on ? 'Y' : 'n';
    return text;
}

std::string TOddsFilterView::OddFzLine(const TOddFzLine& line, std::string& refusal,
                                       TOddsFocus& focus) {
    focus = TOddsFocus::None;
    refusal.clear();
    // Checks run in order: at least one position, then both bounds parseable, then minimum not
    // above maximum; the first failure decides the refusal.
    if (std::none_of(line.Positions.begin(), line.Positions.end(), [](bool b) { return b; })) {
        refusal = kNoMatch;
        return {};
    }
    TCurrency lo = 0, hi = 0;
    if (!ReadDecimal(line.Min, lo) || !ReadDecimal(line.Max, hi)) {
        refusal = kBadSumRange;
        focus = TOddsFocus::Min;
        return {};
    }
    // Compares the parsed values, so "2" against "10" is 20000 against 100000 and passes.
    if (lo > hi) {
        refusal = kMinAboveMax;
        focus = TOddsFocus::Min;
        return {};
    }
    // For example Delete, Kind "3", the first two positions and "1.5"~"4" give
    // "D|3:YYn...n:1.5~4", the bounds written as typed.
    return std::string(line.Delete ? "D|" : "K|") + line.Kind + ":" + PositionText(line.Positions) +
           ":" + Trim(line.Min) + "~" + Trim(line.Max);
}

std::optional<TOddFzLine> TOddsFilterView::ParseOddFzLine(std::string_view text) {
    const size_t colon1 = text.find(':');
    if (colon1 == std::string_view::npos || colon1 < 1) return std::nullopt;
    TOddFzLine line;
    // Only the first letter decides: 'D' or 'd' is delete, any other letter keep. The kind is read
    // from index 2, past the letter and its '|'; a colon at 1 or 2 leaves it empty.
    line.Delete = text[0] == 'D' || text[0] == 'd';
    line.Kind = colon1 > 2 ? std::string(text.substr(2, colon1 - 2)) : std::string();
    const size_t colon2 = text.find(':', colon1 + 1);
    const std::string_view positions =
        text.substr(colon1 + 1, colon2 == std::string_view::npos ? std::string_view::npos
                                                                 : colon2 - colon1 - 1);
    // Letters beyond kMatches are ignored, and positions without a letter stay off.
    for (size_t m = 0; m < positions.size() && m < kMatches; ++m)
        line.Positions[m] = positions[m] == 'Y';
    // Without a second colon, Min and Max keep their "0.00" defaults.
    if (colon2 != std::string_view::npos) {
        const std::string_view range = text.substr(colon2 + 1);
        const size_t tilde = range.find('~');
        line.Min = Trim(range.substr(0, tilde));
        line.Max = tilde == std::string_view::npos ? std::string() : Trim(range.substr(tilde + 1));
    }
    return line;
}

// Leaves out the delete mark and the range, so lines differing only in those share one key.
std::string TOddsFilterView::OddFzHistoryKey(std::string_view kind, const TPositionSet& positions) {
    return std::string(kind) + ":" + PositionText(positions);
}

std::string TOddsFilterView::OddFzText(std::string_view odds,
                                       const std::vector<std::string>& lines) {
    // The ';' after the odds becomes CR in SplitOddFzText's decoding, which is how the odds come
    // back as its first line.
    return std::string(odds) + ";" + JoinLinesCrLf(lines);
}

std::pair<std::string, std::vector<std::string>>
TOddsFilterView::SplitOddFzText(std::string_view text) {
    std::vector<std::string> lines = SplitLines(TFilter::DecodeText(text));
    // Blank lines go before the odds are taken, so leading blank lines never become the odds; an
    // empty text gives empty odds and no lines.
    std::erase_if(lines, [](const std::string& line) { return TrimView(line).empty(); });
    if (lines.empty()) return {};
    std::string odds = Trim(lines.front());
    lines.erase(lines.begin());
    return {odds, lines};
}

} // namespace velquor
