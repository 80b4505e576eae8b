/*
 * Edits, checks and builds super media rows as text. Each row is a check character followed by
 * five '|'-separated fields: media name, tip, hit range, tolerance range and action. ParseRow and
 * JoinRow convert between a row and TMediaSetList, and each editing step parses a row, changes
 * fields and joins it again, leaving unparsable rows as they were. Bulk steps set ranges from
 * bet-count classes, from expected hits, or from named templates kept as INI sections whose values
 * pack both ranges around "@_@". The rest loads and saves super media files in GBK, packs the
 * batch file list into one value, and derives per-match code shares and a fill-in tip from many
 * tips.
 */
#include "filters/families/media_filter_view.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>

#include "core/a_chip_func.h"
#include "core/ext_ini_file.h"
#include "core/lot_func.h"
#include "core/str_util.h"
#include "core/text_codec.h"
#include "data/media_func.h"
#include "filters/families/media_filter.h"
#include "filters/filter.h"
#include "filters/filter_factory_base.h"

namespace velquor {

namespace {

constexpr std::string_view kSeparator = "@_@";

// Accepts only a whole decimal number, surrounding blanks aside: " 12 " gives 12, while "", "1x"
// and "3.5" fail.
bool ToInt(std::string_view s, int32_t& v) {
    s = TrimView(s);
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// At most n UTF-8 characters of s.
std::string_view FirstChars(std::string_view s, size_t n) {
    size_t at = 0;
    for (size_t k = 0; k < n && at < s.size(); ++k) at += FirstUtf8Char(s.substr(at)).size();
    return s.substr(0, at);
}

// The row from its third character on, at most `limit` characters.
std::string_view Body(std::string_view row, size_t limit) {
    // Skips the check character and the one after it without looking at the second, so "Y|a|b"
    // gives "a|b"; the limit counts UTF-8 characters, not bytes.
    if (row.size() < 2) return {};
    const size_t first = FirstUtf8Char(row).size();
    if (first >= row.size()) return {};
    const size_t second = FirstUtf8Char(row.substr(first)).size();
    return FirstChars(row.substr(first + second), limit);
}

// Writes the defaults as "hitMin-hitMax|tolMin-tolMax", the two range fields of a row.
std::string Ranges(const TRowDefaults& d) {
    return TSupMedia::RangeText(d.HitMin, d.HitMax) + "|" +
           TSupMedia::RangeText(d.TolMin, d.TolMax);
}

std::string_view ActionOf(const TRowDefaults& d) {
    return d.Delete ? TSupMedia::kDelete : TSupMedia::kKeep;
}

// Bubble sort that swaps strictly greater neighbours only.
template <class Greater> void StableBubble(TArrMediaSetList& rows, Greater greater) {
    // Each pass carries the largest remaining row to position n-1, so the next pass stops one
    // earlier, and a pass with no swap ends the sort; equal rows never swap and keep their order.
    for (size_t n = rows.size(); n > 1; --n) {
        bool swapped = false;
        for (size_t i = 0; i + 1 < n; ++i) {
            if (greater(rows[i], rows[i + 1])) {
                std::swap(rows[i], rows[i + 1]);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
}

template <class Greater>
void SortRows(std::vector<std::string>& rows, bool withCount, Greater greater) {
    TArrMediaSetList parsed;
    std::vector<std::string> rest; // rows without six fields stay at the end, as they were
    for (const auto& row : rows) {
        TMediaSetList r;
        if (!TSupMedia::ParseRow(row, r)) {
            rest.push_back(row);
            continue;
        }
        // The tip's bet count is capped at INT32_MAX so it fits BetCount.
        if (withCount)
            r.BetCount = static_cast<int32_t>(
                std::min<int64_t>(TAChipFunc::TextCount(TrimView(r.Tip)), INT32_MAX));
        parsed.push_back(std::move(r));
    }
    StableBubble(parsed, greater);
    rows.clear();
    // Rows are rebuilt by JoinRow, so a sorted row keeps only its check and five fields, and a
    // body past 200 characters is cut.
    for (const auto& r : parsed) rows.push_back(TSupMedia::JoinRow(r));
    rows.insert(rows.end(), rest.begin(), rest.end());
}

} // namespace

const std::vector<std::string_view>& TSupMedia::MediaNames() {
    static const std::vector<std::string_view> names{
        "体坛周报",   "足彩310",    "足球Velquor", "南方体育", "球报球经",  "体坛导报",
        "中国足球报", "中国体彩网", "体育时报",    "羊城体育", "新世纪体育"};
    return names;
}

// ---- one row ------------------------------------------------------------------

std::vector<std::string> TSupMedia::Fields(std::string_view row) {
    return SplitAt(Body(row, 200), '|');
}

// Five fields after the check are enough; any later field is split off but dropped, and fields
// keep their blanks.
bool TSupMedia::ParseRow(std::string_view row, TMediaSetList& out) {
    const auto fields = Fields(row);
    if (fields.size() < 5) return false;
    out = {};
    out.Check = std::string(FirstUtf8Char(row));
    out.MediaName = fields[0];
    out.Tip = fields[1];
    out.HitRange = fields[2];
    out.TolRange = fields[3];
    out.Action = fields[4];
    return true;
}

std::string TSupMedia::JoinRow(const TMediaSetList& r) {
    return r.Check + "|" + r.MediaName + "|" + r.Tip + "|" + r.HitRange + "|" + r.TolRange + "|" +
           r.Action;
}

// New rows are always ticked with "Y".
std::string TSupMedia::MakeRow(std::string_view name, std::string_view tip, const TRowDefaults& d) {
    return "Y|" + std::string(name) + "|" + std::string(tip) + "|" + Ranges(d) + "|" +
           std::string(ActionOf(d));
}

std::string TSupMedia::RangeText(int32_t min, int32_t max) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d-%d", min, max);
    return buf;
}

// The dash must exist and must not lead, so a negative minimum never parses; the maximum is read
// from at most the two characters after the dash, so "3-12" gives 3..12 and "3-" fails.
bool TSupMedia::ParseRange(std::string_view range, int32_t& min, int32_t& max) {
    const size_t dash = range.find('-');
    if (dash == std::string_view::npos || dash == 0) return false;
    return ToInt(range.substr(0, dash), min) && ToInt(range.substr(dash + 1, 2), max);
}

// ---- the list -------------------------------------------------------------------

void TSupMedia::SetChecks(std::vector<std::string>& rows, int mode) {
    for (std::string& row : rows) {
        if (row.empty()) continue;
        const std::string_view first = FirstUtf8Char(row);
        const std::string rest(FirstChars(std::string_view(row).substr(first.size()), 500));
        // Mode 0 ticks every row, mode 2 inverts each tick (anything but "Y" becomes "Y"), and any
        // other mode unticks every row; the rest of each row is cut to 500 characters.
        const bool on = mode == 0 || (mode == 2 && first != "Y");
        row = (on ? "Y" : "n") + rest;
    }
}

void TSupMedia::Toggle(std::string& row) {
    const std::string_view first = FirstUtf8Char(row);
    // Only "Y" counts as ticked; "y" or any other first character becomes "Y".
    row = (first == "Y" ? "n" : "Y") + row.substr(first.size());
}

void TSupMedia::SetPart(std::string& row, int part, std::string_view value) {
    TMediaSetList r;
    if (!ParseRow(row, r)) return;
    // Part 4 is the action. Parts 0 and 1 are the minimum and maximum of the hit range, parts 2
    // and 3 those of the tolerance range; e.g. part 3 with "9" turns tolerance "2-6" into "2-9".
    if (part == 4) {
        r.Action = std::string(value);
    } else {
        std::string& range = part < 2 ? r.HitRange : r.TolRange;
        const size_t dash = range.find('-');
        // A range without a dash is left untouched, as is a row that does not parse.
        if (dash == std::string::npos) return;
        if (part % 2 == 0)
            range = std::string(value) + range.substr(dash);
        else
            range = range.substr(0, dash + 1) + std::string(value);
    }
    row = JoinRow(r);
}

void TSupMedia::StepBound(std::string& row, bool tolerance, bool upper, int step) {
    TMediaSetList r;
    if (!ParseRow(row, r)) return;
    std::string& range = tolerance ? r.TolRange : r.HitRange;
    int32_t min = 0, max = 0;
    if (!ParseRange(range, min, max)) return;
    int32_t& bound = upper ? max : min;
    // The stepped bound is clamped to 0..kMatches, so hit "3-5" stepped up by 1 becomes "3-6";
    // RangeText also drops blanks the range had.
    bound = std::clamp(bound + step, 0, kMatches);
    range = RangeText(min, max);
    row = JoinRow(r);
}

void TSupMedia::SortBySize(std::vector<std::string>& rows) {
    // The left row moves right when its count is greater, giving ascending bet counts, smallest
    // tip first.
    SortRows(rows, true, [](const TMediaSetList& a, const TMediaSetList& b) {
        return a.BetCount > b.BetCount;
    });
}

void TSupMedia::SortByName(std::vector<std::string>& rows) {
    // Swaps when the left name is greater, giving ascending names; rows with equal names keep
    // their order.
    SortRows(rows, false, [](const TMediaSetList& a, const TMediaSetList& b) {
        // byte by byte, as unsigned bytes
        return std::lexicographical_compare(
            b.MediaName.begin(), b.MediaName.end(), a.MediaName.begin(), a.MediaName.end(),
            [](char x, char y) {
                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
            });
    });
}

// Returns the index of the first row in list order that has any problem, with a message for it, or
// -1 with kRowsValid. A row's format, range and tip checks run before its duplicate check.
int TSupMedia::Validate(const std::vector<std::string>& rows, std::string& message) {
    std::vector<TMediaSetList> parsed(rows.size());
    std::vector<bool> ok(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) ok[i] = ParseRow(rows[i], parsed[i]);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!ok[i]) {
            message = std::string(kRowsBad) + "过滤条件“" + QuoteInput(rows[i]) + "”格式错误！";
            return static_cast<int>(i);
        }
        int32_t a = 0, b = 0;
        if (!ParseRange(parsed[i].HitRange, a, b) || !ParseRange(parsed[i].TolRange, a, b)) {
            message =
                std::string(kRowsBad) + "过滤条件“" + QuoteInput(rows[i]) + "”的范围不是数字！";
            return static_cast<int>(i);
        }
        const std::string check = TAChipFunc::CheckText(parsed[i].Tip, 0);
        if (!check.empty()) {
            message = std::string(kRowsBad) + check;
            return static_cast<int>(i);
        }
        // A duplicate is a later parsed row with the same untrimmed media name and tip; the
        // earlier row's index is the one reported.
        for (size_t j = i + 1; j < rows.size(); ++j) {
            if (ok[j] && parsed[j].MediaName == parsed[i].MediaName &&
                parsed[j].Tip == parsed[i].Tip) {
                message = std::string(kRowsBad) + std::string(kDuplicate);
                return static_cast<int>(i);
            }
        }
    }
    message = kRowsValid;
    return -1;
}

// ---- rows from other sources ------------------------------------------------------

std::string TSupMedia::DrawRow(std::string_view issue, std::string_view result,
                               const TRowDefaults& d) {
    // The tip is the trimmed result padded with '#' up to kMatches bytes; a longer result is kept
    // whole.
    std::string tip = Trim(result);
    if (tip.size() < kMatches) tip.append(kMatches - tip.size(), '#');
    return MakeRow(Trim(issue), tip, d);
}

std::vector<std::string> TSupMedia::ConsensusRows(const TCodeTexts& codes, const TRowDefaults& d) {
    TRowDefaults keep = d;
    // The three consensus rows always keep, whatever d.Delete says, and take their ranges from d.
    keep.Delete = false;
    return {MakeRow("媒体首选", codes[0], keep), MakeRow("媒体次选", codes[1], keep),
            MakeRow("媒体三选", codes[2], keep)};
}

// ---- bulk ranges --------------------------------------------------------------------

const std::array<TSizeClass, 12>& TSupMedia::SizeClasses() {
    // A count of 10000 lies in two classes here; ApplySizeClasses gives such a count to whichever
    // of them comes first in its ticked list.
    static const std::array<TSizeClass, 12> classes{{
        {1, 1, "单注推荐投注", 1, 2, 0, 3},
        {2, 16, "2-16 注复式推荐", 2, 3, 1, 4},
        {17, 32, "17-32 注复式推荐", 2, 3, 1, 4},
        {33, 64, "33-64 注复式推荐", 3, 4, 2, 5},
        {65, 128, "65-128 注复式推荐", 3, 5, 2, 6},
        {129, 256, "129-256 注复式推荐", 4, 6, 3, 7},
        {257, 512, "257-512 注复式推荐", 4, 7, 3, 8},
        {513, 1024, "513-1024 注复式推荐", 5, 8, 4, 9},
        {1025, 4096, "1025-4096 注复式推荐", 5, 8, 4, 9},
        {4097, 10000, "4097-10000 注复式推荐", 6, 9, 5, 10},
        {10000, 50000, "1万-5万 注复式推荐", 6, 10, 5, 11},
        {50000, 99999999, "5万以上 注复式推荐", 7, 11, 6, 12},
    }};
    return classes;
}

// Each chosen row, or every row when chosen is null, gets the ranges of the first ticked class
// whose Lowest..Highest holds its tip's bet count; e.g. with a ticked class 17..32, a tip counting
// 24 takes its ranges. The return counts changed rows; rows with no matching class, or that do not
// parse, stay as they were.
int TSupMedia::ApplySizeClasses(std::vector<std::string>& rows, const TArrChipShotSet& ticked,
                                const std::set<int>* chosen) {
    int count = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (chosen && !chosen->count(static_cast<int>(i))) continue;
        TMediaSetList r;
        if (!ParseRow(rows[i], r)) continue;
        const int64_t n = TAChipFunc::TextCount(TrimView(r.Tip));
        for (const TChipShotSet& c : ticked) {
            if (n < c.Lowest || n > c.Highest) continue;
            r.HitRange = RangeText(c.HitMin, c.HitMax);
            r.TolRange = RangeText(c.TolMin, c.TolMax);
            rows[i] = JoinRow(r);
            ++count;
            break;
        }
    }
    return count;
}

std::string TSupMedia::SizeClassFileText(const TArrChipShotSet& ticked) {
    std::string text;
    // One line per class, e.g. "2-16|2-3:1-4" for Lowest 2, Highest 16, hit 2-3 and tolerance 1-4.
    for (const TChipShotSet& c : ticked)
        text += RangeText(c.Lowest, c.Highest) + "|" + RangeText(c.HitMin, c.HitMax) + ":" +
                RangeText(c.TolMin, c.TolMax) + "\r\n";
    return text;
}

TArrChipShotSet TSupMedia::ParseSizeClassFile(std::string_view text) {
    std::string lines(text);
    // ';' counts as a line break as well, so a one-line stored value reads like a file.
    std::replace(lines.begin(), lines.end(), ';', '\n');
    const auto all = SplitLines(lines);
    TArrChipShotSet ticked;
    // The result follows the class table's order, not the file's, and Lowest and Highest always
    // come from the table.
    for (const TSizeClass& c : SizeClasses()) {
        const std::string head = RangeText(c.Lowest, c.Highest) + "|";
        bool found = false;
        TChipShotSet set{c.Lowest, c.Highest, 0, 0, 0, 0};
        for (const auto& line : all) {
            if (line.rfind(head, 0) != 0) continue;
            const std::string_view rest = std::string_view(line).substr(head.size());
            const size_t colon = rest.find(':');
            TChipShotSet s = set;
            if (colon == std::string_view::npos ||
                !ParseRange(rest.substr(0, colon), s.HitMin, s.HitMax) ||
                !ParseRange(rest.substr(colon + 1), s.TolMin, s.TolMax))
                continue;
            // A later well-formed line for the same class replaces an earlier one; malformed lines
            // are passed over.
            set = s;
            found = true;
        }
        if (found) ticked.push_back(set);
    }
    return ticked;
}

bool TSupMedia::ReadAccuracyBound(std::string_view text, int64_t& tenThousandths) {
    // The leading "0" lets ".5" read as 0.5 and an empty text as 0.
    const std::string number = "0" + Trim(text);
    // whole digits, an optional point and decimals; nothing else
    int64_t whole = 0, frac = 0, scale = 1;
    bool point = false;
    int decimals = 0;
    for (char c : number) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return false;
        if (!point) {
            whole = whole * 10 + (c - '0');
            // The whole part is checked against 14 after each digit, so a long digit string fails
            // before it can overflow.
            if (whole > 14) return false;
        } else if (decimals < 9) {
            // Only nine decimals count; later characters must still be digits but are ignored.
            frac = frac * 10 + (c - '0');
            scale *= 10;
            ++decimals;
        }
    }
    // The decimals become ten-thousandths rounded half to even: "2.345" gives 20000 +
    // 345*10000/1000 = 23450, and "0.00005" rounds 0.5 down to 0.
    const int64_t value = whole * 10000 + RoundHalfEven(frac * 10000, scale);
    // The value may not exceed 140000, that is 14.0000, so "14.5" fails.
    if (value < 0 || value > 140000) return false;
    tenThousandths = value;
    return true;
}

