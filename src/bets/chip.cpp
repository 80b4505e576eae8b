/*
 * Turns the user's compound (one item of codes 0, 1 and 3 per match) into single or compound bet
 * records in the current result store. Parsers read each mode's setting text into ranges, groups
 * and zones. TCompoundCodes splits every item into ordered codes with banker, drag and union
 * forms. Bets come either from position masks (a banker-drag choice per position, filtered by how
 * many positions take each side) or from WalkCompound's odometer walk, where running per-position
 * state decides which bets survive. Execute prepares the items, refuses unrunnable settings before
 * clearing the store, then dispatches by Mode and records the totals.
 */
#include "bets/chip.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>

#include "bets/bet_index.h"
#include "bets/chip_stream.h"
#include "bets/matrix_shrink.h"
#include "core/a_chip_func.h"
#include "core/currency.h"
#include "core/ext_ini_file.h"
#include "core/interaction.h"
#include "core/lot_chip.h"
#include "core/lot_func.h"
#include "core/str_util.h"
#include "data/ado_base.h"
#include "data/euro_bet.h"

namespace velquor {

namespace fs = std::filesystem;

namespace {

// One mask per subset of positions; bit k set selects the first set of codes at position k in the
// banker-drag walks.
constexpr int kMaskCount = 1 << kMatches;
// The longest item the compound check (TAChipFunc::CheckText) lets through.
constexpr size_t kMaxItemLength = 4;

// ---- settings ----------------------------------------------------------------

struct TRange {
    int Min = 0, Max = 0;
    // Inclusive at both ends; Min above Max is not rejected by the parsers, so such a range holds
    // nothing.
    bool Holds(int64_t v) const { return v >= Min && v <= Max; }
};

std::optional<int> ReadInt(std::string_view text) {
    text = TrimView(text);
    int v = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole trimmed text must be one integer: " 12 " gives 12, while "12x" and "" give
    // nothing.
    if (text.empty() || ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return v;
}

// "low<sep>high".
std::optional<TRange> ParseRange(std::string_view text, char separator = '-') {
    // Splits at the first separator, so with '-' a negative low bound like "-1-3" leaves an empty
    // low part and fails.
    const size_t at = text.find(separator);
    if (at == std::string_view::npos) return std::nullopt;
    const auto low = ReadInt(text.substr(0, at));
    const auto high = ReadInt(text.substr(at + 1));
    if (!low || !high) return std::nullopt;
    return TRange{*low, *high};
}

// "text:min-max".
struct TColonSetting {
    std::string Text;
    TRange Range;
};
std::optional<TColonSetting> ParseColon(std::string_view setting) {
    const size_t colon = setting.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    // The range is everything after the first ':', the text everything before it, trimmed and
    // required non-empty.
    const auto range = ParseRange(setting.substr(colon + 1));
    const std::string_view text = TrimView(setting.substr(0, colon));
    if (!range || text.empty()) return std::nullopt;
    return TColonSetting{std::string(text), *range};
}

// Groups "pattern:min-max" joined by ";"; blank pieces skipped.
std::optional<std::vector<TColonSetting>> ParseGroups(std::string_view setting) {
    std::vector<TColonSetting> groups;
    // An empty or all-blank setting gives an empty list rather than nothing; callers decide what
    // no group means.
    for (const auto& piece : SplitAt(setting, ';')) {
        if (TrimView(piece).empty()) continue;
        auto group = ParseColon(piece);
        if (!group) return std::nullopt;
        groups.push_back(std::move(*group));
    }
    return groups;
}

// A banker-drag group: the positions its mask selects, as bits of a mask.
struct TDragGroup {
    uint32_t Positions = 0;
    TRange Range;
};
std::optional<std::vector<TDragGroup>> ParseDragGroups(std::string_view setting) {
    const auto groups = ParseGroups(setting);
    if (!groups) return std::nullopt;
    std::vector<TDragGroup> out;
    for (const auto& g : *groups) {
        TDragGroup d{0, g.Range};
        // Each 'Y' at character k marks position k, anything else leaves it clear, and characters
        // past kMatches are ignored: "YYN" gives 0b011.
        for (size_t k = 0; k < g.Text.size() && k < kMatches; ++k)
            if (g.Text[k] == 'Y') d.Positions |= 1u << k;
        out.push_back(d);
    }
    return out;
}

// "排名|low~high;..." or "区间|01,02,...".
struct TProbSetting {
    bool ByRank = false;
    std::vector<TRange> Ranks;
    TIntSet Zones;
};
std::optional<TProbSetting> ParseProbSetting(std::string_view setting) {
    TProbSetting s;
    const size_t bar = setting.find('|');
    const std::string_view head = bar == std::string_view::npos ? "" : setting.substr(0, bar);
    const std::string_view tail = bar == std::string_view::npos ? setting : setting.substr(bar + 1);
    // Without '|' the head is empty, so the whole text is read as a zone list.
    if (TrimView(head) == "排名") {
        s.ByRank = true;
        for (const auto& piece : SplitAt(tail, ';')) {
            if (TrimView(piece).empty()) continue;
            const auto range = ParseRange(piece, '~');
            if (!range) return std::nullopt;
            s.Ranks.push_back(*range);
        }
        // At least one rank range is required, and every non-blank piece must parse as "low~high".
        if (s.Ranks.empty()) return std::nullopt;
    } else {
        s.Zones = TLotFunc::IntSetFromText(tail);
        // An empty zone set refuses the setting as well.
        if (s.Zones.none()) return std::nullopt;
    }
    return s;
}

std::optional<TIntSet> ParseZoneList(std::string_view setting) {
    TIntSet zones = TLotFunc::IntSetFromText(setting);
    if (zones.none()) return std::nullopt;
    return zones;
}

bool IsOverlayMode(std::string_view mode) {
    return mode == kModeGroupOverlay || mode == kModeStandardOverlay || mode == kModeTailOverlay;
}

// ---- the compound ------------------------------------------------------------

uint8_t CodeCharBit(char c) {
    // Any other character maps to 0, which callers use to reject or skip it.
    return c == '0' ? 1 : c == '1' ? 2 : c == '3' ? 8 : 0;
}

// Every item one to four of the codes 0, 1, 3, as the compound check allows;
// a code may be written twice (the matrix shrink cuts a long item in three).
bool IsCompoundItems(const std::vector<std::string>& items) {
    // Exactly one item per match; a shorter or longer compound is refused before any bets are
    // built.
    if (items.size() != kMatches) return false;
    for (const auto& item : items) {
        if (item.empty() || item.size() > kMaxItemLength) return false;
        for (char c : item)
            if (CodeCharBit(c) == 0) return false;
    }
    return true;
}

// The compound's codes per position in choice order, with its banker, drag
// and whole bit forms. An item is a set of codes: one written again adds
// nothing, so "0133" reads as 0, 1, 3 with the banker 0.
struct TCompoundCodes {
    // Bits[k] holds up to three distinct codes of position k in first-written order, Count[k] how
    // many; Banker and Drag are disjoint and together make All.
    std::array<std::array<uint8_t, 3>, kMatches> Bits{};
    std::array<int, kMatches> Count{};
    TBinChipF Banker{}, Drag{}, All{};

    explicit TCompoundCodes(const std::vector<std::string>& items) {
        for (size_t k = 0; k < items.size() && k < kMatches; ++k) {
            for (char c : items[k]) {
                const uint8_t bit = CodeCharBit(c);
                // A code already in All is skipped: item "313" gives Bits {8, 2}, Count 2, Banker
                // 8, Drag 2, All 10.
                if (bit == 0 || (All[k] & bit)) continue;
                Bits[k][Count[k]++] = bit;
                All[k] |= bit;
            }
            Banker[k] = Count[k] > 0 ? Bits[k][0] : 0;
            Drag[k] = All[k] & static_cast<uint8_t>(~Banker[k]);
        }
    }
    int64_t Size() const {
        int64_t n = 1;
        // Empty positions count as 1 here, giving a capacity even though WalkCompound emits
        // nothing for them.
        for (int c : Count) n *= std::max(c, 1);
        return n;
    }
};

// Every single bet of the compound in text-expansion order: position 1
// slowest, the codes of an item in the order chosen. setPos(k, bit) is called
// for the positions that changed, in ascending order, before each emit().
template <class SetPos, class Emit>
void WalkCompound(const TCompoundCodes& c, SetPos&& setPos, Emit&& emit) {
    // A position without codes has no single bet, so nothing is emitted.
    for (int k = 0; k < kMatches; ++k)
        if (c.Count[k] == 0) return;
    std::array<int, kMatches> idx{};
    // Every position is set once up front so prefix state built by setPos is complete before the
    // first emit.
    for (int k = 0; k < kMatches; ++k) setPos(k, c.Bits[k][0]);
    for (;;) {
        emit();
        int k = kMatches - 1;
        while (k >= 0 && ++idx[k] == c.Count[k]) idx[k--] = 0;
        if (k < 0) return;
        // Positions from the carry point on all changed, and setPos sees them in ascending order,
        // so state derived from position k-1 stays valid.
        for (int j = k; j < kMatches; ++j) setPos(j, c.Bits[j][idx[j]]);
    }
}

// Single bets written straight into a store block sized once.
class TSinglesBlock {
public:
    // The header stays reserved ahead of the records; Put does not check capacity, so callers size
    // it from an exact count or from the compound's Size.
    explicit TSinglesBlock(int64_t capacity)
        : block_(kHeaderSize + static_cast<size_t>(capacity) * kRecordSize),
          at_(block_.data() + kHeaderSize) {}
    void Put(const TBinChipF& r) {
        std::memcpy(at_, r.data(), kRecordSize);
        at_ += kRecordSize;
    }
    uint8_t* Begin() { return block_.data() + kHeaderSize; }
    uint8_t* End() { return at_; }
    void SetEnd(uint8_t* end) { at_ = end; }
    int64_t Count() const { return (at_ - block_.data() - kHeaderSize) / kRecordSize; }
    // The block trimmed to what was written.
    TBlock Take() {
        const size_t used = static_cast<size_t>(at_ - block_.data());
        block_.resize(used);
        // Trimmed capacity is released only when it exceeds twice the used bytes plus 1 MiB,
        // avoiding a copy for small slack.
        if (block_.capacity() > 2 * used + (size_t{1} << 20)) block_.shrink_to_fit();
        // The block is moved out; the object is not to be written again after this.
        return std::move(block_);
    }

private:
    TBlock block_;
    uint8_t* at_;
};

// Appends the written singles to the store: an empty store takes the block
// whole.
int64_t CommitSingles(TChipStream& store, TSinglesBlock& singles) {
    const int64_t n = singles.Count();
    // Only a store with no records and no bets can adopt the block as its singles; otherwise each
    // record goes through AddBin one by one.
    if (store.RecordCount() == 0 && store.TotalBets() == 0) {
        store.AdoptSingles(singles.Take());
        return n;
    }
    TBinChipF r;
    for (const uint8_t* p = singles.Begin(); p != singles.End(); p += kRecordSize) {
        std::memcpy(r.data(), p, kRecordSize);
        store.AddBin(r);
    }
    // The count written is returned in both branches, not what AddBin reports.
    return n;
}

// A banker-drag record of mask m: p at set bits, q at clear ones; false when
// it needs an empty set.
bool MaskRecord(const TBinChipF& p, const TBinChipF& q, uint32_t m, TBinChipF& r) {
    for (int k = 0; k < kMatches; ++k) {
        // r is partly written when this returns false; callers skip it then.
        r[k] = (m >> k) & 1u ? p[k] : q[k];
        if (r[k] == 0) return false;
    }
    return true;
}

// The banker-drag core's singles, counted first so that they are written
// into one block of the right size, with room for extra records after them.
TSinglesBlock DragSingles(const TBinChipF& p, const TBinChipF& q, int min, int max,
                          int64_t extra = 0) {
    // A mask is used when its number of set positions lies in min..max and every position of its
    // record has codes.
    const auto used = [&](uint32_t m, TBinChipF& r) {
        const int bits = std::popcount(m);
        return bits >= min && bits <= max && MaskRecord(p, q, m, r);
    };
    int64_t total = 0;
    TBinChipF r;
    for (uint32_t m = 0; m < kMaskCount; ++m)
        if (used(m, r)) total += TAChipFunc::BinCount(r);
    TSinglesBlock singles(total + extra);
    for (uint32_t m = 0; m < kMaskCount; ++m)
        if (used(m, r))
            TAChipFunc::ExpandBin(r, [&singles](const TBinChipF& single) { singles.Put(single); });
    return singles;
}

// ---- odds --------------------------------------------------------------------

// Odds slot of a code bit: home win (3), draw (1), away win (0).
inline int BitSlot(uint8_t bit) {
    // Anything other than 8 or 2 falls to slot 2, as BitCode below falls to 0.
    return bit == 8 ? 0 : bit == 2 ? 1 : 2;
}

inline uint8_t BitCode(uint8_t bit) {
    return bit == 8 ? 3 : bit == 2 ? 1 : 0;
}

} // namespace

// ---- TChipBase ------------------------------------------------------------------

void TChipBase::Reset() {
    KeepMask = std::string(kDefaultKeepMask);
    Message.clear();
    Setting.clear();
    Mode.clear();
    // Issue, SelectMode, Compound, Items and MatchSelect are left as they were.
    ResultFile = "~CurTZ.tmp";
}

bool TChipBase::PrepareSetting() {
    // Only the banker shrink carries a mask; "2:nnYY" becomes Setting "2" and KeepMask "nnYY".
    // Setting is cut in place, so a second call finds no ':' and returns false.
    if (Mode != kModeBankerShrink) return true;
    const size_t colon = Setting.find(':');
    if (colon == std::string::npos) return false;
    KeepMask = Setting.substr(colon + 1);
    Setting.resize(colon);
    return true;
}

void TChipBase::Prepare() {
    Items.clear();
    // Items keep the compound's order and choice order within each item; IsCompoundItems checks
    // them later.
    for (const auto& item : SplitAt(Compound, ',')) Items.push_back(Trim(item));
}

bool TChipBase::SaveSettings(const fs::path& file) {
    const std::vector<std::pair<std::string, std::string>> entries = [this] {
        std::vector<std::pair<std::string, std::string>> e{
            {"彩票期号", Issue},    {"选号方式", std::to_string(SelectMode)},
            {"投注复式", Compound}, {"投注方式", Mode},
            {"投注设置", Setting},  {"软件", "足彩Velquor"}};
        // KeepMask is written only when non-empty, so loading such a file leaves it empty rather
        // than the default mask.
        if (!KeepMask.empty()) e.emplace_back("复式保留", KeepMask);
        e.emplace_back("场次选择", MatchSelect);
        return e;
    }();
    // A line break would split the key and be read back as another key.
    for (const auto& [key, value] : entries)
        if (value.find_first_of("\r\n") != std::string::npos) {
            Message = "对不起，投注设置“" + key + "”含有换行符，无法保存！";
            return false;
        }
    TExtIniFile ini(file);
    if (ini.Refused()) {
        Message = "对不起，投注方案文件格式错误（" + ini.LoadError() + "）！";
        return false;
    }
    // Autosave is turned off so the section is written once, by the Save call whose failure is
    // reported.
    ini.AutoSave = false;
    ini.WriteStrings(kChipSection, entries);
    if (!ini.Save()) {
        Message = ini.SaveError();
        return false;
    }
    return true;
}

bool TChipBase::LoadSettings(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        Message = "对不起，文件不存在：" + QuoteInput(file.string(), 1000);
        return false;
    }
    const TExtIniFile ini(file);
    if (ini.Refused()) {
        Message = "对不起，投注方案文件格式错误（" + ini.LoadError() + "）！";
        return false;
    }
    const std::string_view s = kChipSection;
    // A value that no ordinary file entry holds, telling a missing key apart from an empty one so
    // the second issue key is tried only when the first is absent.
    constexpr std::string_view kMissing = "\x01";
    Issue = ini.ReadString(s, "彩票期号", kMissing);
    if (Issue == kMissing) Issue = ini.ReadString(s, "足彩期号", "");
    SelectMode = ini.ReadInteger(s, "选号方式", 0);
    // Missing keys clear the fields they load rather than keeping earlier values.
    Compound = ini.ReadString(s, "投注复式", "");
    Mode = ini.ReadString(s, "投注方式", "");
    Setting = ini.ReadString(s, "投注设置", "");
    KeepMask = ini.ReadString(s, "复式保留", "");
    MatchSelect = ini.ReadString(s, "场次选择", "");
    return true;
}

// ---- TChip ----------------------------------------------------------------------

TChip::TChip(TChipStream& store, TdmLottery* db, TProgress* progress)
    : store_(store), db_(db), progress_(progress) {}

void TChip::SetOddsText(std::string oddsText) {
    // Once set, this text is used even when empty, and db is no longer asked; an empty text then
    // fails the odds check.
    oddsText_ = std::move(oddsText);
}

bool TChip::IsShrinkMode(std::string_view mode) {
    // The smart banker-drag counts here because it runs a matrix shrink of the whole compound too.
    return mode == kModeShrink || mode == kModeBankerShrink || mode == kModeCompoundShrink ||
           mode == kModeSmartBankerDrag;
}

bool TChip::IsZoneMode(std::string_view mode) {
    return mode == kModeProbZone || mode == kModePrizeZone;
}

bool TChip::IsKnownMode(std::string_view mode) {
    for (std::string_view m :
         {kModeBankerDrag, kModeGroupBankerDrag, kModeSmartBankerDrag, kModeCompoundBankerDrag,
          kModeGroupOverlay, kModeStandardOverlay, kModeTailOverlay, kModeShrink, kModeBankerShrink,
          kModeCompoundShrink, kModeFullExpand, kModeWater, kModeColdWater, kModeBankerCodes,
          kModeFullConvert, kModeProbZone, kModePrizeZone})
        if (mode == m) return true;
    return false;
}

std::string TChip::OddsText() const {
    if (oddsText_) return *oddsText_;
    if (!db_) return {};
    // With neither odds text nor db the text is empty, which OddsComplete refuses.
    return TEuroBet(*db_).GetIssueOdds(Issue);
}

std::optional<TOddsRecord> TChip::ZoneOdds() {
    const std::string text = OddsText();
    // Completeness is checked before parsing, so ParseOdds only sees text that passed.
    if (!OddsComplete(text)) {
        Message = kMsgChipOddsIncomplete;
        return std::nullopt;
    }
    return TEuroBet::ParseOdds(text);
}

bool TChip::OddsComplete(std::string_view odds) {
    // Text that is empty, starts with '#', or holds "##" or "# #" counts as incomplete.
    return !odds.empty() && odds.front() != '#' && odds.find("##") == std::string_view::npos &&
           odds.find("# #") == std::string_view::npos;
}

bool TChip::Validate() {
    if (Compound.find('#') != std::string::npos) {
        Message = kMsgChipIncomplete;
        return false;
    }
    static constexpr std::string_view kChecked[] = {
        kModeGroupOverlay, kModeGroupBankerDrag, kModeColdWater, kModeWater,
        kModeBankerCodes,  kModeBankerShrink,    kModeProbZone,  kModePrizeZone};
    // Modes outside this list pass once the compound has no '#'; their settings are parsed later
    // by SettingError.
    if (std::find(std::begin(kChecked), std::end(kChecked), Mode) == std::end(kChecked))
        return true;
    if (Setting.empty()) {
        Message = kMsgChipSettingIncomplete;
        return false;
    }
    if (Mode == kModeColdWater) {
        const std::string cold = Setting.substr(0, Setting.find(':'));
        // For the cold-water mode the part before ':' must share no hit with the compound.
        if (TLotFunc::TextHits(cold, Compound) != 0) {
            Message = std::string(kMsgColdInCompound) + Compound + "\r\n" + "冷号复式: " + cold;
            return false;
        }
    }
    if (IsZoneMode(Mode) && !OddsComplete(OddsText())) {
        Message = kMsgChipOddsIncomplete;
        return false;
    }
    return true;
}

std::string TChip::SettingError() const {
    bool ok = true;
    // Each mode's setting is parsed with the same parser its run uses; modes not listed here need
    // no parse and pass.
    if (Mode == kModeBankerDrag || Mode == kModeWater)
        ok = ParseRange(Setting).has_value();
    else if (Mode == kModeGroupBankerDrag)
        ok = ParseDragGroups(Setting).has_value();
    else if (Mode == kModeCompoundBankerDrag || Mode == kModeColdWater)
        ok = ParseColon(Setting).has_value();
    else if (IsOverlayMode(Mode))
        ok = ParseGroups(Setting).has_value();
    else if (Mode == kModeProbZone)
        ok = ParseProbSetting(Setting).has_value();
    else if (Mode == kModePrizeZone)
        ok = ParseZoneList(Setting).has_value();
    else if (Mode == kModeSmartBankerDrag)
        ok = ReadInt(Setting).has_value();
    return ok ? std::string() : std::string(kMsgChipSettingIncomplete);
}

std::string TChip::RefusalBeforeRun() {
    // Order matters: Items must be filled by Prepare before the compound check, and the matrix
    // checks run last because they read the library folder.
    if (!IsKnownMode(Mode)) return "对不起，没有投注方式“" + Mode + "”！";
    if (Compound.find('#') != std::string::npos) return std::string(kMsgChipIncomplete);
    if (!IsCompoundItems(Items)) return std::string(kMsgChipCompoundWrong);
    if (IsZoneMode(Mode) && !OddsComplete(OddsText())) return std::string(kMsgChipOddsIncomplete);
    if (std::string error = SettingError(); !error.empty()) return error;
    if (Mode == kModeSmartBankerDrag)
        return MatrixShrinkRefusal(Compound, 1, kDefaultKeepMask, matrixFolder_);
    if (IsShrinkMode(Mode))
        return MatrixShrinkRefusal(Compound, ShrinkLevelOf(Setting), KeepMask, matrixFolder_);
    return {};
}

int64_t TChip::Execute() {
    // Set first so that any -1 path without its own message still reports the generic failure.
    Message = kMsgChipExecuteFailed;
    if (Compound.empty()) {
        Message = kMsgChipCompoundWrong;
        return -1;
    }
    if (progress_) progress_->ShowStatus(kChipStatus);
    Prepare();
    if (!PrepareSetting()) return -1;
    // What cannot run is refused before the current result is touched.
    if (const std::string refusal = RefusalBeforeRun(); !refusal.empty()) {
        Message = refusal;
        return -1;
    }
    // The store is cleared only after every refusal check has passed.
    store_.ClearAll();
    const int64_t n = Dispatch();
    if (n < 0) return -1;
    store_.Recount();
    // The bet count is clamped to INT32_MAX for the store's totals: 3000000000 bets record
    // 2147483647.
    const int32_t total = static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
    // The second total is 0 when the record count equals the bet count and the record count
    // otherwise.
    store_.SetTotals(total, store_.RecordCount() == total ? 0 : store_.RecordCount());
    // Returns the store's total rather than n, so it reflects what SetTotals recorded.
    return CurrentTotal();
}

int64_t TChip::Dispatch() {
    if (Mode == kModeBankerDrag || Mode == kModeGroupBankerDrag) return RunBankerDrag();
    if (Mode == kModeSmartBankerDrag) return RunSmartBankerDrag();
    if (Mode == kModeCompoundBankerDrag) return RunCompoundBankerDrag();
    if (IsOverlayMode(Mode)) return RunOverlay();
    if (Mode == kModeShrink || Mode == kModeBankerShrink || Mode == kModeCompoundShrink)
        return RunShrink();
    if (Mode == kModeFullExpand) return RunFullExpand();
    if (Mode == kModeWater || Mode == kModeColdWater) return RunWater();
    if (Mode == kModeBankerCodes) return RunBankerCodes();
    if (Mode == kModeFullConvert) return RunFullConvert();
    if (Mode == kModeProbZone) return RunProbZone();
    if (Mode == kModePrizeZone) return RunPrizeZone();
    // Reached only by a mode that IsKnownMode accepts but this chain does not list; Message keeps
    // the generic failure.
    return -1;
}

int64_t TChip::CurrentTotal() const {
    return store_.TotalBets();
}

int64_t TChip::BankerDragCore(const TBinChipF& p, const TBinChipF& q, int min, int max) {
    TSinglesBlock singles = DragSingles(p, q, min, max);
    return CommitSingles(store_, singles);
}

int64_t TChip::RunBankerDrag() {
    const TCompoundCodes c(Items);
    std::vector<TDragGroup> groups;
    TRange range;
    if (Mode == kModeGroupBankerDrag) {
        auto parsed = ParseDragGroups(Setting);
        if (!parsed) {
            Message = kMsgChipSettingIncomplete;
            return -1;
        }
        groups = std::move(*parsed);
        if (groups.empty()) return 0;
    } else {
        const auto parsed = ParseRange(Setting);
        if (!parsed) {
            Message = kMsgChipSettingIncomplete;
            return -1;
        }
        range = *parsed;
    }
    const auto used = [&](uint32_t m) {
        // Plain mode: the number of banker positions must lie in the range. Group mode: within
        // every group, the banker positions it selects must lie in that group's range.
        if (groups.empty()) return range.Holds(std::popcount(m));
        return std::all_of(groups.begin(), groups.end(), [m](const TDragGroup& g) {
            // Group "YYYN...:1-2" keeps masks with one or two of the first three positions on the
            // banker side.
            return g.Range.Holds(std::popcount(m & g.Positions));
        });
    };
    int64_t total = 0;
    TBinChipF r;
    for (uint32_t m = 0; m < kMaskCount; ++m) {
        if (!used(m) || !MaskRecord(c.Banker, c.Drag, m, r)) continue;
        // Records go in unexpanded, one per mask, and the total sums what AddBin reports for each.
        total += store_.AddBin(r);
    }
    return total;
}

int64_t TChip::RunSmartBankerDrag() {
    const auto min = ReadInt(Setting);
    if (!min) {
        Message = kMsgChipSettingIncomplete;
        return -1;
    }
    // The 中14保13 shrink of the whole compound: its bets not in the banker-drag list follow it.
    TChipStream shrunk;
    // The shrink's message is passed in, so a failed shrink returns -1 with its own reason.
    if (MatrixShrink(Compound, shrunk, 1, kDefaultKeepMask, matrixFolder_, Message) < 0) return -1;
    const TCompoundCodes c(Items);
    // Banker-drag with at least min bankers right, as single bets.
    TSinglesBlock singles = DragSingles(c.Banker, c.Drag, *min, kMatches, shrunk.TotalBets());
    // Membership by bet index: one table lookup per shrink bet, and no sorted
    // copy of a list that can hold the whole space.
    TLotChip dragged;
    TBinChipF r;
    for (const uint8_t* p = singles.Begin(); p != singles.End(); p += kRecordSize) {
        std::memcpy(r.data(), p, kRecordSize);
        // Drag singles whose index is -1 are left out of the table and so never block a shrink
        // bet.
        if (const int32_t index = SingleBinIndex(r); index >= 0) dragged.Include(index);
    }
    for (int32_t i = 0; i < shrunk.RecordCount(); ++i)
        TAChipFunc::ExpandBin(shrunk.Record(i), [&](const TBinChipF& bet) {
            const int32_t index = SingleBinIndex(bet);
            // Shrink bets without an index, or not among the drag bets, are appended; shrink bets
            // are not deduplicated among themselves.
            if (index < 0 || !dragged.Contains(index)) singles.Put(bet);
        });
    return CommitSingles(store_, singles);
}

int64_t TChip::RunCompoundBankerDrag() {
    const auto s = ParseColon(Setting);
    if (!s) {
        Message = kMsgChipSettingIncomplete;
        return -1;
    }
    const TCompoundCodes c(Items);
    // P is the setting's codes; Q is the rest of the compound, and the range counts positions
    // taking P.
    const TBinChipF p = TAChipFunc::TextToBin(s->Text);
    return BankerDragCore(p, TAChipFunc::BinMinus(c.All, p), s->Range.Min, s->Range.Max);
}

int64_t TChip::RunFullExpand() {
    const TCompoundCodes c(Items);
    // Banker and Drag are disjoint and cover each item, so across all masks each single bet arises
    // from exactly one mask; a position without drag codes only survives with its bit set.
    return BankerDragCore(c.Banker, c.Drag, 0, kMatches);
}

int64_t TChip::RunBankerCodes() {
    const TCompoundCodes c(Items);
    // Positions whose set bit is set take the compound's codes outside the first two characters'
    // codes; at most kMatches-1 of them, so at least one position uses those codes.
    const TBinChipF s = TAChipFunc::OneItemToAll(std::string_view(Setting).substr(0, 2));
    if (Setting.size() <= 2)
        return BankerDragCore(TAChipFunc::BinMinus(c.All, s), TAChipFunc::BinAnd(c.All, s), 0,
                              kMatches - 1);
    // The bets that also use every code written before the first ",", sifted
    // in memory instead of through a second result file.
    uint8_t required = 0;
    // Every code written before the first ',' (the whole setting when there is none) must appear
    // somewhere in a kept bet.
    for (char ch : std::string_view(Setting).substr(0, Setting.find(',')))
        required |= CodeCharBit(ch);
    TSinglesBlock singles =
        DragSingles(TAChipFunc::BinMinus(c.All, s), TAChipFunc::BinAnd(c.All, s), 0, kMatches - 1);
    uint8_t* write = singles.Begin();
    TBinChipF r;
    for (const uint8_t* p = singles.Begin(); p != singles.End(); p += kRecordSize) {
        std::memcpy(r.data(), p, kRecordSize);
        if ((TAChipFunc::BinUnionAll(r) & required) != required) continue;
        // The kept records are compacted in place; write never passes p, and memmove allows the
        // two to meet.
        std::memmove(write, p, kRecordSize);
        write += kRecordSize;
    }
    singles.SetEnd(write);
    return CommitSingles(store_, singles);
}

int64_t TChip::RunFullConvert() {
    return 0;
}

int64_t TChip::RunWater() {
    const TCompoundCodes c(Items);
    if (Mode == kModeColdWater) {
        const auto s = ParseColon(Setting);
        if (!s) {
            Message = kMsgChipSettingIncomplete;
            return -1;
        }
        // P is the whole compound and Q the cold codes, so the cold range Min..Max becomes
        // kMatches-Max..kMatches-Min positions on the compound: cold 1-2 means
        // kMatches-2..kMatches-1 compound positions.
        return BankerDragCore(c.All, TAChipFunc::TextToBin(s->Text), kMatches - s->Range.Max,
                              kMatches - s->Range.Min);
    }
    const auto range = ParseRange(Setting);
    if (!range) {
        Message = kMsgChipSettingIncomplete;
        return -1;
    }
    // The range counts positions that take the compound's codes; the rest take the codes BinXor
    // gives against the full record.
    return BankerDragCore(c.All, TAChipFunc::BinXor(c.All, TAChipFunc::FullBin(), true), range->Min,
                          range->Max);
}

int64_t TChip::RunOverlay() {
    const auto groups = ParseGroups(Setting);
    if (!groups) {
        Message = kMsgChipSettingIncomplete;
        return -1;
    }
    const TCompoundCodes c(Items);
    // Each group's codes per position: those of the item whose rank is marked.
    const size_t n = groups->size();
    std::vector<TBinChipF> sets(n);
    for (size_t g = 0; g < n; ++g)
        for (int k = 0; k < kMatches; ++k) {
            sets[g][k] = 0;
            for (int rank = 0; rank < c.Count[k]; ++rank) {
                // Each position owns three mask characters, one per choice rank: character 3k+rank
                // marks that code of position k, and a short mask marks nothing further.
                const size_t at = static_cast<size_t>(3 * k + rank);
                if (at < (*groups)[g].Text.size() && (*groups)[g].Text[at] == 'Y')
                    sets[g][k] |= c.Bits[k][rank];
            }
        }
    // Hits per group up to each position, kept along the walk.
    std::vector<std::array<int, kMatches + 1>> hits(n);
    // hits[g][k] counts group g's marked codes among positions before k; WalkCompound's ascending
    // setPos keeps every later entry recomputed from a valid one.
    for (auto& h : hits) h[0] = 0;
    TSinglesBlock kept(c.Size());
    TBinChipF bet{};
    WalkCompound(
        c,
        [&](int k, uint8_t bit) {
            bet[k] = bit;
            for (size_t g = 0; g < n; ++g) hits[g][k + 1] = hits[g][k] + ((sets[g][k] & bit) != 0);
        },
        [&] {
            for (size_t g = 0; g < n; ++g)
                if (!(*groups)[g].Range.Holds(hits[g][kMatches])) return;
            kept.Put(bet);
        });
    return CommitSingles(store_, kept);
}

int64_t TChip::RunProbZone() {
    const auto s = ParseProbSetting(Setting);
    if (!s) {
        Message = kMsgChipSettingIncomplete;
        return -1;
    }
    const auto odds = ZoneOdds();
    if (!odds) return -1;
    const auto products = TEuroBet::ProductsFor(*odds);
    const TCompoundCodes c(Items);
    std::array<TCurrency, kMatches + 1> product{};
    product[0] = kCurrencyOne;
    TSinglesBlock kept(c.Size());
    TBinChipF bet{};
    WalkCompound(
        c,
        [&](int k, uint8_t bit) {
            bet[k] = bit;
            // product[k+1] multiplies the running product by the odds of the code at position k,
            // so only changed positions are recomputed.
            product[k + 1] = MulOdds(product[k], (*odds)[k][BitSlot(bit)]);
        },
        [&] {
            const TCurrency p = product[kMatches];
            bool keep = false;
            if (s->ByRank) {
                const int32_t rank = products->Rank(p);
                // Rank mode keeps the bet when its product's rank lies in any listed range; zone
                // mode keeps it when the product's zone is in the set.
                keep = std::any_of(s->Ranks.begin(), s->Ranks.end(),
                                   [rank](const TRange& r) { return r.Holds(rank); });
            } else {
                keep =
                    s->Zones.test(static_cast<size_t>(TEuroBet::ProductZone(products->Bounds, p)));
            }
            if (keep) kept.Put(bet);
        });
    return CommitSingles(store_, kept);
}

int64_t TChip::RunPrizeZone() {
    const auto zones = ParseZoneList(Setting);
    if (!zones) {
        Message = kMsgChipSettingIncomplete;
        return -1;
    }
    const auto odds = ZoneOdds();
    if (!odds) return -1;
    const TProbabilities probabilities = TEuroBet::ImpliedProbabilities(*odds);
    const TCompoundCodes c(Items);
    TSinglesBlock kept(c.Size());
    TBinChipF bet{};
    TBinChipD codes{};
    WalkCompound(
        c,
        [&](int k, uint8_t bit) {
            bet[k] = bit;
            // codes holds each position's code as 3, 1 or 0 for the prize estimate, alongside the
            // bit form in bet.
            codes[k] = BitCode(bit);
        },
        [&] {
            const int32_t prize = TEuroBet::BonusExpectation(codes, probabilities, 0, 0, 0);
            // The bet is kept when the zone of its estimated prize is among the setting's zones.
            if (zones->test(static_cast<size_t>(TEuroBet::BonusZone(prize)))) kept.Put(bet);
        });
    return CommitSingles(store_, kept);
}

} // namespace velquor
