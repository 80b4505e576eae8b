// The catalogue of filters by name, and the scheme that creates its filters
// from it.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "filters/filter_factory_base.h"

namespace velquor {

class TSettings;

struct TCatalogueEntry {
    std::string_view Name;
    std::string_view ClassName;
    std::string_view Window;
};

// A numbered row of the main window's advanced filter pages.
struct TAdvancedRow {
    int Number;
    std::string_view Name;
    std::string_view Caption;
    std::string_view Page;
};

using TFilterCreator = std::function<std::unique_ptr<TFilter>()>;

class TFilterFactory : public TFilterFactoryBase {
public:
    // config gives the plug-in registrations (section "过滤插件"); may be null.
    explicit TFilterFactory(std::filesystem::path programFolder = {},
                            const TSettings* config = nullptr);

    TFilter* FilterByName(std::string_view name) override;

    static const std::vector<TCatalogueEntry>& Catalogue();
    static bool IsCatalogueName(std::string_view name);
    // Rows 1 to 27 in number order: the order in which a scheme is gathered.
    static const std::array<TAdvancedRow, 27>& AdvancedRows();
    // Control names of plug-in row index (from 0): "chkDllFlt", "btnDllFlt",
    // "chkDllError" followed by the index.
    static std::string PluginRowControl(std::string_view prefix, int index);

    // Whether a catalogue name can make a filter yet.
    bool IsLive(std::string_view name) const;
    // A new filter of a family built into the program, by catalogue name;
    // null when the family is not built (the dialogs' scratch filters).
    static std::unique_ptr<TFilter> CreateCatalogueFilter(std::string_view name);
    // Makes a catalogue name live for this scheme (families of filters
    // that are not built in, tests).
    void SetCreator(std::string name, TFilterCreator creator);

protected:
    std::unique_ptr<TFilterFactoryBase> NewEmpty() const override;

private:
    std::unique_ptr<TFilter> Create(std::string_view catalogueName) const;

    const TSettings* config_;
    std::map<std::string, TFilterCreator, std::less<>> creators_;
};

// The per-filter condition file (".flt"): section "过滤", key = the filter's
// name, value = the text with every line break as ";".
struct TConditionFile {
    static bool Save(const std::filesystem::path& file, std::string_view name,
                     std::string_view text, std::string& error);
    // The text with its line breaks back; false with a message when the file
    // or the key is missing or the file is malformed.
    static bool Load(const std::filesystem::path& file, std::string_view name, std::string& text,
                     std::string& error);
};

} // namespace velquor
