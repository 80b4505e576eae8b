/*
 * An editable grid of home-win, draw and away-win odds, one row per match of the workbench's
 * current issue, which converts to and from the odds text through TLotteryDataView. A private
 * delegate trims what is typed to what FilterOddsInput keeps. In bar mode it also draws each
 * cell's number in a fixed-width strip with a coloured probability bar beside it. UpdateBars
 * stores each cell's probability under a private item role and sizes the columns to the longest
 * bar. The filling_ flag keeps changes made by code from counting as user edits, which emit
 * Edited; leaving the grid emits FocusLeft.
 */
#include "data/windows/odds_grid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

#include "app/workbench.h"
#include "data/euro_bet.h"
#include "data/lot_issue.h"
#include "data/odds_backfill.h"
#include "ui/widget_util.h"

namespace velquor {

namespace {

// Item data role that holds a cell's bar percentage; UpdateBars writes it and paint reads it.
constexpr int kProbabilityRole = Qt::UserRole + 1;
// Smallest width in pixels of the number strip; the constructor widens it to fit "00.000".
constexpr int kNumberWidth = 56;
// Room between the number, the bar and the column's edge.
constexpr int kBarGap = 4;

// Cells take digits and one "."; with bars, the probability bar is drawn
// right of the number.
class TOddsCellDelegate final : public QStyledItemDelegate {
public:
    TOddsCellDelegate(QObject* parent, bool bars, int numberWidth)
        : QStyledItemDelegate(parent), bars_(bars), numberWidth_(numberWidth) {}

    // The object name lets CommitEdit find the open editor.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("edtOddsCell"));
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // When the filter drops characters, the text is replaced and the cursor is put back at its
        // old place, clamped to the new length; for example, a cursor at 6 in text kept to 5
        // characters lands at 5.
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
        // In bar mode the editor covers only the number strip, so the bar stays visible while
        // typing.
        if (bars_) r.setWidth(numberWidth_);
        editor->setGeometry(r);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (!bars_) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The number is painted through a copy of the option narrowed to the number strip.
        QStyleOptionViewItem number = option;
        number.rect.setWidth(numberWidth_);
        QStyledItemDelegate::paint(painter, number, index);
        // "胜" red, "平" green, "负" blue, as the legend shows
        static const QColor colours[3] = {QColor(0xd9, 0x3a, 0x3a), QColor(0x2e, 0x9d, 0x4f),
                                          QColor(0x2f, 0x6d, 0xc8)};
        const int p = index.data(kProbabilityRole).toInt();
        // The bar area starts past the strip and a gap, stops a gap short of the right edge and is
        // inset 3 px at the top and bottom.
        const QRect area = option.rect.adjusted(numberWidth_ + kBarGap, 3, -kBarGap, -3);
        painter->save();
        // Clipping to the cell keeps a bar longer than its column from painting over the next
        // cell; save and restore keep the clip and pen from reaching other cells.
        painter->setClipRect(option.rect);
        painter->fillRect(QRect(area.topLeft(), QSize(TOddsBackfill::BarWidth(p), area.height())),
                          colours[index.column() % 3]);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(area.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          QString::number(p) + QStringLiteral(" %"));
        painter->restore();
    }

private:
    bool bars_;
    int numberWidth_;
};

} // namespace