// Divides with the quotient floored, then rounds a half to the even quotient: 7/2 gives 4, 5/2
// gives 2 and -3/2 gives -2; den must be positive.
int64_t TSupMedia::RoundHalfEven(int64_t num, int64_t den) {
    int64_t q = num / den, r = num % den;
    if (r < 0) { // floor division
        --q;
        r += den;
    }
    if (2 * r > den || (2 * r == den && (q & 1))) ++q;
    return q;
}

int TSupMedia::ApplyAccuracy(std::vector<std::string>& rows, const TBinChipF& reference,
                             int64_t lower, int64_t upper) {
    int count = 0;
    for (std::string& row : rows) {
        TMediaSetList r;
        if (!ParseRow(row, r)) continue;
        // The expected hits are taken in the same ten-thousandths as lower and upper.
        const int64_t e = TLotFunc::ExpectedHits(reference, TAChipFunc::TextToBin(TrimView(r.Tip)));
        // E.g. e = 52500 with both bounds 15000 gives hit 37500/10000 → 4 and 67500/10000 → 7, and
        // tolerance 2-9; each end is clamped to 0..kMatches.
        const int64_t hitMin = std::max<int64_t>(0, RoundHalfEven(e - lower, 10000));
        const int64_t hitMax = std::min<int64_t>(kMatches, RoundHalfEven(e + upper, 10000));
        const int64_t tolMin = std::max<int64_t>(0, hitMin - 2);
        const int64_t tolMax = std::min<int64_t>(kMatches, hitMax + 2);
        r.HitRange = RangeText(static_cast<int32_t>(hitMin), static_cast<int32_t>(hitMax));
        r.TolRange = RangeText(static_cast<int32_t>(tolMin), static_cast<int32_t>(tolMax));
        row = JoinRow(r);
        ++count;
    }
    return count;
}

