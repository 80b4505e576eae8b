#include "data/windows/odds_grid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

#include "app/workbench.h"
#include "data/euro_bet.h"
#include "data/lot_issue.h"
#include "data/odds_backfill.h"
#include "ui/widget_util.h"

namespace velquor {

namespace {

constexpr int kProbabilityRole = Qt::UserRole + 1;
constexpr int kNumberWidth = 56;

// Cells take digits and one "."; with bars, the probability bar is drawn
// right of the number.
class TOddsCellDelegate final : public QStyledItemDelegate {
public:
    TOddsCellDelegate(QObject* parent, bool bars) : QStyledItemDelegate(parent), bars_(bars) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("edtOddsCell"));
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
            const QString kept =
                QString::fromStdString(TLotteryDataView::FilterOddsInput(text.toStdString()));
            if (kept == text) return;
            const int at = std::min<int>(edit->cursorPosition(), static_cast<int>(kept.size()));
            edit->setText(kept);
            edit->setCursorPosition(at);
        });
        return edit;
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex&) const override {
        QRect r = option.rect;
        if (bars_) r.setWidth(kNumberWidth);
        editor->setGeometry(r);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (!bars_) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem number = option;
        number.rect.setWidth(kNumberWidth);
        QStyledItemDelegate::paint(painter, number, index);
        // "胜" red, "平" green, "负" blue, as the legend shows
        static const QColor colours[3] = {QColor(0xd9, 0x3a, 0x3a), QColor(0x2e, 0x9d, 0x4f),
                                          QColor(0x2f, 0x6d, 0xc8)};
        const int p = index.data(kProbabilityRole).toInt();
        const QRect area = option.rect.adjusted(kNumberWidth + 4, 3, -2, -3);
        painter->save();
        painter->fillRect(QRect(area.topLeft(), QSize(TOddsBackfill::BarWidth(p), area.height())),
                          colours[index.column() % 3]);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(area.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          QString::number(p) + QStringLiteral(" %"));
        painter->restore();
    }

private:
    bool bars_;
};

} // namespace

TOddsGrid::TOddsGrid(TWorkbench& workbench, QWidget* parent, bool bars)
    : QTableWidget(kMatches, 3, parent), bars_(bars) {
    setObjectName(QStringLiteral("grdOdds"));
    setHorizontalHeaderLabels(
        {QStringLiteral("主胜"), QStringLiteral("平"), QStringLiteral("客胜")});
    setItemDelegate(new TOddsCellDelegate(this, bars));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const int numberWidth =
        std::max(kNumberWidth, fontMetrics().horizontalAdvance(QStringLiteral("00.000")) + 12);
    if (bars) {
        horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        for (int c = 0; c < 3; ++c) setColumnWidth(c, kNumberWidth + TOddsBackfill::kBarLength + 8);
    } else {
        horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        horizontalHeader()->setMinimumSectionSize(numberWidth);
    }
    filling_ = true;
    for (int r = 0; r < kMatches; ++r)
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            setItem(r, c, item);
        }
    filling_ = false;
    TArrTeamVs matches;
    if (workbench.Db && workbench.Db->IsOpen() && !workbench.CurrentIssue.empty())
        matches = TLotIssue(*workbench.Db).GetMatches(workbench.CurrentIssue);
    const auto titles = TLotteryDataView::OddsRowTitles(matches);
    for (int r = 0; r < kMatches; ++r)
        setVerticalHeaderItem(r, new QTableWidgetItem(FromUtf8(titles[static_cast<size_t>(r)])));
    setMinimumHeight(horizontalHeader()->sizeHint().height() +
                     kMatches * verticalHeader()->defaultSectionSize() + 4);
    connect(this, &QTableWidget::itemChanged, this, [this] {
        if (filling_) return;
        UpdateBars();
        emit Edited();
    });
    UpdateBars();
}

TOddsCells TOddsGrid::Cells() const {
    TOddsCells cells;
    for (int r = 0; r < kMatches; ++r)
        for (int c = 0; c < 3; ++c)
            cells[static_cast<size_t>(r * 3 + c)] = item(r, c)->text().toStdString();
    return cells;
}

std::string TOddsGrid::OddsText() const {
    return TLotteryDataView::OddsText(Cells());
}

void TOddsGrid::SetOddsText(std::string_view odds) {
    SetCells(TLotteryDataView::OddsCells(odds));
}

void TOddsGrid::SetCells(const TOddsCells& cells) {
    filling_ = true;
    for (int r = 0; r < kMatches; ++r)
        for (int c = 0; c < 3; ++c)
            item(r, c)->setText(FromUtf8(cells[static_cast<size_t>(r * 3 + c)]));
    filling_ = false;
    UpdateBars();
    emit Edited();
}

void TOddsGrid::CommitEdit() {
    if (auto* editor = findChild<QLineEdit*>(QStringLiteral("edtOddsCell")))
        emit itemDelegate()->commitData(editor);
}

void TOddsGrid::focusOutEvent(QFocusEvent* event) {
    QTableWidget::focusOutEvent(event);
    emit FocusLeft();
}

void TOddsGrid::UpdateBars() {
    if (!bars_) return;
    const TOddsCells cells = Cells();
    filling_ = true;
    for (int r = 0; r < kMatches; ++r)
        for (int c = 0; c < 3; ++c) {
            const std::string& cell = cells[static_cast<size_t>(r * 3 + c)];
            TCurrency v = 0;
            const double odds = TEuroBet::ReadOddsValue(cell, v) && v > 0
                                    ? static_cast<double>(v) / kCurrencyOne
                                    : TOddsBackfill::kMissingOdds;
            item(r, c)->setData(kProbabilityRole, TOddsBackfill::Probability(odds));
        }
    filling_ = false;
}

} // namespace velquor
