#pragma once

// Changes to an UndoableBuffer made as the programs make them: one transaction, one step.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/BufferTransaction.h"
#include "common/UndoableBuffer.h"

namespace common_test {

using Bytes = std::vector<std::uint8_t>;

// Writes `bytes` at `offset` as one step; answers whether a step was recorded.
inline bool WriteStep(common::UndoableBuffer& buffer, std::size_t offset, const Bytes& bytes,
                      const std::string& name = "step", common::EditPlace place = {}) {
    common::BufferTransaction transaction(buffer);
    std::ranges::copy(bytes, transaction.Touch(offset, bytes.size()).begin());
    return transaction.Commit(name, place);
}

inline Bytes Pattern(std::size_t size, std::uint8_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    }
    return bytes;
}

}  // namespace common_test
