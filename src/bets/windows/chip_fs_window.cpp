/*
 * The "投注复式" dialog: a compound bet panel with two fill buttons that put text from an odds or
 * media picker into the panel. PickCompound opens it modally with optional match names and a
 * preset, and returns the panel's compound text, or an empty string when cancelled.
 */
#include "bets/windows/chip_fs_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "filters/windows/media_fill_window.h"
#include "data/windows/pl_tz_window.h"
#include "ui/lot_fs_chip_panel.h"
#include "ui/message_box.h"
#include "ui/widget_util.h"

namespace velquor {

namespace {

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    return NewButton(parent, name, caption, false);
}

} // namespace

TfrmChipFs::TfrmChipFs(TWorkbench& workbench, QWidget* parent)
    : QDialog(parent), workbench_(workbench) {
    setObjectName(QStringLiteral("frmChipFs"));
    setWindowTitle(QStringLiteral("投注复式"));
    fraChip_ = new TfraLotFsChip(this);
    // Both pickers capture this and call out with the dialog's workbench; they are kept as
    // callables so Fill can tell when one is absent.
    mediaPicker_ = [this](QWidget* parent) { return PickMediaChip(workbench_, parent); };
    oddsPicker_ = [this](QWidget* parent) { return PickOddsChip(workbench_, parent); };
    auto* odds = Button(this, "btnOddsFill", QStringLiteral("赔率回填"));
    connect(odds, &QPushButton::clicked, this, &TfrmChipFs::FillFromOdds);
    auto* media = Button(this, "btnMediaFill", QStringLiteral("媒体回填"));
    connect(media, &QPushButton::clicked, this, &TfrmChipFs::FillFromMedia);
    auto* ok = Button(this, "btnOk", QStringLiteral("确定"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = Button(this, "btnCancel", QStringLiteral("取消"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(odds);
    buttons->addWidget(media);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraChip_, 1);
    layout->addLayout(buttons);
}

// No picker: the missing message is shown instead. An empty text from the picker leaves the panel
// unchanged.
void TfrmChipFs::Fill(const TPicker& picker, const QString& missing) {
    if (!picker) {
        TMessageBox::ShowInformation(this, missing);
        return;
    }
    const QString text = picker(this);
    if (!text.isEmpty()) fraChip_->SetFromText(text);
}

void TfrmChipFs::FillFromOdds() {
    Fill(oddsPicker_, QStringLiteral("赔率回填需要赔率数据，该功能将随赔率数据一同提供！"));
}

void TfrmChipFs::FillFromMedia() {
    Fill(mediaPicker_, QStringLiteral("媒体回填需要媒体数据，该功能将随媒体数据一同提供！"));
}

QString PickCompound(TWorkbench& workbench, const QString& preset, QWidget* parent,
                     std::shared_ptr<const TMatchNames> names) {
    TfrmChipFs dialog(workbench, parent);
    if (names) dialog.Panel()->SetMatchNames(std::move(names));
    // A blank preset leaves the panel as built; any other is trimmed before parsing.
    if (!preset.trimmed().isEmpty()) dialog.Panel()->SetFromText(preset.trimmed());
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.Panel()->CompoundText();
}

} // namespace velquor
