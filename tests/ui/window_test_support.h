// Small helpers the window tests share.
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QString>
#include <QTest>
#include <QWidget>

#include <string>

#include "ui/modal_helper.h"

namespace velquor::test {

// The named control of a window; a missing one ends the test program, since
// nothing after it could mean anything.
template <class T> T* FindChild(const QWidget& window, const char* name) {
    auto* w = window.findChild<T*>(QString::fromLatin1(name));
    if (!w) qFatal("no control %s", name);
    return w;
}

// Clicks the named button of a window; the test fails when there is none.
inline void Click(QWidget& window, const QString& name) {
    auto* widget = window.findChild<QAbstractButton*>(name);
    QVERIFY2(widget, qPrintable(name));
    QTest::mouseClick(widget, Qt::LeftButton);
}

// The bytes of a file.
inline std::string ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

// The next file dialog takes this file (or is cancelled with an empty one).
inline void ChooseFile(const QString& path) {
    WhenModal<QFileDialog>([path](QFileDialog* dialog) {
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept(); // the dialog's own checks run
    });
}

} // namespace velquor::test
