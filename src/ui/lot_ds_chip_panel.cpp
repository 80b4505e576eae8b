/*
 * Builds the pattern panel: a "全" combo box in the header row and one combo box per match, each
 * offering "*", "0", "1" and "3". The pattern is read straight from the boxes' current texts.
 * SetPattern and SetAll set the boxes with their signals blocked and then call Changed once, which
 * emits changed() only when the pattern differs from the last one announced.
 */
#include "ui/lot_ds_chip_panel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace velquor {

namespace {

const QStringList& Choices() {
    static const QStringList choices{QStringLiteral("*"), QStringLiteral("0"), QStringLiteral("1"),
                                     QStringLiteral("3")};
    return choices;
}

QComboBox* ChoiceBox(QWidget* parent, const QString& name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(Choices());
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

int ChoiceIndex(QChar code) {
    const auto at = Choices().indexOf(QString(code));
    // An unknown character gets -1 from indexOf and so maps to index 0, "*": 'x' reads as any
    // code.
    return at < 0 ? 0 : static_cast<int>(at);
}

} // namespace

TfraLotDsChip::TfraLotDsChip(QWidget* parent) : TfraLotChipBase(parent) {
    setObjectName(QStringLiteral("fraDsChip"));
    QGridLayout* grid = Grid();

    auto* allLabel = new QLabel(QStringLiteral("全"), this);
    allLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(allLabel, kHeaderRow, 1);
    cbxAll_ = ChoiceBox(this, QStringLiteral("cbxAll"));
    cbxAll_->setToolTip(QStringLiteral("设置全部场次"));
    allLabel->setBuddy(cbxAll_);
    // activated fires on a user choice, even of the entry already shown, and not on
    // setCurrentIndex, so SetAll's own update of cbxAll_ does not re-enter this lambda.
    connect(cbxAll_, &QComboBox::activated, this,
            [this](int index) { SetAll(Choices().value(index).at(0)); });
    grid->addWidget(cbxAll_, kHeaderRow, kFirstControlColumn);

    for (int m = 0; m < kMatches; ++m) {
        auto* box = ChoiceBox(this, QStringLiteral("cbxChip%1").arg(m + 1));
        // User edits of a row box reach Changed directly; the blocked updates in SetPattern reach
        // it through the single call at the end.
        connect(box, &QComboBox::currentIndexChanged, this, &TfraLotDsChip::Changed);
        grid->addWidget(box, RowOf(m), kFirstControlColumn);
        boxes_[m] = box;
    }
    // Records the starting pattern (each box at index 0, "*"), so no changed() fires until the
    // pattern really differs.
    shownPattern_ = Pattern();
}

QString TfraLotDsChip::Pattern() const {
    QString pattern;
    for (const QComboBox* box : boxes_) pattern += box->currentText();
    return pattern;
}

void TfraLotDsChip::SetPattern(const QString& pattern) {
    for (int m = 0; m < kMatches; ++m) {
        const QSignalBlocker block(boxes_[m]);
        // A short pattern leaves the rest at "*": "31" sets match 1 to "3", match 2 to "1" and
        // matches 3 to 14 to "*".
        boxes_[m]->setCurrentIndex(m < pattern.size() ? ChoiceIndex(pattern.at(m)) : 0);
    }
    Changed();
}

void TfraLotDsChip::SetAll(QChar code) {
    const int index = ChoiceIndex(code);
    {
        const QSignalBlocker block(cbxAll_);
        cbxAll_->setCurrentIndex(index);
    }
    // Repeats the chosen character kMatches times: code '1' gives fourteen "1"s.
    SetPattern(QString(kMatches, Choices().at(index).at(0)));
}

void TfraLotDsChip::Changed() {
    const QString pattern = Pattern();
    if (pattern == shownPattern_) return;
    shownPattern_ = pattern;
    emit changed();
}

} // namespace velquor