// ---- templates -------------------------------------------------------------------

void TSupMedia::ApplyTemplate(std::vector<std::string>& rows,
                              const std::vector<TTemplateEntry>& entries,
                              std::vector<int>& unchanged) {
    unchanged.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        TMediaSetList r;
        const bool parsed = ParseRow(rows[i], r);
        // A row that does not parse or has a blank name never matches and goes to unchanged.
        const std::string key = parsed ? Trim(r.MediaName) : std::string();
        const TTemplateEntry* found = nullptr;
        if (!key.empty())
            for (const auto& e : entries)
                if (e.first == key && !e.second.empty())
                    found = &e; // the last one, as the file reads
        if (!found) {
            unchanged.push_back(static_cast<int>(i));
            continue;
        }
        const std::string& value = found->second;
        const size_t sep = value.find(kSeparator);
        // Without the separator the whole value is the hit range and the tolerance range becomes
        // empty; the tolerance keeps at most ten characters.
        r.HitRange = value.substr(0, sep);
        r.TolRange = sep == std::string::npos
                         ? std::string()
                         : std::string(FirstChars(
                               std::string_view(value).substr(sep + kSeparator.size()), 10));
        rows[i] = JoinRow(r);
    }
}

// Positions index rows directly, as ApplyTemplate's unchanged list does for the same rows, so each
// must be in range.
void TSupMedia::Untick(std::vector<std::string>& rows, const std::vector<int>& positions) {
    for (int p : positions) {
        std::string& row = rows[static_cast<size_t>(p)];
        if (row.empty()) continue;
        row = "n" + row.substr(FirstUtf8Char(row).size());
    }
}

