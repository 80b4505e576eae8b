// "合并投注": gathering bets from result files and the current result,
// counting every single bet, and returning the bets of a count range.
#pragma once

#include <QStringList>

#include <array>

#include "bets/all_in_one.h"
#include "bets/windows/result_op_base_window.h"

class QAbstractTableModel;
class QSpinBox;
class QTableView;

namespace velquor {

class TfrmAllInOne : public TfrmResultOpBase {
    Q_OBJECT
public:
    explicit TfrmAllInOne(TWorkbench& workbench, QWidget* parent = nullptr);
    ~TfrmAllInOne() override;

    const TAllInOne& Merger() const { return merger_; }

    // "添加" once the files are chosen; stops at the first file refused.
    bool AddFiles(const QStringList& files);
    // "投注结果".
    void AddCurrentResult();
    // "清除".
    void ClearSources();
    // "保存" once the file is chosen.
    bool SaveSourcesTo(const QString& file);
    // "合并投注 >>".
    void Merge();
    // A click on a column of the merged list: 0 bets, 1 counts; each click
    // on a column turns its order round.
    void SortMergedBy(int column);
    // "返回投注 >>": the bets within the count bounds replace the current
    // result and the dialog closes.
    void ReturnToResult();

private:
    void ChooseFiles();
    void ChooseSaveFile();
    void SourcesChanged();

    TAllInOne merger_;
    QAbstractTableModel* sourceModel_;
    QAbstractTableModel* mergedModel_;
    QTableView* tblSource_;
    QTableView* tblMerged_;
    QSpinBox* spnMin_;
    QSpinBox* spnMax_;
    // Whether the next click on a column sorts it descending.
    std::array<bool, 2> nextDescending_{true, false};
};

} // namespace velquor
