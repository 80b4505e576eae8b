// What the windows on the lottery database share: the database when it is
// open, one warning when it is not, the size kept between uses, and the
// controls they build alike.
#pragma once

#include <QDialog>
#include <QSize>

#include <string>
#include <string_view>

class QLabel;
class QPushButton;
class QTableWidgetItem;

namespace velquor {

class TdmLottery;
class TWorkbench;

class TfrmDataBase : public QDialog {
    Q_OBJECT
protected:
    TfrmDataBase(TWorkbench& workbench, QWidget* parent, const QString& name,
                 std::string_view noDatabase);
    // The first size (within the screen), then the one the user left it at.
    void RestoreSize(QSize preferred);
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

    TWorkbench& workbench_;
    TdmLottery* db_; // null when the database is not open
    const std::string noDatabase_;

private:
    bool shownOnce_ = false;
};

QPushButton* DataButton(QWidget* parent, const char* name, const char* caption);
QLabel* BuddyLabel(QWidget* parent, const QString& text, QWidget* buddy = nullptr);
// A cell the user selects but does not edit.
QTableWidgetItem* ReadOnlyCell(const QString& text,
                               Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);

} // namespace velquor
