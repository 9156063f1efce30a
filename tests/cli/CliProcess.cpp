/*
 * Test helpers for the command-line runs: reading back what a program wrote as text, splitting it
 * into lines without their line ends, loading a picture file into a bitmap, and writing a
 * 16-colour BMP whose palette and pixels depend on a seed. LoadBitmap and WriteTestBmp go through
 * the shared image codecs, so a test can write a picture, hand it to a tool and load the tool's
 * result again.
 */
#include "tests/cli/CliProcess.h"

#include <gtest/gtest.h>

#include "common/BmpFile.h"
#include "common/GameBmp.h"
#include "common/ImageFile.h"
#include "tests/support/TempDir.h"

namespace cli_test {

std::string ReadText(const std::string& path) {
    const auto bytes = testing_support::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        // When no '\n' is left, end is npos and end - start wraps, so substr takes the rest of the
        // text as the last line.
        std::string line = text.substr(start, end - start);
        // "a\r\nb" gives {"a", "b"}; a final '\n' adds no empty line, and an empty text gives no
        // lines.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();  // Windows writes text lines with CRLF
        }
        lines.push_back(line);
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

common::Bitmap LoadBitmap(const std::string& path) {
    common::Picture picture;
    const common::ImageResult result = common::LoadImageFile(path, picture);
    // A failed load only records a test failure; the bitmap is still returned, so the test goes
    // on.
    EXPECT_TRUE(result.ok()) << path << ": " << result.cause;
    return std::move(picture.bitmap);
}

void WriteTestBmp(const std::string& path, int width, int height, int seed) {
    common::Bitmap bitmap(common::PixelFormat::k4Bit, width, height);
    std::uint16_t palette[16];
    for (int i = 0; i < 16; ++i) {
        // Distinct in red; green and blue vary with the seed.
        palette[i] = static_cast<std::uint16_t>((i * 2) | (((seed + 3 * i) % 32) << 5) |
                                                (((seed * 7 + i) % 32) << 10));
    }
    common::PaletteToBitmap(common::kDepth4Bit, palette, bitmap);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Since 3 and 16 share no factor, any row at least 16 pixels wide holds every index
            // 0..15.
            bitmap.SetPixelValue(x, y, static_cast<std::uint32_t>((x * 3 + y * 5 + seed) % 16));
        }
    }
    testing_support::WriteBytes(path, common::EncodeBmp(bitmap));
}

}  // namespace cli_test
