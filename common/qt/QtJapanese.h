#pragma once

class QCoreApplication;

namespace common {

// Loads Qt's own Japanese texts (the buttons of message boxes, the file dialogs) into the
// application, so they read like the rest of the windows. False when Qt's translations are not
// installed; the texts then stay English.
bool InstallQtJapanese(QCoreApplication& application);

}  // namespace common
