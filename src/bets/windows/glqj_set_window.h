// "概率排名区间设置": the probability mode keeps the bets whose odds product
// lies in the chosen zones ("区间|01,02") or within the chosen ranks
// ("排名|1~100;200~300").
#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QRadioButton;

namespace velquor {

class TfraZoneGrid;
class TWorkbench;

class TfrmGLQJSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGLQJSet(TWorkbench& workbench, QWidget* parent = nullptr);

    void SetSetting(const QString& text);
    // Empty when nothing is chosen.
    QString Setting() const;

    // "添加 =>": the rank range of the two edits; false (with the warning)
    // when it cannot be read.
    bool AddRank();

    void done(int result) override;

private:
    void ModeChanged();
    void DeleteRanks();

    TWorkbench& workbench_;
    QRadioButton* rdbZone_;
    QRadioButton* rdbRank_;
    TfraZoneGrid* zones_;
    QLineEdit* edtMinRank_;
    QLineEdit* edtMaxRank_;
    QListWidget* lstRank_;
    QWidget* rankArea_;
};

} // namespace velquor
