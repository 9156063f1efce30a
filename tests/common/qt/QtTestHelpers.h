#pragma once

// Helpers shared by the tests of the shared Qt widgets.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace qt_test {

// Runs `inspect` on the modal dialog as soon as it is shown. A dialog that `inspect` leaves
// open (a failed check returns early) is rejected, so a failure never hangs the test.
inline void WhenModal(std::function<void(QWidget*)> inspect) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, inspect] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        QPointer<QWidget> guard(modal);
        inspect(modal);
        if (auto* dialog = qobject_cast<QDialog*>(guard.data()); dialog && dialog->isVisible()) {
            dialog->done(QDialog::Rejected);
        }
    });
    timer->start();
}

}  // namespace qt_test
