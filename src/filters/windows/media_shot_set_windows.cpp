/*
 * Two dialogs that set hit ranges in bulk. TfrmSupFltShotSet shows one row per size class from
 * TSupMedia::SizeClasses: a checkbox and four combo boxes (hit min, hit max, tolerance min,
 * tolerance max) that are enabled only while the row is ticked. Ticked collects the ticked rows
 * into shot sets keyed by each class's Lowest and Highest, SetTicked does the reverse, and
 * SaveFile and LoadFile move that set through a GBK text file. TfrmUserShotSet extends the chip
 * editor with lower and upper accuracy fields, whose text is kept in the "FltSet" configuration
 * section once it passes the check on accept.
 */
#include "filters/windows/media_shot_set_windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/workbench.h"
#include "core/text_codec.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"
#include "ui/widget_util.h"

namespace velquor {

namespace {

constexpr const char* kFltSet = "FltSet";

// The items are 0..kMatches, so an item's index equals its number and callers read currentIndex as
// the count. The box starts disabled because its row's checkbox starts unticked.
QComboBox* NumberBox(QWidget* parent, int value) {
    auto* box = new QComboBox(parent);
    for (int i = 0; i <= kMatches; ++i) box->addItem(QString::number(i));
    box->setCurrentIndex(value);
    box->setEnabled(false);
    return box;
}

// The default chip directory is used when set; otherwise the Root's "User" subfolder, or an empty
// string when no root is known.
QString UserFolderOf(const TWorkbench& workbench) {
    if (!workbench.Options.DefaultChipDir.empty())
        return QString::fromStdString(workbench.Options.DefaultChipDir.string());
    const auto& root = workbench.Folder.Root();
    return root.empty() ? QString() : QString::fromStdString((root / "User").string());
}

} // namespace

// ---- TfrmSupFltShotSet ------------------------------------------------------------------

TfrmSupFltShotSet::TfrmSupFltShotSet(TWorkbench& workbench, QWidget* parent)
    : QDialog(parent), workbench_(workbench) {
    setObjectName(QStringLiteral("frmSupFltShotSet"));
    setWindowTitle(QStringLiteral("媒体命中范围批量设置"));
    auto* grid = new QGridLayout;
    const auto& classes = TSupMedia::SizeClasses();
    // rows_ runs in the same order as classes; Ticked and SetTicked pair them by that shared
    // index.
    for (size_t i = 0; i < classes.size(); ++i) {
        const TSizeClass& c = classes[i];
        TRow& row = rows_[i];
        row.Check = new QCheckBox(FromUtf8(c.Caption), this);
        row.Check->setObjectName(QStringLiteral("chkClass%1").arg(i + 1));
        // The starting values come from the class itself, in the order hit min, hit max, tolerance
        // min, tolerance max, matching Boxes[0..3].
        const int values[4] = {c.HitMin, c.HitMax, c.TolMin, c.TolMax};
        for (size_t k = 0; k < 4; ++k) {
            row.Boxes[k] = NumberBox(this, values[k]);
            row.Boxes[k]->setObjectName(QStringLiteral("cbxClass%1_%2").arg(i + 1).arg(k + 1));
        }
        // i is captured by value, so each checkbox enables or disables only its own row.
        connect(row.Check, &QCheckBox::toggled, this, [this, i] { Ticking(i); });
        const int r = static_cast<int>(i);
        grid->addWidget(row.Check, r, 0);
        grid->addWidget(row.Boxes[0], r, 1);
        grid->addWidget(new QLabel(QStringLiteral("≤命中场数≤"), this), r, 2);
        grid->addWidget(row.Boxes[1], r, 3);
        grid->addWidget(row.Boxes[2], r, 4);
        grid->addWidget(new QLabel(QStringLiteral("≤容错场数≤"), this), r, 5);
        grid->addWidget(row.Boxes[3], r, 6);
    }
    grid->setColumnMinimumWidth(4, 0);
    rdbAll_ = new QRadioButton(QStringLiteral("全部媒体"), this);
    rdbAll_->setObjectName(QStringLiteral("rdbAll"));
    rdbAll_->setChecked(true);
    rdbChosen_ = new QRadioButton(QStringLiteral("选中媒体"), this);
    rdbChosen_->setObjectName(QStringLiteral("rdbChosen"));
    auto* apply = new QHBoxLayout;
    apply->addWidget(new QLabel(QStringLiteral("以上条件应用于："), this));
    apply->addWidget(rdbAll_);
    apply->addWidget(rdbChosen_);
    apply->addStretch(1);

    auto* btnSave = NewButton(this, "btnSave", QStringLiteral("保 存"), false);
    auto* btnLoad = NewButton(this, "btnLoad", QStringLiteral("调 出"), false);
    auto* btnOK = NewButton(this, "btnOK", QStringLiteral("确 定"), false);
    auto* btnCancel = NewButton(this, "btnCancel", QStringLiteral("取 消"), false);
    const QString txt = QStringLiteral("文本文件(*.txt)");
    // The suggested file name is the window title plus ".txt".
    connect(btnSave, &QPushButton::clicked, this, [=, this] {
        const QString file =
            TFileDialog::Save(this, QStringLiteral("保存"), UserFolderOf(workbench_),
                              windowTitle() + QStringLiteral(".txt"), {txt});
        if (!file.isEmpty()) SaveFile(file);
    });
    connect(btnLoad, &QPushButton::clicked, this, [=, this] {
        const QString file =
            TFileDialog::Open(this, QStringLiteral("调出"), UserFolderOf(workbench_), {txt});
        if (!file.isEmpty()) LoadFile(file);
    });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSave);
    buttons->addWidget(btnLoad);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(apply);
    layout->addLayout(buttons);
}