std::vector<TTemplateEntry> TSupMedia::TemplateOf(const std::vector<std::string>& rows) {
    std::vector<TTemplateEntry> entries;
    for (const auto& row : rows) {
        TMediaSetList r;
        if (!ParseRow(row, r)) continue;
        const std::string name = Trim(r.MediaName);
        if (name.empty()) continue;
        const std::string value = r.HitRange + std::string(kSeparator) + r.TolRange;
        auto same = std::find_if(entries.begin(), entries.end(),
                                 [&](const TTemplateEntry& e) { return e.first == name; });
        // A repeated name keeps its first place in the list but takes the last row's ranges.
        if (same != entries.end())
            same->second = value;
        else
            entries.emplace_back(name, value);
    }
    return entries;
}

std::vector<std::string> TSupMedia::RowsFromTemplate(const std::vector<TTemplateEntry>& entries) {
    std::vector<std::string> rows;
    for (const auto& [name, value] : entries) {
        const size_t sep = value.find(kSeparator);
        const std::string hit = value.substr(0, sep);
        const std::string tol =
            sep == std::string::npos ? std::string() : value.substr(sep + kSeparator.size());
        // Template rows have an empty tip and always keep.
        rows.push_back("Y|" + name + "||" + hit + "|" + tol + "|" + std::string(kKeep));
    }
    return rows;
}

