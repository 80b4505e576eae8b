// A filter scheme: the ordered filters with a total tolerance, the
// whole-scheme test of a bet, and the filter part of scheme files.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "filters/filter.h"

namespace velquor {

class TExtIniFile;
class TPrompt;

inline constexpr std::string_view kCommonFilterName = "常用过滤";

// A filter named in the section "过滤" of a scheme file: the name its first
// key gives (trimmed) and the stored text of its last key, since each key
// gives the same filter its text in turn.
struct TSchemeFilterKey {
    std::string Name;
    std::string_view Text;
};

// The value of key "高级过滤": a filter takes part in the total tolerance
// when its Name followed by "|" occurs in it.
class TTotalErrList {
public:
    // The text must outlive the list.
    explicit TTotalErrList(std::string_view list);
    bool Contains(std::string_view name) const;

private:
    std::string_view list_;
    std::vector<std::string> backwards_; // each listed name read backwards, sorted
};

class TFilterFactoryBase {
public:
    // Long condition texts go to side files in the program folder.
    explicit TFilterFactoryBase(std::filesystem::path programFolder = {});
    virtual ~TFilterFactoryBase() = default;

    // The filter of that name in the scheme, else a new one appended; null
    // (with the reason in LastError) when no filter of that name can be made.
    virtual TFilter* FilterByName(std::string_view name) = 0;

    // The filters of a scheme file in order, each once; a line without a
    // name (an INI comment) is passed over.
    static std::vector<TSchemeFilterKey> SchemeFilterKeys(const TExtIniFile& ini);
    // What names are compared by: trimmed, ASCII letters in lower case.
    static std::string NameKey(std::string_view name);

    void Clear();
    int Count() const { return static_cast<int>(filters_.size()); }
    TFilter* Add(std::unique_ptr<TFilter> filter);
    TFilter* Items(int index) const;
    TFilter* AddDllFilter(std::string_view name, const std::filesystem::path& path);

    void SetTotalErr(bool on, int32_t min, int32_t max);
    void GetTotalErr(bool& on, int32_t& min, int32_t& max) const;
    bool TotalErr() const { return totalErr_; }
    int32_t TotalErrMin() const { return totalErrMin_; }
    int32_t TotalErrMax() const { return totalErrMax_; }

    // Makes every filter ready; a filter that fails is named in a question
    // whether to go on. False when the user stops.
    bool InitAll(TPrompt& prompt);
    // True when the scheme removes the bet.
    bool IsFilteredOut(const TCurrentBet& bet);
    // IsFilteredOut on count records of the store layout, removed[i] = 1 or
    // 0; in blocks when every filter has a block path, else bet by bet.
    void JudgeBlock(const uint8_t* records, int64_t count, uint8_t* removed);
    bool JudgesInBlocks() const;

    // The sections "过滤" and "容错", added to whatever the file holds.
    bool SaveToFile(const std::filesystem::path& file);
    // False with a message naming what is wrong; the scheme is then as it was.
    bool LoadFromFile(const std::filesystem::path& file);

    // A text over 2000 characters is kept in "~" + name + ".mod" in the
    // program folder and shown as that file's path.
    std::string StoreModText(std::string_view text, std::string_view name) const;
    std::string ExpandModText(std::string_view text) const;

    const std::string& LastError() const { return lastError_; }

protected:
    // A factory of the same kind, for loading into a scratch scheme.
    virtual std::unique_ptr<TFilterFactoryBase> NewEmpty() const = 0;
    std::filesystem::path ModFilePath(std::string_view name) const;
    // The first filter whose Name gives that NameKey; null when none.
    TFilter* FindByKey(std::string_view key) const;

    // Filters join through Add only, and keep their Name once there, so
    // that the name index stays true.
    std::vector<std::unique_ptr<TFilter>> filters_;
    std::unordered_map<std::string, TFilter*> byName_;
    bool totalErr_ = false;
    int32_t totalErrMin_ = 0;
    int32_t totalErrMax_ = 0;
    std::filesystem::path programFolder_;
    std::string lastError_;
};

} // namespace velquor
