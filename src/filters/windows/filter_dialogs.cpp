#include "filters/windows/filter_dialogs.h"

#include "filters/filter_factory.h"
#include "filters/windows/flt_comm_fz_window.h"
#include "filters/windows/flt_euro_bet_window.h"
#include "filters/windows/flt_fz_diff_val_window.h"
#include "filters/windows/flt_odd_fz_window.h"
#include "filters/windows/flt_rank_window.h"
#include "filters/windows/flt_sup_media_window.h"

namespace velquor {

namespace {

std::string_view WindowOf(std::string_view name) {
    for (const auto& entry : TFilterFactory::Catalogue())
        if (entry.Name == name) return entry.Window;
    return {};
}

} // namespace

std::unique_ptr<TfrmFltBase> TFilterDialogs::CreateDialog(TWorkbench& workbench,
                                                          std::string_view name, QWidget* parent) {
    const std::string_view window = WindowOf(name);
    if (window == "TfrmFltCommFz")
        return std::make_unique<TfrmFltCommFz>(
            workbench, QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), parent);
    if (window == "TfrmFltFzDiffVal") return std::make_unique<TfrmFltFzDiffVal>(workbench, parent);
    if (window == "TfrmFltRank") return std::make_unique<TfrmFltRank>(workbench, parent);
    if (window == "TfrmFltSupMedia") return std::make_unique<TfrmFltSupMedia>(workbench, parent);
    if (window == "TfrmFltEuroBet") return std::make_unique<TfrmFltEuroBet>(workbench, parent);
    if (window == "TfrmFltOddFz") return std::make_unique<TfrmFltOddFz>(workbench, parent);
    return nullptr;
}

bool TFilterDialogs::HasDialog(std::string_view name) {
    const std::string_view window = WindowOf(name);
    return window == "TfrmFltCommFz" || window == "TfrmFltFzDiffVal" || window == "TfrmFltRank" ||
           window == "TfrmFltSupMedia" || window == "TfrmFltEuroBet" || window == "TfrmFltOddFz";
}

bool TFilterDialogs::EditFilter(TFilter& filter) {
    std::unique_ptr<TfrmFltBase> dialog = CreateDialog(workbench_, filter.Name, parent_);
    if (!dialog) return false;
    dialog->SetText(QString::fromStdString(filter.Text));
    dialog->exec();
    if (!dialog->Confirmed()) return false;
    filter.Text = dialog->GetText().toStdString();
    return true;
}

} // namespace velquor
