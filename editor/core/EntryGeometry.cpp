/*
 * Collects the byte runs that VisitEntryBytes reports into a vector, in the order they are
 * visited.
 */
#include "editor/core/EntryGeometry.h"

namespace editor {

std::vector<ByteRange> EntryByteRanges(const EntryGeometry& geometry) {
    std::vector<ByteRange> ranges;
    VisitEntryBytes(geometry, [&ranges](const ByteRange& range) { ranges.push_back(range); });
    return ranges;
}

}  // namespace editor
