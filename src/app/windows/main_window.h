// The main window: bet entry, filters and result in three columns.
#pragma once

#include <QMainWindow>

class QAction;
class QLabel;
class QTimer;

namespace velquor {

class TWorkbench;
class TfraLotFsChip;

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(TWorkbench& workbench, QWidget* parent = nullptr);

    TfraLotFsChip* ChipPanel() const { return fraChip_; }
    // True once the bet or filter settings changed since the last scheme load or save.
    bool SchemeModified() const { return schemeModified_; }

    // "号码录入": the compound as text, put into the bet editor when confirmed.
    void CodeInput();

private:
    QWidget* BuildColumn(const QString& name, const QString& title, QWidget* menuButton,
                         QWidget* body);
    QWidget* BuildChipColumn();
    void BuildMenus();
    void BuildStatusBar();
    void ShowChipSummary();

    TWorkbench& workbench_;
    TfraLotFsChip* fraChip_ = nullptr;
    QLabel* stpInfo_ = nullptr;
    QLabel* stpChip_ = nullptr;
    QLabel* stpTime_ = nullptr;
    QTimer* clock_ = nullptr;
    QAction* actCodeRandom_ = nullptr;
    QAction* actCodeSelectAll_ = nullptr;
    QAction* actCodeClearAll_ = nullptr;
    QAction* actCodeInput_ = nullptr;
    QAction* actFileExit_ = nullptr;
    bool schemeModified_ = false;
};

} // namespace velquor