namespace {

bool OpenTemplate(const std::filesystem::path& file, std::unique_ptr<TExtIniFile>& ini,
                  std::string& error) {
    ini = std::make_unique<TExtIniFile>(file);
    if (!ini->LoadError().empty()) {
        error = std::string(TSupMedia::kTemplateBad);
        return false;
    }
    return true;
}

// Section names come in file order, repeats included, from lines that are bracketed once trimmed.
std::vector<std::string> SectionNames(const TExtIniFile& ini) {
    std::vector<std::string> names;
    for (size_t i = 0; i < ini.LineCount(); ++i) {
        const std::string_view line = TrimView(ini.Line(i));
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
            names.emplace_back(line.substr(1, line.size() - 2));
    }
    return names;
}

} // namespace

bool TSupMedia::TemplateNames(const std::filesystem::path& file, std::vector<std::string>& names,
                              std::string& error) {
    std::unique_ptr<TExtIniFile> ini;
    if (!OpenTemplate(file, ini, error)) return false;
    names = SectionNames(*ini);
    return true;
}

bool TSupMedia::ReadTemplate(const std::filesystem::path& file, std::string_view name,
                             std::vector<TTemplateEntry>& entries, std::string& error) {
    std::unique_ptr<TExtIniFile> ini;
    if (!OpenTemplate(file, ini, error)) return false;
    entries.clear();
    for (const TIniEntry& e : ini->ReadSectionValues(name))
        if (!e.Name.empty()) entries.emplace_back(std::string(e.Name), std::string(e.Value));
    return true;
}

