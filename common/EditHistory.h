#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/EditStep.h"

namespace common {

class EditMemory;

// The changes made to one buffer, as steps the user can undo and redo, and the saved point:
// the step count at which the buffer holds the bytes last saved or opened. The history keeps
// no bytes of its own beyond the steps; UndoableBuffer holds the buffer and its history.
class EditHistory {
public:
    explicit EditHistory(EditMemory& memory);
    ~EditHistory();
    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;

    // Records a change that is already in the buffer as one step; the steps that could have
    // been redone are gone. The program's oldest steps go when memory runs past its cap.
    void Record(std::span<const ByteRun> runs, const std::string& name, EditPlace place);

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    // The menu names of the next undo and redo; empty when there is none.
    std::string_view UndoName() const;
    std::string_view RedoName() const;
    // Write the step back out of / into the buffer and answer where it shows; nothing when
    // there is no step to undo or redo.
    std::optional<EditPlace> Undo(std::span<std::uint8_t> buffer);
    std::optional<EditPlace> Redo(std::span<std::uint8_t> buffer);

    // The buffer as it is now is the one on disk.
    void MarkSaved();
    bool AtSavedPoint() const;
    // A new file: no steps, and the bytes as they are now are the saved point.
    void Clear();

    std::size_t StepCount() const { return steps_.size(); }

private:
    friend class EditMemory;
    // The stamp of the oldest step held; nothing when the history is empty.
    std::optional<std::uint64_t> OldestStamp() const;
    // Lets the oldest step go. When every step has been undone, the oldest is one that could be
    // redone, and the later ones build on it, so they all go.
    void DropOldest();
    void DropRedoSteps();
    void Release(const EditStep& step);
    std::uint32_t NameId(const std::string& name);
    // Steps counted from the start of the history, dropped ones included.
    std::uint64_t Position() const { return droppedDone_ + done_; }

    EditMemory& memory_;
    std::deque<EditStep> steps_;
    std::size_t done_ = 0;  // steps_[0, done_) are in the buffer
    std::uint64_t droppedDone_ = 0;
    // Nothing when no sequence of undos and redos leads back to the saved bytes.
    std::optional<std::uint64_t> saved_ = 0;
    // Menu names, each kept once: a step holds its name's number.
    std::deque<std::string> names_;
    std::unordered_map<std::string_view, std::uint32_t> nameIds_;
};

}  // namespace common
