#pragma once

#include "common/BufferTransaction.h"
#include "common/IndexedPixels.h"

namespace common {

// The bytes a tool answered, written inside a transaction: each run of neighbouring bytes is
// touched once, so a fill over a whole sheet names a few ranges, not thousands.
void WriteInTransaction(BufferTransaction& transaction, const ByteWrites& writes);

}  // namespace common
