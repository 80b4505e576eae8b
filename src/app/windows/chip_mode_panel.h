// The main window's generation-mode pages ("胆拖", "缩水", "注水", "全排",
// "区间"): the chosen radio button gives the mode, its page's controls the
// parameter text; the settings buttons open their dialogs.
#pragma once

#include <QWidget>

#include <functional>
#include <map>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace velquor {

class TWorkbench;

class TfraChipMode final : public QWidget {
    Q_OBJECT
public:
    // compound: the bet editor's bracket text, for the cold-water dialog.
    TfraChipMode(TWorkbench& workbench, std::function<QString()> compound, QWidget* parent);

    std::string ModeName() const;
    std::string ModeParameter() const;
    // Selects the mode's page and radio button and sets its controls from
    // the parameter; a mode the pages lack selects "缩水" and nothing else.
    void ApplySettings(const std::string& mode, const std::string& parameter);
    QLabel* ModeLabel() const { return lblChipMod_; }

signals:
    void changed();

private:
    QWidget* BuildPage(const QString& caption);
    QRadioButton* Radio(const char* name);
    QLineEdit* SettingEdit(QWidget* page, const char* name);
    QPushButton* SettingButton(QWidget* page, const char* name, QRadioButton* radio,
                               QLineEdit* edit, std::function<QString(const QString&)> dialog);
    void Refresh();

    TWorkbench& workbench_;
    std::function<QString()> compound_;
    QTabWidget* pageChipMode_;
    QLabel* lblChipMod_;
    std::map<std::string, QRadioButton*> radios_;
    std::map<QRadioButton*, std::vector<QWidget*>> controls_;
    QComboBox* cbxFirstShotMin_;
    QComboBox* cbxFirstShotMax_;
    QLineEdit* edtFZDT_;
    QLineEdit* edtFZDJ_;
    QComboBox* cbxBZSS_;
    QComboBox* cbxJDSS_;
    QLineEdit* edtJDSS_;
    QComboBox* cbxShotMin_;
    QComboBox* cbxShotMax_;
    QLineEdit* edtCoolImmit_;
    QLineEdit* edtGLQJ_;
    QLineEdit* edtLLJJ_;
};

} // namespace velquor
