#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "common/EditHistory.h"

namespace common {

class EditMemory;

// A file held whole in memory with the history of its changes. Its bytes change in three ways
// only: a file read in (which starts a new history), a BufferTransaction, and undo or redo. Its
// size never changes, so every step fits the bytes it is written back into.
class UndoableBuffer {
public:
    // Zero-filled; a size past 32 bits is refused with std::length_error.
    UndoableBuffer(std::size_t size, EditMemory& memory);
    UndoableBuffer(const UndoableBuffer&) = delete;
    UndoableBuffer& operator=(const UndoableBuffer&) = delete;

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::size_t Size() const { return bytes_.size(); }
    const EditHistory& History() const { return history_; }

    // `read` fills the bytes with a file and answers whether it did, leaving them untouched
    // when it did not. A file read in starts a new history with itself as the saved point.
    bool Open(const std::function<bool(std::span<std::uint8_t>)>& read);

    // Nothing while a transaction is open or when there is no step.
    std::optional<EditPlace> Undo();
    std::optional<EditPlace> Redo();

    void MarkSaved() { history_.MarkSaved(); }
    bool AtSavedPoint() const { return history_.AtSavedPoint(); }

private:
    friend class BufferTransaction;

    std::vector<std::uint8_t> bytes_;
    EditHistory history_;
    bool inTransaction_ = false;
};

}  // namespace common
