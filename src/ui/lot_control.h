// The input rule of every text box in which a single bet or a draw result is
// typed: only "#", "*", "0", "1" and "3", at most one per match.
#pragma once

class QLineEdit;
class QString;

namespace velquor {

struct TLotControl {
    // Trims the box's text, drops every other character, keeps the first 14
    // and puts the caret at the end.
    static void ChipEditChange(QLineEdit* edit);
    // Applies ChipEditChange after every change of the box, typed or set.
    static void AttachChipEdit(QLineEdit* edit);
    static QString CleanChipText(const QString& text);
};

} // namespace velquor
