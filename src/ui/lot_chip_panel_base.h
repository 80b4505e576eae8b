// What the bet-entry panels share: one row per match with its number and the
// clickable team line, and the small code cells they are built from.
#pragma once

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>

#include <array>
#include <memory>
#include <vector>

#include "core/lottery.h"
#include "ui/match_names.h"

class QGridLayout;
class QMenu;
class QVBoxLayout;

namespace velquor {

// A code cell: a left click (or Space) emits clicked(), a right click (or
// Delete) rightClicked().
class TChipCell : public QAbstractButton {
    Q_OBJECT
public:
    enum class TLook { Plain, Chosen, Banker };

    explicit TChipCell(QWidget* parent = nullptr);
    void SetLook(TLook look);
    TLook Look() const { return look_; }
    // Drawn faded while the cell cannot take a code yet; clicks still arrive.
    void SetDimmed(bool dimmed);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void rightClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TLook look_ = TLook::Plain;
    bool dimmed_ = false;
    bool rightPressed_ = false;
};

// The team line "主队 VS 客队": elided when narrow, the whole line as tooltip.
class TTeamLabel : public QLabel {
    Q_OBJECT
public:
    explicit TTeamLabel(QWidget* parent = nullptr);
    void SetLine(const QString& line);
    QSize minimumSizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TfraLotChipBase : public QFrame {
    Q_OBJECT
public:
    // Null restores the default names.
    void SetMatchNames(std::shared_ptr<const TMatchNames> names);
    // The teams of an issue's matches (GetMatches); "主队" and "客队" where
    // the issue has no match.
    void SetIssueMatches(const TArrTeamVs& matches);
    // The teams of the issue's matches as the database holds them (the
    // default names without an open database or an issue).
    void ShowIssue(TdmLottery* db, const std::string& issue);
    const TMatchNames& MatchNames() const { return *names_; }
    // Shows the provider's current names again.
    void RefreshTeams();
    // The menu a row offers on its team line and text box (owned by parent);
    // null when the panel offers none.
    QMenu* CreateMatchMenu(int match, QWidget* parent);

signals:
    // match is 1-based.
    void teamClicked(int match);
    void changed();

protected:
    explicit TfraLotChipBase(QWidget* parent);

    static constexpr int kHeaderRow = 0;
    static constexpr int kFirstControlColumn = 2;
    static int RowOf(int match) { return match + 1; }

    // Rows: kHeaderRow, then one per match; columns 0 and 1 hold the number and team line.
    QGridLayout* Grid() const { return grid_; }
    // Under the rows: for size lines and buttons.
    QVBoxLayout* Body() const { return body_; }
    TTeamLabel* TeamLabel(int match) const { return teams_[match]; }
    // Gives widget the row's context menu.
    void AttachMatchMenu(QWidget* widget, int match);
    virtual void FillMatchMenu(int match, QMenu& menu);
    // The code cells as one Tab stop, rows[m] holding match m's cells: the
    // arrow keys (Home, End) move between them, and Tab comes back to the
    // cell last used.
    void SetCellGrid(std::vector<std::vector<TChipCell*>> rows);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeTabCell(TChipCell* cell);
    bool MoveInGrid(TChipCell* from, int key);

    std::vector<std::vector<TChipCell*>> cellRows_;
    TChipCell* tabCell_ = nullptr;
    std::shared_ptr<const TMatchNames> names_;
    std::array<TTeamLabel*, kMatches> teams_{};
    QGridLayout* grid_;
    QVBoxLayout* body_;
};

} // namespace velquor
