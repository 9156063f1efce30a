#include "common/BufferTransaction.h"

#include <algorithm>
#include <cstring>
#include <iterator>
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

std::vector<std::uint8_t> PresentBytes(const std::vector<std::uint8_t>& bytes, std::size_t begin,
                                       std::size_t end) {
    return {bytes.begin() + static_cast<std::ptrdiff_t>(begin),
            bytes.begin() + static_cast<std::ptrdiff_t>(end)};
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
        for (const auto& [offset, before] : snapshots_) {
            std::copy(before.begin(), before.end(),
                      buffer_.bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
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
    // The snapshots this range overlaps or touches become one, which keeps their old bytes and
    // takes the present bytes of the rest. It grows at its end where it can, so touches that
    // run on in ascending order cost their own bytes only.
    const std::size_t begin = offset;
    const std::size_t end = offset + count;
    auto first = FirstReaching(begin);
    if (first == snapshots_.end() || first->first > end) {
        snapshots_.emplace_hint(first, begin, PresentBytes(bytes, begin, end));
        return range;
    }
    if (first->first > begin) {
        first = snapshots_.emplace_hint(first, begin, PresentBytes(bytes, begin, first->first));
    }
    auto last = std::next(first);
    while (last != snapshots_.end() && last->first <= end) {
        ++last;
    }
    Absorb(first, last, end);
    return range;
}

BufferTransaction::Snapshots::iterator BufferTransaction::FirstReaching(std::size_t begin) {
    // The tools write in ascending order, so the last snapshot mostly answers without a search.
    if (!snapshots_.empty()) {
        const auto last = std::prev(snapshots_.end());
        if (last->first <= begin) {
            return End(*last) >= begin ? last : snapshots_.end();
        }
    }
    const auto after = snapshots_.upper_bound(begin);
    if (after != snapshots_.begin() && End(*std::prev(after)) >= begin) {
        return std::prev(after);
    }
    return after;
}

void BufferTransaction::Absorb(Snapshots::iterator into, Snapshots::iterator last,
                               std::size_t end) {
    const std::vector<std::uint8_t>& bytes = buffer_.bytes_;
    std::vector<std::uint8_t>& before = into->second;
    for (auto it = std::next(into); it != last; ++it) {
        const std::size_t gap = End(*into);
        before.insert(before.end(), bytes.begin() + static_cast<std::ptrdiff_t>(gap),
                      bytes.begin() + static_cast<std::ptrdiff_t>(it->first));
        before.insert(before.end(), it->second.begin(), it->second.end());
    }
    const std::size_t reached = End(*into);
    if (end > reached) {
        before.insert(before.end(), bytes.begin() + static_cast<std::ptrdiff_t>(reached),
                      bytes.begin() + static_cast<std::ptrdiff_t>(end));
    }
    snapshots_.erase(std::next(into), last);
}

const std::vector<std::uint8_t>& BufferTransaction::Bytes() const {
    return buffer_.bytes_;
}

std::vector<ByteRun> BufferTransaction::ChangedRuns() const {
    const std::vector<std::uint8_t>& bytes = buffer_.bytes_;
    std::vector<ByteRun> runs;
    for (const auto& [offset, snapshot] : snapshots_) {
        const std::uint8_t* before = snapshot.data();
        const std::uint8_t* now = bytes.data() + offset;
        const std::size_t size = snapshot.size();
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
            runs.push_back({offset + start, std::span(before + start, length),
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
