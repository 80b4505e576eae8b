/*
 * Thins the current result in one of two ways, one per tab. The first tab makes a random pick,
 * optionally held to a bet amount and limited by a TRandRange of All, Odd, Even or Uniform. The
 * second tab makes a custom pick of records, either by a number range or by a single bet count.
 * Execute reads only the visible tab, checks its numbers, and runs TRandSelect::Random or
 * TRandSelect::Custom on Current() through Run. All input widgets are restored from LastInput once
 * both tabs are built and saved again in done, in the same list order.
 */
#include "bets/windows/rand_select_window.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "bets/rand_select.h"

namespace velquor {

namespace {

QRadioButton* Radio(QWidget* parent, const char* name, const QString& caption) {
    auto* radio = new QRadioButton(caption, parent);
    radio->setObjectName(QString::fromLatin1(name));
    return radio;
}

} // namespace

TfrmRandSelect::TfrmRandSelect(TWorkbench& workbench, QWidget* parent)
    : TfrmResultOpBase(workbench, QStringLiteral("frmRandSelect"), QStringLiteral("自由选注"),
                       parent) {
    pgcSelect_ = new QTabWidget(this);
    pgcSelect_->setObjectName(QStringLiteral("pgcSelect"));
    pgcSelect_->addTab(BuildRandomPage(), QStringLiteral("随机选注"));
    pgcSelect_->addTab(BuildCustomPage(), QStringLiteral("自定义选注"));

    // Made the default button, so Enter runs Execute.
    auto* ok = AddButton("btnOk", QStringLiteral("确定"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TfrmRandSelect::Execute);
    auto* cancel = AddButton("btnCancel", QStringLiteral("取消"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pgcSelect_);
    layout->addLayout(buttons);

    // Runs after both pages exist, so the restored state replaces the defaults the builders set.
    // This list must stay in step with the one in done.
    LastInput().Restore({pgcSelect_, rdoNoLimit_, rdoLimit_, edtAmount_, rdoRangeAll_, rdoRangeOdd_,
                         rdoRangeEven_, rdoRangeUniform_, rdoByNumber_, edtFrom_, edtTo_,
                         rdoByCount_, edtMin_, edtMax_});
}

QLineEdit* TfrmRandSelect::NumberBox(QWidget* parent, const char* name, const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    // The pattern allows digits only, but it also accepts an empty text, so callers still check
    // for emptiness or a failed parse.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    return edit;
}

QWidget* TfrmRandSelect::BuildRandomPage() {
    auto* page = new QWidget;
    auto* amount = new QGroupBox(QStringLiteral("投注金额"), page);
    rdoNoLimit_ = Radio(amount, "rdoNoLimit", QStringLiteral("不限制投注金额"));
    // Radios that share a group box are exclusive only among themselves, so the amount pair and
    // the four range radios are separate choices.
    rdoNoLimit_->setChecked(true);
    rdoLimit_ = Radio(amount, "rdoLimit", QStringLiteral("限定投注金额为"));
    edtAmount_ = NumberBox(amount, "edtAmount", QString::number(kDefaultAmount));
    auto* amountLayout = new QGridLayout(amount);
    amountLayout->addWidget(rdoNoLimit_, 0, 0, 1, 3);
    amountLayout->addWidget(rdoLimit_, 1, 0);
    amountLayout->addWidget(edtAmount_, 1, 1);
    amountLayout->addWidget(new QLabel(QStringLiteral("元"), amount), 1, 2);
    amountLayout->setColumnStretch(3, 1);

    auto* range = new QGroupBox(QStringLiteral("选注范围"), page);
    rdoRangeAll_ = Radio(range, "rdoRangeAll", QStringLiteral("从所有投注结果中随机选择"));
    rdoRangeAll_->setChecked(true);
    rdoRangeOdd_ = Radio(range, "rdoRangeOdd", QStringLiteral("从所有奇数序号投注结果中选择"));
    rdoRangeEven_ = Radio(range, "rdoRangeEven", QStringLiteral("从所有偶数序号投注结果中选择"));
    rdoRangeUniform_ = Radio(range, "rdoRangeUniform", QStringLiteral("从所有投注结果中均匀选择"));
    auto* rangeLayout = new QVBoxLayout(range);
    for (QRadioButton* r : {rdoRangeAll_, rdoRangeOdd_, rdoRangeEven_, rdoRangeUniform_})
        rangeLayout->addWidget(r);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(amount);
    layout->addWidget(range);
    layout->addStretch();
    return page;
}

QWidget* TfrmRandSelect::BuildCustomPage() {
    auto* page = new QWidget;
    rdoByNumber_ = Radio(page, "rdoByNumber", QStringLiteral("选择第"));
    // rdoByNumber_ and rdoByCount_ share the page as their parent, which makes them one exclusive
    // pair.
    rdoByNumber_->setChecked(true);
    edtFrom_ = NumberBox(page, "edtFrom", QString());
    edtTo_ = NumberBox(page, "edtTo", QString());
    rdoByCount_ = Radio(page, "rdoByCount", QStringLiteral("选择单个注数为："));
    edtMin_ = NumberBox(page, "edtMin", QStringLiteral("1"));
    edtMax_ = NumberBox(page, "edtMax", QStringLiteral("999"));

    auto* grid = new QGridLayout(page);
    grid->addWidget(rdoByNumber_, 0, 0);
    grid->addWidget(edtFrom_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("至第"), page), 0, 2);
    grid->addWidget(edtTo_, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("注"), page), 0, 4);
    grid->addWidget(rdoByCount_, 1, 0);
    grid->addWidget(edtMin_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("至"), page), 1, 2);
    grid->addWidget(edtMax_, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("的注"), page), 1, 4);
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(2, 1);
    return page;
}

