// "中奖查询": every single bet of the current store against a draw code, the
// winners by prize level, the totals and the two exports.
#pragma once

#include <QString>

#include "analysis/shot_query.h"
#include "bets/windows/result_op_base_window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace velquor {

class TfraLotDsChip;
class TShotListModel;

// The prize table, the query's bookkeeping, the list and the exports.
class TfrmBaseShotQuery : public TfrmResultOpBase {
    Q_OBJECT
public:
    // "中奖查询".
    void Query();
    // The two exports to a file chosen already; false (the user told why)
    // when refused or failed.
    bool ExportQueryTo(const QString& file);
    bool ExportBetsTo(const QString& file);

    const TShotQuery& Outcome() const { return query_; }
    QString Info() const;

protected:
    TfrmBaseShotQuery(TWorkbench& workbench, const QString& name, const QString& caption,
                      QWidget* parent);

    virtual QString GetQueryCode() const = 0;
    virtual void SetQueryCode(const QString& code) = 0;
    // The loop over the store; the summary message.
    virtual QString RunQuery() = 0;
    virtual bool BuildPrizeTable() = 0;

    // Lays out the common controls around the code entry of the subclass.
    void BuildLayout(QWidget* codeEntry);
    // The selected issue's prizes; none without an issue.
    TShotBonuses SelectedBonuses() const { return bonuses_; }
    void IssueChanged();
    void LoadIssues();

    TShotQuery query_;
    QComboBox* cbxIssue_;
    QLabel* lblHisBonus_;
    QComboBox* cbxFW1_;
    QComboBox* cbxFW2_;
    QTableView* lvwQuery_;
    TShotListModel* model_;
    QLabel* stpInfo_;
    QPushButton* btnQuery_;
    TShotBonuses bonuses_;

private:
    void SizeListColumns();
    void AskExportQuery();
    void AskExportBets();
};

class TfrmShotQuery : public TfrmBaseShotQuery {
    Q_OBJECT
public:
    explicit TfrmShotQuery(TWorkbench& workbench, QWidget* parent = nullptr);

    QString GetQueryCode() const override;
    void SetQueryCode(const QString& code) override;

protected:
    QString RunQuery() override;
    bool BuildPrizeTable() override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void CodeTyped(const QString& text);
    void BoxesChanged();

    TfraLotDsChip* fraChip_;
    QLineEdit* edtAChip_;
    bool syncing_ = false;
    bool shown_ = false;
};

} // namespace velquor
