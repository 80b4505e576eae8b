#include "app/windows/chip_mode_panel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/workbench.h"
#include "bets/chip.h"
#include "bets/chip_modes.h"
#include "bets/windows/chip_settings_dialogs.h"
#include "ui/widget_util.h"

namespace velquor {

namespace {

QComboBox* NumberBox(QWidget* parent, const char* name, int chosen) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (int v = 0; v <= kMatches; ++v) box->addItem(QString::number(v));
    box->setCurrentIndex(chosen);
    box->setMaxVisibleItems(15);
    return box;
}

QComboBox* LevelBox(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (std::string_view level : TChipModes::kShrinkLevels) box->addItem(FromUtf8(level));
    return box;
}

} // namespace

TfraChipMode::TfraChipMode(TWorkbench& workbench, std::function<QString()> compound,
                           QWidget* parent)
    : QWidget(parent), workbench_(workbench), compound_(std::move(compound)) {
    pageChipMode_ = new QTabWidget(this);
    pageChipMode_->setObjectName(QStringLiteral("pageChipMode"));
    for (const char* caption : {"胆拖", "缩水", "注水", "全排", "区间"})
        pageChipMode_->addTab(BuildPage(QString::fromUtf8(caption)), QString::fromUtf8(caption));

    // 胆拖
    {
        QWidget* page = pageChipMode_->widget(0);
        auto* grid = static_cast<QGridLayout*>(page->layout());
        QRadioButton* ptdt = Radio("rdbPTDT");
        cbxFirstShotMin_ = NumberBox(page, "cbxFirstShotMin", 6);
        cbxFirstShotMax_ = NumberBox(page, "cbxFirstShotMax", 10);
        auto* range = new QHBoxLayout;
        range->addWidget(cbxFirstShotMin_);
        range->addWidget(new QLabel(QStringLiteral("≤首选任中≤"), page));
        range->addWidget(cbxFirstShotMax_);
        range->addStretch(1);
        grid->addWidget(ptdt, 0, 0);
        grid->addLayout(range, 0, 1, 1, 2);
        controls_[ptdt] = {cbxFirstShotMin_, cbxFirstShotMax_};
        QRadioButton* fzdt = Radio("rdbFZDT");
        edtFZDT_ = SettingEdit(page, "edtFZDT");
        auto* btnFZDT = SettingButton(page, "btnFZDT", fzdt, edtFZDT_, [this](const QString& t) {
            return EditGroupBankerSetting(workbench_, t, this);
        });
        grid->addWidget(fzdt, 1, 0);
        grid->addWidget(edtFZDT_, 1, 1);
        grid->addWidget(btnFZDT, 1, 2);
        QRadioButton* fzdj = Radio("rdbFZDJ");
        edtFZDJ_ = SettingEdit(page, "edtFZDJ");
        auto* btnFZDJ = SettingButton(page, "btnFZDJ", fzdj, edtFZDJ_, [this](const QString& t) {
            return EditOverlaySetting(workbench_, t, this);
        });
        grid->addWidget(fzdj, 2, 0);
        grid->addWidget(edtFZDJ_, 2, 1);
        grid->addWidget(btnFZDJ, 2, 2);
        ptdt->setChecked(true);
    }
    // 缩水
    {
        QWidget* page = pageChipMode_->widget(1);
        auto* grid = static_cast<QGridLayout*>(page->layout());
        QRadioButton* bzss = Radio("rdbBZSS");
        cbxBZSS_ = LevelBox(page, "cbxBZSS");
        grid->addWidget(bzss, 0, 0);
        grid->addWidget(cbxBZSS_, 0, 1, Qt::AlignLeft);
        controls_[bzss] = {cbxBZSS_};
        QRadioButton* jdss = Radio("rdbJDSS");
        cbxJDSS_ = LevelBox(page, "cbxJDSS");
        edtJDSS_ = SettingEdit(page, "edtJDSS");
        edtJDSS_->setText(FromUtf8(kDefaultKeepMask));
        auto* btnJDSS = SettingButton(page, "btnJDSS", jdss, edtJDSS_, [this](const QString& t) {
            return EditKeepMask(workbench_, t, this);
        });
        controls_[jdss].push_back(cbxJDSS_);
        auto* keep = new QHBoxLayout;
        keep->addWidget(cbxJDSS_);
        keep->addWidget(edtJDSS_, 1);
        grid->addWidget(jdss, 1, 0);
        grid->addLayout(keep, 1, 1);
        grid->addWidget(btnJDSS, 1, 2);
        bzss->setChecked(true);
        for (QComboBox* box : {cbxBZSS_, cbxJDSS_})
            connect(box, &QComboBox::currentIndexChanged, this, &TfraChipMode::Refresh);
    }
    // 注水
    {
        QWidget* page = pageChipMode_->widget(2);
        auto* grid = static_cast<QGridLayout*>(page->layout());
        QRadioButton* stdImmit = Radio("rdbStdImmit");
        cbxShotMin_ = NumberBox(page, "cbxShotMin", 10);
        cbxShotMax_ = NumberBox(page, "cbxShotMax", 14);
        auto* range = new QHBoxLayout;
        range->addWidget(cbxShotMin_);
        range->addWidget(new QLabel(QStringLiteral("≤复式猜中≤"), page));
        range->addWidget(cbxShotMax_);
        range->addStretch(1);
        grid->addWidget(stdImmit, 0, 0);
        grid->addLayout(range, 0, 1, 1, 2);
        controls_[stdImmit] = {cbxShotMin_, cbxShotMax_};
        QRadioButton* cool = Radio("rdbCoolImmit");
        edtCoolImmit_ = SettingEdit(page, "edtCoolImmit");
        auto* btnCool =
            SettingButton(page, "btnCoolImmit", cool, edtCoolImmit_, [this](const QString& t) {
                QString compound = compound_ ? compound_() : QString();
                compound.replace(QLatin1Char('#'), QStringLiteral("(013)"));
                return EditColdWater(workbench_, t, compound, this);
            });
        grid->addWidget(cool, 1, 0);
        grid->addWidget(edtCoolImmit_, 1, 1);
        grid->addWidget(btnCool, 1, 2);
        cool->setChecked(true);
    }
    // 全排
    {
        QWidget* page = pageChipMode_->widget(3);
        auto* grid = static_cast<QGridLayout*>(page->layout());
        QRadioButton* qpl = Radio("rdbQPL");
        grid->addWidget(qpl, 0, 0);
        qpl->setChecked(true);
    }
    // 区间
    {
        QWidget* page = pageChipMode_->widget(4);
        auto* grid = static_cast<QGridLayout*>(page->layout());
        QRadioButton* glqj = Radio("rdbGLQJ");
        edtGLQJ_ = SettingEdit(page, "edtGLQJ");
        auto* btnGLQJ = SettingButton(page, "btnGLQJ", glqj, edtGLQJ_, [this](const QString& t) {
            return EditProbZones(workbench_, t, this);
        });
        grid->addWidget(glqj, 0, 0);
        grid->addWidget(edtGLQJ_, 0, 1);
        grid->addWidget(btnGLQJ, 0, 2);
        QRadioButton* lljj = Radio("rdbLLJJ");
        edtLLJJ_ = SettingEdit(page, "edtLLJJ");
        auto* btnLLJJ = SettingButton(page, "btnLLJJ", lljj, edtLLJJ_, [this](const QString& t) {
            return EditPrizeZones(workbench_, t, this);
        });
        grid->addWidget(lljj, 1, 0);
        grid->addWidget(edtLLJJ_, 1, 1);
        grid->addWidget(btnLLJJ, 1, 2);
        glqj->setChecked(true);
    }

    lblChipMod_ = new QLabel(this);
    lblChipMod_->setObjectName(QStringLiteral("lblChipMod"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pageChipMode_);
    pageChipMode_->setCurrentIndex(3); // "全排" at start
    connect(pageChipMode_, &QTabWidget::currentChanged, this, &TfraChipMode::Refresh);
    for (auto& [name, radio] : radios_)
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on) Refresh();
        });
    Refresh();
}

