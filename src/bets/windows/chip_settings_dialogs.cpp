/*
 * Runs each generation-mode settings dialog modally, preloading its text and returning the edited
 * text when the user accepts or a null QString otherwise. Two templates cover the dialogs that
 * take and give a plain setting text. The keep-mask and cold-water dialogs are driven directly
 * because they take a mask or an extra compound.
 */
#include "bets/windows/chip_settings_dialogs.h"

#include "bets/windows/cool_immit_window.h"
#include "bets/windows/fs_keep_set_window.h"
#include "bets/windows/fzdj_set_window.h"
#include "bets/windows/fzdt_set_window.h"
#include "bets/windows/glqj_set_window.h"
#include "bets/windows/lljj_set_window.h"

namespace velquor {

namespace {

// A confirmed empty setting must still differ from "cancelled".
QString Confirmed(const QString& text) {
    // A null result would read as cancelled to the caller, so a null setting becomes an empty
    // non-null string; a text that is already non-null passes through unchanged.
    return text.isNull() ? QString(QLatin1String("")) : text;
}

template <class Dialog>
QString EditGroups(TWorkbench& workbench, const QString& text, QWidget* parent) {
    Dialog dialog(workbench, parent);
    dialog.SetSetting(text);
    // Group dialogs must be accepted and also report Confirmed; if either check fails, the caller
    // gets the null cancel value.
    if (dialog.exec() != QDialog::Accepted || !dialog.Confirmed()) return {};
    return Confirmed(dialog.Setting());
}

template <class Dialog>
QString EditText(TWorkbench& workbench, const QString& text, QWidget* parent) {
    Dialog dialog(workbench, parent);
    dialog.SetSetting(text);
    if (dialog.exec() != QDialog::Accepted) return {};
    return Confirmed(dialog.Setting());
}

} // namespace

QString EditGroupBankerSetting(TWorkbench& workbench, const QString& text, QWidget* parent) {
    return EditGroups<TfrmFZDTSet>(workbench, text, parent);
}

QString EditOverlaySetting(TWorkbench& workbench, const QString& text, QWidget* parent) {
    return EditGroups<TfrmFZDJSet>(workbench, text, parent);
}

QString EditKeepMask(TWorkbench& workbench, const QString& mask, QWidget* parent) {
    TfrmFsKeepSet dialog(workbench, parent);
    dialog.SetMask(mask);
    if (dialog.exec() != QDialog::Accepted) return {};
    // Unlike the two templates, the mask and cold-water paths return the dialog's text as it is,
    // without turning a null into an empty string.
    return dialog.Mask();
}

QString EditColdWater(TWorkbench& workbench, const QString& text, const QString& compound,
                      QWidget* parent) {
    TfrmCoolImmit dialog(workbench, parent);
    // The compound goes in first so that its disabled cells are already in place when the saved
    // cold text is loaded.
    dialog.SetCompound(compound);
    dialog.SetSetting(text);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.Setting();
}

QString EditProbZones(TWorkbench& workbench, const QString& text, QWidget* parent) {
    return EditText<TfrmGLQJSet>(workbench, text, parent);
}

QString EditPrizeZones(TWorkbench& workbench, const QString& text, QWidget* parent) {
    return EditText<TfrmLLJJSet>(workbench, text, parent);
}

} // namespace velquor