bool TSupMedia::HasTemplate(const std::filesystem::path& file, std::string_view name) {
    const TExtIniFile ini(file);
    return ini.HasSection(name);
}

bool TSupMedia::WriteTemplate(const std::filesystem::path& file, std::string_view name,
                              const std::vector<TTemplateEntry>& entries, std::string& error) {
    std::unique_ptr<TExtIniFile> ini;
    if (!OpenTemplate(file, ini, error)) return false;
    const std::string section = Trim(name);
    // A blank name, or one with brackets or line breaks, could not be read back as one section.
    if (section.empty() || section.find_first_of("[]\r\n") != std::string::npos) {
        error = "对不起，模板名称“" + QuoteInput(name) + "”不能使用！";
        return false;
    }
    // Every entry is checked before anything is written, so a rejected entry leaves the file as it
    // was; keys must be non-empty because front() is read.
    for (const auto& [key, value] : entries) {
        // A key holding "=" or a line break would not read back as the same name.
        if (key.find_first_of("=\r\n") != std::string::npos || key.front() == '[' ||
            !Utf8ToGbk(key) || !Utf8ToGbk(value)) {
            error = "对不起，媒体名称“" + QuoteInput(key) + "”不能保存到模板中！";
            return false;
        }
    }
    std::error_code ec;
    // A failure to create the folder is not reported here; Save decides the outcome.
    std::filesystem::create_directories(file.parent_path(), ec);
    ini->AutoSave = false;
    // The section is erased and rewritten whole, and with AutoSave off only the one Save touches
    // the file.
    ini->EraseSection(section);
    ini->WriteStrings(section, entries);
    if (!ini->Save()) {
        error = ini->SaveError();
        return false;
    }
    return true;
}

// ---- super media files and the batch page ---------------------------------------------

bool TSupMedia::LoadSuperMediaFile(const std::filesystem::path& file, std::string& text,
                                   std::string& error) {
    std::string content;
    if (!TSupMTFilter::ReadSuperMediaFile(file.string(), content)) {
        error = kFileBad;
        return false;
    }
    // A file the filter reads is a file the window and the commands read.
    TSupMTFilter probe;
    probe.Text = content;
    if (!probe.PrepareRows()) {
        error = kFileBad;
        if (!probe.InitError().empty()) error += "\r\n" + probe.InitError();
        return false;
    }
    text = std::move(content);
    return true;
}

