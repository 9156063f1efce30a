#pragma once

#include <cstdint>

namespace editor {

// The pages in tab order; the number is also the page's index in the page control and the page
// kind of the entry labels.
enum PageKind : int {
    kUnitPage = 0,
    kWldfPage = 1,
    kEvtfPage = 2,
    kFontPage = 3,
};

constexpr int kPageCount = 4;

// What tells the pages apart before any of their rules: the game file, its tab and menu names,
// the entry list.
struct PageFacts {
    const char* tabCaption;  // also the file's name in its dialog filter
    const char* menuName;    // "UNIT 開く(&O)..."
    const char* shortName;   // of the control and action names: UNIT, WLDF, EVTF, FONT
    std::int32_t fileSize;   // the game file must have exactly this size
    int entryCount;
    const char* hintFileName;  // in the executable's folder
};

// Nothing for a kind outside the four pages.
const PageFacts* FactsOf(int kind);

}  // namespace editor
