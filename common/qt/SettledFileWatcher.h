#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace common {

// Watches one file that another program saves, and says so once per saved version: when the
// file has not changed for a short while (so a half-written file is not read) and its content
// differs from the version last reported or given as the start. Programs that save by writing a
// new file and renaming it over the old one are followed too: the folder is watched as well,
// and the file is watched again under its name whenever it reappears.
class SettledFileWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int kSettleMilliseconds = 200;

    // `start` is the content the file has now, which is not reported.
    SettledFileWatcher(const QString& path, const QByteArray& start, QObject* parent = nullptr);

    const QString& Path() const { return path_; }

signals:
    // A new version of the file has settled.
    void settled(const QString& path);

private:
    void Changed();
    void Settle();

    QString path_;
    QByteArray last_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
};

}  // namespace common
