#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "common/UserInteraction.h"

namespace common {

// Message boxes and file dialogs of the windows: Qt's own widgets (never the native dialogs, so
// they look and behave the same everywhere and under test), all carrying the application's title.
class QtInteraction : public UserInteraction {
public:
    explicit QtInteraction(QString caption, QWidget* parent = nullptr);

    // The window the boxes and dialogs are centred on; may change once the main window exists.
    void SetParentWidget(QWidget* parent) { parent_ = parent; }

    int ShowMessageBox(const std::string& text, int kind) override;
    void ShowPlainMessage(const std::string& text) override;
    void ShowGeneralError(const std::string& text) override;
    std::optional<FileChoice> ChooseFileToOpen(const FileDialogRequest& request) override;
    std::optional<FileChoice> ChooseFileToSave(const FileDialogRequest& request) override;
    std::optional<FolderChoice> ChooseFolder(const FolderDialogRequest& request) override;
    // A progress dialog modal to the window, shown once the operation has run for 0.3 seconds.
    std::unique_ptr<ProgressReport> StartProgress(const std::string& caption, int total) override;

private:
    std::optional<FileChoice> ChooseFile(const FileDialogRequest& request, bool save);

    QString caption_;
    QPointer<QWidget> parent_;
};

}  // namespace common
