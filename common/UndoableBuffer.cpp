/*
 * Holds the whole file's bytes and passes reads, undo and redo to EditHistory, refusing each of
 * them while a transaction is open.
 */
#include "common/UndoableBuffer.h"

#include <limits>
#include <stdexcept>

namespace common {

UndoableBuffer::UndoableBuffer(std::size_t size, EditMemory& memory) : history_(memory) {
    // Steps keep offsets and lengths in 32 bits.
    if (size > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("UndoableBuffer: size past 32 bits");
    }
    bytes_.assign(size, 0);
}

// The history is cleared only after read succeeds, so a failed read keeps both the bytes and the
// history.
bool UndoableBuffer::Open(const std::function<bool(std::span<std::uint8_t>)>& read) {
    if (inTransaction_ || !read(bytes_)) {
        return false;
    }
    history_.Clear();
    return true;
}

std::optional<EditPlace> UndoableBuffer::Undo() {
    if (inTransaction_) {
        return std::nullopt;
    }
    return history_.Undo(bytes_);
}

std::optional<EditPlace> UndoableBuffer::Redo() {
    if (inTransaction_) {
        return std::nullopt;
    }
    return history_.Redo(bytes_);
}

}  // namespace common
