// Lets a window test act on a modal dialog that the code under test opens
// with exec(): the action runs from the dialog's own event loop.
#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

namespace velquor::test {

template <class Dialog> void WhenModal(std::function<void(Dialog*)> action) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        action(dialog);
    });
    poll->start();
}

} // namespace velquor::test
