/*
 * Loads Qt's Japanese translation into the application, owned by the application once installed.
 */
#include "common/qt/QtJapanese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace common {

bool InstallQtJapanese(QCoreApplication& application) {
    // Parented to the application so it lives as long as the application; a failed load deletes it
    // at once.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace common
