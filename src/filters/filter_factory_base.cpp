/*
 * Holds a filter scheme: its filters in order with a name index, plus total tolerance bounds.
 * IsFilteredOut judges one bet, and JudgeBlock applies the same rules to store records, block by
 * block when every filter allows it. SaveToFile and LoadFromFile write and read the sections 过滤
 * and 容错. A load fills a scratch scheme from NewEmpty and takes it over only when all of it is
 * valid. Long condition texts can move to side files in the program folder and back.
 */
#include "filters/filter_factory_base.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "core/ext_ini_file.h"
#include "core/interaction.h"
#include "core/str_util.h"
#include "core/text_codec.h"

namespace velquor {

namespace fs = std::filesystem;

namespace {

constexpr size_t kModThreshold = 2000;

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx).
size_t CharacterCount(std::string_view utf8) {
    size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

// True only when the whole trimmed text is one int32_t; empty text, trailing characters or
// overflow fail.
bool ToInt(std::string_view s, int32_t& v) {
    s = TrimView(s);
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// "Y|0-4": on, minimum, maximum; false when a bound is no number.
bool ParseTotal(std::string_view total, bool& on, int32_t& min, int32_t& max) {
    // For "Y|0-4" the dash is at 3, so min reads "0" from index 2 and max reads "4" after the
    // dash. A text not starting with Y or y means off, with both bounds 0.
    on = !total.empty() && (total[0] == 'Y' || total[0] == 'y');
    min = max = 0;
    if (!on) return true;
    const size_t dash = total.find('-');
    if (dash == std::string_view::npos || dash < 2) return false;
    return ToInt(total.substr(2, dash - 2), min) && ToInt(total.substr(dash + 1, 100), max);
}

} // namespace

// Each piece ending at a '|' is stored reversed, since the reverse iterators run from byte bar - 1
// down to start. For "AB|XAB|" the store is "BA", "BAX", and text after the last '|' is not
// stored.
TTotalErrList::TTotalErrList(std::string_view list) : list_(list) {
    size_t start = 0;
    for (size_t bar = list.find('|'); bar != std::string_view::npos; bar = list.find('|', start)) {
        backwards_.emplace_back(list.rbegin() + static_cast<ptrdiff_t>(list.size() - bar),
                                list.rbegin() + static_cast<ptrdiff_t>(list.size() - start));
        start = bar + 1;
    }
    std::sort(backwards_.begin(), backwards_.end());
}

// Name + "|" occurs in the text exactly when the name, holding no "|", is
// the end of a listed name: a search among the names read backwards.
bool TTotalErrList::Contains(std::string_view name) const {
    if (name.find('|') != std::string_view::npos)
        return list_.find(std::string(name) + "|") != std::string_view::npos;
    // Reversed, "ends with" becomes "starts with", and the names starting with the key begin at
    // lower_bound. For "B" above, lower_bound finds "BA", so the result is true, as "B|" occurs in
    // "AB|".
    const std::string key(name.rbegin(), name.rend());
    const auto it = std::lower_bound(backwards_.begin(), backwards_.end(), key);
    return it != backwards_.end() && it->compare(0, key.size(), key) == 0;
}

std::string TFilterFactoryBase::NameKey(std::string_view name) {
    std::string key(TrimView(name));
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

std::vector<TSchemeFilterKey> TFilterFactoryBase::SchemeFilterKeys(const TExtIniFile& ini) {
    std::vector<TSchemeFilterKey> keys;
    const auto entries = ini.ReadSectionValues("过滤");
    std::unordered_map<std::string, size_t> at;
    at.reserve(entries.size());
    // Names equal by NameKey are one filter: the first keeps its trimmed spelling and position,
    // and each later one replaces the text.
    for (const auto& entry : entries) {
        if (TrimView(entry.Name).empty()) continue;
        const auto [it, added] = at.emplace(NameKey(entry.Name), keys.size());
        if (added)
            keys.push_back({Trim(entry.Name), entry.Value});
        else
            keys[it->second].Text = entry.Value;
    }
    return keys;
}

TFilterFactoryBase::TFilterFactoryBase(fs::path programFolder)
    : programFolder_(std::move(programFolder)) {}

// The on flag is kept; only the bounds return to 0.
void TFilterFactoryBase::Clear() {
    filters_.clear();
    byName_.clear();
    totalErrMin_ = totalErrMax_ = 0;
}

// The key is lower-cased but not trimmed. Because emplace keeps an existing entry, the index stays
// on the first filter of a key. The returned pointer lives until Clear or a load replaces the
// filters.
TFilter* TFilterFactoryBase::Add(std::unique_ptr<TFilter> filter) {
    std::string key = filter->Name;
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    filters_.push_back(std::move(filter));
    byName_.emplace(std::move(key), filters_.back().get());
    return filters_.back().get();
}

TFilter* TFilterFactoryBase::FindByKey(std::string_view key) const {
    const auto it = byName_.find(std::string(key));
    return it == byName_.end() ? nullptr : it->second;
}

TFilter* TFilterFactoryBase::Items(int index) const {
    return index >= 0 && index < Count() ? filters_[index].get() : nullptr;
}

// Every call records the refusal and returns null; the path is not used.
TFilter* TFilterFactoryBase::AddDllFilter(std::string_view name, const fs::path&) {
    lastError_ = "对不起，过滤插件“" + QuoteInput(name) + "”暂时无法使用！";
    return nullptr;
}

void TFilterFactoryBase::SetTotalErr(bool on, int32_t min, int32_t max) {
    totalErr_ = on;
    totalErrMin_ = min;
    totalErrMax_ = max;
}

void TFilterFactoryBase::GetTotalErr(bool& on, int32_t& min, int32_t& max) const {
    on = totalErr_;
    min = totalErrMin_;
    max = totalErrMax_;
}

// A failing filter stays in the scheme when the user goes on, and the first refusal stops without
// trying the rest.
bool TFilterFactoryBase::InitAll(TPrompt& prompt) {
    for (const auto& f : filters_) {
        if (f->Init()) continue;
        if (!prompt.AskYesNo(f->Name + " 过滤条件设置错误，忽略并继续吗？")) return false;
    }
    return true;
}

// Counts add up in scheme order. The bet is removed once the sum exceeds the maximum, or once a
// filter outside the total tolerance reports any error. Otherwise it is removed when the final sum
// is below the minimum, whatever the on flag says. With min 1 and max 2, counts 0, 1, 0 keep the
// bet and 0, 0, 0 remove it.
bool TFilterFactoryBase::IsFilteredOut(const TCurrentBet& bet) {
    int64_t sum = 0;
    for (const auto& f : filters_) {
        const int32_t e = f->GetErrCount(bet);
        sum += e;
        if (sum > totalErrMax_) return true;
        if (e > 0 && !f->InTotalErr) return true;
    }
    return sum < totalErrMin_;
}

bool TFilterFactoryBase::JudgesInBlocks() const {
    for (const auto& f : filters_)
        if (!f->HasBlockPath()) return false;
    return true;
}

void TFilterFactoryBase::JudgeBlock(const uint8_t* records, int64_t count, uint8_t* removed) {
    // Each record's kMatches bytes are copied into bits and judged with IsFilteredOut.
    if (!JudgesInBlocks()) {
        std::string text;
        for (int64_t i = 0; i < count; ++i) {
            TBinChipF bits;
            std::memcpy(bits.data(), records + i * kMatches, kMatches);
            removed[i] = IsFilteredOut(TCurrentBet::FromBits(bits, text)) ? 1 : 0;
        }
        return;
    }
    constexpr int64_t kCap = TBetBlock::kCapacity;
    auto block = std::make_unique<TBetBlock>();
    int32_t e[kCap], s[kCap];
    int64_t sum[kCap];
    uint8_t decided[kCap];
    // Records go in chunks of kCap; a count of 2.5 * kCap runs three chunks, the last with n =
    // count - 2 * kCap.
    for (int64_t first = 0; first < count; first += kCap) {
        const int64_t n = std::min(kCap, count - first);
        block->Load(records + first * kMatches, n);
        uint8_t* out = removed + first;
        std::fill(sum, sum + n, 0);
        std::fill(decided, decided + n, 0);
        // IsFilteredOut's rules filter after filter; a bet decided by an
        // earlier filter ignores what the later ones found.
        for (const auto& f : filters_) {
            f->EvaluateBlock(*block, e, s);
            const bool inTotal = f->InTotalErr;
            for (int64_t i = 0; i < n; ++i) {
                if (decided[i]) continue;
                const int32_t c = f->ApplyTolerance(e[i], s[i]);
                sum[i] += c;
                if (sum[i] > totalErrMax_ || (c > 0 && !inTotal)) {
                    out[i] = 1;
                    decided[i] = 1;
                }
            }
        }
        // Bets that no filter decided face the minimum, as at the end of IsFilteredOut.
        for (int64_t i = 0; i < n; ++i)
            if (!decided[i]) out[i] = sum[i] < totalErrMin_ ? 1 : 0;
    }
}

bool TFilterFactoryBase::SaveToFile(const fs::path& file) {
    lastError_.clear();
    TExtIniFile ini(file);
    ini.AutoSave = false; // one write at the end
    std::vector<std::pair<std::string, std::string>> texts, tolerance;
    std::string list;
    for (const auto& f : filters_) {
        texts.emplace_back(f->Name, TFilter::EncodeText(f->Text));
        // The common filter keeps its tolerance under its own name and is never listed. Each other
        // filter in the total tolerance adds Name + "|", the form TTotalErrList reads.
        if (f->Name == kCommonFilterName)
            tolerance.emplace_back(kCommonFilterName, f->OwnToleranceText());
        else if (f->InTotalErr)
            list += f->Name + "|";
    }
    // On with bounds 0 and 4 gives "Y|0-4", the form ParseTotal reads back.
    char total[48];
    std::snprintf(total, sizeof total, "%s%d-%d", totalErr_ ? "Y|" : "N|", totalErrMin_,
                  totalErrMax_);
    tolerance.emplace_back("高级过滤", std::move(list));
    tolerance.emplace_back("总容错", total);
    // Each section in one pass; the result is that of writing key after key.
    ini.WriteStrings("过滤", texts);
    ini.WriteStrings("容错", tolerance);
    if (!ini.Save()) {
        lastError_ = ini.SaveError();
        return false;
    }
    return true;
}

bool TFilterFactoryBase::LoadFromFile(const fs::path& file) {
    lastError_.clear();
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        lastError_ = "对不起，文件不存在：" + QuoteInput(file.string(), 1000);
        return false;
    }
    const TExtIniFile ini(file);
    if (!ini.LoadError().empty()) {
        lastError_ = "对不起，投注方案文件格式错误（" + ini.LoadError() + "）！";
        return false;
    }
    // Any failure below returns with this scheme unchanged.
    auto scratch = NewEmpty();
    // listText is a named string because list keeps a view of it.
    const std::string listText = ini.ReadString("容错", "高级过滤", "");
    const TTotalErrList list(listText);
    const std::string total = ini.ReadString("容错", "总容错", "");
    const std::string commonTolerance = ini.ReadString("容错", kCommonFilterName, "");
    for (const auto& key : SchemeFilterKeys(ini)) {
        TFilter* f = scratch->FilterByName(key.Name);
        if (!f) {
            lastError_ = scratch->LastError();
            return false;
        }
        f->Text = TFilter::DecodeText(key.Text);
        if (f->Name == kCommonFilterName)
            f->SetOwnToleranceText(commonTolerance);
        else
            f->InTotalErr = list.Contains(f->Name);
    }
    bool on = false;
    int32_t min = 0, max = 0;
    if (!ParseTotal(total, on, min, max)) {
        lastError_ = "对不起，总容错设置错误：" + QuoteInput(total);
        return false;
    }
    // Only the filters, the index and the tolerance are taken over; the folder stays.
    filters_ = std::move(scratch->filters_);
    byName_ = std::move(scratch->byName_);
    SetTotalErr(on, min, max);
    return true;
}

fs::path TFilterFactoryBase::ModFilePath(std::string_view name) const {
    // The name comes from files too: keep it a plain file name in the folder.
    std::string safe(name);
    // Slashes, colons and control bytes become '_', and "." or ".." becomes "_", so "a/b" gives
    // "~a_b.mod".
    for (char& c : safe)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) c = '_';
    if (safe == "." || safe == "..") safe = "_";
    return programFolder_ / ("~" + safe + ".mod");
}

std::string TFilterFactoryBase::StoreModText(std::string_view text, std::string_view name) const {
    // A text at or under the limit, or one with no folder, stays inline, as it also does when the
    // GBK conversion or the write fails.
    if (CharacterCount(text) <= kModThreshold || programFolder_.empty()) return std::string(text);
    const fs::path path = ModFilePath(name);
    const auto gbk = Utf8ToGbk(text);
    if (!gbk || !SaveFileAtomic(path, *gbk)) return std::string(text);
    return path.string();
}

std::string TFilterFactoryBase::ExpandModText(std::string_view text) const {
    const size_t at = text.find(".mod");
    if (at == std::string_view::npos || at == 0) return std::string(text);
    // Only side files this program wrote are read: a "~...mod" file in the
    // program folder. Any other text is a condition text like the rest.
    const fs::path path(text);
    const std::string fileName = path.filename().string();
    if (programFolder_.empty() || path.parent_path() != programFolder_ || fileName.size() < 5 ||
        fileName[0] != '~' || fileName.compare(fileName.size() - 4, 4, ".mod") != 0)
        return std::string(text);
    const auto bytes = ReadFileBytes(path);
    // Once the path is accepted, a read or GBK conversion failure gives an empty text, not the
    // path.
    if (!bytes) return {};
    return GbkToUtf8(*bytes).value_or(std::string());
}

} // namespace velquor
