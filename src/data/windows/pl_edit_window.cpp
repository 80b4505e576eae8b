/*
 * The odds editor dialog, plus two helpers that the back-fill window also calls: choosing an odds
 * file to open and saving one odds entry. The dialog holds the odds grid, the odds type combo and
 * the bookmaker edit. LoadFile fills the grid and bookmaker from a file and remembers that file.
 * Save writes back to the remembered file, or asks for one when none is set; SaveAs always asks.
 * Every save goes through SaveOddsEntry, which shows its own warning, so callers only act on a
 * non-empty returned name.
 */
#include "data/windows/pl_edit_window.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/workbench.h"
#include "data/odds_file.h"
#include "data/windows/odds_grid.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"
#include "ui/widget_util.h"

namespace velquor {

namespace {

// Converts the name to the local file name encoding with QFile::encodeName, because TOddsFile
// takes plain byte paths.
std::string Path(const QString& file) {
    return QFile::encodeName(file).toStdString();
}

} // namespace

QString ChooseOddsFileToLoad(TWorkbench& workbench, QWidget* parent) {
    return TFileDialog::Open(parent, QStringLiteral("调出赔率文件"), OddsFileFolder(workbench),
                             {QStringLiteral("赔率文件 (*.pl)"), QStringLiteral("所有文件 (*.*)")});
}

QString SaveOddsEntry(TWorkbench& workbench, QWidget* parent, const QString& file,
                      const QString& type, const QString& bookmaker, const std::string& odds) {
    // The bookmaker and odds are checked before any dialog opens, so the user is never asked for a
    // file name for odds that would be refused.
    const std::string refusal = TOddsFile::SaveRefusal(bookmaker.toStdString(), odds);
    if (!refusal.empty()) {
        TMessageBox::ShowWarning(parent, QString::fromStdString(refusal));
        return {};
    }
    // An empty file means "ask for one"; a given file, such as the editor's remembered file_, is
    // written without asking.
    QString target = file;
    if (target.isEmpty()) {
        target =
            TFileDialog::Save(parent, QStringLiteral("保存赔率文件"), OddsFileFolder(workbench), {},
                              {QStringLiteral("赔率文件 (*.pl)")});
        if (target.isEmpty()) return {};
        // The suffix is added only when ".pl" occurs nowhere in the name: "odds" becomes
        // "odds.pl", while "x.pl.txt" is left as it is.
        if (!target.contains(QStringLiteral(".pl"))) target += QStringLiteral(".pl");
    }
    std::string error;
    // On failure the error is shown here and an empty name is returned, so callers keep their old
    // file and title.
    if (!TOddsFile::Save(Path(target), type.toStdString(), bookmaker.toStdString(), odds, error)) {
        TMessageBox::ShowWarning(parent, QString::fromStdString(error));
        return {};
    }
    return target;
}

TfrmPLEdit::TfrmPLEdit(TWorkbench& workbench, QWidget* parent)
    : QDialog(parent), workbench_(workbench) {
    setObjectName(QStringLiteral("frmPLEdit"));
    setWindowTitle(QStringLiteral("赔率编辑"));
    cbxType_ = new QComboBox(this);
    cbxType_->setObjectName(QStringLiteral("cbxType"));
    // The combo's current text is passed as the type string to both TOddsFile::Load and
    // TOddsFile::Save.
    cbxType_->addItems({FromUtf8(TOddsFile::kEuropean), FromUtf8(TOddsFile::kMacau)});
    edtCompany_ = new QLineEdit(FromUtf8(TOddsFile::kDefaultBookmaker), this);
    edtCompany_->setObjectName(QStringLiteral("edtCompany"));
    // Built without bars, unlike the back-fill window's grid.
    grid_ = new TOddsGrid(workbench, this);

    auto* btnLoad = NewButton(this, "btnLoad", QStringLiteral("调出"), false);
    auto* btnSave = NewButton(this, "btnSave", QStringLiteral("保存"), false);
    auto* btnSaveAs = NewButton(this, "btnSaveAs", QStringLiteral("另存为"), false);
    auto* btnOK = NewButton(this, "btnOK", QStringLiteral("确 定"), false);
    auto* btnCancel = NewButton(this, "btnCancel", QStringLiteral("取 消"), false);
    connect(btnLoad, &QPushButton::clicked, this, [this] {
        const QString file = ChooseOddsFileToLoad(workbench_, this);
        if (!file.isEmpty()) LoadFile(file);
    });
    connect(btnSave, &QPushButton::clicked, this, &TfrmPLEdit::Save);
    connect(btnSaveAs, &QPushButton::clicked, this, &TfrmPLEdit::SaveAs);
    // The cell still being typed is committed before accept, so it counts when the caller reads
    // Odds() after exec.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        grid_->CommitEdit();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("赔率类型："), this));
    top->addWidget(cbxType_);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("赔率公司："), this));
    top->addWidget(edtCompany_, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnLoad, btnSave, btnSaveAs}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
}

// A blank or whitespace-only bookmaker leaves the current name, at first the default bookmaker, in
// place; the odds always replace the grid.
void TfrmPLEdit::SetOdds(const QString& bookmaker, const std::string& odds) {
    if (!bookmaker.trimmed().isEmpty()) edtCompany_->setText(bookmaker);
    grid_->SetOddsText(odds);
}

// Commits a pending edit before reading, so text typed into a cell but not yet confirmed is
// included.
std::string TfrmPLEdit::Odds() const {
    grid_->CommitEdit();
    return grid_->OddsText();
}

QString TfrmPLEdit::Bookmaker() const {
    return edtCompany_->text().trimmed();
}

// The current type and trimmed bookmaker pick the entry to read; on failure the grid, bookmaker
// and remembered file stay unchanged. On success a non-empty bookmaker from the file replaces the
// edit's text, and the file becomes the target of later Save calls.
bool TfrmPLEdit::LoadFile(const QString& file) {
    TOddsFileEntry entry;
    std::string error;
    if (!TOddsFile::Load(Path(file), cbxType_->currentText().toStdString(),
                         edtCompany_->text().trimmed().toStdString(), entry, error)) {
        TMessageBox::ShowWarning(this, QString::fromStdString(error));
        return false;
    }
    grid_->SetOddsText(entry.Odds);
    if (!entry.Bookmaker.empty()) edtCompany_->setText(QString::fromStdString(entry.Bookmaker));
    file_ = file;
    setWindowTitle(QStringLiteral("赔率编辑(") + file + QLatin1Char(')'));
    return true;
}

// With no file remembered yet, SaveOddsEntry asks for one, so this acts like SaveAs.
void TfrmPLEdit::Save() {
    const QString saved =
        SaveOddsEntry(workbench_, this, file_, cbxType_->currentText(), Bookmaker(), Odds());
    if (saved.isEmpty()) return;
    file_ = saved;
    setWindowTitle(QStringLiteral("赔率编辑(") + file_ + QLatin1Char(')'));
}

// Passing an empty file forces the save dialog; a successful save retargets file_ and the title.
void TfrmPLEdit::SaveAs() {
    const QString saved =
        SaveOddsEntry(workbench_, this, {}, cbxType_->currentText(), Bookmaker(), Odds());
    if (saved.isEmpty()) return;
    file_ = saved;
    setWindowTitle(QStringLiteral("赔率编辑(") + file_ + QLatin1Char(')'));
}

} // namespace velquor
