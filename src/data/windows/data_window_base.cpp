/*
 * Gives the database windows a common base dialog and a few control builders. The constructor
 * keeps the database pointer only while the database is open. A window without it posts one
 * warning on its first show. The window size is restored at setup and saved when the dialog closes
 * through done. DataButton, BuddyLabel and ReadOnlyCell build their controls the same way for
 * every window.
 */
#include "data/windows/data_window_base.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidgetItem>
#include <QTimer>

#include "app/workbench.h"
#include "ui/last_input.h"
#include "ui/message_box.h"
#include "ui/widget_util.h"

namespace velquor {

// db_ is null both when the workbench has no database and when its database is not open, so the
// windows only need to test db_.
TfrmDataBase::TfrmDataBase(TWorkbench& workbench, QWidget* parent, const QString& name,
                           std::string_view noDatabase)
    : QDialog(parent), workbench_(workbench),
      db_(workbench.Db && workbench.Db->IsOpen() ? workbench.Db.get() : nullptr),
      noDatabase_(noDatabase) {
    setObjectName(name);
    setSizeGripEnabled(true);
}

void TfrmDataBase::RestoreSize(QSize preferred) {
    // Example: a preferred size of 860 × 640 on an 800 × 600 working area becomes 800 × 600.
    // TLastInput may then replace it with the saved size.
    QSize size = preferred.expandedTo(minimumSizeHint());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);
    TLastInput(*workbench_.Config, objectName()).RestoreSize(this);
}

void TfrmDataBase::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Later shows, for example after the window was hidden, give no further warning.
    if (shownOnce_) return;
    shownOnce_ = true;
    // Once the window is on screen, so that the box stands in front of it.
    if (!db_)
        QTimer::singleShot(0, this,
                           [this] { TMessageBox::ShowWarning(this, FromUtf8(noDatabase_)); });
}

void TfrmDataBase::done(int result) {
    // accept and reject both pass through done, so the size is saved however the dialog closes.
    TLastInput(*workbench_.Config, objectName()).SaveSize(this);
    QDialog::done(result);
}

QPushButton* DataButton(QWidget* parent, const char* name, const char* caption) {
    return NewButton(parent, name, QString::fromUtf8(caption), false);
}

QLabel* BuddyLabel(QWidget* parent, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    if (buddy) label->setBuddy(buddy);
    return label;
}

QTableWidgetItem* ReadOnlyCell(const QString& text, Qt::Alignment align) {
    auto* item = new QTableWidgetItem(text);
    // ItemIsEditable is left out of the flags.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(align);
    return item;
}

} // namespace velquor
