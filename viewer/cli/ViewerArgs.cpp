/*
 * Turns command-line words into a block number, a palette and a shape label. A word that is out of
 * range or unknown throws common::UsageError, and the message states the accepted range. The
 * ranges come from kMaxBlocks, kPaletteCount and kMaxShapes.
 */
#include "viewer/cli/ViewerArgs.h"

#include <cctype>

#include "common/CommandLineTool.h"
#include "viewer/core/EvtChrFile.h"

namespace viewer {

int ParseBlock(const std::string& word) {
    const auto block = common::ParseDecimal(word, 0, kMaxBlocks - 1);
    if (!block) {
        throw common::UsageError{"BLOCK \"" + word + "\" is not a decimal number from 0 to " +
                                 std::to_string(kMaxBlocks - 1)};
    }
    return *block;
}

int ParsePalette(const common::CommandArgs& args) {
    const auto value = args.Value("--palette");
    // Without --palette the palette is 0; a --palette value outside 0 to kPaletteCount - 1 is a
    // usage error.
    if (!value) {
        return 0;
    }
    const auto palette = common::ParseDecimal(*value, 0, kPaletteCount - 1);
    if (!palette) {
        throw common::UsageError{"--palette must be a number from 0 to " +
                                 std::to_string(kPaletteCount - 1)};
    }
    return *palette;
}

std::string ParseShapeLabel(const std::string& word) {
    std::string label = word;
    // Upper-casing lets "d2" match "D2". The upper-cased label is what gets returned, not the word
    // as typed.
    for (char& c : label) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // The search checks every label from shape 0 to kMaxShapes - 1, so only an exact label is
    // accepted.
    for (int shape = 0; shape < kMaxShapes; ++shape) {
        if (ShapeLabel(shape) == label) {
            return label;
        }
    }
    throw common::UsageError{"SHAPE \"" + word + "\" is not a shape label from " + ShapeLabel(0) +
                             " to " + ShapeLabel(kMaxShapes - 1)};
}

}  // namespace viewer
