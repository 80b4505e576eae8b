// The odds back-fill window "赔率回填": odds in a grid with the probability
// each implies drawn as a bar, and a threshold that picks, match by match,
// the codes likely enough; the compound bet they form goes to a bet editor.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace velquor {

class TOddsGrid;
class TWorkbench;

class TfrmPLTZ : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPLTZ(TWorkbench& workbench, QWidget* parent = nullptr);

    // The compound text shown in the result box.
    QString Compound() const;
    TOddsGrid* Grid() const { return grid_; }
    void SetRange(int percent);

    // "导入文件" on a chosen file; false (the reason shown, nothing changed) when refused.
    bool LoadFile(const QString& file);
    // The chosen bookmaker's odds of the loaded file.
    void LoadBookmaker();
    void SaveFile();
    void EditOdds();

protected:
    void done(int result) override;

private:
    void Recompute();

    TWorkbench& workbench_;
    TOddsGrid* grid_;
    QComboBox* cbxType_;
    QComboBox* cbxCompany_;
    QSlider* trbRange_;
    QLabel* lblRange_;
    QLineEdit* edtResult_;
    QLabel* lblCount_;
    QString file_;
    bool loading_ = false;
};

// Shows the window modally; its compound text when confirmed with "确 定",
// else empty.
QString PickOddsChip(TWorkbench& workbench, QWidget* parent = nullptr);

} // namespace velquor
