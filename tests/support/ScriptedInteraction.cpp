#include "tests/support/ScriptedInteraction.h"

namespace testing_support {

namespace {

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

int ScriptedInteraction::ShowMessageBox(const std::string& text, int kind) {
    messages_.push_back({text, kind});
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

}  // namespace testing_support
