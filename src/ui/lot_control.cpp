/*
 * Filters the text of bet and result boxes. CleanChipText keeps only the allowed characters, up to
 * kMatches of them. ChipEditChange writes the filtered text back under a dynamic-property guard,
 * so the textChanged fired by its own setText returns at once instead of recursing.
 */
#include "ui/lot_control.h"

#include <QLineEdit>
#include <QString>

#include "core/lottery.h"

namespace velquor {

namespace {
constexpr char kBusyProperty[] = "velquorChipEditBusy";
}

QString TLotControl::CleanChipText(const QString& text) {
    QString clean;
    for (const QChar c : text.trimmed()) {
        // The cap counts kept characters only, so rejected ones use up none of the places.
        if (clean.size() == kMatches) break;
        if (c == u'#' || c == u'*' || c == u'0' || c == u'1' || c == u'3') clean += c;
    }
    return clean;
}

void TLotControl::ChipEditChange(QLineEdit* edit) {
    if (!edit || edit->property(kBusyProperty).toBool()) return;
    edit->setProperty(kBusyProperty, true);
    const QString clean = CleanChipText(edit->text());
    if (clean != edit->text()) edit->setText(clean);
    edit->setCursorPosition(static_cast<int>(clean.size()));
    edit->setProperty(kBusyProperty, false);
}

void TLotControl::AttachChipEdit(QLineEdit* edit) {
    if (!edit) return;
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { ChipEditChange(edit); });
    ChipEditChange(edit);
}

} // namespace velquor
