#pragma once

#include <string>

namespace editor {

// The label of entry i in a page's entry list, in upper-case hexadecimal: two digits of the
// index (UNIT, WLDFACE and any other kind), block and place in the block (EVTFACE, "01-02"), or
// the character code (FONT, "00CF", "D100").
std::string EntryLabel(int index, int kind);

// The FONT page's 16-bit character code of entry i: the low byte counts within rows of 208, the
// high byte starts at 0xD1 for the second row (there is no 0xD0).
int FontCharacterCode(int index);

}  // namespace editor
