#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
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
    // The touched ranges as they were before the transaction, by offset. The ranges neither
    // overlap nor touch each other, so each is found in logarithmic time and the runs of one
    // range never cross another.
    using Snapshots = std::map<std::size_t, std::vector<std::uint8_t>>;
    static std::size_t End(const Snapshots::value_type& snapshot) {
        return snapshot.first + snapshot.second.size();
    }

    // The first snapshot that overlaps or touches a range from `begin` on.
    Snapshots::iterator FirstReaching(std::size_t begin);
    // Grows `into` to reach `end`, taking the old bytes of the snapshots up to `last` (which
    // lie beyond it) and the present bytes between them, and drops those snapshots.
    void Absorb(Snapshots::iterator into, Snapshots::iterator last, std::size_t end);

    std::vector<ByteRun> ChangedRuns() const;

    UndoableBuffer& buffer_;
    Snapshots snapshots_;
    bool over_ = false;
};

}  // namespace common
