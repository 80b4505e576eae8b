// Tab order of a window laid out in columns, for windows where Qt's creation
// order would send Tab across the columns.
#pragma once

#include <vector>

class QWidget;

namespace velquor {

// The focusable controls of `window` column by column: a column's header (its
// child named like the column with "Header" appended) first, then the rest in
// creation order; controls outside the columns come last.
std::vector<QWidget*> ColumnTabOrder(const QWidget& window, const std::vector<QWidget*>& columns);

// Moves the focus from `current` to the next (or previous) control of `order`
// that takes Tab and is visible and enabled; false when `current` is not in it.
bool FocusNextInOrder(const std::vector<QWidget*>& order, const QWidget* current, bool next);

} // namespace velquor
