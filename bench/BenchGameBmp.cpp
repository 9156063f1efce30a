// Drawing the viewer's 256 x 200 sheet (rows 128 bytes apart) under a palette, beside what the
// same picture costs when built as a QImage.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "common/Bitmap.h"
#include "common/GameBmp.h"

#if __has_include(<QImage>)
#include <QImage>
#endif

namespace {

// Four bits per pixel, so a row of 256 pixels takes 128 bytes and the sheet 25,600.
constexpr int kWidth = 256;
constexpr int kHeight = 200;
constexpr int kStride = kWidth / 2;

std::vector<std::uint8_t> Sheet() {
    std::vector<std::uint8_t> sheet(kStride * kHeight);
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        // Bytes vary along a row, and i / 128 shifts each row by one more, so no row repeats the
        // one above.
        sheet[i] = static_cast<std::uint8_t>(i * 37 + i / kStride);
    }
    return sheet;
}

std::array<std::uint16_t, 16> Palette() {
    std::array<std::uint16_t, 16> palette{};
    for (int i = 0; i < 16; ++i) {
        // Sixteen 16-bit entries spread over the range; entry 15 is 30,705.
        palette[i] = static_cast<std::uint16_t>(i * 2047);
    }
    return palette;
}

void BM_SheetToBitmap(benchmark::State& state) {
    const auto sheet = Sheet();
    const auto palette = Palette();
    common::Bitmap bitmap(common::PixelFormat::k4Bit, kWidth, kHeight);
    for (auto _ : state) {
        // Both pixels and palette are converted in every iteration, so the time covers the two
        // together.
        common::Image4ToBitmap(sheet.data(), bitmap, kStride);
        common::PaletteToBitmap(common::kDepth4Bit, palette.data(), bitmap);
        benchmark::DoNotOptimize(bitmap.Bits());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(sheet.size()));
}
BENCHMARK(BM_SheetToBitmap);

void BM_BitmapToSheet(benchmark::State& state) {
    auto sheet = Sheet();
    common::Bitmap bitmap(common::PixelFormat::k4Bit, kWidth, kHeight);
    // Filled once before the loop, so only the way back into packed bytes is timed.
    common::Image4ToBitmap(sheet.data(), bitmap, kStride);
    for (auto _ : state) {
        common::BitmapToImage4(bitmap, sheet.data(), kStride);
        benchmark::DoNotOptimize(sheet.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(sheet.size()));
}
BENCHMARK(BM_BitmapToSheet);

#if __has_include(<QImage>)
// The same sheet as an indexed QImage with its colour table, made ready for painting.
void BM_SheetToQImage(benchmark::State& state) {
    const auto sheet = Sheet();
    const auto palette = Palette();
    for (auto _ : state) {
        QImage image(kWidth, kHeight, QImage::Format_Indexed8);
        QList<QRgb> table(16);
        for (int i = 0; i < 16; ++i) {
            std::uint8_t red, green, blue;
            common::ConsoleColorToRgb(palette[i], red, green, blue);
            table[i] = qRgb(red, green, blue);
        }
        image.setColorTable(table);
        for (int y = 0; y < kHeight; ++y) {
            const std::uint8_t* in = sheet.data() + y * kStride;
            uchar* out = image.scanLine(y);
            for (int i = 0; i < kStride; ++i) {
                // The low nibble is the left pixel of each pair and the high nibble the right;
                // Format_Indexed8 takes one byte per pixel.
                out[2 * i] = in[i] & 0x0F;
                out[2 * i + 1] = in[i] >> 4;
            }
        }
        // The indexed image is expanded into 32-bit colours here, and that conversion counts in
        // the time.
        QImage shown = image.convertToFormat(QImage::Format_RGB32);
        benchmark::DoNotOptimize(shown.constBits());
    }
    // Bytes are the packed sheet's 25,600 per iteration, the same measure as the two benchmarks
    // above.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(sheet.size()));
}
BENCHMARK(BM_SheetToQImage);
#endif

}  // namespace

BENCHMARK_MAIN();