TOddsGrid::TOddsGrid(TWorkbench& workbench, QWidget* parent, bool bars)
    : QTableWidget(kMatches, 3, parent), bars_(bars) {
    setObjectName(QStringLiteral("grdOdds"));
    setHorizontalHeaderLabels(
        {QStringLiteral("主胜"), QStringLiteral("平"), QStringLiteral("客胜")});
    // The number strip is at least 56 px, or "00.000" plus 12 px when the font is wider.
    numberWidth_ =
        std::max(kNumberWidth, fontMetrics().horizontalAdvance(QStringLiteral("00.000")) + 12);
    setItemDelegate(new TOddsCellDelegate(this, bars, numberWidth_));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Any key press starts editing, so typing over a selected cell replaces its odds.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (bars) {
        // The columns follow the longest bar (UpdateBars), so that three of
        // them and the match titles fit a small screen.
        horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    } else {
        horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        horizontalHeader()->setMinimumSectionSize(numberWidth_);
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
    // Row titles come from the current issue's matches when a database is open and an issue is
    // set; otherwise an empty match array is passed to OddsRowTitles.
    if (workbench.Db && workbench.Db->IsOpen() && !workbench.CurrentIssue.empty())
        matches = TLotIssue(*workbench.Db).GetMatches(workbench.CurrentIssue);
    const auto titles = TLotteryDataView::OddsRowTitles(matches);
    for (int r = 0; r < kMatches; ++r)
        setVerticalHeaderItem(r, new QTableWidgetItem(FromUtf8(titles[static_cast<size_t>(r)])));
    // All 14 rows always show; a bar grid narrower than its bars scrolls
    // sideways, under the last row.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Header, all rows and both frames, plus room for the horizontal scroll bar in bar mode.
    setMinimumHeight(horizontalHeader()->sizeHint().height() +
                     kMatches * verticalHeader()->defaultSectionSize() + 2 * frameWidth() +
                     (bars ? horizontalScrollBar()->sizeHint().height() : 0));
    if (!bars) setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only changes made outside filling_ refresh the bars and count as user edits.
    connect(this, &QTableWidget::itemChanged, this, [this] {
        if (filling_) return;
        UpdateBars();
        emit Edited();
    });
    // In bar mode this first call also sets the column widths.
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

// Writing all cells under filling_ avoids a bars update and an Edited signal per cell; both happen
// once at the end.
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
    // Pushes the open editor's text into its item, which fires itemChanged and so Edited; nothing
    // happens when no cell is being edited.
    if (auto* editor = findChild<QLineEdit*>(QStringLiteral("edtOddsCell")))
        emit itemDelegate()->commitData(editor);
}

void TOddsGrid::focusOutEvent(QFocusEvent* event) {
    // The base handler runs first, then FocusLeft is emitted.
    QTableWidget::focusOutEvent(event);
    emit FocusLeft();
}

QSize TOddsGrid::sizeHint() const {
    int columns = 0;
    for (int c = 0; c < columnCount(); ++c) columns += ColumnWidthWanted(c);
    // Width is the frames, the row titles and every column's wanted width; height is the minimum
    // height set in the constructor.
    return {2 * frameWidth() + verticalHeader()->sizeHint().width() + columns, minimumHeight()};
}

QSize TOddsGrid::minimumSizeHint() const {
    // Without bars the columns stretch and the full hint is also the minimum.
    if (!bars_) return sizeHint();
    // Narrower, the bars scroll; the numbers and the titles stay.
    return {2 * frameWidth() + verticalHeader()->sizeHint().width() +
                columnCount() * (numberWidth_ + 2 * kBarGap),
            minimumHeight()};
}

int TOddsGrid::ColumnWidthWanted(int column) const {
    const int title = horizontalHeader()->sectionSizeHint(column);
    // Each column takes the wider of its header title and the number strip, or the bar column in
    // bar mode.
    if (!bars_) return std::max(numberWidth_, title);
    return std::max(BarColumnWidth(), title);
}

int TOddsGrid::BarColumnWidth() const {
    // The number, the longest bar or at least room for "100 %" written on it.
    const int text = fontMetrics().horizontalAdvance(QStringLiteral("100 %")) + 2 * kBarGap;
    // For example, with a 56 px strip, 4 px gaps and BarWidth giving 50, the column is 56 + 4 + 50
    // + 2 = 112 px, unless "100 %" plus two gaps is wider than the bar.
    return numberWidth_ + kBarGap + std::max(TOddsBackfill::BarWidth(longest_), text) + 2;
}

void TOddsGrid::UpdateBars() {
    if (!bars_) return;
    const TOddsCells cells = Cells();
    longest_ = 0;
    // setData fires itemChanged; without filling_ that would re-enter UpdateBars and emit Edited.
    filling_ = true;
    for (int r = 0; r < kMatches; ++r)
        for (int c = 0; c < 3; ++c) {
            const std::string& cell = cells[static_cast<size_t>(r * 3 + c)];
            TCurrency v = 0;
            // An unreadable or nonpositive cell is given kMissingOdds; a read value is in currency
            // units and is divided by kCurrencyOne to get the odds.
            const double odds = TEuroBet::ReadOddsValue(cell, v) && v > 0
                                    ? static_cast<double>(v) / kCurrencyOne
                                    : TOddsBackfill::kMissingOdds;
            const int p = TOddsBackfill::Probability(odds);
            longest_ = std::max(longest_, p);
            item(r, c)->setData(kProbabilityRole, p);
        }
    filling_ = false;
    const int width = BarColumnWidth();
    bool wider = false;
    for (int c = 0; c < columnCount(); ++c) {
        const int wanted = std::max(width, horizontalHeader()->sectionSizeHint(c));
        wider = wider || wanted > columnWidth(c);
        // Columns are set to the wanted width whether they grow or shrink.
        setColumnWidth(c, wanted);
    }
    // A column that grew changes sizeHint, so the layout is asked to recompute.
    if (wider) updateGeometry();
}

} // namespace velquor
