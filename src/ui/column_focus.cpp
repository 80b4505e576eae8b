#include "ui/column_focus.h"

#include <QWidget>

#include <algorithm>

namespace velquor {

std::vector<QWidget*> ColumnTabOrder(const QWidget& window, const std::vector<QWidget*>& columns) {
    const size_t count = columns.size();
    std::vector<std::vector<QWidget*>> headers(count), bodies(count);
    std::vector<QWidget*> outside;
    for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain()) {
        if (w->focusPolicy() == Qt::NoFocus || w->focusProxy() || w->window() != &window) continue;
        size_t column = count;
        const QWidget* part = w; // the column's child that holds w
        for (QWidget* up = w->parentWidget(); up; part = up, up = up->parentWidget()) {
            column = static_cast<size_t>(std::find(columns.begin(), columns.end(), up) -
                                         columns.begin());
            if (column < count) break;
        }
        if (column == count) {
            outside.push_back(w);
            continue;
        }
        const bool inHeader =
            part->objectName() == columns[column]->objectName() + QStringLiteral("Header");
        (inHeader ? headers[column] : bodies[column]).push_back(w);
    }
    std::vector<QWidget*> order;
    for (size_t c = 0; c < count; ++c) {
        order.insert(order.end(), headers[c].begin(), headers[c].end());
        order.insert(order.end(), bodies[c].begin(), bodies[c].end());
    }
    order.insert(order.end(), outside.begin(), outside.end());
    return order;
}

bool FocusNextInOrder(const std::vector<QWidget*>& order, const QWidget* current, bool next) {
    const auto at = std::find(order.begin(), order.end(), current);
    if (at == order.end()) return false;
    const size_t n = order.size();
    size_t i = static_cast<size_t>(at - order.begin());
    for (size_t step = 1; step < n; ++step) {
        i = next ? (i + 1) % n : (i + n - 1) % n;
        QWidget* w = order[i];
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

} // namespace velquor
