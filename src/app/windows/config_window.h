// "系统设置": the general settings of the configuration file on three pages.
#pragma once

#include <QDialog>

#include "app/config.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace velquor {

class TWorkbench;

class TfrmConfig final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConfig(TWorkbench& workbench, QWidget* parent = nullptr);

    // "应 用": writes every control to its key and applies the settings at
    // once. False (nothing written) when the user folder does not exist.
    bool Apply();

public slots:
    void accept() override;

private:
    QWidget* BuildGeneralPage();
    QWidget* BuildChipPage();
    QWidget* BuildNetworkPage();
    void Show(const TConfigValues& values);
    void ChooseFolder();
    void UpdateEnabled();

    TWorkbench& workbench_;
    QTabWidget* pageConfig_;
    QLabel* lblResolution_;
    QLabel* lblTotalMemory_;
    QLabel* lblAvailMemory_;
    QLabel* lblCpu_;
    QCheckBox* chkShowExceed_;
    QCheckBox* autoupdate_;
    QLineEdit* edtDefaultChipDir_;
    QCheckBox* chkShowChipInfo_;
    QCheckBox* chkShowFltInfo_;
    QCheckBox* chkAutoLoadProj_;
    QCheckBox* chkReDo_;
    QSpinBox* edtRedoTimes_;
    QRadioButton* rdbClearYes_;
    QRadioButton* rdbClearNo_;
    QRadioButton* rdbClearAsk_;
    QRadioButton* rdbUseProxy_;
    QRadioButton* rdbUseSysProxy_;
    QRadioButton* rdbNotUseProxy_;
    QLineEdit* edtProxyIP_;
    QLineEdit* edtProxyPort_;
    QString shownFolder_;
};

} // namespace velquor
