// Random files must never crash the BMP reader, and whatever it accepts must survive writing and
// reading again unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "common/BmpFile.h"

namespace {

bool SamePicture(const common::Bitmap& a, const common::Bitmap& b) {
    if (a.Format() != b.Format() || a.Width() != b.Width() || a.Height() != b.Height() ||
        a.ColorTableSize() != b.ColorTableSize()) {
        return false;
    }
    std::vector<common::RgbQuad> tableA(static_cast<std::size_t>(a.ColorTableSize()));
    std::vector<common::RgbQuad> tableB(tableA.size());
    a.GetColorTable(0, a.ColorTableSize(), tableA.data());
    b.GetColorTable(0, b.ColorTableSize(), tableB.data());
    if (tableA != tableB) {
        return false;
    }
    // Row by row over the bytes that hold pixels, which also covers the unused bits of a row's
    // last byte: writing and reading keep those too.
    const std::size_t rowBytes =
        (static_cast<std::size_t>(a.Width()) * static_cast<std::size_t>(a.BitsPerPixel()) + 7) / 8;
    for (int y = 0; y < a.Height(); ++y) {
        if (std::memcmp(a.ScanLine(y), b.ScanLine(y), rowBytes) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    common::Bitmap bitmap;
    const common::ImageResult result = common::DecodeBmp(std::span(data, size), bitmap);
    if (!result.ok()) {
        if (result.cause.empty() || bitmap.Width() != 0) {
            std::abort();  // a refusal names its reason and leaves the bitmap alone
        }
        return 0;
    }
    // A few bytes of RLE can stand for a picture of hundreds of megabytes; writing that back
    // would only slow the search down.
    constexpr std::int64_t kRoundTripBytes = 16 << 20;
    if (std::int64_t{bitmap.Stride()} * bitmap.Height() > kRoundTripBytes) {
        return 0;
    }
    common::Bitmap again;
    if (!common::DecodeBmp(common::EncodeBmp(bitmap), again).ok() || !SamePicture(bitmap, again)) {
        std::abort();
    }
    return 0;
}
