/*
 * Holds the fixed facts of the four pages in one table indexed by page kind, and returns a pointer
 * into it only for an index in range.
 */
#include "editor/core/PageKind.h"

namespace editor {

namespace {

// Rows must stay in PageKind order, because FactsOf indexes this table by the kind's number.
constexpr PageFacts kFacts[kPageCount] = {
    {"UNIT.BIN", "UNIT", "UNIT", 65536, 82, "HintUNIT.txt"},
    {"WLDFACE.BIN", "WLDFACE", "WLDF", 131072, 160, "HintWLDFACE.txt"},
    {"EVTFACE.BIN", "EVTFACE", "EVTF", 65536, 64, "HintEVTFACE.txt"},
    {"FONT.BIN", "FONT", "FONT", 77000, 2200, "HintFONT.txt"},
};

}  // namespace

const PageFacts* FactsOf(int kind) {
    return kind >= 0 && kind < kPageCount ? &kFacts[kind] : nullptr;
}

}  // namespace editor
