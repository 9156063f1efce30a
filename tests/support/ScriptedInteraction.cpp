/*
 * Implements the scripted user interaction. Each dialog or message call first records what it was
 * shown, then takes the front of its own queue, or a default when that queue is empty. Each
 * progress report writes back into progress_, so ProgressShown reflects steps reported while the
 * operation runs.
 */
#include "tests/support/ScriptedInteraction.h"

#include <utility>

namespace testing_support {

namespace {

// An unknown kind falls to OK, the same as a plain notice.
int DefaultAnswer(int kind) {
    switch (kind) {
        case common::kSaveQuestion:
        case common::kYesNoCancelQuestion:
            return common::kIdCancel;
        case common::kYesNoQuestion:
            return common::kIdNo;
        default:
            return common::kIdOk;
    }
}

}  // namespace

// Records each step in the progress it belongs to; the list may grow while it is shown.
class ScriptedInteraction::ScriptedProgress : public common::ProgressReport {
public:
    // Holds an index rather than a pointer, because starting another progress may reallocate the
    // vector. The ScriptedInteraction must outlive the report.
    ScriptedProgress(std::vector<Progress>& shown, std::size_t index, std::optional<int> cancelAt)
        : shown_(shown), index_(index), cancelAt_(cancelAt) {}
    bool Advance(int done) override {
        shown_[index_].done = done;
        // The step is stored before the check, so a cancelling step is still recorded. After
        // CancelProgressAfter(3), Advance(2) returns true and Advance(3) returns false.
        return !cancelAt_ || done < *cancelAt_;
    }

private:
    std::vector<Progress>& shown_;
    std::size_t index_;
    std::optional<int> cancelAt_;
};

int ScriptedInteraction::ShowMessageBox(const std::string& text, int kind) {
    messages_.push_back({text, kind});
    // The message is recorded before any answer is chosen, so default answers show up in Messages
    // too.
    if (answers_.empty()) {
        return DefaultAnswer(kind);
    }
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void ScriptedInteraction::ShowPlainMessage(const std::string& text) {
    messages_.push_back({text, kPlain});
}

void ScriptedInteraction::ShowGeneralError(const std::string& text) {
    messages_.push_back({text, kGeneralError});
}

std::optional<common::FileChoice> ScriptedInteraction::ChooseFileToOpen(
    const common::FileDialogRequest& request) {
    openRequests_.push_back(request);
    // A queued nullopt also cancels the dialog but uses up one entry, unlike an empty queue.
    if (opens_.empty()) {
        return std::nullopt;
    }
    auto choice = opens_.front();
    opens_.pop_front();
    return choice;
}

std::optional<common::FileChoice> ScriptedInteraction::ChooseFileToSave(
    const common::FileDialogRequest& request) {
    saveRequests_.push_back(request);
    if (saves_.empty()) {
        return std::nullopt;
    }
    auto choice = saves_.front();
    saves_.pop_front();
    return choice;
}

std::optional<common::FolderChoice> ScriptedInteraction::ChooseFolder(
    const common::FolderDialogRequest& request) {
    folderRequests_.push_back(request);
    if (folders_.empty()) {
        return std::nullopt;
    }
    auto folder = folders_.front();
    folders_.pop_front();
    return folder;
}

std::unique_ptr<common::ProgressReport> ScriptedInteraction::StartProgress(
    const std::string& caption, int total) {
    progress_.push_back({caption, total, 0});
    // Exchanging cancelAfter_ clears it, so only this progress is cancelled. size() - 1 is the
    // entry just pushed.
    return std::make_unique<ScriptedProgress>(progress_, progress_.size() - 1,
                                              std::exchange(cancelAfter_, std::nullopt));
}

}  // namespace testing_support
