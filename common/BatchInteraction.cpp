/*
 * Stands in for a user during batch runs: file dialogs take paths in order from two queues filled
 * beforehand, questions return one fixed answer and are counted, and every other message is
 * written to the stream as a line and counted as a failure.
 */
#include "common/BatchInteraction.h"

#include <ostream>
#include <utility>

namespace common {

namespace {

// Only these three kinds are questions; any other kind goes to Report and counts as a failure.
bool IsQuestion(int kind) {
    return kind == kSaveQuestion || kind == kYesNoQuestion || kind == kYesNoCancelQuestion;
}

// An empty queue gives nullopt, which the caller sees as a cancelled dialog; otherwise the oldest
// entry is removed and returned.
std::optional<FileChoice> TakeFirst(std::deque<FileChoice>& queue) {
    if (queue.empty()) {
        return std::nullopt;
    }
    FileChoice choice = std::move(queue.front());
    queue.pop_front();
    return choice;
}

}  // namespace

BatchInteraction::BatchInteraction(std::ostream& messages) : messages_(messages) {}

void BatchInteraction::QueueOpen(std::string path, int filterIndex) {
    opens_.push_back({std::move(path), filterIndex});
}

void BatchInteraction::QueueSave(std::string path, int filterIndex) {
    saves_.push_back({std::move(path), filterIndex});
}

void BatchInteraction::ClearQueues() {
    opens_.clear();
    saves_.clear();
}

int BatchInteraction::ShowMessageBox(const std::string& text, int kind) {
    if (IsQuestion(kind)) {
        ++questions_;
        return answer_;
    }
    Report(text);
    return kIdOk;
}

void BatchInteraction::ShowPlainMessage(const std::string& text) {
    Report(text);
}

void BatchInteraction::ShowGeneralError(const std::string& text) {
    Report(text);
}

std::optional<FileChoice> BatchInteraction::ChooseFileToOpen(const FileDialogRequest&) {
    return TakeFirst(opens_);
}

std::optional<FileChoice> BatchInteraction::ChooseFileToSave(const FileDialogRequest&) {
    return TakeFirst(saves_);
}

std::optional<FolderChoice> BatchInteraction::ChooseFolder(const FolderDialogRequest&) {
    return std::nullopt;
}

std::unique_ptr<ProgressReport> BatchInteraction::StartProgress(const std::string&, int) {
    return std::make_unique<UnwatchedProgress>();
}

void BatchInteraction::Report(const std::string& text) {
    ++failures_;
    // Flushed after every line, so each message reaches the stream as soon as it is shown.
    messages_ << text << '\n' << std::flush;
}

}  // namespace common
