// Arbitrary bytes through the PNG reader and the rules that fit a picture into each page's
// working bitmap and the viewer's sheet. The CRCs and the zlib checksum are not checked, so
// random input reaches the pixel code. Nothing may escape but a refusal with its reason; what
// is read must fit the rules' promises, and an indexed picture must survive writing and
// reading again.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "common/PictureFit.h"
#include "common/PngFile.h"

namespace {

struct Size {
    int width;
    int height;
};
// EVTFACE and WLDFACE, FONT, the viewer's sheet, the two UNIT entry sizes.
constexpr Size kTargets[] = {{32, 48}, {10, 14}, {256, 200}, {24, 40}, {48, 48}};

// A palette with a duplicate colour and bit 15 in a few slots, as game palettes have them.
constexpr std::array<std::uint16_t, 16> kPalette = {0x0000, 0x8000, 0x7FFF, 0x001F, 0x03E0, 0x7C00,
                                                    0x8421, 0x0421, 0x1234, 0x2345, 0x3456, 0x4567,
                                                    0x5678, 0x6789, 0x789A, 0x0000};

void CheckFit(const common::Picture& picture, Size target) {
    if (common::UsesFirst16Indices(picture, target.width, target.height)) {
        std::array<common::RgbQuad, 16> current{};
        const common::Bitmap part =
            common::First16Part(picture, target.width, target.height, current);
        if (part.Width() != target.width || part.Height() != target.height) {
            std::abort();
        }
        return;
    }
    const common::ColorFit fit = common::FitByColor(picture, target.width, target.height, kPalette);
    if (!fit.Fits()) {
        if (!fit.indices.empty()) {
            std::abort();  // a refusal carries nothing to write
        }
        return;
    }
    if (fit.indices.size() !=
        static_cast<std::size_t>(target.width) * static_cast<std::size_t>(target.height)) {
        std::abort();
    }
    for (const std::uint8_t index : fit.indices) {
        if (index >= 16) {
            std::abort();
        }
    }
    for (std::size_t slot = 0; slot < 16; ++slot) {
        if ((fit.palette[slot] & 0x8000) != (kPalette[slot] & 0x8000)) {
            std::abort();  // bit 15 is never touched
        }
    }
}

bool SameIndices(const common::Bitmap& a, const common::Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        return false;
    }
    for (int y = 0; y < a.Height(); ++y) {
        if (std::memcmp(a.ScanLine(y), b.ScanLine(y), static_cast<std::size_t>(a.Width())) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    common::Picture picture;
    const common::ImageResult result =
        common::DecodePng(std::span(data, size), picture, common::PngChecksums::kIgnore);
    if (!result.ok()) {
        if (result.cause.empty() || picture.bitmap.Width() != 0) {
            std::abort();  // a refusal names its reason and leaves the picture alone
        }
        return 0;
    }
    for (const Size target : kTargets) {
        if (picture.bitmap.Width() >= target.width && picture.bitmap.Height() >= target.height) {
            CheckFit(picture, target);
        }
    }
    // Writing big pictures back would only slow the search down.
    constexpr std::int64_t kRoundTripPixels = 1 << 20;
    const bool indexed = picture.bitmap.ColorTableSize() > 0;
    if (indexed &&
        std::int64_t{picture.bitmap.Width()} * picture.bitmap.Height() <= kRoundTripPixels) {
        common::Picture again;
        if (!common::DecodePng(common::EncodePng(picture.bitmap), again).ok() ||
            !SameIndices(picture.bitmap, again.bitmap)) {
            std::abort();
        }
    }
    return 0;
}
