// The bet-edit dialogs: one bet in a code panel with its size line.
// "投注结果编辑" demands a complete bet; "媒体投注编辑" takes a partial one.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QVBoxLayout;

namespace velquor {

class TfraLotCodeChip;
class TWorkbench;

class TfrmChipEditBase : public QDialog {
    Q_OBJECT
public:
    // The preset; any compound text.
    void SetText(const QString& text);
    // The panel's bracket text.
    QString Text() const;
    void SetDemandComplete(bool on) { demandComplete_ = on; }
    bool DemandComplete() const { return demandComplete_; }
    TfraLotCodeChip* Panel() const { return fraChip_; }
    QString SizeLine() const;

    // "确定": refused with a warning while a complete bet is demanded and
    // the text has an empty match.
    void Confirm();

protected:
    TfrmChipEditBase(TWorkbench& workbench, const QString& name, const QString& caption,
                     bool demandComplete, QWidget* parent);
    // Under the bet, for the controls a derived dialog adds.
    QVBoxLayout* ExtraArea() const { return extra_; }

private:
    void ShowSize();

    TWorkbench& workbench_;
    bool demandComplete_;
    QGroupBox* grpChip_;
    TfraLotCodeChip* fraChip_;
    QLabel* lblInfo_;
    QVBoxLayout* extra_;
};

class TfrmChipEdit : public TfrmChipEditBase {
    Q_OBJECT
public:
    explicit TfrmChipEdit(TWorkbench& workbench, QWidget* parent = nullptr);

    // Opens the dialog on preset; true with the new text when confirmed.
    static bool Edit(TWorkbench& workbench, QWidget* parent, const QString& preset, QString& text,
                     bool demandComplete = true);
};

// The media tip editor: the tip, the media name (one of the usual names or
// any typed one) and whether the tip's bet count is appended to the name.
class TfrmMtChipEdit : public TfrmChipEditBase {
    Q_OBJECT
public:
    // Empty when the name may be used, else why not.
    using TNameCheck = std::function<QString(const QString& name)>;

    explicit TfrmMtChipEdit(TWorkbench& workbench, QWidget* parent = nullptr);

    QString MediaName() const;
    // fixed: the name cannot be changed, nor the count appended (editing a tip).
    void SetMediaName(const QString& name, bool fixed);
    // "自动添加注数".
    bool AutoCount() const;
    // Asked when the dialog is confirmed; a refusal keeps it open.
    void SetNameCheck(TNameCheck check) { nameCheck_ = std::move(check); }

    void accept() override;

private:
    TWorkbench& workbench_;
    QComboBox* cbxMediaName_;
    QCheckBox* chkAutoCount_;
    TNameCheck nameCheck_;
};

} // namespace velquor
