/*
 * Edits one overlay group: a grid of checkboxes with one row per match and one column per rank,
 * plus the min and max bounds kept by TfrmChipGroupSetBase. BuildLine reads the ticked ranks
 * through Ranks and the bounds through Bounds, then builds a line with TChipSettings::OverlayLine.
 * ShowLine does the reverse: it parses a line and sets the boxes and bounds from it. NormalLine
 * parses and rebuilds a line without reading any widget, giving the form BuildLine would produce,
 * or an empty string when the line does not parse.
 */
#include "bets/windows/fzdj_set_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/workbench.h"
#include "bets/windows/chip_settings_widgets.h"
#include "data/lot_issue.h"
#include "ui/match_names.h"
#include "ui/message_box.h"
#include "ui/widget_util.h"

namespace velquor {

TfrmFZDJSet::TfrmFZDJSet(TWorkbench& workbench, QWidget* parent)
    : TfrmChipGroupSetBase(workbench, QStringLiteral("frmFZDJSet"), QStringLiteral("分组叠加设置"),
                           parent) {
    // Loaded for the current issue only to label each row with its match's host team and a full
    // team-line tooltip.
    TListMatchNames names;
    names.SetIssue(workbench.Db.get(), workbench.CurrentIssue);

    auto* frame = new QGroupBox(QStringLiteral("号码排名"), FamilyArea());
    frame->setObjectName(QStringLiteral("fraRank"));
    auto* grid = new QGridLayout(frame);
    grid->setVerticalSpacing(2);
    const char* heads[] = {"首", "次", "末"};
    const char* tips[] = {"选中或取消全部首选号码", "选中或取消全部次选号码",
                          "选中或取消全部末选号码"};
    // Row 0 holds the three rank buttons, each over its own checkbox column r + 1; column 0 is
    // left for the match labels.
    for (int r = 0; r < 3; ++r) {
        auto* head = NewButton(frame, "", QString::fromUtf8(heads[r]), false);
        head->setObjectName(QStringLiteral("btnRank%1").arg(r + 1));
        head->setToolTip(QString::fromUtf8(tips[r]));
        head->setFixedWidth(head->fontMetrics().horizontalAdvance(head->text()) + 24);
        connect(head, &QPushButton::clicked, this, [this, r] { ToggleColumn(r); });
        grid->addWidget(head, 0, r + 1, Qt::AlignCenter);
    }
    // Match m sits in row m + 1 and rank r in column r + 1, so match index 4, rank 1 lands in row
    // 5, column 2 as chkRank5_2.
    for (int m = 0; m < kMatches; ++m) {
        auto* label =
            new QLabel(QString::number(m + 1) + QLatin1Char(' ') + names.Teams(m).Host, frame);
        label->setToolTip(names.TeamLine(m));
        grid->addWidget(label, m + 1, 0);
        for (int r = 0; r < 3; ++r) {
            auto* box = new QCheckBox(frame);
            box->setObjectName(QStringLiteral("chkRank%1_%2").arg(m + 1).arg(r + 1));
            boxes_[static_cast<size_t>(m)][static_cast<size_t>(r)] = box;
            grid->addWidget(box, m + 1, r + 1, Qt::AlignCenter);
        }
    }
    FamilyLayout()->addWidget(frame);
    RestoreSize();
}

TRankSelection TfrmFZDJSet::Ranks() const {
    TRankSelection ranks{};
    for (size_t m = 0; m < ranks.size(); ++m)
        for (size_t r = 0; r < 3; ++r) ranks[m][r] = boxes_[m][r]->isChecked();
    return ranks;
}

// Collects the checkbox of one rank from every match and hands them to ToggleBoxes together, so a
// head button acts on a whole column at once.
void TfrmFZDJSet::ToggleColumn(int rank) {
    std::vector<QCheckBox*> column;
    for (const auto& match : boxes_) column.push_back(match[static_cast<size_t>(rank)]);
    ToggleBoxes(column);
}

// An empty return means no line was built: either no rank is ticked, which warns here, or Bounds
// refused the min and max.
QString TfrmFZDJSet::BuildLine() {
    const TRankSelection ranks = Ranks();
    bool any = false;
    for (const auto& match : ranks)
        for (bool on : match) any = any || on;
    if (!any) {
        TMessageBox::ShowWarning(this, FromUtf8(TChipSettings::kNoRank));
        return {};
    }
    int min = 0, max = 0;
    if (!Bounds(min, max)) return {};
    return QString::fromStdString(TChipSettings::OverlayLine(ranks, min, max));
}

void TfrmFZDJSet::ShowLine(const QString& line) {
    const auto group = TChipSettings::ParseOverlayLine(line.toStdString());
    // A line that does not parse leaves every box and bound as it was.
    if (!group) return;
    const TRankSelection ranks = TChipSettings::OverlayRanks(*group);
    for (size_t m = 0; m < ranks.size(); ++m)
        for (size_t r = 0; r < 3; ++r) boxes_[m][r]->setChecked(ranks[m][r]);
    SelectBounds(group->Min, group->Max);
}

std::string TfrmFZDJSet::NormalLine(const std::string& line) const {
    const auto group = TChipSettings::ParseOverlayLine(line);
    return group ? TChipSettings::OverlayLine(TChipSettings::OverlayRanks(*group), group->Min,
                                              group->Max)
                 : std::string();
}

} // namespace velquor
