/*
 * Gives the file offsets of a block's sheet pixels and of each of its palettes, both measured from
 * BlockBase of that block.
 */
#include "viewer/core/SheetLayout.h"

#include "viewer/core/EvtChrFile.h"

namespace viewer {

common::PixelLayout SheetPixelLayout(int block) {
    return {BlockBase(block) + kSheetOffset, kSheetStride, kSheetWidth, kSheetHeight,
            common::PixelPacking::k4BitLowFirst};
}

std::int64_t SheetPaletteOffset(int block, int palette) {
    return BlockBase(block) + kPaletteOffset + std::int64_t{palette} * kPaletteBytes;
}

}  // namespace viewer
