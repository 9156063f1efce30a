#include "common/qt/SettledFileWatcher.h"

#include <QFile>
#include <QFileInfo>

namespace common {

SettledFileWatcher::SettledFileWatcher(const QString& path, const QByteArray& start,
                                       QObject* parent)
    : QObject(parent), path_(path), last_(start) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, &SettledFileWatcher::Settle);
    watcher_.addPath(QFileInfo(path_).absolutePath());
    watcher_.addPath(path_);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &SettledFileWatcher::Changed);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &SettledFileWatcher::Changed);
}

void SettledFileWatcher::Changed() {
    // A file renamed over the old one is a new file: the watch on the old one has ended.
    if (!watcher_.files().contains(path_) && QFileInfo::exists(path_)) {
        watcher_.addPath(path_);
    }
    settle_.start();
}

void SettledFileWatcher::Settle() {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        return;  // gone for the moment; the next change starts the wait again
    }
    const QByteArray content = file.readAll();
    if (content == last_) {
        return;
    }
    last_ = content;
    emit settled(path_);
}

}  // namespace common
