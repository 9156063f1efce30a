/*
 * Keeps one buffer's undo and redo steps in a deque. done_ splits them into steps already in the
 * buffer and steps that can be redone. Each step's footprint is charged to the shared EditMemory,
 * which may trim the oldest steps of any history. Menu names are interned, and the saved point is
 * counted in steps, dropped ones included.
 */
#include "common/EditHistory.h"

#include "common/EditMemory.h"

namespace common {

// Joining lets EditMemory's Trim find this history; the destructor clears the steps first, so
// their footprint is given back before leaving.
EditHistory::EditHistory(EditMemory& memory) : memory_(memory) {
    memory_.Join(*this);
}

EditHistory::~EditHistory() {
    Clear();
    memory_.Leave(*this);
}

void EditHistory::Record(std::span<const ByteRun> runs, const std::string& name, EditPlace place) {
    // The step is built before any redo step is dropped, so a length_error from its constructor
    // leaves the history unchanged.
    EditStep step(runs, NameId(name), place, memory_.NextStamp());
    DropRedoSteps();
    const std::size_t footprint = step.Footprint();
    steps_.push_back(std::move(step));
    ++done_;
    memory_.Take(footprint);
    // Trim may drop this history's own steps, including the new one when it alone passes the cap.
    memory_.Trim();
}

std::string_view EditHistory::UndoName() const {
    return CanUndo() ? std::string_view(names_[steps_[done_ - 1].NameId()]) : std::string_view();
}

std::string_view EditHistory::RedoName() const {
    return CanRedo() ? std::string_view(names_[steps_[done_].NameId()]) : std::string_view();
}

std::optional<EditPlace> EditHistory::Undo(std::span<std::uint8_t> buffer) {
    if (!CanUndo()) {
        return std::nullopt;
    }
    // done_ is decremented first, so it indexes the step being reverted.
    --done_;
    steps_[done_].Revert(buffer);
    return steps_[done_].Place();
}

std::optional<EditPlace> EditHistory::Redo(std::span<std::uint8_t> buffer) {
    if (!CanRedo()) {
        return std::nullopt;
    }
    steps_[done_].Apply(buffer);
    ++done_;
    return steps_[done_ - 1].Place();
}

void EditHistory::MarkSaved() {
    // saved_ counts dropped steps too. For example, saved at 3, then two oldest steps dropped:
    // droppedDone_ 2 plus done_ 1 still gives 3.
    saved_ = Position();
}

bool EditHistory::AtSavedPoint() const {
    return saved_ == Position();
}

void EditHistory::Clear() {
    for (const EditStep& step : steps_) {
        Release(step);
    }
    steps_.clear();
    done_ = 0;
    droppedDone_ = 0;
    // Zero means the bytes as they are now are the saved point.
    saved_ = 0;
    nameIds_.clear();
    names_.clear();
}

std::optional<std::uint64_t> EditHistory::OldestStamp() const {
    if (steps_.empty()) {
        return std::nullopt;
    }
    return steps_.front().Stamp();
}

void EditHistory::DropOldest() {
    // With every step undone, all the steps are redo steps, so they all go.
    if (done_ == 0) {
        DropRedoSteps();
        return;
    }
    Release(steps_.front());
    steps_.pop_front();
    --done_;
    ++droppedDone_;
    // The saved point can no longer be reached once the step that leads to it is gone.
    if (saved_ && *saved_ < droppedDone_) {
        saved_.reset();
    }
}

void EditHistory::DropRedoSteps() {
    while (steps_.size() > done_) {
        Release(steps_.back());
        steps_.pop_back();
    }
    // A saved point beyond the dropped redo steps can no longer be reached.
    if (saved_ && *saved_ > Position()) {
        saved_.reset();
    }
}

void EditHistory::Release(const EditStep& step) {
    memory_.Give(step.Footprint());
}

std::uint32_t EditHistory::NameId(const std::string& name) {
    if (const auto found = nameIds_.find(name); found != nameIds_.end()) {
        return found->second;
    }
    // names_ is a deque, so push_back leaves the earlier strings in place and the string_view keys
    // in nameIds_ stay valid.
    const auto id = static_cast<std::uint32_t>(names_.size());
    names_.push_back(name);
    nameIds_.emplace(names_.back(), id);
    return id;
}

}  // namespace common
