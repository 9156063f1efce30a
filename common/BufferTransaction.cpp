#include "common/BufferTransaction.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "common/UndoableBuffer.h"

namespace common {

namespace {

// Unchanged bytes between two changes that are kept inside one run: each costs two bytes in
// the step (old and new), a second run costs an eight-byte header.
constexpr std::size_t kJoinedGap = 4;

// Eight bytes at a time where the two ranges agree (or differ) throughout, then byte by byte.
using Word = std::uint64_t;

Word WordAt(const std::uint8_t* at) {
    Word word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

bool HasZeroByte(Word word) {
    constexpr Word kOnes = 0x0101010101010101;
    constexpr Word kHighs = 0x8080808080808080;
    return ((word - kOnes) & ~word & kHighs) != 0;
}

// The first offset in [from, to) where a and b differ, or `to`.
std::size_t SkipEqual(const std::uint8_t* a, const std::uint8_t* b, std::size_t from,
                      std::size_t to) {
    while (from + sizeof(Word) <= to && WordAt(a + from) == WordAt(b + from)) {
        from += sizeof(Word);
    }
    while (from < to && a[from] == b[from]) {
        ++from;
    }
    return from;
}

// The first offset in [from, to) where a and b agree, or `to`.
std::size_t SkipDiffering(const std::uint8_t* a, const std::uint8_t* b, std::size_t from,
                          std::size_t to) {
    while (from + sizeof(Word) <= to && !HasZeroByte(WordAt(a + from) ^ WordAt(b + from))) {
        from += sizeof(Word);
    }
    while (from < to && a[from] != b[from]) {
        ++from;
    }
    return from;
}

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
        const std::uint8_t* before = snapshot.before.data();
        const std::uint8_t* now = bytes.data() + snapshot.offset;
        const std::size_t size = snapshot.before.size();
        std::size_t start = SkipEqual(before, now, 0, size);
        while (start < size) {
            std::size_t end = SkipDiffering(before, now, start, size);
            // The run goes on over up to kJoinedGap unchanged bytes to the next change.
            for (;;) {
                const std::size_t limit = std::min(size, end + kJoinedGap + 1);
                const std::size_t next = SkipEqual(before, now, end, limit);
                if (next == limit) {
                    break;
                }
                end = SkipDiffering(before, now, next, size);
            }
            const std::size_t length = end - start;
            runs.push_back({snapshot.offset + start, std::span(before + start, length),
                            std::span(now + start, length)});
            start = SkipEqual(before, now, end, size);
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
