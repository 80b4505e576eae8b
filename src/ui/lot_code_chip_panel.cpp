/*
 * Builds the code panel: a header row with one "全" button per code column and a "反" button, then,
 * for each match, three code cells (3, 1, 0) and a read-only text box showing that match's item.
 * Every action (cell click, column toggle, invert, clear, text input) first changes the
 * TLotCodeChipModel and then calls Mirror. Mirror redraws every cell and text box from the model,
 * so the model alone holds the state. It emits changed() only when the compound text differs from
 * the last text it announced.
 */
#include "ui/lot_code_chip_panel.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QToolButton>

namespace velquor {

namespace {

// Compact, so that the columns stay as narrow as the cells under them.
QToolButton* HeaderButton(QWidget* parent, const QString& name, const QString& caption,
                          const QString& tip) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(tip);
    button->setFocusPolicy(Qt::TabFocus);
    // A throwaway default cell is created only to measure its size hint, so that each header
    // button is at least as wide as the cells under it.
    button->setMinimumWidth(TChipCell().sizeHint().width());
    return button;
}

} // namespace

TfraLotCodeChip::TfraLotCodeChip(QWidget* parent) : TfraLotChipBase(parent) {
    setObjectName(QStringLiteral("fraCodeChip"));
    QGridLayout* grid = Grid();
    // The order of kColumnCodes fixes the grid columns: with kFirstControlColumn at 2, '3' sits in
    // column 2, '1' in column 3 and '0' in column 4.
    for (size_t c = 0; c < kColumnCodes.size(); ++c) {
        const char code = kColumnCodes[c];
        auto* all = HeaderButton(this, QStringLiteral("btnAll%1").arg(QLatin1Char(code)),
                                 QStringLiteral("全"),
                                 QStringLiteral("全部选中或取消号码 %1").arg(QLatin1Char(code)));
        // The code is captured by value, so each button toggles only its own column.
        connect(all, &QToolButton::clicked, this, [this, code] { ToggleColumn(code); });
        grid->addWidget(all, kHeaderRow, kFirstControlColumn + static_cast<int>(c),
                        Qt::AlignCenter);
    }
    auto* invert = HeaderButton(this, QStringLiteral("btnInvert"), QStringLiteral("反"),
                                QStringLiteral("反选全部号码"));
    connect(invert, &QToolButton::clicked, this, &TfraLotCodeChip::InvertAll);
    // Column kFirstControlColumn + 3 comes right after the three code columns and holds each row's
    // text box, so "反" heads the text boxes.
    grid->addWidget(invert, kHeaderRow, kFirstControlColumn + 3, Qt::AlignCenter);

    for (int m = 0; m < kMatches; ++m) {
        for (size_t c = 0; c < kColumnCodes.size(); ++c) {
            const char code = kColumnCodes[c];
            auto* cell = new TChipCell(this);
            // Names use 1-based match numbers while m stays 0-based for Toggle: m 0 with code '3'
            // gives "celCode1_3".
            cell->setObjectName(QStringLiteral("celCode%1_%2").arg(m + 1).arg(QLatin1Char(code)));
            cell->setText(QString(QLatin1Char(code)));
            cell->setAccessibleName(QStringLiteral("第%1场 %2").arg(m + 1).arg(QLatin1Char(code)));
            connect(cell, &TChipCell::clicked, this, [this, m, code] { Toggle(m, code); });
            grid->addWidget(cell, RowOf(m), kFirstControlColumn + static_cast<int>(c),
                            Qt::AlignCenter);
            cells_[m][c] = cell;
        }
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edtChip%1").arg(m + 1));
        edit->setReadOnly(true);
        // ClickFocus keeps the boxes out of the Tab chain, so the cells, set up as a single Tab
        // stop by SetCellGrid, are not interleaved with them.
        edit->setFocusPolicy(Qt::ClickFocus);
        edit->setAlignment(Qt::AlignCenter);
        // Wide enough for four characters plus 16 pixels of frame and padding.
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
        grid->addWidget(edit, RowOf(m), kFirstControlColumn + 3);
        edits_[m] = edit;
    }
    std::vector<std::vector<TChipCell*>> rows;
    // The fixed arrays are copied into the nested vectors that SetCellGrid takes, in match order,
    // so rows[m] holds match m's cells.
    for (const auto& row : cells_) rows.emplace_back(row.begin(), row.end());
    SetCellGrid(std::move(rows));
    // The first Mirror draws the starting state and records shownText_, so later redraws compare
    // against it.
    Mirror();
}

QString TfraLotCodeChip::CompoundText() const {
    return QString::fromStdString(model_.CompoundText());
}

QString TfraLotCodeChip::Item(int match) const {
    // An out-of-range match yields an empty string and never reaches the model.
    return match >= 0 && match < kMatches ? QString::fromStdString(model_.Item(match)) : QString();
}

bool TfraLotCodeChip::Selected(int match, char code) const {
    return match >= 0 && match < kMatches && model_.Selected(match, code);
}

bool TfraLotCodeChip::SetFromText(const QString& text) {
    const bool complete = model_.SetFromText(text.toStdString());
    // Mirror runs even when the text was incomplete, so the panel shows whatever the model kept.
    Mirror();
    return complete;
}

void TfraLotCodeChip::Toggle(int match, char code) {
    // The match is range-checked here; the code is passed to the model unchecked.
    if (match < 0 || match >= kMatches) return;
    model_.Toggle(match, code);
    Mirror();
}

void TfraLotCodeChip::ToggleColumn(char code) {
    model_.ToggleColumn(code);
    Mirror();
}

void TfraLotCodeChip::InvertAll() {
    model_.InvertAll();
    Mirror();
}

void TfraLotCodeChip::ClearAll() {
    model_.ClearAll();
    Mirror();
}

void TfraLotCodeChip::Mirror() {
    for (int m = 0; m < kMatches; ++m) {
        for (size_t c = 0; c < kColumnCodes.size(); ++c)
            cells_[m][c]->SetLook(model_.Selected(m, kColumnCodes[c]) ? TChipCell::TLook::Chosen
                                                                      : TChipCell::TLook::Plain);
        const QString item = QString::fromStdString(model_.Item(m));
        // Comparing first means setText, and the box's textChanged, happen only when the item
        // actually changed.
        if (edits_[m]->text() != item) edits_[m]->setText(item);
    }
    const QString text = CompoundText();
    // A redraw that leaves the compound text as it was emits nothing; shownText_ holds the last
    // text announced.
    if (text == shownText_) return;
    shownText_ = text;
    emit changed();
}

} // namespace velquor
