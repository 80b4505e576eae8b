/*
 * Edits the current result in place through TResultAdjust, with one kind of edit per tab. The tabs
 * replace the code of one match, replace a substring of codes, or count code frequencies and
 * adjust one match toward chosen percentages. Every edit runs through Run on Current() over
 * ChosenRange, which covers all records or the selection handed in by SetSelection. After an edit
 * that finished or was cancelled, the cached frequency_ statistics are dropped or recounted, the
 * chart is redrawn from them, and resultChanged is emitted. The dialog stays open across edits;
 * only the close button ends it.
 */
#include "bets/windows/result_adjust_window.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QValueAxis>

#include "ui/message_box.h"

namespace velquor {

namespace {

QComboBox* MatchBox(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // The item index is the zero-based match, so 第1场 is index 0; callers use currentIndex directly
    // as the match.
    for (int m = 1; m <= kMatches; ++m) box->addItem(QStringLiteral("第%1场").arg(m));
    return box;
}

QLineEdit* CodeEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(kMatches);
    // the texts a result holds: "#", "0", "1", "3"
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[#013]*")), edit));
    return edit;
}

} // namespace

TfrmResultAdjust::TfrmResultAdjust(TWorkbench& workbench, QWidget* parent)
    : TfrmResultOpBase(workbench, QStringLiteral("frmResultAdjust"), QStringLiteral("投注结果替换"),
                       parent) {
    pgcAdjust_ = new QTabWidget(this);
    pgcAdjust_->setObjectName(QStringLiteral("pgcAdjust"));
    pgcAdjust_->addTab(BuildMatchPage(), QStringLiteral("场次替换"));
    pgcAdjust_->addTab(BuildTextPage(), QStringLiteral("子串替换"));
    pgcAdjust_->addTab(BuildFrequencyPage(), QStringLiteral("号码频率调整"));

    auto* range = new QGroupBox(QStringLiteral("替换范围"), this);
    rdoAll_ = new QRadioButton(QStringLiteral("替换全部投注结果"), range);
    rdoAll_->setObjectName(QStringLiteral("rdoAll"));
    rdoAll_->setChecked(true);
    rdoSelected_ = new QRadioButton(QStringLiteral("只替换当前选中的投注结果"), range);
    rdoSelected_->setObjectName(QStringLiteral("rdoSelected"));
    // Stays disabled until SetSelection reports a selection.
    rdoSelected_->setEnabled(false);
    auto* rangeLayout = new QHBoxLayout(range);
    rangeLayout->addWidget(rdoAll_);
    rangeLayout->addWidget(rdoSelected_);
    rangeLayout->addStretch();

    auto* close = AddButton("btnClose", QStringLiteral("关闭"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pgcAdjust_);
    layout->addWidget(range);
    layout->addLayout(buttons);
}

QWidget* TfrmResultAdjust::BuildMatchPage() {
    auto* page = new QWidget;
    cbxMatch_ = MatchBox(page, "cbxMatch");

    auto* items = new QHBoxLayout;
    const char* symbols[] = {"0", "1", "2", "3", "#"};
    const char* names[] = {"chkItem0", "chkItem1", "chkItem2", "chkItem3", "chkItemSharp"};
    // Box i stands for symbols[i]; ReplaceMatch relies on the same order to turn ticks into text.
    for (size_t i = 0; i < chkItem_.size(); ++i) {
        chkItem_[i] = new QCheckBox(QString::fromLatin1(symbols[i]), page);
        chkItem_[i]->setObjectName(QString::fromLatin1(names[i]));
        items->addWidget(chkItem_[i]);
    }
    // kept in its place, but the engine refuses a 2: no result file holds it
    chkItem_[2]->setEnabled(false);
    chkItem_[2]->setToolTip(QStringLiteral("胜负彩没有号码 2，不能替换为 2"));
    auto* hint = new QLabel(QStringLiteral("(可多选，选择#号替换后请勿进行过滤操作)"), page);
    items->addWidget(hint);
    items->addStretch();

    rdoNoCondition_ = new QRadioButton(QStringLiteral("无条件替换（全部替换）"), page);
    rdoNoCondition_->setObjectName(QStringLiteral("rdoNoCondition"));
    rdoNoCondition_->setChecked(true);
    rdoCondition_ = new QRadioButton(QStringLiteral("只替换该场结果为"), page);
    rdoCondition_->setObjectName(QStringLiteral("rdoCondition"));
    cbxCondition_ = new QComboBox(page);
    cbxCondition_->setObjectName(QStringLiteral("cbxCondition"));
    cbxCondition_->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("3")});
    auto* condition = new QHBoxLayout;
    condition->addWidget(rdoCondition_);
    condition->addWidget(cbxCondition_);
    condition->addWidget(new QLabel(QStringLiteral("的投注结果"), page));
    condition->addStretch();

