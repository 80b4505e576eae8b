// "过滤回收": the bets the last filter run removed, to be ticked and put back
// at the end of the current result.
#pragma once

#include <memory>

#include "bets/flt_callback.h"
#include "bets/windows/result_op_base_window.h"

class QAbstractListModel;
class QLabel;
class QListView;
class QPushButton;

namespace velquor {

class TfraLotDsChip;

class TfrmFltCallback : public TfrmResultOpBase {
    Q_OBJECT
public:
    explicit TfrmFltCallback(TWorkbench& workbench, QWidget* parent = nullptr);
    ~TfrmFltCallback() override;

    const TFltCallback& List() const { return *list_; }
    TfraLotDsChip* PatternPanel() const { return fraPattern_; }
    QString Heading() const;

    // The buttons' actions.
    void QuerySelect();
    void ClearTicks();
    void SortList();
    void DeleteTicked();
    bool SaveTo(const QString& file);
    void Recycle();
    // A click on a bet shows it in the pattern panel.
    void ShowBet(int row);

private:
    void ListChanged();
    void ChooseSaveFile();

    std::unique_ptr<TFltCallback> list_;
    QAbstractListModel* model_;
    QLabel* lblHeading_;
    QListView* lstBets_;
    TfraLotDsChip* fraPattern_;
    QPushButton* btnSort_;
};

} // namespace velquor