void TfrmSupFltShotSet::Ticking(size_t row) {
    // Unticking only disables the boxes; their values stay as they were.
    for (QComboBox* box : rows_[row].Boxes) box->setEnabled(rows_[row].Check->isChecked());
}

TArrChipShotSet TfrmSupFltShotSet::Ticked() const {
    TArrChipShotSet ticked;
    const auto& classes = TSupMedia::SizeClasses();
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (!rows_[i].Check->isChecked()) continue;
        // Each ticked row becomes one set made of the class bounds and the four combo indices;
        // unticked rows are left out, so an empty result means no row is ticked.
        ticked.push_back({classes[i].Lowest, classes[i].Highest, rows_[i].Boxes[0]->currentIndex(),
                          rows_[i].Boxes[1]->currentIndex(), rows_[i].Boxes[2]->currentIndex(),
                          rows_[i].Boxes[3]->currentIndex()});
    }
    return ticked;
}

bool TfrmSupFltShotSet::ChosenOnly() const {
    return rdbChosen_->isChecked();
}

// Every row is unticked first, then ticked again if an entry has the same Lowest and Highest;
// toggling runs Ticking, so the boxes follow. Entries that match no class are ignored, and when
// two entries match one class, the later one's values win. Values are clamped to 0..kMatches, so
// for example a HitMin of -2 becomes 0.
void TfrmSupFltShotSet::SetTicked(const TArrChipShotSet& ticked) {
    const auto& classes = TSupMedia::SizeClasses();
    for (size_t i = 0; i < rows_.size(); ++i) {
        rows_[i].Check->setChecked(false);
        for (const TChipShotSet& s : ticked) {
            if (s.Lowest != classes[i].Lowest || s.Highest != classes[i].Highest) continue;
            rows_[i].Check->setChecked(true);
            const int values[4] = {s.HitMin, s.HitMax, s.TolMin, s.TolMax};
            for (size_t k = 0; k < 4; ++k)
                rows_[i].Boxes[k]->setCurrentIndex(std::clamp(values[k], 0, kMatches));
        }
    }
}

