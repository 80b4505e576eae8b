// The common-filter page on the main window: fifteen indicator rows, each
// with a range and a tolerance mark, mirroring TCommFltPageModel.
#pragma once

#include <QFrame>

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "filters/comm_filter.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace velquor {

class TfrmCommFltBase : public QFrame {
    Q_OBJECT
public:
    explicit TfrmCommFltBase(QWidget* parent = nullptr);

    const TCommFltPageModel& Model() const { return model_; }

    std::string GetFilterText() const { return model_.GetFilterText(); }
    std::string GetErrText() const { return model_.GetErrText(); }
    void SetFilterText(std::string_view text);
    void SetErrText(std::string_view text);
    void ClearRows();
    // The main window's total tolerance box: per-row tolerance only with it.
    void SetErrAllowed(bool on);

    // "选择", "容错" and "↓批量过滤助手" as the buttons do them.
    void SelectAll();
    void CanErrAll();
    void BatchAide();

signals:
    // The user changed a row, a list or a mark: the scheme is modified.
    void modified();

protected:
    // A click on row's label: the filter assistant for its indicator.
    virtual void OpenAssistant(int row) = 0;
    // The aide's sample of bets; false when the user gave none.
    virtual bool ChooseSample(TFilterSample& sample) = 0;
    // A range "min~max" from the assistant into the row's lists; a bound
    // the list does not offer leaves it without a selection. False (nothing
    // changed) for any other text.
    bool ApplyRange(int row, std::string_view rangeText);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TRowWidgets {
        QCheckBox* chkComm;
        QLabel* lblCommFlt;
        QComboBox* cbxMin;
        QComboBox* cbxMax;
        QCheckBox* chkCanErr;
    };

    // Shows the model in the widgets without reporting a change.
    void Mirror();
    void RowEdited(int row);

    TCommFltPageModel model_;
    std::array<TRowWidgets, TCommFltPageModel::kRows> rows_{};
    QPushButton* btnSelectFltA_;
    QPushButton* btnCanErrA_;
    QPushButton* btnBatFltAide_;
    bool mirroring_ = false;
};

// The page as the main window uses it. The main window hands it the filter
// assistant; the batch sample window comes with the window that provides
// it. Until then each says so.
class TfrmCommFlt final : public TfrmCommFltBase {
    Q_OBJECT
public:
    explicit TfrmCommFlt(QWidget* parent = nullptr);

    // Opens the filter assistant for an indicator name; the range when the
    // user confirms, else empty.
    using TAssistant = std::function<QString(const QString& indicator)>;
    void SetAssistant(TAssistant assistant) { assistant_ = std::move(assistant); }

protected:
    void OpenAssistant(int row) override;
    bool ChooseSample(TFilterSample& sample) override;

private:
    TAssistant assistant_;
};

// What the page says while those windows are missing.
extern const char* const kMsgAssistantMissing;
extern const char* const kMsgBatchSampleMissing;
inline constexpr std::string_view kMsgNoCommonRowChosen = "对不起，请选择要处理的常用过滤项目！";

} // namespace velquor
