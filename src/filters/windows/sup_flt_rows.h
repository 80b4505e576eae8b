// The numbered advanced-filter rows of the main window's pages "高级A" and
// "高级B": enable box, the filter's conditions, edit button and tolerance
// box, found by the filter's name; gathered into the scheme in row order.
#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <string>

#include "filters/filter_factory.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace velquor {

class TWorkbench;

class TSupFltRows final : public QObject {
    Q_OBJECT
public:
    TSupFltRows(TWorkbench& workbench, TFilterFactory& scheme, QWidget* owner);

    // The rows of one page ("高级A", "高级B", "高级C"), in number order.
    QWidget* BuildPage(const QString& page, QWidget* parent);
    // Every checked row's filter into the scheme, rows 1 to 27 in order;
    // false when a filter cannot be made.
    bool Gather(bool totalErr);
    // The tolerance boxes are usable while their row and the total box are on.
    void SetTotalErr(bool on);
    // Runs before a dialog opens (some dialogs show the current compound).
    void SetBeforeEdit(std::function<void()> beforeEdit) { beforeEdit_ = std::move(beforeEdit); }

    // Row number 1..27.
    void SetRow(int number, bool on, const std::string& text, bool inTotalErr);
    std::string RowText(int number) const { return rows_[static_cast<size_t>(number - 1)].Text; }
    bool RowOn(int number) const;
    // Edit button of a row.
    void Edit(int number);

    static constexpr std::string_view kLater = "该过滤将随其过滤功能一起提供。";

signals:
    void modified();

private:
    struct TRow {
        const TAdvancedRow* Def = nullptr;
        QCheckBox* Enable = nullptr;
        QLineEdit* Conditions = nullptr;
        QPushButton* EditButton = nullptr;
        QCheckBox* InTotal = nullptr;
        std::string Text; // the filter's text (or a ".mod" path) as stored
    };
    void ShowText(TRow& row);
    void Refresh(TRow& row);

    TWorkbench& workbench_;
    TFilterFactory& scheme_;
    QWidget* owner_;
    std::array<TRow, 27> rows_{};
    bool totalErr_ = false;
    std::function<void()> beforeEdit_;
};

} // namespace velquor
