/*
 * Works out the settings file and the hint folder from the executable's own path, moving only the
 * settings file to the user's configuration folder when the executable's folder cannot be written.
 */
#include "editor/window/EditorPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace editor {

namespace {

// A settings file that does not exist yet can be created when its folder is writable.
bool CanWriteSettings(const QString& iniFileName) {
    const QFileInfo file(iniFileName);
    return file.exists() ? file.isWritable() : QFileInfo(file.absolutePath()).isWritable();
}

}  // namespace

EditorPaths DefaultEditorPaths() {
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    const QString iniName = executable.completeBaseName() + QStringLiteral(".ini");
    QString iniFileName = executable.absolutePath() + QLatin1Char('/') + iniName;
    if (!CanWriteSettings(iniFileName)) {
        const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        // The configuration folder may not exist on first use, so it is created before the
        // settings file is placed there.
        QDir().mkpath(config);
        iniFileName = config + QLatin1Char('/') + iniName;
    }
    // exeDir always names the executable's folder with a trailing '/', even when the settings
    // moved.
    return {iniFileName.toStdString(),
            (executable.absolutePath() + QLatin1Char('/')).toStdString()};
}

}  // namespace editor
