/*
 * Implements the shared base of the result dialogs: it keeps the workbench reference and the
 * selected record range, and hands subclasses the current store and a last-input record keyed by
 * the dialog's object name. Run executes long work either directly on a given progress sink under
 * a wait cursor or through the progress window, turning thrown errors into refusals. Report turns
 * an outcome into a message box and a done flag. AskSaveFile builds on UserFolder so save dialogs
 * start in the configured folder.
 */
#include "bets/windows/result_op_base_window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include "app/workbench.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"
#include "ui/progress_window.h"

namespace velquor {

TfrmResultOpBase::TfrmResultOpBase(TWorkbench& workbench, const QString& name,
                                   const QString& caption, QWidget* parent)
    : QDialog(parent), workbench_(workbench) {
    // The object name is also the key LastInput passes on, so each dialog's remembered input is
    // kept under its own name.
    setObjectName(name);
    setWindowTitle(caption);
}

void TfrmResultOpBase::SetSelection(int32_t first, int32_t last) {
    selFirst_ = first;
    selLast_ = last;
}

TChipStream& TfrmResultOpBase::Current() const {
    // Dereferenced as it stands, so the constructor's precondition that the stores exist must hold
    // for every call.
    return *workbench_.CurrentStore;
}

TLastInput TfrmResultOpBase::LastInput() const {
    return TLastInput(*workbench_.Config, objectName());
}

TRecordRange TfrmResultOpBase::Range(bool selectedOnly) const {
    if (selectedOnly && HasSelection()) return {selFirst_, selLast_};
    // An empty range both when the whole result is wanted and when nothing is selected; e.g.
    // selectedOnly with selFirst_ 0 also gives {}.
    return {};
}

TOpResult TfrmResultOpBase::Run(const std::function<TOpResult(TProgress*)>& work) {
    // Starts as Cancelled so that, if work never assigns it, Report shows nothing and returns
    // false.
    TOpResult outcome = TOpResult::Cancelled();
    const auto guarded = [&](TProgress* progress) {
        try {
            outcome = work(progress);
        } catch (const std::bad_alloc&) {
            // Caught before std::exception because bad_alloc derives from it and would otherwise
            // get the generic message.
            outcome = TOpResult::Refused("对不起，内存不足，无法完成该操作！");
        } catch (const std::exception& e) {
            outcome = TOpResult::Refused(e.what()); // the engine's errors carry their message
        }
    };
    // With a progress sink given, work runs right here on the calling thread; guarded lets no
    // std::exception out, so the cursor is restored after those.
    if (progress_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        guarded(progress_);
        QApplication::restoreOverrideCursor();
    } else {
        TfrmProgress::RunTask(this, {}, {}, {}, [&](TProgress& progress) {
            guarded(&progress);
            return true;
        });
    }
    return outcome;
}

bool TfrmResultOpBase::Report(const TOpResult& outcome) {
    const QString text = QString::fromStdString(outcome.Message);
    switch (outcome.Kind) {
    case TOpResult::TKind::Refused:
        TMessageBox::ShowWarning(this, text);
        return false;
    case TOpResult::TKind::Notice:
        TMessageBox::ShowInformation(this, text);
        return false;
    case TOpResult::TKind::Cancelled:
        return false;
    case TOpResult::TKind::Done:
        // A Done outcome with an empty message is silent but still returns true, so the caller can
        // emit resultChanged.
        if (!text.isEmpty()) TMessageBox::ShowInformation(this, text);
        return true;
    }
    // Reached only for a Kind value outside the four cases above.
    return false;
}

QString TfrmResultOpBase::UserFolder() const {
    const std::string configured = workbench_.Config->ReadString("SYSTEM", "DefaultChipDir", "");
    if (!configured.empty()) return QString::fromStdString(configured);
    const auto& root = workbench_.Folder.Root();
    // With no configured folder: the User subfolder of the program root, or the home folder when
    // the root path is empty.
    return root.empty() ? QDir::homePath() : QString::fromStdString((root / "User").string());
}

QString TfrmResultOpBase::AskSaveFile(const QString& filter, const QString& defaultName,
                                      const QString& suffix) {
    QString file = TFileDialog::SaveName(this, QString(), UserFolder(), defaultName,
                                         filter.split(QStringLiteral(";;")));
    if (file.isEmpty()) return {};
    // A bare name gets the suffix, e.g. "plan" with "txt" becomes "plan.txt"; "plan.dat" stays as
    // it is, and the existence check uses the final name.
    if (QFileInfo(file).suffix().isEmpty()) file += QLatin1Char('.') + suffix;
    if (QFileInfo::exists(file) &&
        !TMessageBox::YesNo(this, QStringLiteral("该文件已经存在,确实要覆盖吗？\r\n") + file))
        return {};
    return file;
}

QPushButton* TfrmResultOpBase::AddButton(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    // Auto-default is off so pressing Enter in a field does not trigger one of these buttons.
    button->setAutoDefault(false);
    return button;
}

} // namespace velquor