void TfrmRandSelect::Execute() {
    TOpResult outcome;
    // Tab 0 is the random page; any other index is the custom page.
    if (pgcSelect_->currentIndex() == 0) {
        TRandSelectOptions o;
        o.LimitAmount = rdoLimit_->isChecked();
        if (o.LimitAmount) {
            const auto amount = TRandSelect::ParseBox(edtAmount_->text().trimmed().toStdString());
            // Both tests are needed: an empty box is refused even if ParseBox yields a value for
            // it.
            if (!amount || edtAmount_->text().trimmed().isEmpty()) {
                Report(TOpResult::Refused(kMsgBadAmount));
                return;
            }
            // Amount is filled in only when the limit is on; otherwise it keeps whatever
            // TRandSelectOptions starts with.
            o.Amount = *amount;
        }
        // The chain falls through to All, the value for rdoRangeAll_, when none of the other three
        // radios is checked.
        o.Range = rdoRangeOdd_->isChecked()       ? TRandRange::Odd
                  : rdoRangeEven_->isChecked()    ? TRandRange::Even
                  : rdoRangeUniform_->isChecked() ? TRandRange::Uniform
                                                  : TRandRange::All;
        o.Seed = seed_;
        outcome = Run([&](TProgress* p) { return TRandSelect::Random(Current(), o, p); });
    } else {
        // The same two values serve both modes: by number they come from edtFrom_ and edtTo_, by
        // count from edtMin_ and edtMax_. With the default count boxes this gives ByBetCount, 1,
        // 999.
        const bool byNumber = rdoByNumber_->isChecked();
        const auto from =
            TRandSelect::ParseBox((byNumber ? edtFrom_ : edtMin_)->text().toStdString());
        const auto to = TRandSelect::ParseBox((byNumber ? edtTo_ : edtMax_)->text().toStdString());
        // A refusal leaves the dialog open with its inputs intact.
        if (!from || !to) {
            Report(TOpResult::Refused(kMsgBadSelectParams));
            return;
        }
        const TCustomSelectOptions o{byNumber ? TCustomMode::ByNumber : TCustomMode::ByBetCount,
                                     *from, *to};
        outcome = Run([&](TProgress* p) { return TRandSelect::Custom(Current(), o, p); });
    }
    // When Report returns false, nothing is signalled and the dialog stays open.
    if (!Report(outcome)) return;
    emit resultChanged();
    accept();
}

void TfrmRandSelect::done(int result) {
    // These are the same widgets, in the same order, as in the constructor's Restore call, and
    // they are saved however the dialog closes.
    LastInput().Save({pgcSelect_, rdoNoLimit_, rdoLimit_, edtAmount_, rdoRangeAll_, rdoRangeOdd_,
                      rdoRangeEven_, rdoRangeUniform_, rdoByNumber_, edtFrom_, edtTo_, rdoByCount_,
                      edtMin_, edtMax_});
    TfrmResultOpBase::done(result);
}

} // namespace velquor