bool TSupMedia::SaveSuperMediaFile(const std::filesystem::path& file, std::string_view text,
                                   std::string& error) {
    // Line breaks are turned into CR LF before the GBK conversion, which fails on any character
    // GBK lacks.
    const auto gbk = Utf8ToGbk(JoinLinesCrLf(SplitLines(text)));
    if (!gbk) {
        error = "对不起，过滤条件中有无法保存的字符！";
        return false;
    }
    if (!SaveFileAtomic(file, *gbk)) {
        error = "对不起，文件保存失败：" + QuoteInput(file.string(), 1000);
        return false;
    }
    return true;
}

std::string TSupMedia::BatchListValue(const std::vector<std::string>& files, bool tolerance,
                                      int32_t min, int32_t max) {
    std::string value;
    // E.g. files a.zsm and b.zsm with tolerance 0-1 give "E|0-1;a.zsm;b.zsm;".
    if (tolerance) value = "E|" + std::to_string(min) + "-" + std::to_string(max) + ";";
    for (const auto& f : files) value += f + ";";
    return value;
}

void TSupMedia::ParseBatchList(std::string_view value, std::vector<std::string>& files,
                               bool& tolerance, int32_t& min, int32_t& max) {
    std::string lines(value);
    // ';' and line breaks both separate entries, and blank ones are dropped; only the first entry
    // can be the tolerance, and only when ParseErrLine accepts it for 'e'.
    std::replace(lines.begin(), lines.end(), ';', '\n');
    files = SplitLines(lines);
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const std::string& f) { return TrimView(f).empty(); }),
                files.end());
    tolerance = !files.empty() && TFilter::ParseErrLine(files.front(), 'e', min, max);
    if (tolerance) files.erase(files.begin());
}

void TSupMedia::BuildBatchScheme(TFilterFactoryBase& scheme, const std::vector<std::string>& files,
                                 bool tolerance, int32_t min, int32_t max) {
    scheme.Clear();
    for (const auto& file : files) {
        auto filter = std::make_unique<TSupMTFilter>();
        // The filter's text is the file name, so its Prepare swaps a name holding ".zsm" for the
        // file's rows.
        filter->Text = file;
        filter->InTotalErr = true;
        scheme.Add(std::move(filter));
    }
    if (tolerance)
        scheme.SetTotalErr(true, min, max);
    else
        scheme.SetTotalErr(false, 0, 0);
}

// ---- the fill-in ---------------------------------------------------------------------

TMediaShares TSupMedia::Shares(const std::vector<std::string>& tips) {
    const TTipCodeCounts counts = TMediaFunc::TipCodeCounts(tips);
    TMediaShares s;
    for (size_t m = 0; m < kMatches; ++m) {
        const auto& c = counts[m]; // 0, 1, 3
        // Counts come in code order 0, 1, 3, while Percent is filled in order 3, 1, 0.
        const int64_t total = static_cast<int64_t>(c[0]) + c[1] + c[2];
        const int32_t of[3] = {c[2], c[1], c[0]};
        // Each share is rounded half to even, and is 0 for a match no tip covers. Counts 0:1, 1:1,
        // 3:2 give 50, 25 and 25; three equal counts give 33 each, so shares need not sum to 100.
        for (size_t k = 0; k < 3; ++k)
            s.Percent[m][k] =
                total == 0 ? 0 : static_cast<int32_t>(RoundHalfEven(int64_t{of[k]} * 100, total));
    }
    s.Consensus = TMediaFunc::ConsensusCodes(counts);
    return s;
}

std::string TSupMedia::FillInText(const TMediaShares& s, int threshold) {
    std::string text;
    for (size_t m = 0; m < kMatches; ++m) {
        int k = 0;
        // k counts the codes whose share is non-zero and at least the threshold; even when k is 0,
        // one code is still taken from the first consensus text.
        for (int32_t p : s.Percent[m]) k += p > 0 && p >= threshold;
        std::string item;
        // The match's codes come from the first k consensus texts in order, not from the codes
        // that passed, and a text too short for the match adds nothing.
        for (int r = 0; r < std::max(k, 1); ++r)
            if (m < s.Consensus[static_cast<size_t>(r)].size())
                item += s.Consensus[static_cast<size_t>(r)][m];
        // Two or more codes are bracketed, e.g. "(31)"; a single code stands alone.
        text += item.size() > 1 ? "(" + item + ")" : item;
    }
    return text;
}

} // namespace velquor
