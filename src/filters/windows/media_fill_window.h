// "媒体回填": the tips of an issue turned into a compound bet for the bet
// editors, a track bar choosing how recommended a code must be to enter.
#pragma once

#include <QDialog>

#include <array>
#include <string>
#include <vector>

#include "filters/families/media_filter_view.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QSlider;

namespace velquor {

class TWorkbench;

class TfrmMTTZ : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMTTZ(TWorkbench& workbench, QWidget* parent = nullptr);
    ~TfrmMTTZ() override;

    std::vector<std::string> Tips() const;
    void AddTips(const std::vector<std::string>& tips);
    void ClearTips();
    // Adds the tips of a super media or result file; false (after the
    // warning) when it cannot be read.
    bool ImportFile(const QString& file);
    void SetThreshold(int percent);
    QString ResultText() const;
    QString CountText() const;
    const TMediaShares& Shares() const { return shares_; }

private:
    void Recompute();
    void ShowResult();

    TWorkbench& workbench_;
    QListWidget* lstChip_;
    QSlider* tkbPL_;
    QLabel* lblPL_;
    QLineEdit* edtResult_;
    QLabel* lblChipCount_;
    std::array<std::array<QProgressBar*, 3>, kMatches> bars_{};
    TMediaShares shares_;
};

// Shows the window modally: its compound text when confirmed with "确 定",
// empty otherwise.
QString PickMediaChip(TWorkbench& workbench, QWidget* parent = nullptr);

} // namespace velquor
