#pragma once

#include <memory>
#include <optional>
#include <string>

namespace common {

// Button codes answered by a message box; the values are the platform's.
enum DialogResult : int { kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7 };

// The six looks of the message box. Any other value looks like kError.
enum MessageKind : int {
    kInformation = 0,          // OK, information icon
    kWarning = 1,              // OK, warning icon
    kSaveQuestion = 2,         // Yes/No/Cancel, warning icon, Cancel default
    kError = 3,                // OK, error icon
    kYesNoQuestion = 4,        // Yes/No, question icon, No default
    kYesNoCancelQuestion = 5,  // Yes/No/Cancel, question icon, Cancel default
};

// What a file dialog is asked to show. The filter is "desc|pattern|desc|pattern"; filter indices
// count from 1, as the file type chosen in the dialog is reported.
struct FileDialogRequest {
    std::string filter;
    int filterIndex = 1;
    std::string defaultExtension;  // without the dot
    std::string initialDirectory;
    std::string fileName;         // may be a bare name or empty
    bool previewPicture = false;  // the picture dialogs show a preview of the selected bitmap
};

struct FileChoice {
    std::string path;  // full path, UTF-8
    int filterIndex = 1;
};

// What the folder dialog is asked to show. With a filter ("desc|pattern|...", as for the file
// dialogs) it also offers those file types, for a batch that writes files of the chosen one.
struct FolderDialogRequest {
    std::string title;
    std::string initialDirectory;
    std::string filter = {};  // empty: folders only
    int filterIndex = 1;
};

struct FolderChoice {
    std::string path;  // full path, UTF-8
    int filterIndex = 1;
};

// The progress of a long operation as the user sees it. The operation reports each step it has
// finished; once the user has cancelled, every report answers false and the operation stops.
class ProgressReport {
public:
    virtual ~ProgressReport() = default;
    virtual bool Advance(int done) = 0;
};

// The progress of a program without a window: nobody watches it, nobody cancels.
class UnwatchedProgress : public ProgressReport {
public:
    bool Advance(int) override { return true; }
};

// Everything the programs ask of the user goes through here, so tests can script the answers
// and read the messages, and the command-line tools can answer without asking.
class UserInteraction {
public:
    virtual ~UserInteraction() = default;

    // Modal message box with the application's title as caption; answers a DialogResult.
    virtual int ShowMessageBox(const std::string& text, int kind) = 0;
    // The platform's plain message box: the text and an OK button, no icon.
    virtual void ShowPlainMessage(const std::string& text) = 0;
    // The general error report: an action ended by a failure that no operation handled.
    virtual void ShowGeneralError(const std::string& text) = 0;

    // File dialogs; nothing when cancelled. The open dialog only accepts existing files; the
    // save dialog has already asked before overwriting an existing file when it answers.
    virtual std::optional<FileChoice> ChooseFileToOpen(const FileDialogRequest& request) = 0;
    virtual std::optional<FileChoice> ChooseFileToSave(const FileDialogRequest& request) = 0;
    // An existing folder, nothing when cancelled.
    virtual std::optional<FolderChoice> ChooseFolder(const FolderDialogRequest& request) = 0;

    // Shows the progress of `total` steps with a Cancel button, once the operation has lasted
    // long enough to be noticed; it disappears when the report is destroyed.
    virtual std::unique_ptr<ProgressReport> StartProgress(const std::string& caption,
                                                          int total) = 0;
};

}  // namespace common
