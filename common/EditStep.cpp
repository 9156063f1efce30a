/*
 * Packs a step's runs into one allocation. Each run is a header of two native-order 32-bit words,
 * the offset and the length, followed by the old bytes and then the new bytes. A run at offset 10
 * with length 3 takes 8 + 6 = 14 bytes. Write walks the same layout back.
 */
#include "common/EditStep.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace common {

namespace {

constexpr std::size_t kRunHeader = 2 * sizeof(std::uint32_t);

void PutWord(std::uint8_t* at, std::size_t value) {
    const auto word = static_cast<std::uint32_t>(value);
    std::memcpy(at, &word, sizeof word);
}

std::uint32_t GetWord(const std::uint8_t* at) {
    std::uint32_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

}  // namespace

EditStep::EditStep(std::span<const ByteRun> runs, std::uint32_t nameId, EditPlace place,
                   std::uint64_t stamp)
    : nameId_(nameId), place_(place), stamp_(stamp) {
    constexpr std::size_t kWordLimit = std::numeric_limits<std::uint32_t>::max();
    std::size_t size = 0;
    for (const ByteRun& run : runs) {
        // Every header value must fit in 32 bits, and the old and new ranges must have equal
        // lengths.
        if (run.offset > kWordLimit || run.before.size() > kWordLimit ||
            run.after.size() != run.before.size()) {
            throw std::length_error("EditStep: run does not fit");
        }
        size += kRunHeader + 2 * run.before.size();
        // The total is checked after each run, so size_ fits in its 32-bit field.
        if (size > kWordLimit) {
            throw std::length_error("EditStep: step does not fit");
        }
    }
    size_ = static_cast<std::uint32_t>(size);
    // The memory is left uninitialized; the loop below writes every byte, because the sizes match
    // the sum above.
    data_ = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    std::uint8_t* out = data_.get();
    for (const ByteRun& run : runs) {
        const std::size_t length = run.before.size();
        PutWord(out, run.offset);
        PutWord(out + sizeof(std::uint32_t), length);
        out += kRunHeader;
        std::memcpy(out, run.before.data(), length);
        std::memcpy(out + length, run.after.data(), length);
        out += 2 * length;
    }
}

void EditStep::Write(std::span<std::uint8_t> buffer, bool after) const {
    const std::uint8_t* in = data_.get();
    const std::uint8_t* const end = in + size_;
    while (in < end) {
        const std::size_t offset = GetWord(in);
        const std::size_t length = GetWord(in + sizeof(std::uint32_t));
        in += kRunHeader;
        // `after` copies from the second half of the run, the new bytes; otherwise the old bytes
        // are copied.
        std::memcpy(buffer.data() + offset, after ? in + length : in, length);
        in += 2 * length;
    }
}

}  // namespace common