    auto* run = AddButton("btnReplaceMatch", QStringLiteral("替换"));
    connect(run, &QPushButton::clicked, this, &TfrmResultAdjust::ReplaceMatch);

    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("选择场次："), cbxMatch_);
    form->addRow(QStringLiteral("替换为："), items);
    form->addRow(rdoNoCondition_);
    form->addRow(condition);
    form->addRow(run);
    return page;
}

QWidget* TfrmResultAdjust::BuildTextPage() {
    auto* page = new QWidget;
    edtFind_ = CodeEdit(page, "edtFind");
    edtReplace_ = CodeEdit(page, "edtReplace");
    auto* run = AddButton("btnReplaceText", QStringLiteral("替换"));
    connect(run, &QPushButton::clicked, this, &TfrmResultAdjust::ReplaceText);
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("将投注结果中包含的："), edtFind_);
    form->addRow(QStringLiteral("替换为："), edtReplace_);
    form->addRow(run);
    return page;
}

QWidget* TfrmResultAdjust::BuildFrequencyPage() {
    auto* page = new QWidget;
    auto* count = AddButton("btnFrequency", QStringLiteral("频率统计"));
    connect(count, &QPushButton::clicked, this, &TfrmResultAdjust::CountFrequency);
    chkStack_ = new QCheckBox(QStringLiteral("每场号码频率统计结果叠在一起"), page);
    chkStack_->setObjectName(QStringLiteral("chkStack"));
    connect(chkStack_, &QCheckBox::toggled, this, &TfrmResultAdjust::ShowChart);

    chart_ = new QChart;
    chart_->setTitle(QStringLiteral("号码出现频率(%)"));
    chtFrequency_ = new QChartView(chart_, page);
    chtFrequency_->setObjectName(QStringLiteral("chtFrequency"));
    chtFrequency_->setRenderHint(QPainter::Antialiasing);
    chtFrequency_->setMinimumSize(520, 260);

    cbxFreqMatch_ = MatchBox(page, "cbxFreqMatch");
    // No match is shown until statistics exist; CountFrequency picks the first match at that
    // point.
    cbxFreqMatch_->setCurrentIndex(-1);
    // activated fires only when the user picks an item, not on the setCurrentIndex calls made in
    // code.
    connect(cbxFreqMatch_, &QComboBox::activated, this, &TfrmResultAdjust::FrequencyMatchChosen);

    const char* names[] = {"spnLoss", "spnDraw", "spnGoal2", "spnWin"};
    for (int c = 0; c < 4; ++c) {
        spnPercent_[c] = new QSpinBox(page);
        spnPercent_[c]->setObjectName(QString::fromLatin1(names[c]));
        spnPercent_[c]->setRange(0, 100);
    }
    spnPercent_[2]->setEnabled(false); // no quota for code 2
    // Loss and draw are coupled. A new loss value goes to LossPercentChanged, and its adjusted
    // draw value is written back. That setValue fires the draw handler below, which may in turn
    // rewrite the win value, so one loss edit can move both other spinners.
    connect(spnPercent_[0], &QSpinBox::valueChanged, this, [this] {
        // Slot 2 is filled with 0 here and in AdjustFrequency, matching the disabled spinner.
        std::array<int, 4> p{spnPercent_[0]->value(), spnPercent_[1]->value(), 0,
                             spnPercent_[3]->value()};
        TResultAdjust::LossPercentChanged(p);
        spnPercent_[1]->setValue(p[1]);
    });
    connect(spnPercent_[1], &QSpinBox::valueChanged, this, [this] {
        std::array<int, 4> p{spnPercent_[0]->value(), spnPercent_[1]->value(), 0,
                             spnPercent_[3]->value()};
        TResultAdjust::DrawPercentChanged(p);
        spnPercent_[3]->setValue(p[3]);
    });
    auto* adjust = AddButton("btnAdjust", QStringLiteral("调整"));
    connect(adjust, &QPushButton::clicked, this, &TfrmResultAdjust::AdjustFrequency);

    auto* top = new QHBoxLayout;
    top->addWidget(count);
    top->addWidget(chkStack_);
    top->addStretch();
    auto* settings = new QHBoxLayout;
    settings->addWidget(new QLabel(QStringLiteral("选择场次："), page));
    settings->addWidget(cbxFreqMatch_);
    const char* captions[] = {"负场数：", "平场数：", "进2球：", "胜场数："};
    for (int c = 0; c < 4; ++c) {
        settings->addWidget(new QLabel(QString::fromUtf8(captions[c]), page));
        settings->addWidget(spnPercent_[c]);
    }
    settings->addWidget(adjust);
    settings->addStretch();

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(chtFrequency_, 1);
    layout->addLayout(settings);
    return page;
}

