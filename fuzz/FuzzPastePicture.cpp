// Arbitrary pictures pasted into entries of every page's size under an arbitrary palette: the
// first 32 bytes of the input are the entry's palette, the rest a BMP file as the clipboard
// hands it over. A refusal must say why; an accepted paste must be one the import takes, since
// the window hands it straight on.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

#include "common/Bitmap.h"
#include "common/BmpFile.h"
#include "common/GameBmp.h"
#include "common/IndexedImport.h"
#include "common/PastePicture.h"

namespace {

struct Size {
    int width;
    int height;
};
// EVTFACE and WLDFACE, FONT, the viewer's sheet, the two UNIT entry sizes.
constexpr Size kTargets[] = {{32, 48}, {10, 14}, {256, 200}, {24, 40}, {48, 48}};
constexpr std::size_t kPaletteBytes = 32;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kPaletteBytes) {
        return 0;
    }
    common::ConsolePalette shown{};
    common::ReadConsolePalette(data, static_cast<int>(shown.size()), shown.data());
    common::Bitmap picture;
    if (!common::DecodeBmp(std::span(data + kPaletteBytes, size - kPaletteBytes), picture).ok()) {
        return 0;
    }
    for (const Size target : kTargets) {
        const auto pasted = common::PictureForPaste(picture, target.width, target.height, shown);
        if (const auto* refusal = std::get_if<common::PasteRefusal>(&pasted)) {
            if (refusal->message.empty()) {
                std::abort();
            }
            continue;
        }
        const auto& accepted = std::get<common::Bitmap>(pasted);
        if (accepted.Format() != common::PixelFormat::k4Bit || accepted.Width() != target.width ||
            accepted.Height() != target.height ||
            !common::ImportIndexedPicture(accepted, target.width, target.height, shown,
                                          common::StpRule::kKeep)) {
            std::abort();
        }
    }
    return 0;
}
