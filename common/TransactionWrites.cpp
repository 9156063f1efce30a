/*
 * Applies a tool's byte writes through a transaction, merging each run of consecutive offsets into
 * one Touch.
 */
#include "common/TransactionWrites.h"

namespace common {

void WriteInTransaction(BufferTransaction& transaction, const ByteWrites& writes) {
    std::size_t first = 0;
    while (first < writes.size()) {
        std::size_t last = first;
        // Only ascending neighbours merge. Offsets 10, 11, 12, 20 give Touch(10, 3) and Touch(20,
        // 1), and an out-of-order write starts its own run.
        while (last + 1 < writes.size() && writes[last + 1].offset == writes[last].offset + 1) {
            ++last;
        }
        const auto run =
            transaction.Touch(static_cast<std::size_t>(writes[first].offset), last - first + 1);
        for (std::size_t i = first; i <= last; ++i) {
            run[i - first] = writes[i].value;
        }
        first = last + 1;
    }
}

}  // namespace common
