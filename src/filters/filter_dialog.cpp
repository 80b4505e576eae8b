/*
 * Splits a filter's text into its tolerance lines and conditions and joins them back, steps one
 * bound of a condition line's range, checks and simulates a bet, and keeps the editable list of
 * condition lines. SplitText takes an optional "e" line, then an optional "s" line, and keeps the
 * rest as conditions; JoinText writes them back in the same order. The list returns positions for
 * the window to select after each edit.
 */
#include "filters/filter_dialog.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "core/a_chip_func.h"
#include "core/str_util.h"
#include "core/text_codec.h"

namespace velquor {

namespace {

// The first line of a text: up to the first CR, or the first ";" when it has
// no CR; rest gets what follows it (and an LF right after the break).
std::string_view TakeFirstLine(std::string_view text, std::string_view& rest) {
    // A CR wins over ";" so that text already broken into lines splits only at a line end, even
    // when a condition holds ";".
    size_t end = text.find('\r');
    if (end == std::string_view::npos) end = text.find(';');
    if (end == std::string_view::npos) {
        rest = {};
        return text;
    }
    size_t next = end + 1;
    // The break also takes one LF or \x07 right after the CR or ";", so the next line does not
    // start with it.
    if (next < text.size() && (text[next] == '\n' || text[next] == '\x07')) ++next;
    rest = text.substr(next);
    return text.substr(0, end);
}

bool ReadInt(std::string_view text, int& value) {
    text = TrimView(text);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The text is trimmed first, so " 12 " reads as 12, while "12a" fails because parsing stops
    // before the end; an empty text fails too.
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

} // namespace

TFilterTextParts TFilterDialog::SplitText(std::string_view text) {
    TFilterTextParts parts;
    if (TrimView(text).empty()) return parts;
    std::string_view rest;
    std::string_view first = TakeFirstLine(text, rest);
    // The head line counts as the tolerance line only if it parses, and only then is it consumed;
    // otherwise the same line is tried as the over-tolerance line.
    parts.CanErr = TFilter::ParseErrLine(Trim(first), 'e', parts.ErrMin, parts.ErrMax);
    if (parts.CanErr) text = rest;
    first = TakeFirstLine(text, rest);
    parts.CanSupErr = TFilter::ParseErrLine(Trim(first), 's', parts.SupErrMin, parts.SupErrMax);
    if (parts.CanSupErr) text = rest;
    // Only a text kept on one line is in the one-line storage; lines already
    // broken keep their ";" (a media name may hold one).
    parts.Conditions = text.find_first_of("\r\n") == std::string_view::npos
                           ? TFilter::DecodeText(text)
                           : std::string(text);
    return parts;
}

std::string TFilterDialog::JoinText(const TFilterTextParts& parts, bool supErrEnabled) {
    std::string text;
    if (parts.CanErr)
        text += "E|" + std::to_string(parts.ErrMin) + "-" + std::to_string(parts.ErrMax) + "\r\n";
    // A parsed over-tolerance range stays in parts while its box is disabled; it is just not
    // written.
    if (supErrEnabled && parts.CanSupErr)
        text +=
            "S|" + std::to_string(parts.SupErrMin) + "-" + std::to_string(parts.SupErrMax) + "\r\n";
    return text + parts.Conditions;
}

bool TFilterDialog::StepRange(std::string& line, int lo, int hi, bool onTolerance, bool upper,
                              int step) {
    // The last ":" is used, so a ":" earlier in the line is not mistaken for the start of the
    // range.
    const size_t colon = line.rfind(':');
    if (colon == std::string::npos) return false;
    size_t start = colon + 1;
    size_t end = line.size();
    const size_t bar = line.find('|', start);
    // Without onTolerance the range ends at the first "|" after the colon: stepping the maximum of
    // "X:1~3|0~1" by 1 within 0..5 gives "X:1~4|0~1".
    if (onTolerance) {
        if (bar == std::string::npos) return false;
        start = bar + 1;
    } else if (bar != std::string::npos) {
        end = bar;
    }
    const std::string_view range = std::string_view(line).substr(start, end - start);
    const size_t tilde = range.find('~');
    int min = 0, max = 0;
    if (tilde == std::string_view::npos || !ReadInt(range.substr(0, tilde), min) ||
        !ReadInt(range.substr(tilde + 1), max))
        return false;
    // Each bound stays within lo..hi; the minimum may pass the maximum, as
    // the user may mean to swap them.
    if (upper)
        max = std::clamp(max + step, lo, hi);
    else
        min = std::clamp(min + step, lo, hi);
    // The range is rewritten from the parsed numbers, so any spaces around them are dropped.
    line.replace(start, end - start, std::to_string(min) + "~" + std::to_string(max));
    return true;
}

bool TFilterDialog::SimulationBet(std::string_view typed, size_t length, std::string& bet) {
    const std::string_view t = TrimView(typed);
    if (t.size() != length) return false;
    for (char c : t)
        if (c != '3' && c != '1' && c != '0') return false;
    bet = std::string(t);
    return true;
}

TSimulation TFilterDialog::Simulate(TFilter& filter, std::string_view bet, bool tolerance,
                                    int32_t a, int32_t b) {
    TSimulation s;
    std::string padded(bet);
    // A short bet is padded with '#' up to kMatches characters before it is read.
    if (padded.size() < kMatches) padded.append(kMatches - padded.size(), '#');
    const TCurrentBet current = TCurrentBet::FromText(padded);
    TDebugResult result;
    filter.GetDebugResult(current, true, result);
    s.Items = std::move(result.Items);
    s.ErrCount = result.ErrCount;
    // With tolerance off the range becomes 0..0, so a bet is kept only when no condition fails.
    if (!tolerance) a = b = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%d - %d", a, b);
    s.CanErrText = tolerance ? std::string(text) : std::string(kNoTolerance);
    s.Verdict = std::string(s.ErrCount < a || s.ErrCount > b ? kRemoved : kKept);
    return s;
}

// ---- TConditionList --------------------------------------------------------------

bool TConditionList::Contains(std::string_view line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

void TConditionList::SetText(std::string_view text) {
    lines_ = SplitLines(text);
}

std::string TConditionList::Text() const {
    std::string text;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines_[i];
    }
    return text;
}

int TConditionList::Add(std::string line) {
    lines_.push_back(std::move(line));
    return Count() - 1;
}

int TConditionList::Replace(int position, std::string line) {
    // Any position outside the list, -1 included, appends instead of failing.
    if (position < 0 || position >= Count()) return Add(std::move(line));
    lines_[static_cast<size_t>(position)] = std::move(line);
    return position;
}

int TConditionList::Delete(const std::set<int>& positions) {
    if (positions.empty()) return -1;
    const int first = *positions.begin();
    // Erasing from the highest position keeps the lower positions valid; positions outside the
    // list are skipped. For example, {1, 3} on five lines leaves three lines and returns 1.
    for (auto it = positions.rbegin(); it != positions.rend(); ++it)
        if (*it >= 0 && *it < Count()) lines_.erase(lines_.begin() + *it);
    if (lines_.empty()) return -1;
    return std::min(first, Count() - 1);
}

} // namespace velquor
