/*
 * Watches every event of the application for the first paint. It then queues a quit that first
 * prints the wall-clock time to the error output.
 */
#include "common/qt/ExitAfterFirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <chrono>
#include <cstdio>

namespace common {

void ExitAfterFirstPaint::Install() {
    if (qEnvironmentVariableIntValue("VQ_EXIT_AFTER_FIRST_PAINT") == 1) {
        QCoreApplication::instance()->installEventFilter(this);
    }
}

bool ExitAfterFirstPaint::eventFilter(QObject* watched, QEvent* event) {
    // Once quitting_ is set, paints that arrive before the queued quit runs schedule nothing more.
    if (event->type() == QEvent::Paint && !quitting_) {
        quitting_ = true;
        // Queued: the rest of the window paints in the same pass first.
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::fprintf(stderr, "first paint at %lld us\n",
                         static_cast<long long>(
                             std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
            QCoreApplication::quit();
        });
    }
    // The event is never swallowed: the base filter's answer lets the paint go on.
    return QObject::eventFilter(watched, event);
}

}  // namespace common
