#include "common/BufferTransaction.h"

#include <algorithm>
#include <stdexcept>

#include "common/UndoableBuffer.h"

namespace common {

namespace {

// Unchanged bytes between two changes that are kept inside one run: each costs two bytes in
// the step (old and new), a second run costs an eight-byte header.
constexpr std::size_t kJoinedGap = 4;

}  // namespace

BufferTransaction::BufferTransaction(UndoableBuffer& buffer) : buffer_(buffer) {
    if (buffer_.inTransaction_) {
        throw std::logic_error("BufferTransaction: the buffer has one open already");
    }
    buffer_.inTransaction_ = true;
}

BufferTransaction::~BufferTransaction() {
    if (!over_) {
        for (const Snapshot& snapshot : snapshots_) {
            std::copy(snapshot.before.begin(), snapshot.before.end(),
                      buffer_.bytes_.begin() + static_cast<std::ptrdiff_t>(snapshot.offset));
        }
    }
    buffer_.inTransaction_ = false;
}

std::span<std::uint8_t> BufferTransaction::Touch(std::size_t offset, std::size_t count) {
    if (over_) {
        throw std::logic_error("BufferTransaction: touched after the commit");
    }
    std::vector<std::uint8_t>& bytes = buffer_.bytes_;
    if (offset > bytes.size() || count > bytes.size() - offset) {
        throw std::out_of_range("BufferTransaction: range outside the buffer");
    }
    const std::span<std::uint8_t> range(bytes.data() + offset, count);
    if (count == 0) {
        return range;
    }
    // The snapshots this range overlaps or touches become one, which takes their old bytes and
    // the present bytes of the rest.
    std::size_t begin = offset;
    std::size_t end = offset + count;
    const auto first = std::find_if(snapshots_.begin(), snapshots_.end(),
                                    [&](const Snapshot& s) { return s.End() >= begin; });
    auto last = first;
    while (last != snapshots_.end() && last->offset <= end) {
        begin = std::min(begin, last->offset);
        end = std::max(end, last->End());
        ++last;
    }
    Snapshot merged{begin,
                    std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(begin),
                                              bytes.begin() + static_cast<std::ptrdiff_t>(end))};
    for (auto it = first; it != last; ++it) {
        std::copy(it->before.begin(), it->before.end(),
                  merged.before.begin() + static_cast<std::ptrdiff_t>(it->offset - begin));
    }
    const auto at = snapshots_.erase(first, last);
    snapshots_.insert(at, std::move(merged));
    return range;
}

const std::vector<std::uint8_t>& BufferTransaction::Bytes() const {
    return buffer_.bytes_;
}

std::vector<ByteRun> BufferTransaction::ChangedRuns() const {
    const std::vector<std::uint8_t>& bytes = buffer_.bytes_;
    std::vector<ByteRun> runs;
    for (const Snapshot& snapshot : snapshots_) {
        const std::size_t size = snapshot.before.size();
        std::size_t i = 0;
        while (i < size) {
            if (snapshot.before[i] == bytes[snapshot.offset + i]) {
                ++i;
                continue;
            }
            // A run ends where more than kJoinedGap unchanged bytes follow.
            const std::size_t start = i;
            std::size_t lastChanged = i;
            for (++i; i < size && i - lastChanged <= kJoinedGap + 1; ++i) {
                if (snapshot.before[i] != bytes[snapshot.offset + i]) {
                    lastChanged = i;
                }
            }
            const std::size_t length = lastChanged + 1 - start;
            runs.push_back(
                {snapshot.offset + start,
                 std::span<const std::uint8_t>(snapshot.before).subspan(start, length),
                 std::span<const std::uint8_t>(bytes).subspan(snapshot.offset + start, length)});
            i = lastChanged + 1;
        }
    }
    return runs;
}

bool BufferTransaction::Commit(const std::string& name, EditPlace place) {
    if (over_) {
        throw std::logic_error("BufferTransaction: committed twice");
    }
    const std::vector<ByteRun> runs = ChangedRuns();
    if (!runs.empty()) {
        buffer_.history_.Record(runs, name, place);
    }
    over_ = true;
    return !runs.empty();
}

}  // namespace common
