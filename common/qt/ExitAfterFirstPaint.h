#pragma once

#include <QObject>

namespace common {

// With VQ_EXIT_AFTER_FIRST_PAINT=1 a program quits as soon as its window has been painted once,
// and says when on the error output: the start-up benchmark (bench/startup.sh) reads that.
// Install() does nothing without the variable.
class ExitAfterFirstPaint : public QObject {
public:
    void Install();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool quitting_ = false;
};

}  // namespace common
