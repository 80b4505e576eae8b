// "投注复式": a compound bet in the compound panel, with the odds and media
// fill-in; PickCompound asks for one.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QPushButton;

namespace velquor {

class TfraLotFsChip;
class TMatchNames;
class TWorkbench;

class TfrmChipFs : public QDialog {
    Q_OBJECT
public:
    // A text for the panel; empty: nothing to fill in.
    using TPicker = std::function<QString(QWidget* parent)>;

    explicit TfrmChipFs(TWorkbench& workbench, QWidget* parent = nullptr);

    TfraLotFsChip* Panel() const { return fraChip_; }
    // What "赔率回填" and "媒体回填" call; the odds back-fill window unless
    // set otherwise, and until set, the media one says the feature comes
    // with the media data.
    void SetOddsPicker(TPicker picker) { oddsPicker_ = std::move(picker); }
    void SetMediaPicker(TPicker picker) { mediaPicker_ = std::move(picker); }

    void FillFromOdds();
    void FillFromMedia();

private:
    void Fill(const TPicker& picker, const QString& missing);

    TWorkbench& workbench_; // the current issue, for the pickers to come
    TfraLotFsChip* fraChip_;
    TPicker oddsPicker_;
    TPicker mediaPicker_;
};

// The panel's text when the dialog is confirmed, else empty. A non-empty
// preset is put into the panel first; names are the current issue's teams.
QString PickCompound(TWorkbench& workbench, const QString& preset, QWidget* parent = nullptr,
                     std::shared_ptr<const TMatchNames> names = nullptr);

} // namespace velquor