void TfrmResultAdjust::SetSelection(int32_t first, int32_t last) {
    // The base records the range first, so HasSelection already reflects it here.
    TfrmResultOpBase::SetSelection(first, last);
    rdoSelected_->setEnabled(HasSelection());
    // Falling back to rdoAll_ keeps ChosenRange from asking for a selection that no longer exists.
    if (!HasSelection()) rdoAll_->setChecked(true);
}

TRecordRange TfrmResultAdjust::ChosenRange() const {
    return Range(rdoSelected_->isChecked());
}

void TfrmResultAdjust::Changed() {
    emit resultChanged();
}

void TfrmResultAdjust::ReplaceMatch() {
    QString ticked;
    const char symbols[] = {'0', '1', '2', '3', '#'};
    // Ticks are read in the order 0, 1, 2, 3, #. For example, ticking 1 and 3 gives "13", which
    // ReplaceItem turns into the item written into the match.
    for (size_t i = 0; i < chkItem_.size(); ++i)
        if (chkItem_[i]->isChecked()) ticked += QLatin1Char(symbols[i]);
    const std::string item = TResultAdjust::ReplaceItem(ticked.toStdString());
    std::optional<char> condition;
    // Left empty in the unconditional mode; otherwise it holds the first character of the chosen
    // condition, one of 0, 1 or 3.
    if (rdoCondition_->isChecked()) condition = cbxCondition_->currentText().at(0).toLatin1();
    const int match = cbxMatch_->currentIndex();
    const TRecordRange range = ChosenRange();
    const TOpResult r = Run([&](TProgress* progress) {
        return TResultAdjust::ReplaceMatch(Current(), match, item, condition, range, progress);
    });
    Report(r);
    // Cancelled is handled like Done, so an interrupted run also clears the statistics, redraws
    // the now empty chart and signals the change.
    if (r.Kind == TOpResult::TKind::Done || r.Kind == TOpResult::TKind::Cancelled) {
        frequency_.reset(); // the statistics no longer describe the result
        ShowChart();
        Changed();
    }
}

void TfrmResultAdjust::ReplaceText() {
    // Both texts are passed exactly as typed; CodeEdit limits them to #, 0, 1 and 3, with at most
    // one character per match.
    const std::string from = edtFind_->text().toStdString(), to = edtReplace_->text().toStdString();
    const TRecordRange range = ChosenRange();
    const TOpResult r = Run([&](TProgress* progress) {
        return TResultAdjust::ReplaceSubstring(Current(), from, to, range, progress);
    });
    Report(r);
    if (r.Kind == TOpResult::TKind::Done || r.Kind == TOpResult::TKind::Cancelled) {
        frequency_.reset();
        ShowChart();
        Changed();
    }
}

