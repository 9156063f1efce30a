#pragma once

#include <deque>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>

#include "common/UserInteraction.h"

namespace common {

// The user of a program that runs without one: the files are named before the operation starts
// and handed out, in order, by the file dialogs; every message goes to a text stream as UTF-8,
// one per line; no question is ever put, each one takes the answer set beforehand. Whatever the
// operations show (an error, a warning, a plain message, the general error report) counts as a
// failure, since an operation that succeeds shows nothing.
class BatchInteraction : public UserInteraction {
public:
    explicit BatchInteraction(std::ostream& messages);

    // The next file dialogs of each kind answer these, as if chosen with that file type; a
    // dialog with no file left is cancelled.
    void QueueOpen(std::string path, int filterIndex = 1);
    void QueueSave(std::string path, int filterIndex = 1);
    // Forgets the files no dialog has asked for, so they cannot answer a later operation's.
    void ClearQueues();
    // Every question is answered with this button (Cancel unless set).
    void SetAnswer(int button) { answer_ = button; }

    // How many failures have been shown so far; compare before and after an operation.
    int FailureCount() const { return failures_; }
    int QuestionCount() const { return questions_; }

    int ShowMessageBox(const std::string& text, int kind) override;
    void ShowPlainMessage(const std::string& text) override;
    void ShowGeneralError(const std::string& text) override;
    std::optional<FileChoice> ChooseFileToOpen(const FileDialogRequest& request) override;
    std::optional<FileChoice> ChooseFileToSave(const FileDialogRequest& request) override;
    // The command-line tools name their folders themselves: any folder dialog is cancelled.
    std::optional<FolderChoice> ChooseFolder(const FolderDialogRequest& request) override;
    std::unique_ptr<ProgressReport> StartProgress(const std::string& caption, int total) override;

private:
    void Report(const std::string& text);

    std::ostream& messages_;
    std::deque<FileChoice> opens_;
    std::deque<FileChoice> saves_;
    int answer_ = kIdCancel;
    int failures_ = 0;
    int questions_ = 0;
};

}  // namespace common
