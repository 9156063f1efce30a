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

    const std::vector<Message>& Messages() const { return messages_; }
    const std::vector<common::FileDialogRequest>& OpenRequests() const { return openRequests_; }
    const std::vector<common::FileDialogRequest>& SaveRequests() const { return saveRequests_; }
    void ClearMessages() { messages_.clear(); }
    bool AllAnswersUsed() const { return answers_.empty() && opens_.empty() && saves_.empty(); }

    int ShowMessageBox(const std::string& text, int kind) override;
    void ShowPlainMessage(const std::string& text) override;
    void ShowGeneralError(const std::string& text) override;
    std::optional<common::FileChoice> ChooseFileToOpen(
        const common::FileDialogRequest& request) override;
    std::optional<common::FileChoice> ChooseFileToSave(
        const common::FileDialogRequest& request) override;

private:
    std::deque<int> answers_;
    std::deque<std::optional<common::FileChoice>> opens_;
    std::deque<std::optional<common::FileChoice>> saves_;
    std::vector<Message> messages_;
    std::vector<common::FileDialogRequest> openRequests_;
    std::vector<common::FileDialogRequest> saveRequests_;
};

}  // namespace testing_support
