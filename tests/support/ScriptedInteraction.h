#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "common/UserInteraction.h"

namespace testing_support {

// Plays back queued answers and records everything the program said to the user. An empty
// answer queue answers as a user who presses the default button would (Cancel for the save
// question, No for the overwrite question, OK otherwise) and cancels file dialogs.
class ScriptedInteraction : public common::UserInteraction {
public:
    struct Message {
        std::string text;
        int kind;  // -1 for the plain message box, -2 for the general error report
    };
    static constexpr int kPlain = -1;
    static constexpr int kGeneralError = -2;

    void QueueAnswer(int button) { answers_.push_back(button); }
    void QueueOpenChoice(std::optional<common::FileChoice> choice) { opens_.push_back(choice); }
    void QueueSaveChoice(std::optional<common::FileChoice> choice) { saves_.push_back(choice); }
    // A folder chosen with the dialog's first file type, or with the given one.
    void QueueFolderChoice(std::optional<std::string> folder) {
        folders_.push_back(folder ? std::optional(common::FolderChoice{*folder}) : std::nullopt);
    }
    void QueueFolderChoice(const std::string& folder, int filterIndex) {
        folders_.push_back(common::FolderChoice{folder, filterIndex});
    }
    // The next progress shown is cancelled by the user once `steps` steps are done.
    void CancelProgressAfter(int steps) { cancelAfter_ = steps; }

    const std::vector<Message>& Messages() const { return messages_; }
    const std::vector<common::FileDialogRequest>& OpenRequests() const { return openRequests_; }
    const std::vector<common::FileDialogRequest>& SaveRequests() const { return saveRequests_; }
    const std::vector<common::FolderDialogRequest>& FolderRequests() const {
        return folderRequests_;
    }
    // Each progress shown: its caption, total and the last step reported.
    struct Progress {
        std::string caption;
        int total = 0;
        int done = 0;
    };
    const std::vector<Progress>& ProgressShown() const { return progress_; }
    void ClearMessages() { messages_.clear(); }
    bool AllAnswersUsed() const {
        return answers_.empty() && opens_.empty() && saves_.empty() && folders_.empty();
    }

    int ShowMessageBox(const std::string& text, int kind) override;
    void ShowPlainMessage(const std::string& text) override;
    void ShowGeneralError(const std::string& text) override;
    std::optional<common::FileChoice> ChooseFileToOpen(
        const common::FileDialogRequest& request) override;
    std::optional<common::FileChoice> ChooseFileToSave(
        const common::FileDialogRequest& request) override;
    std::optional<common::FolderChoice> ChooseFolder(
        const common::FolderDialogRequest& request) override;
    std::unique_ptr<common::ProgressReport> StartProgress(const std::string& caption,
                                                          int total) override;

private:
    class ScriptedProgress;

    std::deque<int> answers_;
    std::deque<std::optional<common::FileChoice>> opens_;
    std::deque<std::optional<common::FileChoice>> saves_;
    std::deque<std::optional<common::FolderChoice>> folders_;
    std::optional<int> cancelAfter_;
    std::vector<Message> messages_;
    std::vector<common::FileDialogRequest> openRequests_;
    std::vector<common::FileDialogRequest> saveRequests_;
    std::vector<common::FolderDialogRequest> folderRequests_;
    std::vector<Progress> progress_;
};

}  // namespace testing_support