void TfrmResultAdjust::CountFrequency() {
    const TRecordRange range = ChosenRange();
    std::optional<TCodeFrequency> counted;
    // Run's own return value is ignored. counted carries the outcome, and the lambda maps a
    // missing count to Cancelled.
    Run([&](TProgress* progress) {
        counted = TResultAdjust::Frequency(Current(), range, progress);
        return counted ? TOpResult::Done() : TOpResult::Cancelled();
    });
    // An interrupted count keeps the previous statistics and chart.
    if (!counted) return;
    frequency_ = counted;
    ShowChart();
    // A match is chosen only if none was, so an earlier choice survives a recount.
    if (cbxFreqMatch_->currentIndex() < 0) cbxFreqMatch_->setCurrentIndex(0);
    LoadPercentages(cbxFreqMatch_->currentIndex());
}

void TfrmResultAdjust::ShowChart() {
    chart_->removeAllSeries();
    // removeAxis returns ownership of the axis, so each one is deleted here; fresh axes are made
    // for every drawing.
    for (QAbstractAxis* axis : chart_->axes()) {
        chart_->removeAxis(axis);
        delete axis;
    }
    // With no statistics the chart is left empty, which is how an edit clears it.
    if (!frequency_) return;
    QAbstractBarSeries* series = chkStack_->isChecked()
                                     ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                                     : static_cast<QAbstractBarSeries*>(new QBarSeries);
    QStringList categories;
    for (int m = 1; m <= kMatches; ++m) categories << QString::number(m);
    // Builds three bar sets, one per code column of the statistics and labelled from
    // TCodeFrequency::kCodes, each holding one value per match.
    for (int column = 0; column < 3; ++column) {
        auto* set = new QBarSet(QString(QLatin1Char(TCodeFrequency::kCodes[column])));
        for (int m = 0; m < kMatches; ++m) *set << frequency_->Percent(m, column);
        series->append(set);
    }
    chart_->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(categories);
    auto* y = new QValueAxis;
    y->setRange(0, 100);
    y->setLabelFormat(QStringLiteral("%d"));
    // The series and axes are both added to the chart before attachAxis, which QtCharts requires.
    chart_->addAxis(x, Qt::AlignBottom);
    chart_->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
}

void TfrmResultAdjust::FrequencyMatchChosen(int index) {
    // Without statistics the choice is undone and a warning is shown, so the combo does not
    // display a match with no figures behind it.
    if (!frequency_) {
        cbxFreqMatch_->setCurrentIndex(-1);
        TMessageBox::ShowWarning(this, QText(kMsgNoFrequency));
        return;
    }
    LoadPercentages(index);
}

void TfrmResultAdjust::LoadPercentages(int match) {
    if (!frequency_ || match < 0) return;
    // The statistics themselves, not what the coupled spinners would make of them.
    const QSignalBlocker b0(spnPercent_[0]), b1(spnPercent_[1]), b3(spnPercent_[3]);
    // Spinner 0 takes column 0, spinner 1 takes column 1 and spinner 3 takes column 2; spinner 2
    // is held at 0.
    spnPercent_[0]->setValue(frequency_->WholePercent(match, 0));
    spnPercent_[1]->setValue(frequency_->WholePercent(match, 1));
    spnPercent_[2]->setValue(0);
    spnPercent_[3]->setValue(frequency_->WholePercent(match, 2));
}

void TfrmResultAdjust::AdjustFrequency() {
    const int match = cbxFreqMatch_->currentIndex();
    // Without a chosen match there is nothing to adjust, and the combo gets an index only once
    // statistics have been counted.
    if (match < 0) {
        TMessageBox::ShowWarning(this, QText(kMsgNoFrequency));
        return;
    }
    const std::array<int, 4> percent{spnPercent_[0]->value(), spnPercent_[1]->value(), 0,
                                     spnPercent_[3]->value()};
    const TRecordRange range = ChosenRange();
    const TOpResult r = Run([&](TProgress* progress) {
        return TResultAdjust::AdjustFrequency(Current(), match, percent, range, progress);
    });
    Report(r);
    // Any other outcome leaves the statistics and chart as they were.
    if (r.Kind != TOpResult::TKind::Done && r.Kind != TOpResult::TKind::Cancelled) return;
    Changed();
    // Show what the adjustment made of the result.
    const auto counted = TResultAdjust::Frequency(Current(), range, nullptr);
    frequency_ = counted;
    ShowChart();
}

} // namespace velquor
