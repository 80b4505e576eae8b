/*
 * Turns filter names into filter objects for a scheme, and reads and writes single-filter
 * condition files. FilterByName is the entry point. It returns a filter already in the scheme.
 * Otherwise it makes one from a per-scheme creator, a built-in family, a plug-in registration in
 * the settings, or a placeholder, and appends it through Add. The catalogue and the advanced rows
 * are fixed tables built once on first use.
 */
#include "filters/filter_factory.h"

#include "core/ext_ini_file.h"
#include "core/settings.h"
#include "core/str_util.h"
#include "core/text_codec.h"
#include "filters/comm_filter.h"
#include "filters/families/group_filter.h"
#include "filters/families/media_filter.h"
#include "filters/families/odds_filter.h"

namespace velquor {

namespace {

// The families built into the program so far; a catalogue name not listed
// here is refused until its family arrives.
std::unique_ptr<TFilter> CreateBuiltIn(std::string_view name) {
    // Names are compared exactly. Each call builds a new object, and IsLive builds one only to
    // test a name.
    if (name == kCommonFilterName) return std::make_unique<TCommFilter>();
    if (name == "分组场次过滤") return std::make_unique<TCommGroupFilter>();
    if (name == "号码和值过滤") return std::make_unique<TCodeSumFilter>();
    if (name == "连续场次过滤") return std::make_unique<TSeqCodeCountFilter>();
    if (name == "断点过滤") return std::make_unique<TDDSFilter>();
    if (name == "号码间隔过滤") return std::make_unique<TCodeDisFilter>();
    if (name == "胜平负场数差过滤") return std::make_unique<TCodeDiffFilter>();
    if (name == "分组场次差值过滤") return std::make_unique<TFzDiffValFilter>();
    if (name == "首次末选过滤") return std::make_unique<TRankFilter>();
    if (name == kSupMediaName) return std::make_unique<TSupMTFilter>();
    if (name == "胜负赔率过滤") return std::make_unique<TEuroBetFilter>();
    if (name == "分组赔率过滤") return std::make_unique<TOddFzFilter>();
    return nullptr;
}

} // namespace

TFilterFactory::TFilterFactory(std::filesystem::path programFolder, const TSettings* config)
    : TFilterFactoryBase(std::move(programFolder)), config_(config) {}

// This lists more families than CreateBuiltIn builds, so a name listed here may still make no
// filter (see IsLive).
const std::vector<TCatalogueEntry>& TFilterFactory::Catalogue() {
    static const std::vector<TCatalogueEntry> entries{
        {"常用过滤", "TCommFilter", "TfrmCommFlt"},
        {"分组场次过滤", "TCommGroupFilter", "TfrmFltCommFz"},
        {"号码和值过滤", "TCodeSumFilter", "TfrmFltCommFz"},
        {"连续场次过滤", "TSeqCodeCountFilter", "TfrmFltCommFz"},
        {"断点过滤", "TDDSFilter", "TfrmFltCommFz"},
        {"号码间隔过滤", "TCodeDisFilter", "TfrmFltCommFz"},
        {"胜平负场数差过滤", "TCodeDiffFilter", "TfrmFltCommFz"},
        {"分组场次差值过滤", "TFzDiffValFilter", "TfrmFltFzDiffVal"},
        {"首次末选过滤", "TRankFilter", "TfrmFltRank"},
        {"冷门过滤", "TCoolFilter", "TfrmFltCool"},
        {"开奖历史过滤", "TKjRecFilter", "TfrmFltKjRecord"},
        {"号码遗传过滤", "TCodeInheritFilter", "TfrmFltCodeInherit"},
        {"历史指标排除过滤", "THisItemFilter", "TfrmFltHisItem"},
        {"相同指标过滤", "TSameItemFilter", "TfrmFltSameItem"},
        {"定位过滤", "TFreeFilter", "TfrmFltFree"},
        {"交集滤除", "TIntersectDeleteFilter", "TfrmFltIntersection"},
        {"交集保留", "TIntersectKeepFilter", "TfrmFltIntersection"},
        {"特征串过滤", "TCharacterFilter", "TfrmFltCharacter"},
        {"单注组合特征过滤", "TChipCombFilter", "TfrmFltChipComb"},
        {"数字特征过滤", "TCodeEigenFilter", "TfrmFltCodeEigen"},
        {"胜负赔率过滤", "TEuroBetFilter", "TfrmFltEuroBet"},
        {"分组赔率过滤", "TOddFzFilter", "TfrmFltOddFz"},
        {"超级媒体过滤", "TSupMTFilter", "TfrmFltSupMedia"},
        {"超级媒体对比过滤", "TSupMCompFlt", "TfrmFltSupMComp"},
        {"媒体同对同错过滤", "TMtSameHitFlt", "TfrmFltMtSameHit"},
        {"命中组合过滤", "THitCombFilter", "TfrmFltHitComb"},
        {"命中场次过滤", "TShotNumFilter", "TfrmFltShotNum"},
        {"平均命中过滤", "TShotAvgFilter", "TfrmFltShotAvg"},
    };
    return entries;
}

// This is a linear, exact comparison with the 28 entries, with no trimming or case folding.
bool TFilterFactory::IsCatalogueName(std::string_view name) {
    for (const auto& e : Catalogue())
        if (e.Name == name) return true;
    return false;
}

// Array order is number order, so index i holds row i + 1.
const std::array<TAdvancedRow, 27>& TFilterFactory::AdvancedRows() {
    static const std::array<TAdvancedRow, 27> rows{{
        {1, "分组场次过滤", "分组场次", "高级A"},
        {2, "连续场次过滤", "连续场次", "高级A"},
        {3, "号码和值过滤", "号码和值", "高级A"},
        {4, "单注组合特征过滤", "单注组合", "高级A"},
        {5, "冷门过滤", "冷门过滤", "高级A"},
        {6, "定位过滤", "定位过滤", "高级A"},
        {7, "号码间隔过滤", "310间隔", "高级A"},
        {8, "交集保留", "交集保留", "高级A"},
        {9, "数字特征过滤", "数字特征", "高级A"},
        {10, "特征串过滤", "特征串", "高级A"},
        {11, "命中场次过滤", "命中场次", "高级A"},
        {12, "交集滤除", "交集滤除", "高级A"},
        {13, "超级媒体过滤", "超级媒体", "高级B"},
        {14, "断点过滤", "断点过滤", "高级A"},
        {15, "平均命中过滤", "平均命中", "高级B"},
        {16, "号码遗传过滤", "号码遗传", "高级B"},
        {17, "开奖历史过滤", "开奖过滤", "高级B"},
        {18, "胜负赔率过滤", "赔率过滤", "高级B"},
        {19, "超级媒体对比过滤", "超级对比", "高级B"},
        {20, "历史指标排除过滤", "历史排除", "高级B"},
        {21, "相同指标过滤", "相同指标", "高级A"},
        {22, "首次末选过滤", "首次末选", "高级A"},
        {23, "分组赔率过滤", "分组赔率", "高级B"},
        {24, "媒体同对同错过滤", "同对同错", "高级B"},
        {25, "命中组合过滤", "命中组合", "高级B"},
        {26, "胜平负场数差过滤", "场数差", "高级B"},
        {27, "分组场次差值过滤", "分组差值", "高级B"},
    }};
    return rows;
}

// For example ("chkDllFlt", 3) gives "chkDllFlt3".
std::string TFilterFactory::PluginRowControl(std::string_view prefix, int index) {
    return std::string(prefix) + std::to_string(index);
}

bool TFilterFactory::IsLive(std::string_view name) const {
    return creators_.count(name) > 0 || CreateBuiltIn(name) != nullptr;
}

// Unlike Create, this sets the catalogue name as the filter's Name.
std::unique_ptr<TFilter> TFilterFactory::CreateCatalogueFilter(std::string_view name) {
    std::unique_ptr<TFilter> filter = CreateBuiltIn(name);
    if (filter) filter->Name = std::string(name);
    return filter;
}

void TFilterFactory::SetCreator(std::string name, TFilterCreator creator) {
    creators_[std::move(name)] = std::move(creator);
}

// A creator takes precedence over a built-in family of the same name.
std::unique_ptr<TFilter> TFilterFactory::Create(std::string_view catalogueName) const {
    if (const auto it = creators_.find(catalogueName); it != creators_.end()) return it->second();
    return CreateBuiltIn(catalogueName);
}

// The copy keeps the settings pointer and a copy of the creators, so a scheme loaded into it makes
// the same families as this one.
std::unique_ptr<TFilterFactoryBase> TFilterFactory::NewEmpty() const {
    auto empty = std::make_unique<TFilterFactory>(programFolder_, config_);
    empty->creators_ = creators_;
    return empty;
}

// Null only when a catalogue family cannot be built or a plug-in is refused; any other unknown
// name still yields a filter.
TFilter* TFilterFactory::FilterByName(std::string_view name) {
    lastError_.clear();
    const std::string key = NameKey(name);
    if (TFilter* found = FindByKey(key)) return found;
    if (IsCatalogueName(key)) {
        auto filter = Create(key);
        if (!filter) {
            lastError_ = "对不起，“" + QuoteInput(key) + "”暂时无法使用！";
            return nullptr;
        }
        return Add(std::move(filter));
    }
    const std::string trimmed = Trim(name);
    // Without settings nothing is registered, so a name outside the catalogue ends as a
    // placeholder.
    const std::string registration =
        config_ ? config_->ReadString("过滤插件", trimmed, "") : std::string();
    if (!registration.empty()) {
        std::string lines = registration;
        // Each "&_&" becomes CRLF, and the search resumes at p + 2, just past the two inserted
        // characters; "a&_&b&_&c" gives lines a, b, c.
        for (size_t p = lines.find("&_&"); p != std::string::npos; p = lines.find("&_&", p + 2))
            lines.replace(p, 3, "\r\n");
        const auto parts = SplitLines(lines);
        // The third line, trimmed, is the path passed to AddDllFilter; the first two lines are not
        // read here.
        if (parts.size() < 3) {
            lastError_ = "对不起，过滤插件“" + QuoteInput(trimmed) + "”的登记信息不完整！";
            return nullptr;
        }
        return AddDllFilter(trimmed, Trim(parts[2]));
    }
    return Add(std::make_unique<TPlaceholderFilter>(trimmed));
}

// The file is read first, so its other keys survive; with AutoSave off it is written once, by
// Save.
bool TConditionFile::Save(const std::filesystem::path& file, std::string_view name,
                          std::string_view text, std::string& error) {
    TExtIniFile ini(file);
    if (!ini.LoadError().empty()) {
        error = "对不起，过滤设置文件格式错误（" + ini.LoadError() + "）！";
        return false;
    }
    std::string value;
    for (const auto& line : SplitLines(text)) {
        if (!value.empty()) value += ';';
        value += line;
    }
    ini.AutoSave = false;
    ini.WriteString("过滤", name, value);
    if (!ini.Save()) {
        error = ini.SaveError();
        return false;
    }
    return true;
}

bool TConditionFile::Load(const std::filesystem::path& file, std::string_view name,
                          std::string& text, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "对不起，文件不存在：" + QuoteInput(file.string(), 1000);
        return false;
    }
    const TExtIniFile ini(file);
    if (!ini.LoadError().empty()) {
        error = "对不起，过滤设置文件格式错误（" + ini.LoadError() + "）！";
        return false;
    }
    // A one-character control default tells a missing key from a key whose value is empty.
    const std::string missing = "\x01";
    const std::string value = ini.ReadString("过滤", name, missing);
    if (value == missing) {
        error = "对不起，文件中没有“" + QuoteInput(name) + "”的过滤条件！";
        return false;
    }
    text.clear();
    // text is cleared only here, so it is untouched on every failure path.
    for (const auto& line : SplitLines(TFilter::DecodeText(value))) {
        if (!text.empty()) text += "\r\n";
        text += line;
    }
    return true;
}

} // namespace velquor
