// The dialogs of the advanced filters, found by the window the catalogue
// names for a filter; the desktop program's editor of filters.
#pragma once

#include <memory>
#include <string_view>

#include "filters/filter.h"

class QWidget;

namespace velquor {

class TWorkbench;
class TfrmFltBase;

class TFilterDialogs final : public TFilterEditor {
public:
    TFilterDialogs(TWorkbench& workbench, QWidget* parent)
        : workbench_(workbench), parent_(parent) {}

    // Opens the filter's dialog on its text; the confirmed text goes back to
    // the filter. False when cancelled or when the filter has no dialog yet.
    bool EditFilter(TFilter& filter) override;

    // The dialog of a catalogue name; null when its family has none yet.
    static std::unique_ptr<TfrmFltBase> CreateDialog(TWorkbench& workbench, std::string_view name,
                                                     QWidget* parent);
    static bool HasDialog(std::string_view name);

private:
    TWorkbench& workbench_;
    QWidget* parent_;
};

} // namespace velquor