bool TfrmSupFltShotSet::SaveFile(const QString& file) {
    // A failed GBK conversion and a failed write both lead to the same warning and a false result.
    const auto gbk = Utf8ToGbk(TSupMedia::SizeClassFileText(Ticked()));
    if (!gbk || !SaveFileAtomic(QFile::encodeName(file).toStdString(), *gbk)) {
        TMessageBox::ShowWarning(this, QStringLiteral("对不起，文件保存失败！"));
        return false;
    }
    return true;
}

bool TfrmSupFltShotSet::LoadFile(const QString& file) {
    // An unreadable file only warns and leaves the rows unchanged. A readable one always resets
    // every row through SetTicked, even when nothing in it parses; its lines are joined back with
    // CRLF before parsing.
    const auto lines = ReadGbkLines(QFile::encodeName(file).toStdString(), 1 << 20);
    if (!lines) {
        TMessageBox::ShowWarning(this, FromUtf8(TSupMedia::kFileBad));
        return false;
    }
    SetTicked(TSupMedia::ParseSizeClassFile(JoinLinesCrLf(*lines)));
    return true;
}

// ---- TfrmUserShotSet ---------------------------------------------------------------------

TfrmUserShotSet::TfrmUserShotSet(TWorkbench& workbench, QWidget* parent)
    : TfrmChipEditBase(workbench, QStringLiteral("frmUserShotSet"),
                       QStringLiteral("正确度批量命中范围设置"), false, parent),
      workbench_(workbench) {
    // The group is retitled only if a child named "grpChip" exists; findChild returns null
    // otherwise.
    if (auto* group = findChild<QGroupBox*>(QStringLiteral("grpChip")))
        group->setTitle(QStringLiteral("您认为正确的开奖号码："));
    SetText(QString::fromStdString(workbench.CurrentCompound));
    edtMinVal_ = new QLineEdit(this);
    edtMinVal_->setObjectName(QStringLiteral("edtMinVal"));
    // Both bounds are plain text, with defaults "2.5" and "2.0"; they are not checked until
    // accept.
    edtMinVal_->setText(
        QString::fromStdString(workbench.Config->ReadString(kFltSet, "zqd_min", "2.5")));
    edtMaxVal_ = new QLineEdit(this);
    edtMaxVal_->setObjectName(QStringLiteral("edtMaxVal"));
    edtMaxVal_->setText(
        QString::fromStdString(workbench.Config->ReadString(kFltSet, "zqd_max", "2.0")));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("命中下限："), this));
    row->addWidget(edtMinVal_);
    row->addWidget(new QLabel(QStringLiteral("命中上限："), this));
    row->addWidget(edtMaxVal_);
    row->addStretch(1);
    ExtraArea()->addLayout(row);
}

// The bounds are checked in order, and the first failure warns, focuses that field and returns
// without closing. lower_ may therefore already be updated when the upper bound fails.
void TfrmUserShotSet::accept() {
    if (!TSupMedia::ReadAccuracyBound(edtMinVal_->text().toStdString(), lower_)) {
        TMessageBox::ShowWarning(this, QStringLiteral("对不起，命中下限必须为 0～14 ！"));
        edtMinVal_->setFocus();
        return;
    }
    if (!TSupMedia::ReadAccuracyBound(edtMaxVal_->text().toStdString(), upper_)) {
        TMessageBox::ShowWarning(this, QStringLiteral("对不起，命中上限必须为 0～14 ！"));
        edtMaxVal_->setFocus();
        return;
    }
    // The raw text is stored, not the parsed value, and only after both bounds pass.
    workbench_.Config->WriteString(kFltSet, "zqd_min", edtMinVal_->text().toStdString());
    workbench_.Config->WriteString(kFltSet, "zqd_max", edtMaxVal_->text().toStdString());
    TfrmChipEditBase::accept();
}

} // namespace velquor
