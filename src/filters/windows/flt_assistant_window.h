// "容错助手" and "过滤助手": a small statistics window over the draw results of
// a range of past issues (trend, histogram or table of one value per issue)
// that proposes a range, which the caller copies into its settings.
#pragma once

#include <QString>

#include <string>

#include "data/windows/data_window_base.h"
#include "filters/filter_assistant.h"

class QAbstractButton;
class QButtonGroup;
class QChartView;
class QComboBox;
class QLineEdit;
class QStackedWidget;
class QTableWidget;

namespace velquor {

class TFilter;
class TFilterFactoryBase;
class TWorkbench;

class TfrmFltAssistantBase : public TfrmDataBase {
    Q_OBJECT
public:
    enum class TView { Trend, Histogram, Table };

    // "刷新" and the view buttons: the values of the range, the proposal in
    // "统计结果：" and the drawn issues in the grid.
    void Query();
    TView View() const;
    void SetView(TView view);
    // What "统计结果：" shows.
    QString Proposal() const;
    const TAssistantRun& LastRun() const { return run_; }
    int HelpNumber() const { return help_; }

protected:
    TfrmFltAssistantBase(TWorkbench& workbench, QWidget* parent, const QString& name,
                         const QString& caption, const QString& itemText, int help);

    // The values of the range; an empty range text proposes nothing.
    virtual TAssistantRun RunItem(const std::string& lower, const std::string& upper) = 0;
    // False when the item cannot be run at all (the reason shown).
    virtual bool CanRun() { return true; }
    virtual QString ChartTitle(TView view) const = 0;
    virtual std::pair<int32_t, int32_t> HistogramRange() const = 0;

    // The title of the table's value column.
    QString title_;

private:
    void FillIssueBoxes();
    void Draw();
    void DrawTrend();
    void DrawHistogram();
    void DrawTable();
    void FillIssueGrid(const std::string& lower, const std::string& upper);

    const int help_;
    TAssistantRun run_;
    bool ran_ = false; // the last query could run the item

    QComboBox* cbxIssueMin_ = nullptr;
    QComboBox* cbxIssueMax_ = nullptr;
    QButtonGroup* views_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QChartView* chtStat_ = nullptr;
    QTableWidget* grdStat_ = nullptr;
    QTableWidget* grdIssue_ = nullptr;
    QLineEdit* edtFltSet_ = nullptr;
    QLineEdit* edtFltCon_ = nullptr;
};

// The tolerance assistant: the failed conditions of one filter (mode 1) or
// of the whole scheme (mode 0) on each draw.
class TfrmFltErrAssistant final : public TfrmFltAssistantBase {
    Q_OBJECT
public:
    TfrmFltErrAssistant(TWorkbench& workbench, TFilter& filter, const QString& name, int help,
                        QWidget* parent = nullptr);
    TfrmFltErrAssistant(TWorkbench& workbench, TFilterFactoryBase& scheme,
                        QWidget* parent = nullptr);

protected:
    TAssistantRun RunItem(const std::string& lower, const std::string& upper) override;
    QString ChartTitle(TView view) const override;
    std::pair<int32_t, int32_t> HistogramRange() const override { return kErrHistogramRange; }

private:
    TFilter* filter_ = nullptr;
    TFilterFactoryBase* scheme_ = nullptr;
};

// The filter assistant: the value of one condition of a filter on each draw.
class TfrmFltAssistant final : public TfrmFltAssistantBase {
    Q_OBJECT
public:
    TfrmFltAssistant(TWorkbench& workbench, const QString& filterName, const QString& key, int help,
                     QWidget* parent = nullptr);

protected:
    TAssistantRun RunItem(const std::string& lower, const std::string& upper) override;
    bool CanRun() override;
    QString ChartTitle(TView view) const override;
    std::pair<int32_t, int32_t> HistogramRange() const override { return kValueHistogramRange; }

private:
    std::string filterName_;
    std::string key_;
};

inline constexpr int kTotalErrAssistantHelp = 2001;
inline constexpr std::string_view kMsgAssistantNoDatabase =
    "对不起，彩票数据库没有打开，无法统计历史开奖数据！";
inline constexpr std::string_view kMsgNoStatItem = "对不起，请在左边栏目中选择要统计的项目！";

// Each returns the proposed range "min~max" when the user confirms, else
// an empty text. Without an open database they say so and return empty.
QString ShowFilterErrAssistant(TWorkbench& workbench, TFilter& filter, const QString& name,
                               int help, QWidget* parent = nullptr);
// The scheme's filters must be ready (Init) before.
QString ShowTotalErrAssistant(TWorkbench& workbench, TFilterFactoryBase& scheme,
                              QWidget* parent = nullptr);
QString ExecuteFilterAssistant(TWorkbench& workbench, const QString& name, const QString& key,
                               int help, QWidget* parent = nullptr);

} // namespace velquor
