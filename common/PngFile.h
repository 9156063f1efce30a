#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/Bitmap.h"
#include "common/ImageResult.h"
#include "common/Picture.h"

namespace common {

// The largest picture the reader accepts: 16384 pixels a side and 64 Mi pixels in all.
inline constexpr int kMaxPngSide = 16384;
inline constexpr std::int64_t kMaxPngPixels = 64LL * 1024 * 1024;

bool HasPngSignature(std::span<const std::uint8_t> file);

// Whether the decoder checks the chunks' CRCs and the zlib stream's checksum. Only the fuzz
// target turns them off, so that random input reaches the pixel code.
enum class PngChecksums { kVerify, kIgnore };

// Reads any PNG: indexed pictures (1, 2, 4 or 8 bits) load as an 8-bit bitmap with their PLTE
// and tRNS; every other kind (grey, RGB, with alpha, 16 bits, interlaced) as 32-bit colours
// reduced to 8 bits a channel, with an alpha per pixel when the file has transparency. The
// header is checked against the size limits, and against what the file's length can hold,
// before anything is allocated. On failure `out` is left as it was.
ImageResult DecodePng(std::span<const std::uint8_t> file, Picture& out,
                      PngChecksums checksums = PngChecksums::kVerify);

// Indexed bitmaps become an indexed PNG of their own bit depth with their colour table as PLTE
// (a 4-bit bitmap: bit depth 4, colour type 3, 16 entries, the same indices); 24 and 32-bit
// bitmaps an 8-bit RGB PNG. Empty when the memory for the file ran out.
std::vector<std::uint8_t> EncodePng(const Bitmap& bitmap);

}  // namespace common
