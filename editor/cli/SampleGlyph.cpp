/*
 * Builds the four-digit text from the code's nibbles. It then clears the glyph to shade 0, draws
 * the base line on row 13, and draws each pair of digits twice.
 */
#include "editor/cli/SampleGlyph.h"

#include <cstdint>
#include <string>

#include "common/PixelFont.h"
#include "common/SamplePictures.h"

namespace editor {

void DrawCodeGlyph(common::Bitmap& glyph, int characterCode) {
    constexpr std::uint32_t kBlack = 0, kWhite = 1, kLightGrey = 2, kDarkGrey = 3;
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // Each digit is one 4-bit nibble, highest first: code 0x82A0 gives "82A0", drawn as "82" over
    // "A0".
    const std::string code = {kDigits[(characterCode >> 12) & 15],
                              kDigits[(characterCode >> 8) & 15],
                              kDigits[(characterCode >> 4) & 15], kDigits[characterCode & 15]};
    common::FillPixels(glyph, 0, 0, glyph.Width(), glyph.Height(), kBlack);
    common::FillPixels(glyph, 0, 13, glyph.Width(), 1, kLightGrey);
    for (int row = 0; row < 2; ++row) {
        const std::string pair = code.substr(static_cast<std::size_t>(row) * 2, 2);
        // The dark grey copy goes one pixel right and down and is drawn first, so the white copy
        // lies on top. The rows start at y 1 and 7.
        common::DrawPixelText(glyph, pair, 2, 2 + row * 6, 1, kDarkGrey);
        common::DrawPixelText(glyph, pair, 1, 1 + row * 6, 1, kWhite);
    }
}

}  // namespace editor