QWidget* TfraChipMode::BuildPage(const QString& caption) {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tabChip") + caption);
    auto* grid = new QGridLayout(page);
    grid->setColumnStretch(1, 1);
    grid->setVerticalSpacing(4);
    grid->setRowStretch(3, 1);
    new QButtonGroup(page); // the page's radio buttons exclude each other
    return page;
}

QRadioButton* TfraChipMode::Radio(const char* name) {
    const TChipModeRow* row = nullptr;
    for (const auto& r : TChipModes::Rows())
        if (r.Radio == name) row = &r;
    const int index = [&] {
        for (int i = 0; i < pageChipMode_->count(); ++i)
            if (pageChipMode_->tabText(i) == FromUtf8(row->Page)) return i;
        return 0;
    }();
    QWidget* page = pageChipMode_->widget(index);
    auto* radio = new QRadioButton(FromUtf8(row->Caption), page);
    radio->setObjectName(QString::fromLatin1(name));
    page->findChild<QButtonGroup*>()->addButton(radio);
    radios_[std::string(row->Mode)] = radio;
    return radio;
}

QLineEdit* TfraChipMode::SettingEdit(QWidget* page, const char* name) {
    auto* edit = new QLineEdit(page);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QPushButton* TfraChipMode::SettingButton(QWidget* page, const char* name, QRadioButton* radio,
                                         QLineEdit* edit,
                                         std::function<QString(const QString&)> dialog) {
    auto* button = NewButton(page, name, QStringLiteral("设置"), false);
    controls_[radio].push_back(edit);
    controls_[radio].push_back(button);
    connect(edit, &QLineEdit::textChanged, this, &TfraChipMode::changed);
    connect(button, &QPushButton::clicked, this, [this, radio, edit, dialog] {
        const QString text = dialog(edit->text());
        if (text.isNull()) return;
        edit->setText(text);
        radio->setChecked(true);
        Refresh();
    });
    return button;
}

std::string TfraChipMode::ModeName() const {
    QWidget* page = pageChipMode_->currentWidget();
    for (const auto& [mode, radio] : radios_)
        if (radio->parentWidget() == page && radio->isChecked()) return mode;
    return {};
}

std::string TfraChipMode::ModeParameter() const {
    const std::string mode = ModeName();
    const auto text = [](const QLineEdit* e) { return e->text().toStdString(); };
    if (mode == "普通胆拖")
        return TChipModes::RangeText(cbxFirstShotMin_->currentIndex(),
                                     cbxFirstShotMax_->currentIndex());
    if (mode == "分组胆拖") return text(edtFZDT_);
    if (mode == "分组叠加") return edtFZDJ_->text().trimmed().toStdString();
    if (mode == "标准缩水") return cbxBZSS_->currentText().toStdString();
    if (mode == "加胆缩水") return cbxJDSS_->currentText().toStdString() + ":" + text(edtJDSS_);
    if (mode == "标准注水")
        return TChipModes::RangeText(cbxShotMin_->currentIndex(), cbxShotMax_->currentIndex());
    if (mode == "冷号注水") return text(edtCoolImmit_);
    if (mode == "概率区间") return text(edtGLQJ_);
    if (mode == "理论奖金") return text(edtLLJJ_);
    return {};
}

void TfraChipMode::ApplySettings(const std::string& mode, const std::string& parameter) {
    const TChipModeRow* row = TChipModes::RowOf(mode);
    if (!row) {
        for (int i = 0; i < pageChipMode_->count(); ++i)
            if (pageChipMode_->tabText(i) == FromUtf8(TChipModes::kShrinkPage))
                pageChipMode_->setCurrentIndex(i);
        return;
    }
    QRadioButton* radio = radios_.at(mode);
    pageChipMode_->setCurrentWidget(radio->parentWidget());
    radio->setChecked(true);
    const QString text = QString::fromStdString(parameter);
    int min = 0, max = 0;
    std::string level, mask;
    if ((mode == "普通胆拖" || mode == "标准注水") && TChipModes::ReadRange(parameter, min, max)) {
        QComboBox* low = mode == "普通胆拖" ? cbxFirstShotMin_ : cbxShotMin_;
        QComboBox* high = mode == "普通胆拖" ? cbxFirstShotMax_ : cbxShotMax_;
        low->setCurrentIndex(low->findText(QString::number(min)));
        high->setCurrentIndex(high->findText(QString::number(max)));
    } else if (mode == "加胆缩水" && TChipModes::SplitKeepSetting(parameter, level, mask)) {
        cbxJDSS_->setCurrentIndex(cbxJDSS_->findText(QString::fromStdString(level)));
        edtJDSS_->setText(QString::fromStdString(mask));
    } else if (mode == "标准缩水") {
        cbxBZSS_->setCurrentIndex(cbxBZSS_->findText(text));
    } else if (mode == "分组胆拖") {
        edtFZDT_->setText(text);
    } else if (mode == "分组叠加") {
        edtFZDJ_->setText(text);
    } else if (mode == "冷号注水") {
        edtCoolImmit_->setText(text);
    } else if (mode == "概率区间") {
        edtGLQJ_->setText(text);
    } else if (mode == "理论奖金") {
        edtLLJJ_->setText(text);
    }
    Refresh();
}

void TfraChipMode::Refresh() {
    for (auto& [radio, widgets] : controls_)
        for (QWidget* w : widgets) w->setEnabled(radio->isChecked());
    const std::string mode = ModeName();
    const int level = mode == "加胆缩水" ? cbxJDSS_->currentIndex() : cbxBZSS_->currentIndex();
    lblChipMod_->setText(QString::fromStdString(TChipModes::ModeLabel(mode, std::max(level, 0))));
    emit changed();
}

} // namespace velquor
