#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/EditStep.h"

namespace common {

class UndoableBuffer;

// The one way to change an UndoableBuffer. An operation names each range it may change before
// it writes there (Touch copies the range and hands it out, writable); Commit records what
// changed as one step. A scope left without Commit, whether by a refusal or an exception
// half-way, puts every touched byte back, so the buffer holds either the whole change or none.
class BufferTransaction {
public:
    // Only one transaction may be open on a buffer (std::logic_error otherwise).
    explicit BufferTransaction(UndoableBuffer& buffer);
    ~BufferTransaction();
    BufferTransaction(const BufferTransaction&) = delete;
    BufferTransaction& operator=(const BufferTransaction&) = delete;

    // The range, writable; std::out_of_range when it leaves the buffer. Ranges may overlap or
    // be touched again: the bytes from before the transaction are kept.
    std::span<std::uint8_t> Touch(std::size_t offset, std::size_t count);
    // The whole buffer as it is now, for reading.
    const std::vector<std::uint8_t>& Bytes() const;

    // Records the changed bytes as one step under the menu name and answers whether any byte
    // changed: an operation that changed nothing records no step. The transaction is over.
    bool Commit(const std::string& name, EditPlace place);

private:
    // A touched range as it was before the transaction. The ranges are sorted and neither
    // overlap nor touch each other.
    struct Snapshot {
        std::size_t offset = 0;
        std::vector<std::uint8_t> before;
        std::size_t End() const { return offset + before.size(); }
    };

    std::vector<ByteRun> ChangedRuns() const;

    UndoableBuffer& buffer_;
    std::vector<Snapshot> snapshots_;
    bool over_ = false;
};

}  // namespace common
