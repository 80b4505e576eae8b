// What the dialogs that rework the current result share: the workbench, the
// range of records they work on, running a long operation, telling the user
// its outcome and remembering the last input.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "bets/op_result.h"
#include "bets/result_adjust.h"
#include "ui/last_input.h"

class QPushButton;

namespace velquor {

class TChipStream;
class TProgress;
class TWorkbench;

// An engine text as Qt holds it.
inline QString QText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class TfrmResultOpBase : public QDialog {
    Q_OBJECT
public:
    // Where the long operations report; null (the default): the progress
    // window, with the operation on its worker.
    void SetProgress(TProgress* progress) { progress_ = progress; }
    // The rows selected in the main window's result list, as record numbers
    // from 1; first 0: no selection.
    virtual void SetSelection(int32_t first, int32_t last);
    bool HasSelection() const { return selFirst_ > 0 && selLast_ >= selFirst_; }

signals:
    // The current result changed; the main window shows it again.
    void resultChanged();

protected:
    // The workbench's stores must exist.
    TfrmResultOpBase(TWorkbench& workbench, const QString& name, const QString& caption,
                     QWidget* parent);

    TWorkbench& Workbench() const { return workbench_; }
    TChipStream& Current() const;
    TLastInput LastInput() const;
    TRecordRange Range(bool selectedOnly) const;

    // Runs a long operation on the worker behind the progress window (or
    // with the progress given). work must not touch a widget.
    TOpResult Run(const std::function<TOpResult(TProgress*)>& work);
    // Shows what an outcome says (a refusal as a warning, a notice or a done
    // message as an information); true when the operation was done.
    bool Report(const TOpResult& outcome);

    // The folder file dialogs start in: the configured user folder.
    QString UserFolder() const;
    // The save dialog: the default suffix added to a bare name, and the
    // question before an existing file is overwritten. Empty when cancelled.
    QString AskSaveFile(const QString& filter, const QString& defaultName, const QString& suffix);

    QPushButton* AddButton(const char* name, const QString& caption);

private:
    TWorkbench& workbench_;
    TProgress* progress_ = nullptr;
    int32_t selFirst_ = 0;
    int32_t selLast_ = 0;
};

} // namespace velquor
