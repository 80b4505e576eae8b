/*
 * Dialog of the 首次末选 filter. The base match frame is hidden and a grid takes its place: one row
 * per match and three check box columns for first, second and last choice, each box labelled with
 * the code that choice stands for. ranks_ holds three code strings, one character per match, set
 * through SetRanks from defaults, a compound, the issue's odds or its media consensus. BuildLine
 * combines ranks_, the ticked boxes, the bounds and the mode, and ShowLine restores all of them.
 * The 历史媒体 button switches HistoryKey to its media form for one assistant query.
 */
#include "filters/windows/flt_rank_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/workbench.h"
#include "bets/windows/chip_fs_window.h"
#include "data/euro_bet.h"
#include "data/media_func.h"
#include "filters/families/group_filter_view.h"
#include "filters/filter_factory.h"
#include "ui/match_names.h"
#include "ui/message_box.h"
#include "ui/widget_util.h"

namespace velquor {

namespace {
constexpr std::string_view kName = "首次末选过滤";
}

TfrmFltRank::TfrmFltRank(TWorkbench& workbench, QWidget* parent)
    : TfrmFzFltBase(workbench, parent) {
    setObjectName(QStringLiteral("frmFltRank"));
    setWindowTitle(FromUtf8(kName));
    SetHelpNumber(TGroupFilterView::HelpNumber(kName));
    // Hidden but still in the layout, where it marks the spot for the rank frame.
    MatchFrame()->setVisible(false);
    QWidget* area = FamilyArea();

    TListMatchNames names;
    names.SetIssue(workbench.Db.get(), CurrentIssue());
    auto* frame = new QGroupBox(QStringLiteral("号码排名"), area);
    frame->setObjectName(QStringLiteral("fraRank"));
    auto* grid = new QGridLayout(frame);
    grid->setVerticalSpacing(2);
    const char* heads[] = {"首选", "次选", "末选"};
    for (int r = 0; r < 3; ++r)
        grid->addWidget(new QLabel(QString::fromUtf8(heads[r]), frame), 0, r + 1, Qt::AlignCenter);
    for (int m = 0; m < kMatches; ++m) {
        auto* label =
            new QLabel(QString::number(m + 1) + QLatin1Char(' ') + names.Teams(m).Host, frame);
        label->setToolTip(names.TeamLine(m));
        grid->addWidget(label, m + 1, 0);
        for (int r = 0; r < 3; ++r) {
            auto* box = new QCheckBox(frame);
            box->setObjectName(QStringLiteral("chkTeam%1%2").arg(m + 1).arg(r + 1));
            boxes_[static_cast<size_t>(m)][static_cast<size_t>(r)] = box;
            grid->addWidget(box, m + 1, r + 1);
        }
    }
    auto* layout = static_cast<QVBoxLayout*>(area->layout());
    // Inserted at the hidden frame's index, so the rank frame sits above it.
    layout->insertWidget(layout->indexOf(MatchFrame()), frame);

    auto* source = new QToolButton(area);
    source->setObjectName(QStringLiteral("btnRankSource"));
    source->setText(QStringLiteral("生成排名"));
    source->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(source);
    menu->setObjectName(QStringLiteral("mnuRankSource"));
    connect(menu->addAction(QStringLiteral("根据投注复式生成")), &QAction::triggered, this,
            [this] { SetRanksFromCompound(QString::fromStdString(Workbench().CurrentCompound)); });
    connect(menu->addAction(QStringLiteral("手工设置号码")), &QAction::triggered, this, [this] {
        const QString compound = PickCompound(Workbench(), {}, this);
        // An empty pick does nothing.
        if (!compound.isEmpty()) SetRanksFromCompound(compound);
    });
    connect(menu->addAction(QStringLiteral("根据本期赔率生成")), &QAction::triggered, this,
            &TfrmFltRank::FromOdds);
    connect(menu->addAction(QStringLiteral("根据本期媒体生成")), &QAction::triggered, this,
            &TfrmFltRank::FromMedia);
    source->setMenu(menu);
    Top()->addWidget(source, 0, 0);
    Top()->setColumnStretch(1, 1);

    auto* btnHisMedia = NewButton(SettingsArea(), "btnHisMedia", QStringLiteral("历史媒体"), false);
    btnHisMedia->setToolTip(QStringLiteral("按历史媒体推荐统计所选排名的命中场数"));
    ButtonColumn()->insertWidget(ButtonColumn()->count() - 2, btnHisMedia);
    connect(btnHisMedia, &QPushButton::clicked, this, [this] {
        // The flag is set only while HistoryKey is evaluated as the argument, so later keys use
        // the plain form.
        mediaKey_ = true;
        const QString range = FilterAssistantRange(HistoryKey());
        mediaKey_ = false;
        // A range "3.6~8.2" gives ApplyRange(4, 8); with no tilde, or one at position 0, the
        // bounds stay.
        const int tilde = range.indexOf(QLatin1Char('~'));
        if (tilde > 0)
            ApplyRange(qRound(range.left(tilde).toDouble()),
                       qRound(range.mid(tilde + 1).toDouble()));
    });

    // The hit count can run from 0 to every match.
    FillBounds(0, kMatches);
    // Default codes 3, 1, 0 for first, second and last; the next line replaces them only when the
    // current compound can be read.
    SetRanks({std::string(kMatches, '3'), std::string(kMatches, '1'), std::string(kMatches, '0')});
    SetRanksFromCompound(QString::fromStdString(workbench.CurrentCompound));
}

// Each string is cut or padded to kMatches with '#': "31" becomes "31" followed by twelve '#' when
// there are 14 matches. Only the first three entries are read.
void TfrmFltRank::SetRanks(const TCodeTexts& ranks) {
    ranks_ = ranks;
    for (auto& rank : ranks_) rank.resize(kMatches, '#');
    for (int m = 0; m < kMatches; ++m)
        for (int r = 0; r < 3; ++r)
            boxes_[static_cast<size_t>(m)][static_cast<size_t>(r)]->setText(
                QString(QLatin1Char(ranks_[static_cast<size_t>(r)][static_cast<size_t>(m)])));
}

bool TfrmFltRank::SetRanksFromCompound(const QString& compound) {
    const auto ranks = TGroupFilterView::RanksFromCompound(compound.toStdString());
    if (!ranks) return false;
    SetRanks(*ranks);
    return true;
}

void TfrmFltRank::FromOdds() {
    TCodeTexts codes;
    // Any failed step (no database, closed, no odds order, short first string) gives the warning
    // and keeps the current ranks. Only the first string's length is checked; SetRanks pads or
    // cuts the others.
    if (!Workbench().Db || !Workbench().Db->IsOpen() ||
        !TEuroBet(*Workbench().Db).GetIssueOddsOrder(CurrentIssue(), codes) ||
        codes[0].size() != kMatches) {
        TMessageBox::ShowWarning(this, FromUtf8(TGroupFilterView::kNoOddsRanks));
        return;
    }
    SetRanks(codes);
}

void TfrmFltRank::FromMedia() {
    TCodeTexts codes;
    if (!Workbench().Db || !Workbench().Db->IsOpen() ||
        !TMediaFunc(*Workbench().Db).GetIssueConsensus(CurrentIssue(), codes) ||
        codes[0].size() != kMatches) {
        TMessageBox::ShowWarning(this, FromUtf8(TGroupFilterView::kNoMediaRanks));
        return;
    }
    SetRanks(codes);
}

std::array<TPositionSet, 3> TfrmFltRank::Selected() const {
    std::array<TPositionSet, 3> selected{};
    for (size_t m = 0; m < kMatches; ++m)
        for (size_t r = 0; r < 3; ++r) selected[r][m] = boxes_[m][r]->isChecked();
    return selected;
}

QString TfrmFltRank::HistoryKey() const {
    return QString::fromStdString(TGroupFilterView::RankHistoryKey(mediaKey_, Selected()));
}

std::unique_ptr<TFilter> TfrmFltRank::CreateFilter() const {
    return TFilterFactory::CreateCatalogueFilter(kName);
}

QString TfrmFltRank::BuildLine() {
    const auto selected = Selected();
    bool any = false;
    // At least one box in any rank column is needed before the bounds are read.
    for (const auto& rank : selected)
        any = any || std::find(rank.begin(), rank.end(), true) != rank.end();
    if (!any) {
        TMessageBox::ShowWarning(this, FromUtf8(TGroupFilterView::kNoRankChecked));
        return {};
    }
    int min = 0, max = 0;
    if (!Bounds(min, max)) return {};
    return QString::fromStdString(
        TGroupFilterView::RankLine(DeleteMode(), ranks_, selected, min, max));
}

void TfrmFltRank::ShowLine(const QString& line) {
    const auto parsed = TGroupFilterView::ParseRankLine(line.toStdString());
    if (!parsed) return;
    // Rank lines always set the mode. The ranks come before the boxes, and the bounds last.
    SetMode(true, parsed->IsDelete);
    SetRanks(parsed->Ranks);
    for (size_t m = 0; m < kMatches; ++m)
        for (size_t r = 0; r < 3; ++r) boxes_[m][r]->setChecked(parsed->Selected[r][m]);
    SelectBounds(parsed->Min, parsed->Max);
}

void TfrmFltRank::LineRange(const QString&, int& lo, int& hi) const {
    // The range does not depend on the line; RankLineRange alone supplies it.
    TGroupFilterView::RankLineRange(lo, hi);
}

} // namespace velquor
